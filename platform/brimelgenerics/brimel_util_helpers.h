#pragma once
// Small file helpers.
#include <QString>

namespace BrimelGenerics {

class UtilHelpers
{
public:
    // Reads a UTF-8 text file into `text`, trimmed of leading and trailing white space. False when
    // the file cannot be read; `text` is then left unchanged.
    static bool readTextFile(const QString& path, QString& text);
};

} // namespace BrimelGenerics
