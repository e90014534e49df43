// The data-definition service over fixture data roots: suppliers, rule sets, storing, bad files.
#include "datadef_fixture.h"

#include <brimel_generics.h>
#include <kvx4_datadef.h>

#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace KVX4DataDef;
using namespace DatadefFixture;
using BrimelGenerics::LeadRulesSet;

// Checks how the data-definition service lists suppliers, loads their rule sets from JSON files,
// keeps edited sets in memory and writes them back on request. QtTest runs the private slots as
// tests, and a slot ending in _data supplies the rows for the slot of the same name. The tests
// share nothing but the temporary directory and root path, which init makes afresh. A typical test
// changes files below the root first, then builds a service on it, and finally compares return
// codes, captured log lines and file contents. Where the content on disk matters, a second service
// is built on the same root, since the first may answer from memory.
class TestDatadefService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void supplierListing();
    void activeSupplier();
    void refusedSupplierNames_data();
    void refusedSupplierNames();
    void newSupplierDifferingOnlyInCase();
    void eachRuleKindLoads_data();
    void eachRuleKindLoads();
    void missingFileIsAbsentWithoutLog();
    void storeAndReload_data();
    void storeAndReload();
    void storeCreatesSupplier();
    void storeRefusals();
    void corruptFiles_data();
    void corruptFiles();
    void failedWriteKeepsOldFile();
    void folderInPlaceOfFileRefusesWrite();
    void readOnlyFolderRefusesWrite();
    void saveSupplierDataKinds_data();
    void saveSupplierDataKinds();
    void removeSupplierDataRereads();
    void paths();
    void packageTypeValues();
    void packageTypeDescription();
    void rewriteValueList();
    void dprsTypeNames_data();
    void dprsTypeNames();
    void dataRootSwitch();

private:
    // Owns the temporary directory. Assigning a new one in init destroys the previous object,
    // which removes its directory from disk.
    std::unique_ptr<QTemporaryDir> mDir;
    // The data root is a folder below the temporary directory and not the directory itself, so a
    // listing of mDir also shows anything written beside the root.
    QString mRoot;
};

// QtTest calls this before each test function and again before each data row, so a row that
// corrupts or deletes files does not affect the next one. The suppliers are passed out of order
// and in mixed case, which lets the tests see how the service sorts them.
void TestDatadefService::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mRoot = mDir->filePath("root");
    QVERIFY(makeRoot(mRoot, {"gamma", "Alpha", "beta", "Zed"}));
}

void TestDatadefService::supplierListing()
{
    // A folder that cannot be a supplier name is skipped with a log line; a plain file is no supplier.
    QVERIFY(QDir().mkpath(mRoot + "/suppliers/bad\\name"));
    QVERIFY(writeFile(mRoot + "/suppliers/notes.txt", "not a supplier"));
    // The capture starts before the service is built, so a line logged while the root is being
    // opened is counted as well.
    LogCapture log;
    SingleToneManager service(mRoot);
    // The expected order ignores case. A plain comparison by character code would put the capitals
    // first and give Alpha, Zed, beta, gamma.
    QCOMPARE(service.getSupplierNames(1), QStringList({"Alpha", "beta", "gamma", "Zed"}));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().at(0).contains("bad\\name"));

    QVERIFY(service.isSupplierDefined("beta"));
    QVERIFY(!service.isSupplierDefined("Beta")); // case-sensitive
    QVERIFY(!service.isSupplierDefined("notes.txt"));
    const SupplierDefinition* definition = service.getSupplierDefinition("gamma");
    QVERIFY(definition);
    QCOMPARE(definition->name, QString("gamma"));
    QCOMPARE(definition->folder, QDir(mRoot).absolutePath() + "/suppliers/gamma");
    QVERIFY(!service.getSupplierDefinition("delta"));

    // A service built without a root is usable but has no suppliers, and its active supplier name
    // is empty.
    SingleToneManager empty;
    QVERIFY(empty.getSupplierNames().isEmpty());
    QVERIFY(empty.getActiveSupplierName().isEmpty());
}

