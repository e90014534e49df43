#pragma once
// FileStamp: what the service read of a rule-set file, to tell whether the file changed since.
#include <QByteArray>
#include <QString>

#include <memory>

#include "kvx4datadef_export.h"

namespace KVX4DataDef {

// The hash a FileStamp holds, of content handed over in pieces (the same as of the content whole).
class KVX4DATADEF_EXPORT ContentHash
{
public:
    ContentHash();
    ~ContentHash();
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;

    void add(const char* data, qint64 size);
    qint64 size() const { return mSize; }
    QByteArray digest() const;

private:
    struct State;
    std::unique_ptr<State> mState;
    qint64 mSize = 0;
};

// Existence, size, modification time and a 128-bit hash (XXH3) of a file's content at one moment.
struct KVX4DATADEF_EXPORT FileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedMs = 0; // milliseconds since the epoch
    QByteArray hash;

    // The stamp of `path` now. With `bytes` given the content read is handed out too (empty for a file
    // that does not exist); without, the content is hashed as it is read through a small buffer and
    // not kept. False with `*error` set when the file exists but cannot be read.
    static bool read(const QString& path, FileStamp* stamp, QByteArray* bytes, QString* error);
    // As read() without bytes, but a file that opens with another size than `known.size` (or exists
    // where `known` does not) is not read: `*stamp` then has its size and time and no hash, which
    // sameContent() tells from `known`. A file that does not open is an error as for read().
    static bool readAgainst(const QString& path, const FileStamp& known, FileStamp* stamp, QString* error);
    // The stamp of `path` (its size and time as they are now) holding `content`, as just written.
    static FileStamp ofWritten(const QString& path, const QByteArray& content);
    // The same for content that was hashed while it was written.
    static FileStamp ofWritten(const QString& path, const ContentHash& content);

    // Same content: both absent, or equal size and hash. A touched file with the same bytes is the same.
    bool sameContent(const FileStamp& other) const;
    // "absent" or "N bytes, modified <time>", for log lines.
    QString describe() const;
};

} // namespace KVX4DataDef
