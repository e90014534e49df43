#include "datadef_filestamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

// Header-only use of the library: nothing to link.
#define XXH_INLINE_ALL
#include <xxhash.h>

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
    // A change detector, not a seal: XXH3 reads at memory speed where SHA-1 took 30 ms for 20 MB.
    const XXH128_hash_t digest = XXH3_128bits(content.constData(), size_t(content.size()));
    stamp.hash.resize(int(sizeof(digest)));
    XXH128_canonicalFromHash(reinterpret_cast<XXH128_canonical_t*>(stamp.hash.data()), digest);
    return stamp;
}

bool FileStamp::sameContent(const FileStamp& other) const
{
    if (exists != other.exists)
        return false;
    return !exists || (size == other.size && hash == other.hash);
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
