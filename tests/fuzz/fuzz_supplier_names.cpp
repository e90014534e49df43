// Supplier names and the paths the data-definition service builds from them, on a real data root.
// The input gives up to three names: UTF-8 lines, or (first byte odd) UTF-16 code units, so lone
// surrogates come through; with bit 1 of the first byte set, the first name's upper-case form is
// added as a further name.
// Oracle: a refused name has no path and stores nothing; an accepted name's paths lie in its own
// folder under <root>/suppliers, survive the file-name encoding, and are no other name's paths;
// names a store accepts never differ only in case (on a case-blind file system they would share a
// folder); every accepted store is read back from its own file, and a fresh service lists exactly
// the suppliers stored.
#include "fuzz_oracle.h"

#include <brimel_generics.h>
#include <brimel_rule_set_json.h>
#include <kvx4_datadef.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

constexpr const char* kTarget = "supplier_names";
constexpr int kMaxNames = 3;

using KVX4DataDef::SingleToneManager;

QTemporaryDir* dataRoot()
{
    // tmpfs where there is one: the stores sync every file.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kvx4-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/kvx4-fuzz-XXXXXX"));
    return &dir;
}

QStringList namesOf(const uint8_t* data, size_t size)
{
    QStringList names;
    if (size == 0)
        return names;
    if (data[0] & 1) {
        QString text;
        for (size_t i = 1; i + 1 < size; i += 2)
            text.append(QChar(ushort(data[i] | (data[i + 1] << 8))));
        names = text.split(QLatin1Char('\n'));
    } else {
        names = FuzzOracle::utf8Text(data + 1, size - 1).split(QLatin1Char('\n'));
    }
    names = names.mid(0, kMaxNames);
    if ((data[0] & 2) && !names.isEmpty() && names.first().toUpper() != names.first())
        names << names.first().toUpper();
    return names;
}

// A small rule set that says which name stored it.
BrimelGenerics::LeadRulesSet* markedSet(int index)
{
    auto* set = new BrimelGenerics::LeadRulesSet;
    set->addCondition(BrimelGenerics::Condition(QStringLiteral("stored-by-%1").arg(index), 1));
    set->addLeadRuleTable(QStringLiteral("STANDARD"));
    return set;
}

void checkPaths(const SingleToneManager& service, const QString& root, const QString& name)
{
    const bool valid = SingleToneManager::isValidSupplierName(name);
    const QString folder = root + QStringLiteral("/suppliers/") + name + QLatin1Char('/');
    for (int kind = 0; kind <= KVX4DataDef::SolderingRules; ++kind) {
        const QString path = service.getSupplierFilePath(name, kind);
        if (!valid) {
            FUZZ_CHECK(kTarget, path.isEmpty(), QStringLiteral("a refused name has the path ") + path);
            continue;
        }
        FUZZ_CHECK(kTarget, path.startsWith(folder) && QDir::cleanPath(path) == path,
                   QStringLiteral("the path %1 is not in the folder of its supplier").arg(path));
        FUZZ_CHECK(kTarget, path.mid(root.size() + 1).split(QLatin1Char('/')).value(1) == name,
                   QStringLiteral("the name is not one folder: ") + path);
        FUZZ_CHECK(kTarget, QFile::decodeName(QFile::encodeName(path)) == path,
                   QStringLiteral("the file name does not encode losslessly: ") + path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryDir* dir = dataRoot();
    FUZZ_CHECK(kTarget, dir->isValid(), QStringLiteral("no temporary data root"));
    const QString root = QFileInfo(dir->path()).canonicalFilePath();
    QDir(root + QStringLiteral("/suppliers")).removeRecursively();
    FUZZ_CHECK(kTarget, QDir(root).mkpath(QStringLiteral("suppliers")), QStringLiteral("no suppliers folder"));

    const QStringList names = namesOf(data, size);
    QStringList accepted;
    {
        SingleToneManager service(root);
        for (const QString& name : names)
            checkPaths(service, root, name);
        for (int i = 0; i < names.size(); ++i) {
            for (int j = i + 1; j < names.size(); ++j) {
                if (names.at(i) == names.at(j) || !SingleToneManager::isValidSupplierName(names.at(i))
                    || !SingleToneManager::isValidSupplierName(names.at(j)))
                    continue;
                const QByteArray a = QFile::encodeName(service.getSupplierFilePath(names.at(i), 7));
                const QByteArray b = QFile::encodeName(service.getSupplierFilePath(names.at(j), 7));
                FUZZ_CHECK(kTarget, a != b, QStringLiteral("two names share the file ") + QFile::decodeName(a));
            }
        }
        for (int i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            if (accepted.contains(name))
                continue;
            const int status = service.storeRuleSet(name, markedSet(i), KVX4DataDef::ClassificationRules);
            if (!SingleToneManager::isValidSupplierName(name)) {
                FUZZ_CHECK(kTarget, status != 0, QStringLiteral("a refused name was stored"));
                continue;
            }
            if (status != 0)
                continue; // too long for a file name, say: refused with its own status
            if (service.saveSupplierData(name, KVX4DataDef::SaveClassification) != 0)
                continue; // its file cannot be written: the set stays unsaved, with a log line
            for (const QString& other : accepted) {
                FUZZ_CHECK(kTarget, other.compare(name, Qt::CaseInsensitive) != 0,
                           QStringLiteral("\"%1\" and \"%2\" differ only in case: on a case-blind file system "
                                          "they share a folder")
                               .arg(other, name));
            }
            accepted << name;
            const QString path = service.getSupplierFilePath(name, KVX4DataDef::ClassificationRules);
            FUZZ_CHECK(kTarget, QFileInfo(path).canonicalFilePath() == path,
                       QStringLiteral("the stored file is not where its path says: ") + path);
        }
        for (const QString& name : accepted) {
            const QString path = service.getSupplierFilePath(name, KVX4DataDef::ClassificationRules);
            QString error;
            const auto set = BrimelGenerics::RuleSetJson::read(path, &error);
            FUZZ_CHECK(kTarget, set && set->hasCondition(QStringLiteral("stored-by-%1").arg(names.indexOf(name))),
                       QStringLiteral("the file of \"%1\" does not hold what it stored: %2").arg(name, error));
        }
    }

    SingleToneManager fresh(root);
    QStringList listed = fresh.getSupplierNames();
    std::sort(listed.begin(), listed.end());
    std::sort(accepted.begin(), accepted.end());
    FUZZ_CHECK(kTarget, listed == accepted,
               QStringLiteral("listed [%1], stored [%2]").arg(listed.join(QLatin1Char('|')), accepted.join(QLatin1Char('|'))));
    return 0;
}
