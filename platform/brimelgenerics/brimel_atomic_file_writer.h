#pragma once
// AtomicFileWriter: a file replaced whole, its new content handed over in pieces.
#include <QSaveFile>
#include <QString>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// The content goes to a temporary file beside `path` (QSaveFile, unbuffered, so that a short write from
// a file-size limit or a full disk is seen at once); commit() puts it in the file's place. Until then,
// and when anything fails, the file keeps its old content and the temporary file is removed.
class BRIMELGENERICS_EXPORT AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Each false with `error` set; after one, nothing more is written.
    bool open(QString* error);
    bool write(const char* data, qint64 size, QString* error);
    // True only once the data (fdatasync), the rename and the folder entry (fsync of the folder) are on
    // disk; a failed data sync leaves the old file.
    bool commit(QString* error);
    // Drops what was written; the file stays as it was.
    void cancel();

    qint64 written() const { return mWritten; }

private:
    QString mPath;
    QSaveFile mFile;
    qint64 mWritten = 0;
    bool mFailed = false;
};

} // namespace BrimelGenerics
