#pragma once
// Small data roots for the data-definition tests, written into a temporary folder.
#include <logcapture.h>
#include <testfiles.h>

#include <gen_services.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace DatadefFixture {

using TestSupport::readFile;
using TestSupport::writeFile;

// A rule set with one condition `name` (a BaseType list term and a Pitch interval) and its rules in the
// table `table`.
inline QByteArray ruleSetJson(const QString& name, const QString& table = QStringLiteral("STANDARD"))
{
    return QStringLiteral(R"({ "format": "kvx4-ruleset", "version": 1,
  "terms": { "BaseType": { "type": 1, "options": ["so", "fp"], "default": "" } },
  "ruleTerms": { "SYMMETRICAL": { "type": 1, "options": ["Yes", "No"] } },
  "conditions": [
    { "name": "%1", "priority": 1, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                 { "name": "Pitch", "type": 3, "op": "CC", "value": "0.045,0.055" } ] } ],
  "tables": { "%2": [ { "name": "Alias", "condition": "%1", "type": 5, "value": "SOIC" },
                      { "name": "SYMMETRICAL", "condition": "%1", "type": 1, "value": "Yes" } ] } })")
        .arg(name, table)
        .toUtf8();
}

// The relative file of a rule kind (RuleType number).
inline QString kindFile(int kind)
{
    static const QStringList dprs{"Component", "Fiducial", "Restrictions", "Testpoint", "Holes", "Ignore", "Label"};
    if (kind == 7)
        return QStringLiteral("classification.json");
    if (kind == 8)
        return QStringLiteral("soldering.json");
    return QStringLiteral("dprs/%1.json").arg(dprs.value(kind));
}

// The condition name the fixture gives a supplier's rule set of a kind.
inline QString conditionOf(const QString& supplier, int kind)
{
    return QStringLiteral("%1-k%2").arg(supplier).arg(kind);
}

// suppliers/<name>/... for every name with all nine rule kinds, a package_types.json and lang files.
inline bool makeRoot(const QString& root, const QStringList& suppliers)
{
    bool ok = true;
    for (const QString& supplier : suppliers) {
        for (int kind = 0; kind <= 8; ++kind)
            ok = ok
                && writeFile(root + "/suppliers/" + supplier + "/" + kindFile(kind),
                             ruleSetJson(conditionOf(supplier, kind), kind == 8 ? "LevelA" : "STANDARD"));
    }
    ok = ok && writeFile(root + "/package_types.json", R"({ "format": "kvx4-package-types", "version": 1,
  "descriptions": { "so0": "Small outline, 8 gull-wing leads", "chip0402": "Chip, 2 leads" } })");
    ok = ok && writeFile(root + "/lang/all/qbx/display_names/ctype_so.str", "Small Outline\n");
    ok = ok && writeFile(root + "/lang/all/qbx/display_names/ltype_G.str", "Gullwing");
    ok = ok && writeFile(root + "/lang/all/qbx/display_names/columns.json",
                         R"({ "format": "kvx4-display-names", "version": 1, "names": { "#Leads": "Lead count" } })");
    return ok;
}

// Every file below `folder`, relative, sorted.
inline QStringList listTree(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Copies a folder tree; false when something could not be copied.
inline bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

// Collects the log lines written while it lives.
using TestSupport::LogCapture;

} // namespace DatadefFixture
