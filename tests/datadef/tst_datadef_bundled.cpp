// The bundled sample data root: it loads without a single log line, and every rule set survives a
// store and a reload unchanged (into a copy of the root; the source tree is never written).
#include "datadef_fixture.h"

#include <brimel_generics.h>
#include <kvx4_datadef.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace KVX4DataDef;
using namespace DatadefFixture;
using BrimelGenerics::LeadRulesSet;

// Runs the service against the sample data root compiled in as KVX4_TEST_SOURCE_DATA_DIR.
// initTestCase puts that path into mSource before the other tests run, and a skip there skips them
// too. Each later test starts a LogCapture before it touches a service and ends by requiring that
// it is empty, so a message logged in between fails the test even when all values are right. The
// store test works on a copy in a temporary folder and compares it with a second service that
// reads the original.
class TestDatadefBundled : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void processInstanceOpensBundledRoot();
    void everythingLoadsWithoutLog();
    void everyRuleSetSurvivesStoreAndReload();
    void testsRunOnSampleDesign();

private:
    QString mSource;
};

void TestDatadefBundled::initTestCase()
{
    mSource = QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR);
    if (!QFileInfo::exists(mSource + "/suppliers"))
        QSKIP("the bundled sample data root has no suppliers yet");
}

void TestDatadefBundled::processInstanceOpensBundledRoot()
{
    // The comparisons below hold only for the default root, so the test cannot run when the
    // environment has picked another one.
    if (qEnvironmentVariableIsSet("KVX4_DATA_DIR"))
        QSKIP("KVX4_DATA_DIR chooses another root");
    LogCapture log;
    SingleToneManager* service = SingleToneManager::GetInstance();
    // canonicalFilePath resolves links and ".." parts, so two spellings of one folder compare
    // equal. It gives an empty string for a missing path, but initTestCase has seen that mSource
    // exists.
    QCOMPARE(QFileInfo(service->getDataRoot()).canonicalFilePath(), QFileInfo(mSource).canonicalFilePath());
    QCOMPARE(QFileInfo(SingleToneManager::bundledDataRoot()).canonicalFilePath(), QFileInfo(mSource).canonicalFilePath());
    QCOMPARE(SingleToneManager::getLangDataPath(), service->getDataRoot() + "/lang");
    QVERIFY(!service->getSupplierNames().isEmpty());
    QCOMPARE(service->getActiveSupplierName(), service->getSupplierNames().first());
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.joined()));
}

void TestDatadefBundled::everythingLoadsWithoutLog()
{
    LogCapture log;
    SingleToneManager service(mSource);
    const QStringList suppliers = service.getSupplierNames();
    QVERIFY(suppliers.size() >= 2);
    for (const QString& supplier : suppliers) {
        QVERIFY(service.getSupplierDefinition(supplier));
        // RuleType is walked as a number: 0 to 6 are the dprs kinds, 7 is classification and 8
        // soldering, so nine sets are read for each supplier.
        for (int kind = 0; kind <= SolderingRules; ++kind) {
            const LeadRulesSet* ruleSet = service.getRuleSet(supplier, RuleType(kind));
            QVERIFY2(ruleSet, qPrintable(service.getSupplierFilePath(supplier, kind)));
            QVERIFY(ruleSet->getConditionCount() > 0);
        }
        QVERIFY(service.getSolderingRuleSet(supplier)->getLeadRuleTable("LevelA"));
        QVERIFY(service.getSolderingRuleSet(supplier)->getLeadRuleTable("LevelB"));
        QVERIFY(service.getSolderingRuleSet(supplier)->getLeadRuleTable("LevelC"));
        QVERIFY(service.getClassificationRuleSet(supplier)->getLeadRuleTable("STANDARD"));
        QStringList packageTypes;
        QCOMPARE(service.getPackageTypeValues(packageTypes, supplier), 0);
        QVERIFY(!packageTypes.isEmpty());
    }
    QVERIFY(service.getPackageTypeDescription("soic8").startsWith("Small Outline"));
    QVERIFY(!service.getDesignNames().isEmpty());
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.joined()));
}

