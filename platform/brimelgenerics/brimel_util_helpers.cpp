#include "brimel_util_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool UtilHelpers::readTextFile(const QString& path, QString& text)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = QString::fromUtf8(data).trimmed();
    return true;
}

bool UtilHelpers::writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("%1: cannot open for writing: %2").arg(path, file.errorString());
        return false;
    }
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 chunk = file.write(data.constData() + written, data.size() - written);
        if (chunk <= 0) {
            if (error)
                *error = QStringLiteral("%1: cannot write (%2 of %3 bytes written): %4")
                             .arg(path)
                             .arg(written)
                             .arg(data.size())
                             .arg(file.errorString());
            file.cancelWriting();
            return false;
        }
        written += chunk;
    }
    // commit() syncs the data too but ignores a failed sync: synced here first, so that data the disk
    // did not take is reported and the old file stays.
    if (!syncData(file.handle())) {
        if (error)
            *error = QStringLiteral("%1: cannot save: the data did not reach the disk: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("%1: cannot save: %2").arg(path, file.errorString());
        return false;
    }
    // The rename is on disk once the folder holding the file (a link's target) is synced.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(target.isEmpty() ? path : target).absolutePath();
    if (!syncFolder(folder)) {
        if (error)
            *error = QStringLiteral("%1: saved, but the folder %2 could not be synced, so the new content may "
                                    "not survive a crash: %3")
                         .arg(path, folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

QString UtilHelpers::placeText(const QByteArray& data, int offset)
{
    int line = 1;
    int column = 1;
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
