#include "brimel_util_helpers.h"

#include <QFile>
#include <QSaveFile>

namespace BrimelGenerics {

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
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("%1: cannot save: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace BrimelGenerics