void TestDatadefService::newSupplierDifferingOnlyInCase()
{
    // On a case-blind file system "ALPHA" would be Alpha's folder: the store would overwrite Alpha's file.
    const QString alphaFile = mRoot + "/suppliers/Alpha/classification.json";
    QFile file(alphaFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The tree is listed from the temporary directory, one level above the root, so that a folder
    // created in the wrong place would show up too.
    const QStringList tree = listTree(mDir->path());
    SingleToneManager service(mRoot);
    LogCapture log;
    // The refusal has to come at the store, before the name is registered; the checks below expect
    // the supplier list, the directory tree and the bytes of Alpha's file to be unchanged. The
    // test keeps no pointer to the new set, so releasing it is left to storeRuleSet even when it
    // refuses.
    QCOMPARE(service.storeRuleSet("ALPHA", new LeadRulesSet(), ClassificationRules), int(StatusInvalidSupplierName));
    QVERIFY(log.logged("\"ALPHA\" refused") && log.logged("\"Alpha\""));
    QVERIFY(!service.isSupplierDefined("ALPHA"));
    QCOMPARE(service.getSupplierNames(), QStringList({"Alpha", "beta", "gamma", "Zed"}));
    QCOMPARE(listTree(mDir->path()), tree);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // A name that is more than a case variant is a new supplier.
    QCOMPARE(service.storeRuleSet("Alpha 2", new LeadRulesSet(), ClassificationRules), 0);
}

void TestDatadefService::activeSupplier()
{
    SingleToneManager service(mRoot);
    // With no choice made yet, the active supplier is the first one in the sorted list.
    QCOMPARE(service.getActiveSupplierName(), QString("Alpha"));
    QCOMPARE(service.setActiveSupplierName("gamma"), 0);
    QCOMPARE(service.getActiveSupplierName(), QString("gamma"));
    LogCapture log;
    // A refused name returns non-zero, adds one log line and leaves the earlier choice standing.
    // That holds for an unknown supplier as well as for a path that would lead to an existing
    // supplier folder.
    QVERIFY(service.setActiveSupplierName("delta") != 0);
    QVERIFY(service.setActiveSupplierName("../gamma") != 0);
    QCOMPARE(log.lines().size(), 2);
    QCOMPARE(service.getActiveSupplierName(), QString("gamma"));
}

void TestDatadefService::refusedSupplierNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("parent path") << "../outside";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("tab") << "a\tb";
    QTest::newRow("newline") << "a\nb";
    // The length is passed explicitly because a C string ends at its first zero byte; without the
    // 3 this row would test the plain name "a".
    QTest::newRow("nul") << QString::fromUtf8("a\0b", 3);
    // Lone surrogates have no file name of their own: such names would share one folder.
    QTest::newRow("lone high surrogate") << QString("a") + QChar(0xD800);
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) + "b";
    // Both halves of a surrogate pair are there, but the low one comes first, so they do not
    // combine into one character. A check that merely counted high and low surrogates would let
    // this name through.
    QTest::newRow("surrogates reversed") << QString("x") + QChar(0xDE00) + QChar(0xD83D);
}

// Sends one bad name through the service's entry points and expects the same refusal from reading,
// storing, saving and removing, with no trace on disk or in the supplier list.
void TestDatadefService::refusedSupplierNames()
{
    QFETCH(QString, name);
    QVERIFY(!SingleToneManager::isValidSupplierName(name));
    const QStringList before = listTree(mDir->path());
    SingleToneManager service(mRoot);
    LogCapture log;
    QVERIFY(!service.isSupplierDefined(name));
    QVERIFY(!service.getClassificationRuleSet(name));
    QVERIFY(!service.getDprsRuleSet(ComponentRules, name));
    QVERIFY(service.getSupplierFilePath(name, ClassificationRules).isEmpty());
    QCOMPARE(service.storeRuleSet(name, new LeadRulesSet(), ClassificationRules), int(StatusInvalidSupplierName));
    QCOMPARE(service.saveSupplierData(name, SaveClassification), int(StatusInvalidSupplierName));
    QCOMPARE(service.removeSupplierData(name), int(StatusInvalidSupplierName));
    // The list starts with an entry so that the check for an empty list proves the call clears it
    // on refusal and does not just leave it alone.
    QStringList values{"x"};
    QVERIFY(service.getPackageTypeValues(values, name) != 0);
    QVERIFY(values.isEmpty());
    QVERIFY(service.runPackageTypeTest(name, QString()) != 0);
    // Nine calls since the capture began were given the name, yet seven lines are expected, so
    // some of them refuse without logging. Adding a call above or changing what one of them logs
    // changes this number.
    QCOMPARE(log.lines().size(), 7);
    for (const QString& line : log.lines())
        QVERIFY2(line.contains("refused"), qPrintable(line));
    QCOMPARE(listTree(mDir->path()), before); // nothing written anywhere
    QCOMPARE(service.getSupplierNames(), QStringList({"Alpha", "beta", "gamma", "Zed"}));
}

// Kinds 0 to 6 are the DPRS types, 7 is classification and 8 is soldering. The table column names
// a table expected in that kind's file: LevelA for soldering, STANDARD for the others.
// storeAndReload_data reuses these rows.
void TestDatadefService::eachRuleKindLoads_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    for (int kind = 0; kind <= 6; ++kind)
        QTest::newRow(qPrintable(Database::dprsType2Name(RuleType(kind)))) << kind << "STANDARD";
    QTest::newRow("classification") << 7 << "STANDARD";
    QTest::newRow("soldering") << 8 << "LevelA";
}

