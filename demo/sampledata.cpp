/*
 * Copies a folder tree into a second folder that the program can write to. The new tree is built
 * completely in a ".new" sibling of the target, an existing target is moved aside to ".old", and
 * only then does the new tree take the target's name. The old tree is deleted last, so that it can
 * be moved back when the final rename fails. Failures travel up through the caller's error string.
 */
#include "sampledata.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace SampleData {

namespace {

// Copies the files of a data root (not its generator sources) into an empty folder.
bool copyTree(const QString& from, const QString& to, QString* error)
{
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = source.relativeFilePath(file);
        // The path is relative to the root, so only a top-level generator folder is left out;
        // "designs/generator/a.json" would still be copied.
        if (relative.startsWith(QLatin1String("generator/")))
            continue;
        const QString target = QDir(to).filePath(relative);
        // QFile::copy never overwrites, so the destination has to start empty; ensureWorkingCopy
        // removes leftovers before it calls.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) {
            *error = QStringLiteral("cannot copy %1 to %2")
                         .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(target));
            return false;
        }
        // Copies keep the bundled files' read-only marks; the working copy is for writing.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    return true;
}

} // namespace

QString workingCopyPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("sample-data");
}

bool ensureWorkingCopy(const QString& bundled, const QString& copy, bool renew, QString* error)
{
    const QString target = QDir::cleanPath(QFileInfo(copy).absoluteFilePath());
    // An existing copy is kept as it is, with the user's edits, and the bundled folder is not even
    // looked at.
    if (QFileInfo(target).isDir() && !renew)
        return true;
    // Both paths are made absolute and cleaned first, so a relative spelling or a ".." cannot hide
    // that they are the same folder.
    if (QDir::cleanPath(QFileInfo(bundled).absoluteFilePath()) == target) {
        *error = QStringLiteral("the working copy %1 would be the bundled sample data itself")
                     .arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (!QFileInfo(bundled).isDir()) {
        *error = QStringLiteral("the bundled sample data %1 is not a folder").arg(QDir::toNativeSeparators(bundled));
        return false;
    }
    const QString fresh = target + QStringLiteral(".new");
    QDir(fresh).removeRecursively();
    if (!QDir().mkpath(fresh) || !copyTree(bundled, fresh, error)) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(fresh));
        QDir(fresh).removeRecursively();
        return false;
    }
    const QString old = target + QStringLiteral(".old");
    QDir(old).removeRecursively();
    if (QFileInfo(target).exists() && !QDir().rename(target, old)) {
        *error = QStringLiteral("cannot replace %1").arg(QDir::toNativeSeparators(target));
        QDir(fresh).removeRecursively();
        return false;
    }
    if (!QDir().rename(fresh, target)) {
        *error = QStringLiteral("cannot move %1 into place").arg(QDir::toNativeSeparators(fresh));
        QDir().rename(old, target);
        return false;
    }
    QDir(old).removeRecursively();
    return true;
}

} // namespace SampleData
