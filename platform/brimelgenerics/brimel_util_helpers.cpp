/*
 * Reads whole text files, writes them through AtomicFileWriter, and turns a byte offset into a
 * line and column for messages.
 */
#include "brimel_util_helpers.h"

#include "brimel_atomic_file_writer.h"

#include <QFile>

namespace BrimelGenerics {

bool UtilHelpers::readTextFile(const QString& path, QString& text)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // A read that breaks off shows only in the error state, so it is checked before the caller's
    // text is replaced.
    if (file.error() != QFileDevice::NoError)
        return false;
    text = QString::fromUtf8(data).trimmed();
    return true;
}

bool UtilHelpers::writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    AtomicFileWriter file(path);
    // The chain stops at the first step that fails, so a failed write is never committed.
    return file.open(error) && file.write(data.constData(), data.size(), error) && file.commit(error);
}

QString UtilHelpers::placeText(const QByteArray& data, int offset)
{
    int line = 1;
    int column = 1;
    // An offset past the end counts up to the end of the data, though the text still shows the
    // offset passed in.
    const int end = qMin(offset, static_cast<int>(data.size()));
    for (int i = 0; i < end; ++i) {
        if (data.at(i) == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(data.at(i)) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2 (offset %3)").arg(line).arg(column).arg(offset);
}

} // namespace BrimelGenerics