void TestDatadefService::eachRuleKindLoads()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    LogCapture log;
    SingleToneManager service(mRoot);
    // Kinds 7 and 8 have getters of their own; the rest go through getDprsRuleSet with the kind as
    // its type. The general getRuleSet is compared with the result further down.
    LeadRulesSet* ruleSet = kind == 7   ? service.getClassificationRuleSet("beta")
                            : kind == 8 ? service.getSolderingRuleSet("beta")
                                        : service.getDprsRuleSet(RuleType(kind), "beta");
    QVERIFY(ruleSet);
    // The expected condition name is built from both supplier and kind, so a set read from another
    // supplier's folder or from another kind's file would fail here.
    QCOMPARE(ruleSet->conditionNames(), QStringList{conditionOf("beta", kind)});
    QVERIFY(ruleSet->getLeadRuleTable(table));
    QCOMPARE(ruleSet->getLeadRuleTable(table)->getRuleCount(), 2);
    QCOMPARE(ruleSet->getTermOptionsByName("BaseType"), QStringList({"so", "fp"}));
    QCOMPARE(service.getRuleSet("beta", RuleType(kind)), ruleSet); // the same object each time
    QVERIFY(log.lines().isEmpty());
}

void TestDatadefService::missingFileIsAbsentWithoutLog()
{
    // The file is removed before the service exists, so the service never has a chance to load it.
    QVERIFY(QFile::remove(mRoot + "/suppliers/beta/dprs/Holes.json"));
    LogCapture log;
    SingleToneManager service(mRoot);
    QVERIFY(!service.getDprsRuleSet(HoleRules, "beta"));
    QVERIFY(service.getDprsRuleSet(LabelRules, "beta"));
    QVERIFY(!service.getDprsRuleSet(RuleType(7), "beta")); // not a DPRS type
    QVERIFY(!service.getClassificationRuleSet("delta"));   // unknown supplier
    // Three of the lookups above come back empty, but just one is logged. A missing file and an
    // unknown supplier are ordinary answers, while passing 7 to the DPRS getter is a wrong call.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().at(0).contains("not a DPRS rule type"));
}

void TestDatadefService::storeAndReload_data()
{
    eachRuleKindLoads_data();
}

// Follows an edited set through its whole path: load, copy, edit, store in memory, save to disk
// and read back with a new service. It runs for each of the nine rule kinds.
void TestDatadefService::storeAndReload()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    SingleToneManager service(mRoot);
    LeadRulesSet* loaded = service.getRuleSet("Zed", RuleType(kind));
    QVERIFY(loaded);
    // The loaded set belongs to the service, so the edit is made on a copy. Changing the loaded
    // object directly would alter the service's data before anything was stored.
    auto edited = std::make_unique<LeadRulesSet>(*loaded);
    BrimelGenerics::Condition added("added", 2);
    // The added terms and rules cover values that could suffer in the round trip through JSON: a
    // range with a word as one bound, a text with asterisks, a string rule value and a number with
    // many digits.
    added.addTerm(BrimelGenerics::Term("Pitch", "MININT,0.02", "OC", "", 3));
    added.addTerm(BrimelGenerics::Term("EDA Name", "*QFN*", "EQ", "", 5));
    edited->addCondition(added);
    edited->updateRules(table, QList<BrimelGenerics::LeadRule>{
                                   BrimelGenerics::LeadRule("Alias", "QFN", "added", 5),
                                   BrimelGenerics::LeadRule("Toe", 0.0137795, "added", 3)});
    // A second copy is kept for comparison because the edited set is handed over by release()
    // below and the test must not use it after that.
    const LeadRulesSet expected(*edited);

    LogCapture log;
    QCOMPARE(service.storeRuleSet("Zed", edited.release(), kind), 0);
    QVERIFY(service.hasUnsavedData("Zed"));
    QVERIFY(service.getRuleSet("Zed", RuleType(kind))->sameContent(expected));
    // Stored is not saved: the file still holds the old set.
    QCOMPARE(SingleToneManager(mRoot).getRuleSet("Zed", RuleType(kind))->conditionNames(),
             QStringList{conditionOf("Zed", kind)});
    // Saving takes a save kind, not a rule kind. Seven of the rule kinds share SaveDprs, while
    // classification and soldering have one each.
    QCOMPARE(service.saveSupplierData("Zed", kind == 7 ? SaveClassification : kind == 8 ? SaveSoldering : SaveDprs), 0);
    QVERIFY(!service.hasUnsavedData("Zed"));

    SingleToneManager fresh(mRoot);
    // The comparison uses a new service because the one that stored the set could return it from
    // memory even if the file were wrong.
    LeadRulesSet* reread = fresh.getRuleSet("Zed", RuleType(kind));
    QVERIFY(reread);
    QString difference;
    QVERIFY2(reread->sameContent(expected, &difference), qPrintable(difference));
    QVERIFY(log.lines().isEmpty());
    // Other kinds of the supplier are untouched.
    const int other = kind == 7 ? 8 : 7;
    QCOMPARE(fresh.getRuleSet("Zed", RuleType(other))->conditionNames(), QStringList{conditionOf("Zed", other)});
}

