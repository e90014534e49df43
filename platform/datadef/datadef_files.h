#pragma once
// File and text helpers of the data-definition service (not installed).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace KVX4DataDef {
namespace DatadefFiles {

// Writes one "INTERNAL" log line "kvx4_datadef: <text>".
void logLine(const QString& text);

// Orders names ignoring case (ties by exact text).
bool lessIgnoringCase(const QString& a, const QString& b);
void sortIgnoringCase(QStringList& names);

// Whether `path`, with every symbolic link on it followed, stays inside the folder `realRoot` (a
// canonical path); the path itself need not exist. False with `*problem` set when it leads out of the
// root, or runs into a link whose target does not exist or that loops.
bool staysInsideRoot(const QString& realRoot, const QString& path, QString* problem);

// `bytes` as text, each byte that is not printable ASCII (and the backslash) written as \xNN.
QString escapedBytes(const QByteArray& bytes);

// The object under `key` of a small {"format": format, "version": 1, key: {name: text}} file. A missing
// file gives true and an empty map; a malformed one false, an empty map and a log line naming the file
// and the place.
bool readTextMap(const QString& path, const char* format, const char* key, QHash<QString, QString>* map);

} // namespace DatadefFiles
} // namespace KVX4DataDef
