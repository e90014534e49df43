#include "brimel_atomic_file_writer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace BrimelGenerics {

namespace {

// fdatasync of a file, fsync of a folder, retried when interrupted; false with errno set.
bool syncData(int fd)
{
    int result;
    do {
        result = ::fdatasync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool syncFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return result == 0;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : mPath(path)
    , mFile(path)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
}

bool AtomicFileWriter::open(QString* error)
{
    if (!mFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("%1: cannot open for writing: %2").arg(mPath, mFile.errorString());
        mFailed = true;
        return false;
    }
    return true;
}

bool AtomicFileWriter::write(const char* data, qint64 size, QString* error)
{
    if (mFailed || !mFile.isOpen())
        return false;
    qint64 done = 0;
    while (done < size) {
        const qint64 chunk = mFile.write(data + done, size - done);
        if (chunk <= 0) {
            if (error)
                *error = QStringLiteral("%1: cannot write (%2 bytes written): %3")
                             .arg(mPath)
                             .arg(mWritten + done)
                             .arg(mFile.errorString());
            cancel();
            return false;
        }
        done += chunk;
    }
    mWritten += size;
    return true;
}

bool AtomicFileWriter::commit(QString* error)
{
    if (mFailed || !mFile.isOpen()) {
        if (error && error->isEmpty())
            *error = QStringLiteral("%1: cannot save: the file was not opened for writing").arg(mPath);
        return false;
    }
    // commit() syncs the data too but ignores a failed sync: synced here first, so that data the disk
    // did not take is reported and the old file stays.
    if (!syncData(mFile.handle())) {
        if (error)
            *error = QStringLiteral("%1: cannot save: the data did not reach the disk: %2")
                         .arg(mPath, QString::fromLocal8Bit(std::strerror(errno)));
        cancel();
        return false;
    }
    mFailed = true; // whatever commit() says, the writer is done
    if (!mFile.commit()) {
        if (error)
            *error = QStringLiteral("%1: cannot save: %2").arg(mPath, mFile.errorString());
        return false;
    }
    // The rename is on disk once the folder holding the file (a link's target) is synced.
    const QString target = QFileInfo(mPath).canonicalFilePath();
    const QString folder = QFileInfo(target.isEmpty() ? mPath : target).absolutePath();
    if (!syncFolder(folder)) {
        if (error)
            *error = QStringLiteral("%1: saved, but the folder %2 could not be synced, so the new content may "
                                    "not survive a crash: %3")
                         .arg(mPath, folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void AtomicFileWriter::cancel()
{
    mFailed = true;
    if (mFile.isOpen()) {
        mFile.cancelWriting();
        mFile.commit(); // with the writing cancelled, this only closes and removes the temporary file
    }
}

} // namespace BrimelGenerics
