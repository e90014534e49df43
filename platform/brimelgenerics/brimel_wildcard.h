#pragma once
// Wildcard patterns of filters and rule texts: "*" any run of characters, "?" any one character.
#include <QString>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

class BRIMELGENERICS_EXPORT Wildcard
{
public:
    // Whether the whole `text` matches `pattern`, ignoring case. Every character of the pattern other
    // than "*" and "?" stands for itself (NUL and other control characters included); "?" takes a
    // surrogate pair as one character.
    static bool matches(const QString& pattern, const QString& text);
};

} // namespace BrimelGenerics
