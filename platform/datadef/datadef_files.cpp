/*
 * Helpers that check and format what the data-definition service reads and reports: log lines,
 * name order, paths held to a data root, raw bytes as text and small JSON tables. They keep no
 * state between calls. Failures come back as false: staysInsideRoot hands the reason to its
 * caller, while readTextMap logs it through logLine and leaves the map empty.
 */
#include "datadef_files.h"

#include <brimel_util_helpers.h>
#include <gen_services.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>

namespace KVX4DataDef {
namespace DatadefFiles {

namespace {
const char* const kModule = "kvx4_datadef";
} // namespace

void logLine(const QString& text)
{
    // The text goes in as an argument, not as the format, so a "%" in a path is printed as it
    // stands.
    gen__log_write("INTERNAL", "%s: %s\n", kModule, text.toLocal8Bit().constData());
}

bool lessIgnoringCase(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

void sortIgnoringCase(QStringList& names)
{
    std::sort(names.begin(), names.end(), lessIgnoringCase);
}

bool staysInsideRoot(const QString& realRoot, const QString& path, QString* problem)
{
    // The nearest part of the path that exists: links on it resolve, parts below it are plain names.
    QString probe = QDir::cleanPath(path);
    // Climbs one part at a time to the nearest existing one: for root/new/a.json without a folder
    // "new", it stops at root.
    for (;;) {
        const QFileInfo info(probe);
        if (info.exists())
            break;
        // exists() follows links, so it is false for a dangling or looping one; without this check
        // the climb would pass the link and judge only its parent folder.
        if (info.isSymLink()) {
            *problem = QStringLiteral("%1 is a symbolic link whose target does not exist or that loops (it points to %2)")
                           .arg(probe, info.symLinkTarget());
            return false;
        }
        const QString parent = info.path();
        if (parent == probe || parent.isEmpty()) {
            *problem = QStringLiteral("%1 cannot be resolved").arg(path);
            return false;
        }
        probe = parent;
    }
    const QString real = QFileInfo(probe).canonicalFilePath();
    // The closing slash makes the prefix match whole folder names: with the root /data/a, the path
    // /data/ab/x is refused.
    const QString rootPrefix = realRoot.endsWith(QLatin1Char('/')) ? realRoot : realRoot + QLatin1Char('/');
    if (real.isEmpty() || realRoot.isEmpty() || (real != realRoot && !real.startsWith(rootPrefix))) {
        *problem = QStringLiteral("%1 leads out of the data root %2 through a symbolic link (it resolves to %3)")
                       .arg(probe, realRoot, real.isEmpty() ? QStringLiteral("nothing") : real);
        return false;
    }
    return true;
}

QString escapedBytes(const QByteArray& bytes)
{
    QString text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // A newline becomes \x0a; escaping the backslash too keeps those four characters, when
        // they are in the bytes themselves, distinct as \x5cx0a.
        if (value >= 0x20 && value < 0x7f && value != '\\')
            text.append(QLatin1Char(byte));
        else
            text.append(QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0')));
    }
    return text;
}

// The object of a small "format"/"version" file under `key`, with every value a text; false (log line
// naming the file and the place) when the file is malformed. A missing file gives true and nothing.
bool readTextMap(const QString& path, const char* format, const char* key, QHash<QString, QString>* map)
{
    map->clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        logLine(QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray data = file.readAll();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        logLine(QStringLiteral("%1: %2: %3").arg(path, BrimelGenerics::UtilHelpers::placeText(data, parseError.offset), parseError.errorString()));
        return false;
    }
    const QJsonObject top = document.object();
    if (!document.isObject() || top.value(QStringLiteral("format")).toString() != QLatin1String(format)
        || top.value(QStringLiteral("version")).toDouble() != 1) {
        logLine(QStringLiteral("%1: not a \"%2\" file of version 1").arg(path, QLatin1String(format)));
        return false;
    }
    const QJsonValue entries = top.value(QLatin1String(key));
    if (!entries.isObject()) {
        logLine(QStringLiteral("%1: \"%2\" is missing or not an object").arg(path, QLatin1String(key)));
        return false;
    }
    const QJsonObject object = entries.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString()) {
            logLine(QStringLiteral("%1: %2 \"%3\" is not a text").arg(path, QLatin1String(key), it.key()));
            // Drops the entries taken before the bad one, so the caller never gets part of a
            // table.
            map->clear();
            return false;
        }
        map->insert(it.key(), it.value().toString());
    }
    return true;
}

} // namespace DatadefFiles
} // namespace KVX4DataDef
