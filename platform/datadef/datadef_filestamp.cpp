/*
 * Takes a fingerprint of a file so that two moments can be compared for changed content. Content
 * reaches a ContentHash either in pieces from the read loop or whole from memory, and both ways
 * give the same digest for the same bytes. FileStamp joins that digest with the byte count and the
 * file's time, and sameContent compares two such stamps. A stamp is reset to "absent" before
 * reading, so after a failure only the false result tells an unreadable file from a missing one.
 */
#include "datadef_filestamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

// Header-only use of the library: nothing to link.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <memory>

namespace KVX4DataDef {

namespace {

constexpr qint64 kHashBufferSize = 1 << 20;

// The canonical form has a fixed byte order, so the 16 bytes are the same on every machine and can
// be compared directly.
QByteArray canonical(const XXH128_hash_t& digest)
{
    QByteArray hash(int(sizeof(digest)), Qt::Uninitialized);
    XXH128_canonicalFromHash(reinterpret_cast<XXH128_canonical_t*>(hash.data()), digest);
    return hash;
}

// The stamp of an existing file, its content hashed through a fixed buffer; the size is what was read.
// With `known` given, a file that opens but has another size is not read (no hash).
bool streamStamp(const QString& path, const QFileInfo& info, FileStamp* stamp, QString* error,
                 const FileStamp* known = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("%1: cannot open for reading: %2").arg(path, file.errorString());
        return false;
    }
    // Another size already proves a change, so hashing is skipped. If 100 bytes were known and the
    // file now has 120, sameContent fails on the size; if the file was absent before, it fails on
    // existence.
    if (known && (!known->exists || file.size() != known->size)) {
        stamp->exists = true;
        stamp->size = file.size();
        stamp->modifiedMs = info.lastModified().toMSecsSinceEpoch();
        return true;
    }
    ContentHash hash;
    const std::unique_ptr<char[]> buffer(new char[size_t(kHashBufferSize)]);
    for (;;) {
        const qint64 got = file.read(buffer.get(), kHashBufferSize);
        // The error state is checked besides the count, so a read that stops on an error is not
        // taken for the end of the file.
        if (got < 0 || file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
            return false;
        }
        if (got == 0)
            break;
        hash.add(buffer.get(), got);
    }
    stamp->exists = true;
    // The count of hashed bytes, not the size from the file info, so size and hash describe the
    // same content even if the file grows meanwhile.
    stamp->size = hash.size();
    stamp->modifiedMs = info.lastModified().toMSecsSinceEpoch();
    stamp->hash = hash.digest();
    return true;
}

} // namespace

struct ContentHash::State
{
    XXH3_state_t xxh;
};

ContentHash::ContentHash()
    : mState(std::make_unique<State>())
{
    XXH3_INITSTATE(&mState->xxh);
    XXH3_128bits_reset(&mState->xxh);
}

// Defined here, where State is a complete type, as the unique_ptr needs for deleting it.
ContentHash::~ContentHash() = default;

void ContentHash::add(const char* data, qint64 size)
{
    XXH3_128bits_update(&mState->xxh, data, size_t(size));
    mSize += size;
}

QByteArray ContentHash::digest() const
{
    return canonical(XXH3_128bits_digest(&mState->xxh));
}

bool FileStamp::readAgainst(const QString& path, const FileStamp& known, FileStamp* stamp, QString* error)
{
    *stamp = FileStamp();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    return streamStamp(path, info, stamp, error, &known);
}

bool FileStamp::read(const QString& path, FileStamp* stamp, QByteArray* bytes, QString* error)
{
    *stamp = FileStamp();
    if (bytes)
        bytes->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!bytes)
        return streamStamp(path, info, stamp, error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot open for reading: %2").arg(path, file.errorString());
        return false;
    }
    // readAll() has no failure result of its own and may return partial data, hence the error
    // check before anything is handed out.
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
        return false;
    }
    *stamp = ofWritten(path, content);
    *bytes = content;
    return true;
}

FileStamp FileStamp::ofWritten(const QString& path, const QByteArray& content)
{
    // A change detector, not a seal: XXH3 reads at memory speed where SHA-1 took 30 ms for 20 MB.
    ContentHash hash;
    hash.add(content.constData(), content.size());
    return ofWritten(path, hash);
}

FileStamp FileStamp::ofWritten(const QString& path, const ContentHash& content)
{
    // Only the time comes from the disk, so call this once the content is in place at the path;
    // earlier, the stamp would carry the time of the previous file.
    FileStamp stamp;
    const QFileInfo info(path);
    stamp.exists = true;
    stamp.size = content.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    stamp.hash = content.digest();
    return stamp;
}

bool FileStamp::sameContent(const FileStamp& other) const
{
    if (exists != other.exists)
        return false;
    // The time is left out on purpose; two absent files are equal whatever their other fields
    // hold.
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