// Storing under an unknown but valid name registers the supplier in memory at once, and it appears
// in the sorted list between beta and gamma. Its folder is made only by the save, and only the
// saved kind exists afterwards.
void TestDatadefService::storeCreatesSupplier()
{
    SingleToneManager service(mRoot);
    auto ruleSet = std::make_unique<LeadRulesSet>(*service.getClassificationRuleSet("Alpha"));
    QCOMPARE(service.storeRuleSet("Delta Works", ruleSet.release(), ClassificationRules), 0);
    QVERIFY(service.isSupplierDefined("Delta Works"));
    QCOMPARE(service.getSupplierNames(), QStringList({"Alpha", "beta", "Delta Works", "gamma", "Zed"}));
    QVERIFY(!QFileInfo::exists(mRoot + "/suppliers/Delta Works"));
    QCOMPARE(service.saveSupplierData("Delta Works", SaveClassification), 0);
    QVERIFY(QFileInfo::exists(mRoot + "/suppliers/Delta Works/classification.json"));

    SingleToneManager fresh(mRoot);
    QVERIFY(fresh.isSupplierDefined("Delta Works"));
    QCOMPARE(fresh.getClassificationRuleSet("Delta Works")->conditionNames(), QStringList{conditionOf("Alpha", 7)});
    QVERIFY(!fresh.getSolderingRuleSet("Delta Works"));
}

void TestDatadefService::storeRefusals()
{
    SingleToneManager service(mRoot);
    const QByteArray before = readFile(mRoot + "/suppliers/Alpha/classification.json");
    // The four refused stores that follow must log one line each. The kinds 9 and -1 lie just
    // outside the valid range of 0 to 8.
    LogCapture log;
    QCOMPARE(service.storeRuleSet("Alpha", nullptr, ClassificationRules), int(StatusInvalidArgument));
    QCOMPARE(service.storeRuleSet("Alpha", new LeadRulesSet(), 9), int(StatusUnknownRuleType));
    QCOMPARE(service.storeRuleSet("Alpha", new LeadRulesSet(), -1), int(StatusUnknownRuleType));
    SingleToneManager noRoot;
    QCOMPARE(noRoot.storeRuleSet("Alpha", new LeadRulesSet(), ClassificationRules), int(StatusNoDataRoot));
    QCOMPARE(log.lines().size(), 4);

    // A set that could not be read back is not written: non-zero, the old file stays.
    auto broken = std::make_unique<LeadRulesSet>(*service.getClassificationRuleSet("Alpha"));
    BrimelGenerics::Condition bad("bad", 5);
    // The text "abc" is no number, though the term has the type used elsewhere for numeric Pitch
    // values. The store still accepts the set and returns 0; the problem is reported only by the
    // save.
    bad.addTerm(BrimelGenerics::Term("Pitch", "abc", "EQ", "", 3));
    broken->addCondition(bad);
    log.clear();
    QCOMPARE(service.storeRuleSet("Alpha", broken.release(), ClassificationRules), 0);
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), int(StatusWriteFailed));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().at(0).contains("classification.json"));
    QCOMPARE(readFile(mRoot + "/suppliers/Alpha/classification.json"), before);
    QVERIFY(service.hasUnsavedData("Alpha"));
    QVERIFY(service.getClassificationRuleSet("Alpha")->hasCondition("bad")); // the edit is not lost
    // The second attempt has to fail like the first. If a failed save cleared the unsaved mark,
    // this call would find nothing to write and return 0, and the edit would be lost unnoticed.
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), int(StatusWriteFailed));
}

// Each row holds a damaged file and a fragment that the log line must contain, so that the message
// points to the place or the value at fault.
void TestDatadefService::corruptFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("where");
    const QByteArray good = ruleSetJson("alpha0");
    // Only the word "line" is expected here, since the line number depends on where half of the
    // fixture text happens to end.
    QTest::newRow("truncated") << good.left(good.size() / 2) << "line ";
    QTest::newRow("not json") << QByteArray("classification rules") << "line 1";
    QTest::newRow("empty file") << QByteArray() << "line 1";
    QTest::newRow("top level array") << QByteArray("[1, 2]") << "top level";
    // replace() changes the array it is called on, so each row works on its own copy of the good
    // text. The search strings must match the fixture's spelling and spacing exactly; if one no
    // longer matches, the file stays valid and the row fails because the set loads.
    QTest::newRow("wrong format") << QByteArray(good).replace("kvx4-ruleset", "other-format") << "\"format\"";
    QTest::newRow("wrong version") << QByteArray(good).replace("\"version\": 1", "\"version\": 2") << "\"version\"";
    QTest::newRow("missing condition")
        << QByteArray(good).replace("\"condition\": \"alpha0\", \"type\": 1", "\"condition\": \"ghost\", \"type\": 1")
        << "ghost";
    QTest::newRow("value does not parse") << QByteArray(good).replace("0.045,0.055", "0.045,wide") << "wide";
    QTest::newRow("unknown operator") << QByteArray(good).replace("\"op\": \"CC\"", "\"op\": \"XX\"") << "XX";
}

