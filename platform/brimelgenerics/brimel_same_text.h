#pragma once
// sameText: the library's comparison of names that are mostly copies of one another (not installed).
#include <QString>

namespace BrimelGenerics {

// Names copied from one another share their text: those compare without reading it.
inline bool sameText(const QString& a, const QString& b)
{
    return a.isSharedWith(b) || a == b;
}

} // namespace BrimelGenerics
