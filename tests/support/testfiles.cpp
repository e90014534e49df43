/*
 * Reads, writes and copies the fixture files of the suites. copyDataRoot and
 * copySupplierWithoutRows both walk a tree recursively and rebuild each file's path relative to
 * its source folder below the target, and both stop at the first failure, leaving what was written
 * so far in place. Rewritten rule files go out through writeFile, which makes missing folders.
 */
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace TestSupport {

bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A failed write gives -1 and a partial one a smaller count, so both compare unequal.
    return file.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString bundledDataDir()
{
    return QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR);
}

bool copyDataRoot(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = source.relativeFilePath(file);
        // The path is relative to the data root, so just a top-level generator folder is left out.
        if (relative.startsWith(QLatin1String("generator/")))
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        // QFile::copy does not overwrite, so a file already at the target makes the whole copy
        // fail.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

bool copySupplierWithoutRows(const QString& root, const QString& from, const QString& to)
{
    const QDir source(root + QStringLiteral("/suppliers/") + from);
    QDirIterator files(source.path(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    bool any = false;
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QJsonObject rules = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject tables = rules.value(QStringLiteral("tables")).toObject();
        // keys() returns a list of its own, so replacing values in the loop does not disturb the
        // iteration.
        for (const QString& name : tables.keys())
            tables.insert(name, QJsonArray());
        rules.insert(QStringLiteral("tables"), tables);
        rules.insert(QStringLiteral("conditions"), QJsonArray());
        const QString target =
            root + QStringLiteral("/suppliers/") + to + QLatin1Char('/') + source.relativeFilePath(file.fileName());
        if (!writeFile(target, QJsonDocument(rules).toJson()))
            return false;
        any = true;
    }
    // Still false when the walk met no JSON file.
    return any;
}

} // namespace TestSupport