void TestDatadefService::corruptFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, where);
    const QString path = mRoot + "/suppliers/Alpha/classification.json";
    QVERIFY(writeFile(path, content));

    LogCapture log;
    SingleToneManager service(mRoot);
    QVERIFY(!service.getClassificationRuleSet("Alpha"));
    QVERIFY(!service.getClassificationRuleSet("Alpha")); // asked again: still absent, logged once
    QCOMPARE(log.lines().size(), 1);
    const QString line = log.lines().at(0);
    QVERIFY2(line.contains(path), qPrintable(line));
    QVERIFY2(line.contains(where), qPrintable(line));
    QCOMPARE(readFile(path), content); // never overwritten

    // The supplier's other kinds and the other suppliers still load.
    QVERIFY(service.getSolderingRuleSet("Alpha"));
    QVERIFY(service.getDprsRuleSet(ComponentRules, "Alpha"));
    QVERIFY(service.getClassificationRuleSet("beta"));
    // Returns 0 because the supplier has no unsaved classification set. The save must not replace
    // the unreadable file with an empty or default one, which the content check after it confirms.
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
    QCOMPARE(readFile(path), content);
    QCOMPARE(log.lines().size(), 1);
}

// Writing past the file-size limit fails like a full disk, also for root.
void TestDatadefService::failedWriteKeepsOldFile()
{
    const QString path = mRoot + "/suppliers/beta/classification.json";
    const QByteArray before = readFile(path);
    SingleToneManager service(mRoot);
    auto edited = std::make_unique<LeadRulesSet>(*service.getClassificationRuleSet("beta"));
    BrimelGenerics::Condition added("wide", 2);
    // The long value pushes the written file well past the limit of 1024 bytes set below.
    added.addTerm(BrimelGenerics::Term("EDA Name", QString(4000, 'x'), "EQ", "", 5));
    edited->addCondition(added);
    const LeadRulesSet expected(*edited);

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit. With the signal
    // ignored, the write returns an error instead, and that is the case the service has to handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. A process without privileges may raise it again up to the
    // hard limit, but could not undo a lowered hard limit.
    limited.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    LogCapture log;
    // The results are kept in variables and compared later, because a failing QCOMPARE returns
    // from the function at once and would leave the limit and the ignored signal in force for the
    // tests that follow.
    const int stored = service.storeRuleSet("beta", edited.release(), ClassificationRules);
    const int status = service.saveSupplierData("beta", SaveClassification);
    const int retry = service.saveSupplierData("beta", SaveClassification);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(stored, 0);
    QCOMPARE(status, int(StatusWriteFailed));
    QCOMPARE(retry, int(StatusWriteFailed));
    QCOMPARE(log.lines().size(), 2);
    QVERIFY2(log.lines().at(0).contains(path), qPrintable(log.lines().at(0)));
    QCOMPARE(readFile(path), before);
    // The complete listing is compared, so a leftover partial file under any name would be
    // noticed.
    QCOMPARE(listTree(QFileInfo(path).path()), QStringList({"classification.json", "dprs", "dprs/Component.json",
                                                            "dprs/Fiducial.json", "dprs/Holes.json",
                                                            "dprs/Ignore.json", "dprs/Label.json",
                                                            "dprs/Restrictions.json", "dprs/Testpoint.json",
                                                            "soldering.json"})); // no temporary left
    QVERIFY(service.hasUnsavedData("beta"));
    QVERIFY(service.getClassificationRuleSet("beta")->sameContent(expected));
    // A new service must still read the old content, which is parsed here from the bytes saved
    // before the attempt.
    QVERIFY(SingleToneManager(mRoot).getClassificationRuleSet("beta")->sameContent(
        *BrimelGenerics::RuleSetJson::fromJson(before, "before")));

    // Once writing works again the unsaved set is saved.
    QCOMPARE(service.saveSupplierData("beta", SaveClassification), 0);
    QVERIFY(!service.hasUnsavedData("beta"));
    QVERIFY(SingleToneManager(mRoot).getClassificationRuleSet("beta")->sameContent(expected));
}

