#include "datadef_filestamp.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace KVX4DataDef {

bool FileStamp::read(const QString& path, FileStamp* stamp, QByteArray* bytes, QString* error)
{
    *stamp = FileStamp();
    if (bytes)
        bytes->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot open for reading: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
        return false;
    }
    *stamp = ofWritten(path, content);
    if (bytes)
        *bytes = content;
    return true;
}

FileStamp FileStamp::ofWritten(const QString& path, const QByteArray& content)
{
    FileStamp stamp;
    const QFileInfo info(path);
    stamp.exists = true;
    stamp.size = content.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    stamp.sha1 = QCryptographicHash::hash(content, QCryptographicHash::Sha1);
    return stamp;
}

bool FileStamp::sameContent(const FileStamp& other) const
{
    if (exists != other.exists)
        return false;
    return !exists || (size == other.size && sha1 == other.sha1);
}

QString FileStamp::describe() const
{
    if (!exists)
        return QStringLiteral("absent");
    return QStringLiteral("%1 bytes, modified %2")
        .arg(size)
        .arg(QDateTime::fromMSecsSinceEpoch(modifiedMs).toString(Qt::ISODateWithMs));
}

} // namespace KVX4DataDef
