// crash_save_child: the process tst_crash_save kills or starves while it saves a rule set through the
// data-definition service. Prints one line per step on stdout, flushed, so the test can follow it.
//
//   crash_save_child loop ROOT SUPPLIER A.json B.json
//       stores and saves the classification rule sets of A and B alternately (B first), forever;
//       "ready" once both are read, then "saved <n> <status>" after every save.
//   crash_save_child save ROOT SUPPLIER NEW.json [COPY_FROM]
//       (copies the data root COPY_FROM into ROOT first, when given), stores and saves NEW once, then
//       reports: "before <sha1>", "store <status>", "save <status>", "unsaved <0|1>",
//       "held <0|1>" (the service still hands out NEW), "after <sha1>", "files <names in the folder>".
#include <kvx4_datadef.h>
#include <testfiles.h>

#include <brimel_rule_set_json.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

using BrimelGenerics::LeadRulesSet;
using BrimelGenerics::RuleSetJson;
using KVX4DataDef::SingleToneManager;

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

std::unique_ptr<LeadRulesSet> readSet(const QString& path)
{
    QString error;
    std::unique_ptr<LeadRulesSet> set = RuleSetJson::read(path, &error);
    if (!set)
        std::fprintf(stderr, "crash_save_child: %s\n", qPrintable(error));
    return set;
}

QString fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
}

int saveLoop(const QString& root, const QString& supplier, const QString& pathA, const QString& pathB)
{
    const std::unique_ptr<LeadRulesSet> a = readSet(pathA);
    const std::unique_ptr<LeadRulesSet> b = readSet(pathB);
    if (!a || !b)
        return 2;
    SingleToneManager service(root);
    say(QStringLiteral("ready"));
    // Bounded, in case nobody kills it.
    for (int n = 0; n < 100000; ++n) {
        service.storeRuleSet(supplier, new LeadRulesSet(n % 2 == 0 ? *b : *a), KVX4DataDef::ClassificationRules);
        const int status = service.saveSupplierData(supplier, KVX4DataDef::SaveClassification);
        say(QStringLiteral("saved %1 %2").arg(n).arg(status));
    }
    return 0;
}

int saveOnce(const QString& root, const QString& supplier, const QString& newPath, const QString& copyFrom)
{
    if (!copyFrom.isEmpty() && !TestSupport::copyDataRoot(copyFrom, root)) {
        std::fprintf(stderr, "crash_save_child: cannot copy %s into %s\n", qPrintable(copyFrom), qPrintable(root));
        return 2;
    }
    const std::unique_ptr<LeadRulesSet> edited = readSet(newPath);
    if (!edited)
        return 2;
    SingleToneManager service(root);
    const QString path = service.getSupplierFilePath(supplier, KVX4DataDef::ClassificationRules);
    say(QStringLiteral("before ") + fileHash(path));
    if (!service.getClassificationRuleSet(supplier)) {
        std::fprintf(stderr, "crash_save_child: %s does not load\n", qPrintable(path));
        return 2;
    }
    say(QStringLiteral("store %1").arg(service.storeRuleSet(supplier, new LeadRulesSet(*edited),
                                                            KVX4DataDef::ClassificationRules)));
    say(QStringLiteral("save %1").arg(service.saveSupplierData(supplier, KVX4DataDef::SaveClassification)));
    say(QStringLiteral("unsaved %1").arg(service.hasUnsavedData(supplier) ? 1 : 0));
    const LeadRulesSet* held = service.getClassificationRuleSet(supplier);
    say(QStringLiteral("held %1").arg(held && held->sameContent(*edited) ? 1 : 0));
    say(QStringLiteral("after ") + fileHash(path));
    say(QStringLiteral("files ") + QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(',')));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QLatin1String("loop"))
        return saveLoop(args[2], args[3], args[4], args[5]);
    if ((args.size() == 5 || args.size() == 6) && args[1] == QLatin1String("save"))
        return saveOnce(args[2], args[3], args[4], args.value(5));
    std::fprintf(stderr, "usage: crash_save_child loop ROOT SUPPLIER A.json B.json\n"
                         "       crash_save_child save ROOT SUPPLIER NEW.json [COPY_FROM]\n");
    return 1;
}
