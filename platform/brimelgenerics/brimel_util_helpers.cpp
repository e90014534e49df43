#include "brimel_util_helpers.h"

#include <QFile>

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

} // namespace BrimelGenerics
