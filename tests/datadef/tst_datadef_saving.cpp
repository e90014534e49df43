// Stored, saved and reverted rule sets: the unsaved marks and their notification, and saves that never
// replace a file another writer changed, nor one read as broken, unless asked to.
#include "datadef_fixture.h"

#include <brimel_generics.h>
#include <kvx4_datadef.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace KVX4DataDef;
using namespace DatadefFixture;
using BrimelGenerics::LeadRulesSet;

namespace {

// A classification set of the fixture's shape whose only condition is `condition`; the caller owns it.
LeadRulesSet* classificationSet(const QString& condition)
{
    return BrimelGenerics::RuleSetJson::fromJson(ruleSetJson(condition), "fixture").release();
}

QStringList conditions(SingleToneManager& service, const QString& supplier)
{
    const LeadRulesSet* ruleSet = service.getClassificationRuleSet(supplier);
    return ruleSet ? ruleSet->conditionNames() : QStringList{"<none>"};
}

QStringList conditionsOnDisk(const QString& root, const QString& supplier)
{
    SingleToneManager fresh(root);
    return conditions(fresh, supplier);
}

} // namespace

class TestDatadefSaving : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void unsavedUntilSaved();
    void revertDropsUnsavedAndRereads();
    void changedOnDiskRefused_data();
    void changedOnDiskRefused();
    void twoServicesOnOneRoot();
    void brokenFileNeedsOverwrite();

private:
    QString classificationFile(const QString& supplier) const
    {
        return mRoot + "/suppliers/" + supplier + "/classification.json";
    }

    std::unique_ptr<QTemporaryDir> mDir;
    QString mRoot;
};

void TestDatadefSaving::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mRoot = mDir->filePath("root");
    QVERIFY(makeRoot(mRoot, {"Alpha", "beta"}));
}

// Store marks unsaved and tells the listeners once per change of the mark; save clears it.
void TestDatadefSaving::unsavedUntilSaved()
{
    SingleToneManager service(mRoot);
    QStringList told;
    const int id = service.addUnsavedStateListener([&told](const QString& supplier) { told << supplier; });
    QVERIFY(service.getClassificationRuleSet("Alpha"));

    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("first"), ClassificationRules), 0);
    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("second"), ClassificationRules), 0);
    QCOMPARE(told, QStringList{"Alpha"});
    QVERIFY(service.hasUnsavedData("Alpha"));
    QVERIFY(service.hasUnsavedData("Alpha", SaveClassification));
    QVERIFY(!service.hasUnsavedData("Alpha", SaveDprs));
    QVERIFY(!service.hasUnsavedData("beta"));
    QCOMPARE(service.unsavedRuleKinds("Alpha"), QList<RuleType>{ClassificationRules});
    QCOMPARE(service.suppliersWithUnsavedData(), QStringList{"Alpha"});
    QCOMPARE(conditions(service, "Alpha"), QStringList{"second"});
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{conditionOf("Alpha", 7)});

    // Saving another kind writes nothing and keeps the mark.
    QCOMPARE(service.saveSupplierData("Alpha", SaveSoldering), 0);
    QVERIFY(service.hasUnsavedData("Alpha"));
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
    QVERIFY(!service.hasUnsavedData("Alpha"));
    QCOMPARE(told, QStringList({"Alpha", "Alpha"}));
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{"second"});

    // Saved again, the file is the service's own: nothing to refuse.
    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("third"), ClassificationRules), 0);
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{"third"});

    // Another root drops the unsaved data, and says so.
    QCOMPARE(service.storeRuleSet("beta", classificationSet("lost"), ClassificationRules), 0);
    told.clear();
    LogCapture log;
    QCOMPARE(service.setDataRoot(mRoot), 0);
    QCOMPARE(told, QStringList{"beta"});
    QVERIFY(!service.hasUnsavedData("beta"));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().at(0).contains("\"beta\""), qPrintable(log.lines().at(0)));
    service.removeUnsavedStateListener(id);
    QCOMPARE(service.storeRuleSet("beta", classificationSet("quiet"), ClassificationRules), 0);
    QCOMPARE(told, QStringList{"beta"});
}

// Revert forgets the unsaved set and reads the file again, also what another writer put there.
void TestDatadefSaving::revertDropsUnsavedAndRereads()
{
    SingleToneManager service(mRoot);
    QStringList told;
    service.addUnsavedStateListener([&told](const QString& supplier) { told << supplier; });
    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("edited"), ClassificationRules), 0);
    QCOMPARE(service.storeRuleSet("Alpha", new LeadRulesSet(*service.getSolderingRuleSet("beta")), SolderingRules),
             0);
    QVERIFY(writeFile(classificationFile("Alpha"), ruleSetJson("by another")));
    QCOMPARE(told, QStringList({"Alpha", "Alpha"})); // one call per rule kind marked

    told.clear();
    LogCapture quiet;
    QCOMPARE(service.revertSupplierData("Alpha", SaveClassification), 0);
    QVERIFY(quiet.lines().isEmpty()); // the host asked for it
    QCOMPARE(conditions(service, "Alpha"), QStringList{"by another"});
    QCOMPARE(service.unsavedRuleKinds("Alpha"), QList<RuleType>{SolderingRules}); // other kinds are kept
    QCOMPARE(told, QStringList{"Alpha"});
    // What was read again is the new base: a save after a new store goes through.
    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("mine"), ClassificationRules), 0);
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{"mine"});

    LogCapture log;
    QCOMPARE(service.revertSupplierData("Alpha", 5), int(StatusUnknownRuleType));
    QCOMPARE(service.revertSupplierData("delta", SaveClassification), int(StatusUnknownSupplier));
    QCOMPARE(service.revertSupplierData("a/b", SaveClassification), int(StatusInvalidSupplierName));
    QCOMPARE(log.lines().size(), 3);
}