void TestDatadefService::folderInPlaceOfFileRefusesWrite()
{
    // suppliers/Plain is a regular file: the supplier folder cannot be made.
    QVERIFY(writeFile(mRoot + "/suppliers/Plain", "a file"));
    // beta's dprs folder is a regular file: no DPRS file can be written below it.
    QVERIFY(QDir(mRoot + "/suppliers/beta/dprs").removeRecursively());
    QVERIFY(writeFile(mRoot + "/suppliers/beta/dprs", "a file"));

    SingleToneManager service(mRoot);
    LogCapture log;
    QCOMPARE(service.storeRuleSet("Plain", new LeadRulesSet(*service.getClassificationRuleSet("Alpha")),
                                  ClassificationRules),
             0);
    // A classification set is stored under the label kind and accepted: the store does not tie a
    // set to the kind it was loaded as.
    QCOMPARE(service.storeRuleSet("beta", new LeadRulesSet(*service.getClassificationRuleSet("Alpha")), LabelRules),
             0);
    // Both stores succeed without a log line, although neither set can be written. Storing works
    // in memory, and the blocked paths are met only by the saves below.
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(service.saveSupplierData("Plain", SaveClassification), int(StatusWriteFailed));
    QCOMPARE(service.saveSupplierData("beta", SaveDprs), int(StatusWriteFailed));
    QCOMPARE(log.lines().size(), 2);
    QVERIFY(log.lines().at(0).contains("suppliers/Plain"));
    QVERIFY(log.lines().at(1).contains("suppliers/beta/dprs"));
    QCOMPARE(readFile(mRoot + "/suppliers/Plain"), QByteArray("a file"));
    QCOMPARE(readFile(mRoot + "/suppliers/beta/dprs"), QByteArray("a file"));
    // Plain has no folder on disk, yet it stays a supplier in memory with its set still marked as
    // unsaved.
    QVERIFY(service.hasUnsavedData("Plain") && service.hasUnsavedData("beta", SaveDprs));
    QCOMPARE(service.saveSupplierData("beta", SaveDprs), int(StatusWriteFailed));
    QCOMPARE(service.saveSupplierData("beta", SaveClassification), 0); // nothing unsaved there
}

void TestDatadefService::readOnlyFolderRefusesWrite()
{
    if (geteuid() == 0)
        QSKIP("permissions do not stop root; failedWriteKeepsOldFile covers a failing write");
    const QString folder = mRoot + "/suppliers/gamma";
    const QString path = folder + "/soldering.json";
    const QByteArray before = readFile(path);
    // Only the folder loses its write permission. Read and execute remain so that the service can
    // still load soldering.json from it, while a save that needs to create or rename an entry
    // there fails.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    SingleToneManager service(mRoot);
    LogCapture log;
    QCOMPARE(service.storeRuleSet("gamma", new LeadRulesSet(*service.getSolderingRuleSet("gamma")), SolderingRules), 0);
    const int status = service.saveSupplierData("gamma", SaveSoldering);
    // Write permission is given back before the first check. A failing check returns early, and
    // the temporary directory could then not remove the files in this folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(status, int(StatusWriteFailed));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().at(0).contains(path));
    QCOMPARE(readFile(path), before);
    QVERIFY(service.hasUnsavedData("gamma", SaveSoldering));
}

// Save kinds and rule kinds are separate numberings that overlap: 7 means classification as a rule
// kind but DPRS as a save kind. Only soldering is 8 in both.
void TestDatadefService::saveSupplierDataKinds_data()
{
    QTest::addColumn<int>("saveKind");
    QTest::addColumn<QList<int>>("kinds");
    QTest::newRow("classification") << 6 << QList<int>{7};
    QTest::newRow("dprs") << 7 << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("soldering") << 8 << QList<int>{8};
}

// A save kind writes the unsaved sets of its rule kinds, and only those.
void TestDatadefService::saveSupplierDataKinds()
{
    QFETCH(int, saveKind);
    QFETCH(QList<int>, kinds);
    SingleToneManager service(mRoot);
    LogCapture log;
    // beta's sets are stored under Alpha for all nine kinds, so the condition names found on disk
    // later tell which kinds were written.
    for (int kind = 0; kind <= 8; ++kind)
        QCOMPARE(service.storeRuleSet("Alpha", new LeadRulesSet(*service.getRuleSet("beta", RuleType(kind))), kind),
                 0);

    QCOMPARE(service.saveSupplierData("Alpha", saveKind), 0);
    QVERIFY(!service.hasUnsavedData("Alpha", SaveKind(saveKind)));
    SingleToneManager fresh(mRoot);
    QList<RuleType> stillUnsaved;
    for (int kind = 0; kind <= 8; ++kind) {
        // With save kind 7, for example, kinds 0 to 6 must now hold beta's conditions on disk,
        // while 7 and 8 still hold Alpha's and are the two left unsaved.
        const QString expected = conditionOf(kinds.contains(kind) ? "beta" : "Alpha", kind);
        QCOMPARE(fresh.getRuleSet("Alpha", RuleType(kind))->conditionNames(), QStringList{expected});
        if (!kinds.contains(kind))
            stillUnsaved << RuleType(kind);
    }
    // The comparison includes the order, so unsavedRuleKinds has to list the kinds in ascending
    // order.
    QCOMPARE(service.unsavedRuleKinds("Alpha"), stillUnsaved);
    QVERIFY(log.lines().isEmpty());
    log.clear();
    QCOMPARE(service.saveSupplierData("Alpha", 5), int(StatusUnknownRuleType));
    QCOMPARE(service.saveSupplierData("delta", saveKind), int(StatusUnknownSupplier));
    QCOMPARE(log.lines().size(), 2);
}

