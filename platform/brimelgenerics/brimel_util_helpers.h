#pragma once
// Small file helpers, and the place of a byte offset in a text file.
#include <QByteArray>
#include <QString>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

class BRIMELGENERICS_EXPORT UtilHelpers
{
public:
    // Reads a UTF-8 text file into `text`, trimmed of leading and trailing white space. False when
    // the file cannot be read; `text` is then left unchanged.
    static bool readTextFile(const QString& path, QString& text);
    // Writes `data` to `path` through an AtomicFileWriter: the file holds the old content or the new one.
    // True only once the data, the rename and the folder entry are on disk. False with `error` set on
    // failure.
    static bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error);
    // "line L, column C (offset O)" of byte `offset` of `data`, as an editor shows it: lines start after
    // '\n', columns count characters (UTF-8 continuation bytes add none).
    static QString placeText(const QByteArray& data, int offset);
};

} // namespace BrimelGenerics