void TestDatadefBundled::everyRuleSetSurvivesStoreAndReload()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("data");
    QVERIFY(copyTree(mSource, copy));
    // Listed before anything is stored, for the comparison at the end that shows no file came or
    // went in the source tree.
    const QStringList sourceFiles = listTree(mSource);

    LogCapture log;
    SingleToneManager original(mSource);
    SingleToneManager service(copy);
    int stored = 0;
    for (const QString& supplier : service.getSupplierNames()) {
        for (int kind = 0; kind <= SolderingRules; ++kind) {
            const LeadRulesSet* ruleSet = service.getRuleSet(supplier, RuleType(kind));
            QVERIFY(ruleSet);
            // The service keeps the set it returned and takes over the one passed in, so it must
            // be handed a copy on the heap, never ruleSet itself.
            QCOMPARE(service.storeRuleSet(supplier, new LeadRulesSet(*ruleSet), kind), 0);
            ++stored;
        }
        // Storing changes memory only; these saves write the files. SaveDprs covers the seven dprs
        // kinds at once, so three saves are enough for nine sets.
        for (int saveKind : {SaveClassification, SaveDprs, SaveSoldering})
            QCOMPARE(service.saveSupplierData(supplier, saveKind), 0);
    }
    // Two suppliers with nine kinds each make 18, which keeps the loops from passing on an empty
    // or shortened root.
    QVERIFY(stored >= 18);

    // A new service has to read the saved files. Asking the old one would only compare sets it
    // still holds in memory.
    SingleToneManager reread(copy);
    QCOMPARE(reread.getSupplierNames(), original.getSupplierNames());
    for (const QString& supplier : reread.getSupplierNames()) {
        for (int kind = 0; kind <= SolderingRules; ++kind) {
            const LeadRulesSet* before = original.getRuleSet(supplier, RuleType(kind));
            const LeadRulesSet* after = reread.getRuleSet(supplier, RuleType(kind));
            QVERIFY(before && after);
            QString difference;
            QVERIFY2(after->sameContent(*before, &difference),
                     qPrintable(reread.getSupplierFilePath(supplier, kind) + ": " + difference));
        }
    }
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.joined()));
    QCOMPARE(listTree(mSource), sourceFiles);
}

void TestDatadefBundled::testsRunOnSampleDesign()
{
    LogCapture log;
    SingleToneManager service(mSource);
    const QString design = service.getTestArgument(QString());
    QVERIFY(!design.isEmpty());
    for (const QString& supplier : service.getSupplierNames()) {
        QCOMPARE(service.runPackageTypeTest(supplier, design), 0);
        // An empty condition marks a component that no rule matched, so this counts the matched
        // ones.
        int classified = 0;
        for (const TestResult& result : service.lastTestResults())
            classified += result.condition.isEmpty() ? 0 : 1;
        QVERIFY2(classified > 0, qPrintable(supplier));
        if (supplier == "Standard") {
            // The sample design leaves two components unclassified on purpose.
            QStringList unmatched;
            for (const TestResult& result : service.lastTestResults()) {
                if (result.condition.isEmpty())
                    unmatched.append(result.item);
                else
                    QVERIFY(!result.ruleValues.isEmpty());
            }
            QCOMPARE(unmatched, QStringList({"X1", "U12"}));
        }
        for (const QString& type : Database::dprsTypeNames()) {
            QCOMPARE(service.runDprsTest(supplier, type), 0);
            // runDprsTest is given no design: it goes on with the one the package type test has
            // set, which is why that test runs first.
            QCOMPARE(service.lastTestDesign(), design);
        }
    }
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.joined()));
}

QTEST_GUILESS_MAIN(TestDatadefBundled)
#include "tst_datadef_bundled.moc"