void TestDatadefService::removeSupplierDataRereads()
{
    SingleToneManager service(mRoot);
    QVERIFY(service.getClassificationRuleSet("gamma"));
    // The file changes behind the service's back; after removeSupplierData it is read again.
    QVERIFY(writeFile(mRoot + "/suppliers/gamma/classification.json", ruleSetJson("changed")));
    // The set loaded earlier is still returned, because the service does not watch its files for
    // changes.
    QCOMPARE(service.getClassificationRuleSet("gamma")->conditionNames(), QStringList{conditionOf("gamma", 7)});
    QCOMPARE(service.removeSupplierData("gamma"), 0);
    QCOMPARE(service.getClassificationRuleSet("gamma")->conditionNames(), QStringList{"changed"});
    // Despite its name, removeSupplierData drops what is held in memory and leaves the supplier's
    // files in place.
    QVERIFY(QFileInfo::exists(mRoot + "/suppliers/gamma/soldering.json"));
    LogCapture log;
    QCOMPARE(service.removeSupplierData("delta"), int(StatusUnknownSupplier));
    QCOMPARE(log.lines().size(), 1);
}

void TestDatadefService::paths()
{
    SingleToneManager service(mRoot);
    const QString root = QDir(mRoot).absolutePath();
    // The old text shows that a successful call overwrites the argument. Further down, "kept"
    // shows the opposite: on failure the argument is left as it was.
    QString folder = "old";
    QCOMPARE(service.getSuppliersFolder(folder), 0);
    QCOMPARE(folder, root + "/suppliers");
    QCOMPARE(service.getSupplierFilePath("beta", ClassificationRules), root + "/suppliers/beta/classification.json");
    QCOMPARE(service.getSupplierFilePath("beta", SolderingRules), root + "/suppliers/beta/soldering.json");
    QCOMPARE(service.getSupplierFilePath("beta", TestpointRules), root + "/suppliers/beta/dprs/Testpoint.json");
    QVERIFY(service.getSupplierFilePath("beta", 9).isEmpty());
    QCOMPARE(service.langDataPath(), root + "/lang");

    LogCapture log;
    SingleToneManager none;
    folder = "kept";
    QCOMPARE(none.getSuppliersFolder(folder), int(StatusNoDataRoot));
    QCOMPARE(folder, QString("kept"));
    QVERIFY(none.langDataPath().isEmpty());
    QCOMPARE(SingleToneManager(mDir->filePath("missing")).getSupplierNames(), QStringList());
    // The line about the missing root is the second of the two, so the calls on the service
    // without a root account for just one line between them.
    QCOMPARE(log.lines().size(), 2);
    QVERIFY(log.lines().at(1).contains("missing"));
}

void TestDatadefService::packageTypeValues()
{
    // The Alias rules give the expected list. The name matches in any case, so "alias" counts too.
    // The repeated QFP-64 appears once, SOIC-8 and soic-8 stay separate because values are
    // compared with case, and the empty value is dropped. The Yes of the other rule is not taken.
    const QByteArray classification = R"({ "format": "kvx4-ruleset", "version": 1,
  "conditions": [ { "name": "a", "priority": 1, "terms": [] }, { "name": "b", "priority": 2, "terms": [] },
                  { "name": "c", "priority": 3, "terms": [] }, { "name": "d", "priority": 4, "terms": [] } ],
  "tables": { "STANDARD": [
    { "name": "Alias", "condition": "a", "type": 5, "value": "soic-8" },
    { "name": "SYMMETRICAL", "condition": "a", "type": 1, "value": "Yes" },
    { "name": "Alias", "condition": "b", "type": 5, "value": "QFP-64" },
    { "name": "alias", "condition": "c", "type": 5, "value": "SOIC-8" },
    { "name": "Alias", "condition": "d", "type": 5, "value": "QFP-64" },
    { "name": "Alias", "condition": "d", "type": 5, "value": "" } ] } })";
    QVERIFY(writeFile(mRoot + "/suppliers/beta/classification.json", classification));
    QVERIFY(QFile::remove(mRoot + "/suppliers/gamma/classification.json"));
    SingleToneManager service(mRoot);
    QStringList values{"stale"};
    QCOMPARE(service.getPackageTypeValues(values, "beta"), 0);
    QCOMPARE(values, QStringList({"QFP-64", "SOIC-8", "soic-8"}));
    // A known supplier without a classification file gets a status of its own, different from that
    // of an unknown supplier, and the list is emptied here as well.
    QCOMPARE(service.getPackageTypeValues(values, "gamma"), int(StatusNoRuleSet));
    QVERIFY(values.isEmpty());
    LogCapture log;
    QCOMPARE(service.getPackageTypeValues(values, "delta"), int(StatusUnknownSupplier));
    QCOMPARE(log.lines().size(), 1);
}