void TestDatadefSaving::changedOnDiskRefused_data()
{
    QTest::addColumn<QByteArray>("meanwhile"); // what another writer leaves; "<removed>": the file is deleted
    QTest::addColumn<bool>("present");         // the file exists when the service reads it
    QTest::newRow("other content") << ruleSetJson("by another") << true;
    QTest::newRow("same size, other bytes") << QByteArray(ruleSetJson(conditionOf("Alpha", 7))).replace("SOIC", "SOIX")
                                            << true;
    QTest::newRow("removed") << QByteArray("<removed>") << true;
    QTest::newRow("created meanwhile") << ruleSetJson("by another") << false;
}

void TestDatadefSaving::changedOnDiskRefused()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(bool, present);
    const QString path = classificationFile("Alpha");
    if (!present)
        QVERIFY(QFile::remove(path));
    SingleToneManager service(mRoot);
    QCOMPARE(service.getClassificationRuleSet("Alpha") != nullptr, present);
    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("mine"), ClassificationRules), 0);
    if (meanwhile == "<removed>")
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(writeFile(path, meanwhile));

    LogCapture log;
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), int(StatusChangedOnDisk));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().at(0).contains(path + ": changed on disk"), qPrintable(log.lines().at(0)));
    QCOMPARE(QFileInfo::exists(path), meanwhile != "<removed>");
    if (meanwhile != "<removed>")
        QCOMPARE(readFile(path), meanwhile);
    QVERIFY(service.hasUnsavedData("Alpha"));
    QCOMPARE(conditions(service, "Alpha"), QStringList{"mine"});

    // The host's explicit choice replaces it; from then on the file is the service's own again.
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification, SaveOverwrite), 0);
    QVERIFY(!service.hasUnsavedData("Alpha"));
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{"mine"});
    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("later"), ClassificationRules), 0);
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{"later"});
}

// Two windows on one root: the second save of the same supplier is refused and nothing is lost.
void TestDatadefSaving::twoServicesOnOneRoot()
{
    SingleToneManager first(mRoot);
    SingleToneManager second(mRoot);
    QVERIFY(first.getClassificationRuleSet("Alpha") && second.getClassificationRuleSet("Alpha"));
    // A file touched with the same bytes is no change.
    const QByteArray original = readFile(classificationFile("Alpha"));
    QVERIFY(writeFile(classificationFile("Alpha"), original));

    QCOMPARE(first.storeRuleSet("Alpha", classificationSet("first's"), ClassificationRules), 0);
    QCOMPARE(second.storeRuleSet("Alpha", classificationSet("second's"), ClassificationRules), 0);
    QCOMPARE(first.saveSupplierData("Alpha", SaveClassification), 0);
    QCOMPARE(second.saveSupplierData("Alpha", SaveClassification), int(StatusChangedOnDisk));
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{"first's"});
    QCOMPARE(conditions(second, "Alpha"), QStringList{"second's"});
    QVERIFY(second.hasUnsavedData("Alpha"));
    // Other kinds of the supplier were not touched by the first: they still save.
    QCOMPARE(second.storeRuleSet("Alpha", new LeadRulesSet(*second.getSolderingRuleSet("beta")), SolderingRules), 0);
    QCOMPARE(second.saveSupplierData("Alpha", SaveSoldering), 0);

    // The second reloads: it sees the first's save, and can build on it.
    QCOMPARE(second.revertSupplierData("Alpha", SaveClassification), 0);
    QCOMPARE(conditions(second, "Alpha"), QStringList{"first's"});
    QCOMPARE(second.storeRuleSet("Alpha", classificationSet("both"), ClassificationRules), 0);
    QCOMPARE(second.saveSupplierData("Alpha", SaveClassification), 0);
    // Now the first is behind.
    QCOMPARE(first.storeRuleSet("Alpha", classificationSet("stale"), ClassificationRules), 0);
    QCOMPARE(first.saveSupplierData("Alpha", SaveClassification), int(StatusChangedOnDisk));
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{"both"});
}

// A file that was read as broken is not replaced by a save, only by an explicit overwrite.
void TestDatadefSaving::brokenFileNeedsOverwrite()
{
    const QString path = classificationFile("Alpha");
    const QByteArray broken("{ \"format\": \"kvx4-ruleset\", \"version\": 1, \"conditions\": [ ");
    QVERIFY(writeFile(path, broken));
    SingleToneManager service(mRoot);
    QVERIFY(!service.getClassificationRuleSet("Alpha"));
    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("repaired"), ClassificationRules), 0);

    LogCapture log;
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), int(StatusReadAsBroken));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().at(0).contains(path + ": the file was read as broken"), qPrintable(log.lines().at(0)));
    QCOMPARE(readFile(path), broken);
    QVERIFY(service.hasUnsavedData("Alpha"));

    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification, SaveOverwrite), 0);
    QCOMPARE(conditionsOnDisk(mRoot, "Alpha"), QStringList{"repaired"});
    // Repaired, it saves as any other file.
    QCOMPARE(service.storeRuleSet("Alpha", classificationSet("again"), ClassificationRules), 0);
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
}

QTEST_GUILESS_MAIN(TestDatadefSaving)
#include "tst_datadef_saving.moc"