void TestDatadefService::packageTypeDescription()
{
    SingleToneManager service(mRoot);
    QCOMPARE(service.getPackageTypeDescription("so0"), QString("Small outline, 8 gull-wing leads"));
    QCOMPARE(service.getPackageTypeDescription("SO0"), QString("SO0")); // case-sensitive
    QCOMPARE(service.getPackageTypeDescription("unknown"), QString("unknown"));

    // A broken descriptions file is logged with its position; names then describe themselves.
    QVERIFY(writeFile(mRoot + "/package_types.json", "{ \"format\": \"kvx4-package-types\", \"version\": 1,\n  \"descriptions\": { \"so0\": 5 "));
    LogCapture log;
    SingleToneManager broken(mRoot);
    // No method has been called yet, so the descriptions file is read while the service is being
    // built. The text breaks off on its second line, where the log must place the error.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().at(0).contains("package_types.json"));
    QVERIFY(log.lines().at(0).contains("line 2"));
    QCOMPARE(broken.getPackageTypeDescription("so0"), QString("so0"));
    QVERIFY(broken.getClassificationRuleSet("beta"));
}

// The list is cleaned in place: entries are trimmed, those left empty are removed and the order
// stays. Spaces inside an entry survive, so "a b" is unchanged while " 0.5" becomes "0.5".
void TestDatadefService::rewriteValueList()
{
    SingleToneManager service(mRoot);
    QStringList values{" 0.5", "1 ", "", "   ", "MAXINT", "a b"};
    service.rewriteValueList(values);
    QCOMPARE(values, QStringList({"0.5", "1", "MAXINT", "a b"}));
}

void TestDatadefService::dprsTypeNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    // The position in this list is the numeric value of the type, so Component is 0 and Label is
    // 6. Reordering the names would break the pairs.
    const QStringList names{"Component", "Fiducial", "Restrictions", "Testpoint", "Holes", "Ignore", "Label"};
    for (int type = 0; type < names.size(); ++type)
        QTest::newRow(qPrintable(names.at(type))) << type << names.at(type);
}

void TestDatadefService::dprsTypeNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(Database::dprsType2Name(RuleType(type)), name);
    QCOMPARE(int(Database::dprsName2Type(name)), type);
    // The lookup needs the exact, complete name: a lower-case form, an added letter or an empty
    // string gives UnknownRuleType.
    QCOMPARE(int(Database::dprsName2Type(name.toLower())), int(UnknownRuleType));
    QCOMPARE(int(Database::dprsName2Type(name + "s")), int(UnknownRuleType));
    QVERIFY(Database::dprsType2Name(RuleType(-1)).isEmpty());
    QVERIFY(Database::dprsType2Name(ClassificationRules).isEmpty());
    QVERIFY(Database::dprsType2Name(SolderingRules).isEmpty());
    QCOMPARE(int(Database::dprsName2Type(QString())), int(UnknownRuleType));
}

void TestDatadefService::dataRootSwitch()
{
    const QString other = mDir->filePath("other");
    QVERIFY(makeRoot(other, {"Omega"}));
    SingleToneManager service(mRoot);
    // A supplier that the second root lacks is made active, so the switch has to choose a new one
    // and cannot keep the old name.
    QVERIFY(service.setActiveSupplierName("Zed") == 0);
    // This pointer is only tested for null before the switch. It refers to a set of the first root
    // and is not used once the root has changed.
    LeadRulesSet* before = service.getClassificationRuleSet("Zed");
    QVERIFY(before);
    QCOMPARE(service.setDataRoot(other), 0);
    QCOMPARE(service.getSupplierNames(), QStringList{"Omega"});
    QCOMPARE(service.getActiveSupplierName(), QString("Omega"));
    QVERIFY(!service.getClassificationRuleSet("Zed"));
    QCOMPARE(service.getClassificationRuleSet("Omega")->conditionNames(), QStringList{conditionOf("Omega", 7)});
    // The open root opened again, by the service's own text of it: read again from its files.
    QCOMPARE(service.setDataRoot(service.getDataRoot()), 0);
    QCOMPARE(service.getSupplierNames(), QStringList{"Omega"});
    LogCapture log;
    // A failed switch does not fall back to the root that was open before: the service ends up
    // with no suppliers and one log line.
    QCOMPARE(service.setDataRoot(mDir->filePath("nowhere")), int(StatusNoDataRoot));
    QVERIFY(service.getSupplierNames().isEmpty());
    QCOMPARE(log.lines().size(), 1);
}

// Provides a main() that runs the test class without a GUI application, so no display is needed.
// The moc output is included after it because a class with Q_OBJECT is defined in a source file
// here and not in a header.
QTEST_GUILESS_MAIN(TestDatadefService)
#include "tst_datadef_service.moc"
