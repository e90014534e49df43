// The data-definition service on hostile data roots: symbolic links, malformed rule-set files, stale
// temporary files, huge conditions, undecodable folder names; and the classification editor's report of a
// broken file.
#include "datadef_fixture.h"
#include <testhost.h>

#include <capture.h>
#include <cmpclasseditor.h>
#include <dprseditor.h>
#include <solderingeditor.h>

#include <brimel_generics.h>
#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace KVX4DataDef;
using namespace DatadefFixture;
using TestSupport::BoxAnswerer;
using TestSupport::Host;
using BrimelGenerics::LeadRulesSet;

namespace {

// Every file and link below `folder` with its content (a link as "-> target"; a folder as "<folder>").
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // The map is sorted by relative path, so two snapshots compare equal whatever order the folder
    // is listed in.
    QMap<QString, QByteArray> files;
    // QDir::System is needed to list links whose target is missing. Without FollowSymlinks the
    // iterator does not go into linked folders, so a looping link cannot trap it and files outside
    // the folder stay out of the snapshot.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(path);
        // Asked first, because isDir and the reading of the file follow a link and would record
        // its target in place of the link.
        if (info.isSymLink())
            files.insert(relative, "-> " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            files.insert(relative, "<folder>");
        else
            files.insert(relative, readFile(path));
    }
    return files;
}

// A symbolic link at `link` with exactly the text `target` (relative targets stay relative).
bool makeLink(const QString& target, const QString& link)
{
    // symlink() fails when the name is taken, so whatever is there goes first. The link check
    // comes before the folder check: removeRecursively on a link to a folder could empty the
    // folder it points to.
    const QFileInfo info(link);
    if (info.isSymLink() || info.isFile())
        QFile::remove(link);
    else if (info.isDir())
        QDir(link).removeRecursively();
    // The system call stores the text as given and does not look at the target, which is what lets
    // the tests make dangling and looping links.
    return QDir().mkpath(info.path()) && ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// Moves the file or folder `from` to `to` (made fresh).
bool moveAway(const QString& from, const QString& to)
{
    return QDir().mkpath(QFileInfo(to).path()) && QDir().rename(from, to);
}

QString kindName(int kind)
{
    // The kinds below 7 are called by their file path, such as "dprs/Label.json" for 6. The names
    // serve in row titles and failure messages only.
    return kind == 7 ? QStringLiteral("classification") : kind == 8 ? QStringLiteral("soldering") : kindFile(kind);
}

int saveKindOf(int kind)
{
    // The seven dprs kinds share one save kind, so saving for kind 2 also saves whatever else was
    // stored among kinds 0 to 6.
    return kind == 7 ? SaveClassification : kind == 8 ? SaveSoldering : SaveDprs;
}

// A rule set whose one condition holds `count` list terms "T0" ... (and `repeated`, when given, last).
QByteArray manyTermsJson(int count, const QString& repeated)
{
    QByteArray terms;
    // Names and values carry the same number, "T12" with "v12", so a lookup that lands on a
    // neighbour shows in the value.
    for (int i = 0; i < count; ++i)
        terms += QStringLiteral(R"({ "name": "T%1", "type": 1, "op": "EQ", "value": "v%1" },)").arg(i).toUtf8();
    if (!repeated.isEmpty())
        terms += QStringLiteral(R"({ "name": "%1", "type": 1, "op": "EQ", "value": "again" },)").arg(repeated).toUtf8();
    // Each term is written with a comma after it, and JSON allows none before the closing bracket.
    terms.chop(1);
    // The terms are written as an array, not as the object ruleSetJson uses, so a repeated name is
    // an ordinary entry and an error can name it by its index.
    return R"({ "format": "kvx4-ruleset", "version": 1,
  "conditions": [ { "name": "wide", "priority": 1, "terms": [ )"
        + terms + R"( ] } ],
  "tables": { "STANDARD": [ { "name": "Alias", "condition": "wide", "type": 5, "value": "WIDE" } ] } })";
}

KVX4DataDef::SingleToneManager* processService()
{
    // The editors work on this process-wide service, unlike the other tests, which build their own
    // on mRoot. Its data root outlives a test, so cleanup has to set it back.
    return KVX4DataDef::SingleToneManager::GetInstance();
}

} // namespace

// Each test row gets a fresh root with the suppliers Alpha, beta and gamma, and an empty folder
// beside it for what lies outside the root. As a rule a test damages Alpha, opens a service on the
// root, and takes beta or gamma both as the source of good rule sets and as proof that the damage
// stays with Alpha. Snapshots taken after the damage and compared at the end show that nothing was
// written.
class TestDatadefRobustness : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linksLeavingRootRefused_data();
    void linksLeavingRootRefused();
    void linksInsideRootFollowed();
    void danglingAndLoopingLinks_data();
    void danglingAndLoopingLinks();
    void classificationWithoutStandardTable_data();
    void classificationWithoutStandardTable();
    void staleTemporaryFilesRemoved();
    void manyTermsInOneCondition_data();
    void manyTermsInOneCondition();
    void undecodableFolderNamesLogged();
    void surrogatePairNameHasItsOwnFolder();
    void malformedFiles_data();
    void malformedFiles();
    void brokenClassificationReportedOncePerLoad_data();
    void brokenClassificationReportedOncePerLoad();

private:
    QString filePath(const QString& supplier, int kind) const
    {
        // For "Alpha" and 6 this is <root>/suppliers/Alpha/dprs/Label.json. The service's messages
        // are expected to spell the path the same way.
        return mRoot + "/suppliers/" + supplier + "/" + kindFile(kind);
    }

    // Owns the folder that mRoot and mOutside lie in. Both paths are stale once it is reset.
    std::unique_ptr<QTemporaryDir> mDir;
    QString mRoot;
    QString mOutside;
};

void TestDatadefRobustness::init()
{
    // Made anew for every row, since the rows move, link and overwrite files and must not see each
    // other's changes.
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mRoot = mDir->filePath("root");
    mOutside = mDir->filePath("outside");
    QVERIFY(makeRoot(mRoot, {"Alpha", "beta", "gamma"}));
    QVERIFY(QDir().mkpath(mOutside));
}

void TestDatadefRobustness::cleanup()
{
    // Runs after a failed row too. The order matters: windows are closed first, then the
    // process-wide service leaves the temporary root, and only then is that folder deleted.
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    processService()->setDataRoot(SingleToneManager::bundledDataRoot());
    mDir.reset();
}

void TestDatadefRobustness::linksLeavingRootRefused_data()
{
    QTest::addColumn<QString>("moved");  // below suppliers/: moved out of the root, a link left in its place
    QTest::addColumn<int>("kind");
    // The kind picks the file that is asked for through the link. In the folder rows the link sits
    // higher up in its path: for "Alpha" and 7, classification.json is reached through the linked
    // supplier folder.
    QTest::newRow("classification file") << "Alpha/classification.json" << 7;
    QTest::newRow("soldering file") << "Alpha/soldering.json" << 8;
    QTest::newRow("dprs file") << "Alpha/dprs/Label.json" << 6;
    QTest::newRow("supplier folder") << "Alpha" << 7;
    QTest::newRow("dprs folder") << "Alpha/dprs" << 0;
}

// A store through a link out of the root rewrote the file outside; reads went through it too.
void TestDatadefRobustness::linksLeavingRootRefused()
{
    QFETCH(QString, moved);
    QFETCH(int, kind);
    const QString inRoot = mRoot + "/suppliers/" + moved;
    // Only the last part of the name is kept: "Alpha/dprs/Label.json" moves to outside/Label.json
    // and "Alpha" to outside/Alpha.
    const QString outside = mOutside + "/" + QFileInfo(moved).fileName();
    QVERIFY(moveAway(inRoot, outside));
    QVERIFY(makeLink(outside, inRoot));
    // A stale temporary beside the outside file is no file of the root either.
    const QString outsideFolder = QFileInfo(outside).isDir() ? outside : mOutside;
    // The name has the form that a cleanup removes, a rule file's name with a dot and six letters
    // or digits. In the supplier folder row it is outside/Alpha/classification.json.AbC123, just
    // where a cleanup that followed the link would find it.
    QVERIFY(writeFile(outsideFolder + "/" + QFileInfo(kindFile(kind)).fileName() + ".AbC123", "temporary"));
    // Taken once the temporary file is there, so the comparison below also fails if that file is
    // removed.
    const QMap<QString, QByteArray> before = snapshot(mOutside);
    const QString path = filePath("Alpha", kind);

    LogCapture log;
    SingleToneManager service(mRoot);
    QVERIFY(!service.getRuleSet("Alpha", RuleType(kind)));
    QVERIFY(!service.getRuleSet("Alpha", RuleType(kind))); // logged once
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().at(0).contains(path + ": not read:"), qPrintable(log.lines().at(0)));
    QVERIFY2(log.lines().at(0).contains("out of the data root"), qPrintable(log.lines().at(0)));

    log.clear();
    // A copy of beta's set, since Alpha has none to give. The store takes it and succeeds, as it
    // touches memory only; the link is refused when the set is saved.
    auto replacement = std::make_unique<LeadRulesSet>(*service.getRuleSet("beta", RuleType(kind)));
    QCOMPARE(service.storeRuleSet("Alpha", replacement.release(), kind), 0);
    QCOMPARE(service.saveSupplierData("Alpha", saveKindOf(kind)), int(StatusWriteFailed));
    // SaveOverwrite lets a save replace a file, but it does not lift the refusal of a link out of
    // the root.
    QCOMPARE(service.saveSupplierData("Alpha", saveKindOf(kind), SaveOverwrite), int(StatusWriteFailed));
    // Each refused save logs a line of its own, while the refused read was logged once for the two
    // calls.
    QCOMPARE(log.lines().size(), 2);
    for (const QString& line : log.lines()) {
        QVERIFY2(line.contains(path + ": the rule set is not stored"), qPrintable(line));
        QVERIFY2(line.contains("out of the data root"), qPrintable(line));
    }
    // A save that failed leaves the stored set marked as unsaved, so the host still knows of it.
    QVERIFY(service.hasUnsavedData("Alpha"));
    QCOMPARE(snapshot(mOutside), before);
    // The save has not put a regular file in the link's place either.
    QVERIFY(QFileInfo(inRoot).isSymLink());
    for (int other = 0; other <= 8; ++other)
        QVERIFY2(service.getRuleSet("beta", RuleType(other)), qPrintable(kindName(other)));
}

void TestDatadefRobustness::linksInsideRootFollowed()
{
    // Alpha's classification file is beta's, through an absolute and a relative link.
    const QString betaFile = filePath("beta", 7);
    QVERIFY(makeLink(betaFile, filePath("Alpha", 7)));
    // A relative target counts from the folder the link is in. From suppliers/Alpha/dprs, two
    // steps up lead to suppliers, and beta's file is found from there.
    QVERIFY(makeLink("../../beta/dprs/Label.json", filePath("Alpha", 6)));
    LogCapture log;
    SingleToneManager service(mRoot);
    QVERIFY(service.getClassificationRuleSet("Alpha"));
    // conditionOf gives a name of its own for each supplier and kind, so the condition tells whose
    // file was read.
    QCOMPARE(service.getClassificationRuleSet("Alpha")->conditionNames(), QStringList{conditionOf("beta", 7)});
    QVERIFY(service.getDprsRuleSet(LabelRules, "Alpha"));
    QCOMPARE(service.getDprsRuleSet(LabelRules, "Alpha")->conditionNames(), QStringList{conditionOf("beta", 6)});
    auto edited = std::make_unique<LeadRulesSet>(*service.getClassificationRuleSet("gamma"));
    QCOMPARE(service.storeRuleSet("Alpha", edited.release(), ClassificationRules), 0);
    // The save goes through the link: beta's file now holds gamma's rules, and Alpha's entry is
    // still a link.
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
    QVERIFY(log.lines().isEmpty());
    QVERIFY(QFileInfo(filePath("Alpha", 7)).isSymLink());
    // Read by a new service, because the bytes on disk are what counts here.
    QCOMPARE(SingleToneManager(mRoot).getClassificationRuleSet("beta")->conditionNames(),
             QStringList{conditionOf("gamma", 7)});

    // A data root opened through a link is the root itself.
    const QString rootLink = mDir->filePath("rootlink");
    // The link lies beside the root, not in it. Files are judged by where they really are, so the
    // root must be resolved as well, or each file below it would seem to lie outside.
    QVERIFY(makeLink(mRoot, rootLink));
    SingleToneManager throughLink(rootLink);
    QVERIFY(throughLink.getSolderingRuleSet("gamma"));
    auto soldering = std::make_unique<LeadRulesSet>(*throughLink.getSolderingRuleSet("beta"));
    // Storing and saving have to work through the linked root too, not only reading.
    QCOMPARE(throughLink.storeRuleSet("gamma", soldering.release(), SolderingRules), 0);
    QCOMPARE(throughLink.saveSupplierData("gamma", SaveSoldering), 0);
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(SingleToneManager(mRoot).getSolderingRuleSet("gamma")->conditionNames(),
             QStringList{conditionOf("beta", 8)});
}

void TestDatadefRobustness::danglingAndLoopingLinks_data()
{
    QTest::addColumn<QString>("link"); // below suppliers/Alpha
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("kind");
    // Targets count from the link's own folder. "soldering.json" in a link of that name therefore
    // points to itself, and "Label2.json" is a name in dprs that the test links back to
    // Label.json.
    QTest::newRow("dangling file link") << "classification.json" << "missing.json" << 7;
    QTest::newRow("file link to itself") << "soldering.json" << "soldering.json" << 8;
    QTest::newRow("two file links looping") << "dprs/Label.json" << "Label2.json" << 6;
    QTest::newRow("dangling folder link") << "dprs" << "gone" << 0;
}

// A dangling or looping link was taken for an absent file, without a word.
void TestDatadefRobustness::danglingAndLoopingLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(int, kind);
    const QString folder = mRoot + "/suppliers/Alpha";
    QVERIFY(makeLink(target, folder + "/" + link));
    if (QTest::currentDataTag() == QLatin1String("two file links looping"))
        QVERIFY(makeLink("Label.json", folder + "/dprs/Label2.json"));
    // Links are recorded with their targets, so a file made at "missing.json" or "gone", or a link
    // turned into a file, would show up at the end.
    const QMap<QString, QByteArray> before = snapshot(mRoot);
    const QString path = filePath("Alpha", kind);

    LogCapture log;
    SingleToneManager service(mRoot);
    QVERIFY(!service.getRuleSet("Alpha", RuleType(kind)));
    QVERIFY(!service.getRuleSet("Alpha", RuleType(kind)));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().at(0).contains(path + ": not read:"), qPrintable(log.lines().at(0)));
    QVERIFY2(log.lines().at(0).contains("symbolic link whose target does not exist or that loops"),
             qPrintable(log.lines().at(0)));
    // The same fault is kept for the host to fetch, besides being logged.
    QVERIFY(service.takeLoadError("Alpha", RuleType(kind)).contains(path));

    // Nothing is made at the link's target by a store either.
    log.clear();
    auto replacement = std::make_unique<LeadRulesSet>(*service.getRuleSet("beta", RuleType(kind)));
    QCOMPARE(service.storeRuleSet("Alpha", replacement.release(), kind), 0);
    // Writing through a dangling link would create its target, so even an explicit overwrite has
    // to fail.
    QCOMPARE(service.saveSupplierData("Alpha", saveKindOf(kind), SaveOverwrite), int(StatusWriteFailed));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().at(0).contains(path + ": the rule set is not stored"), qPrintable(log.lines().at(0)));
    QCOMPARE(snapshot(mRoot), before);
    for (int other = 0; other <= 8; ++other) {
        // The dprs folder link takes all of kinds 0 to 6 with it, so in that row only
        // classification and soldering are expected to load. In the other rows just the linked
        // kind is left out.
        if (other != kind && !(kind == 0 && other <= 6))
            QVERIFY2(service.getRuleSet("Alpha", RuleType(other)), qPrintable(kindName(other)));
    }
}

void TestDatadefRobustness::classificationWithoutStandardTable_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("found");
    const QByteArray good = ruleSetJson("alpha0");
    // Cutting before this comma leaves a document that only lacks its closing brace, so the rows
    // can end it themselves, with or without an empty "tables".
    const int tables = good.indexOf(",\n  \"tables\"");
    // indexOf gives -1 when the fixture is laid out differently, and the rows would then be built
    // from a wrong cut.
    QVERIFY(tables > 0);
    QTest::newRow("no tables") << good.left(tables) + " }" << "there is no table";
    QTest::newRow("empty tables") << good.left(tables) + ", \"tables\": { } }" << "there is no table";
    // Table names are matched with their case, so "Standard" does not stand in for "STANDARD".
    QTest::newRow("table in other case") << ruleSetJson("alpha0", "Standard") << "tables: \"Standard\"";
    QTest::newRow("soldering table name") << ruleSetJson("alpha0", "LevelA") << "tables: \"LevelA\"";
}

// Such a file loaded as fine and showed no rows, without a word.
void TestDatadefRobustness::classificationWithoutStandardTable()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, found);
    const QString path = filePath("Alpha", 7);
    QVERIFY(writeFile(path, content));
    QVERIFY(BrimelGenerics::RuleSetJson::fromJson(content, path)); // well-formed otherwise

    LogCapture log;
    SingleToneManager service(mRoot);
    QVERIFY(!service.getClassificationRuleSet("Alpha"));
    QCOMPARE(log.lines().size(), 1);
    // For the third row the text ends in: no "STANDARD" table (tables: "Standard"). Both values go
    // into one arg call, so a "%2" within the path would not be replaced in its turn.
    const QString expected = QString("%1: \"tables\": no \"STANDARD\" table (%2)").arg(path, found);
    QVERIFY2(log.lines().at(0).contains(expected), qPrintable(log.lines().at(0)));
    QCOMPARE(service.takeLoadError("Alpha", ClassificationRules), expected);
    QCOMPARE(service.takeLoadError("Alpha", ClassificationRules), QString()); // handed out once
    // Nothing was stored, so there is nothing to write: the save succeeds and leaves the refused
    // file as it is.
    QCOMPARE(service.saveSupplierData("Alpha", SaveClassification), 0);
    QCOMPARE(readFile(path), content);
    // The soldering file's "LevelA" table is no fault there.
    QVERIFY(service.getSolderingRuleSet("Alpha"));
    QVERIFY(service.getClassificationRuleSet("beta"));
    QCOMPARE(log.lines().size(), 1);
}

// A kill during a save leaves full-size temporary files beside the real ones; they were never removed.
void TestDatadefRobustness::staleTemporaryFilesRemoved()
{
    const QString alpha = mRoot + "/suppliers/Alpha/";
    const QByteArray full = readFile(alpha + "classification.json");
    // A stale name is that of a rule file in its own folder, followed by a dot and exactly six
    // letters or digits.
    const QStringList stale{"classification.json.Ab3dE9", "soldering.json.zzzzzz", "dprs/Label.json.Q1w2E3"};
    // Each of these misses the pattern in one way: suffixes of three, five and seven characters, a
    // hyphen, a file that is no rule file, and two rule files in the wrong folder.
    const QStringList kept{"classification.json.bak", "classification.json.Ab3dE", "classification.json.Ab3dE9x",
                           "classification.json.Ab-dE9", "notes.json.Ab3dE9", "dprs/classification.json.Ab3dE9",
                           "Label.json.Q1w2E3"};
    for (const QString& name : stale + kept)
        QVERIFY(writeFile(alpha + name, full));
    // "FOLDER" and "LinkAA" both have six letters, so these two names fit. They must stay because
    // only regular files are removed.
    QVERIFY(QDir().mkpath(alpha + "soldering.json.FOLDER"));
    QVERIFY(writeFile(mOutside + "/target.json", "outside"));
    QVERIFY(makeLink(mOutside + "/target.json", alpha + "dprs/Holes.json.LinkAA"));
    QVERIFY(writeFile(mRoot + "/suppliers/beta/classification.json.Ab3dE9", full));

    SingleToneManager service(mRoot);
    QVERIFY(QFileInfo::exists(alpha + stale.first())); // listing opens no supplier
    LogCapture log;
    // Reading one kind opens the whole supplier: the soldering and dprs leftovers go as well, with
    // one log line for each file.
    QVERIFY(service.getClassificationRuleSet("Alpha"));
    QCOMPARE(log.lines().size(), 3);
    for (const QString& name : stale) {
        QVERIFY2(!QFileInfo::exists(alpha + name), qPrintable(name));
        QVERIFY2(log.logged(alpha + name + ": temporary file of an interrupted save removed"), qPrintable(name));
    }
    for (const QString& name : kept)
        QVERIFY2(QFileInfo(alpha + name).isFile(), qPrintable(name));
    QVERIFY(QFileInfo(alpha + "soldering.json.FOLDER").isDir());
    QVERIFY(QFileInfo(alpha + "dprs/Holes.json.LinkAA").isSymLink());
    // The file behind the link must keep its content, and the real rule file beside the removed
    // one must stay.
    QCOMPARE(readFile(mOutside + "/target.json"), QByteArray("outside"));
    QCOMPARE(readFile(alpha + "classification.json"), full);

    // beta is opened by a store.
    QVERIFY(QFileInfo::exists(mRoot + "/suppliers/beta/classification.json.Ab3dE9"));
    auto copy = std::make_unique<LeadRulesSet>(*service.getClassificationRuleSet("Alpha"));
    QCOMPARE(service.storeRuleSet("beta", copy.release(), ClassificationRules), 0);
    QVERIFY(!QFileInfo::exists(mRoot + "/suppliers/beta/classification.json.Ab3dE9"));
    // beta was given no names that should stay, so nothing with text after ".json." may be left.
    QCOMPARE(listTree(mRoot + "/suppliers/beta").filter(".json."), QStringList());
}

void TestDatadefRobustness::manyTermsInOneCondition_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("repeated");
    // Comparing each name with all earlier ones would take about 200 million steps here (20000 *
    // 19999 / 2).
    QTest::newRow("20000 distinct names") << 20000 << QString();
    QTest::newRow("last repeats the first") << 20000 << "T0";
    // Term names are compared without regard to case, so "t12345" repeats "T12345".
    QTest::newRow("last repeats one in another case") << 20000 << "t12345";
    QTest::newRow("repeat in non-ASCII case") << 2 << QString();
}

// The duplicate-term check scanned the condition's terms for each term read.
void TestDatadefRobustness::manyTermsInOneCondition()
{
    QFETCH(int, count);
    QFETCH(QString, repeated);
    const QString path = filePath("Alpha", 7);
    QByteArray content = manyTermsJson(count, repeated);
    if (QTest::currentDataTag() == QLatin1String("repeat in non-ASCII case")) {
        // The bytes spell "Länge" and "LÄNGE" in UTF-8. They are one name only when case is folded
        // for all of Unicode; folding ASCII letters alone would leave the two umlauts different.
        content.replace("\"T0\"", "\"L\xc3\xa4nge\"").replace("\"T1\"", "\"L\xc3\x84NGE\"");
        // Any text that is not empty will do: it sends the row into the branch that expects a
        // refusal.
        repeated = QStringLiteral("the second");
    }
    QVERIFY(writeFile(path, content));
    LogCapture log;
    SingleToneManager service(mRoot);
    LeadRulesSet* set = service.getClassificationRuleSet("Alpha");
    if (!repeated.isEmpty()) {
        QVERIFY(!set);
        QCOMPARE(log.lines().size(), 1);
        // The added term follows terms 0 to 19999, so its index is 20000. In the two-term row the
        // second term, index 1, is the repeat.
        const QString place = QString("\"terms\"[%1]: a term \"").arg(count == 2 ? 1 : count);
        const QString line = log.lines().at(0);
        QVERIFY2(line.contains(path) && line.contains(place) && line.contains("comes earlier"), qPrintable(line));
        return;
    }
    QVERIFY(set);
    BrimelGenerics::Condition* condition = set->getConditionByName("wide");
    QVERIFY(condition);
    QCOMPARE(condition->getTermCount(), count);
    QCOMPARE(condition->getTermAt(count - 1)->getName(), QString("T%1").arg(count - 1));
    // Found by a name in the other case, as the duplicate check would treat it.
    QCOMPARE(condition->getTerm("t19999")->getStrValue(), QString("v19999"));
    // Lookups stay right after a removal moved the later terms.
    QVERIFY(condition->removeTerm("T10"));
    QVERIFY(!condition->getTerm("T10"));
    // T10 stood at index 10, and T11 has moved into its place. A lookup with the old positions
    // would answer with T12.
    QCOMPARE(condition->getTerm("T11")->getStrValue(), QString("v11"));
    QCOMPARE(condition->getTerm("T19999")->getStrValue(), QString("v19999"));
    // A name that is already there is replaced where it stands and not appended: the count stays
    // at 19999 and the new value is at index 10.
    condition->addTerm(BrimelGenerics::Term("t11", "replaced", "EQ", "", 1));
    QCOMPARE(condition->getTermCount(), count - 1);
    QCOMPARE(condition->getTermAt(10)->getStrValue(), QString("replaced"));
    // The copy must answer lookups by itself, also after the removal and the replacement.
    const BrimelGenerics::Condition copy(*condition);
    QCOMPARE(copy.getTerm("T19999")->getStrValue(), QString("v19999"));
    QVERIFY(log.lines().isEmpty());
}

// Qt's listings leave out names that do not decode; the folder was silently no supplier.
void TestDatadefRobustness::undecodableFolderNamesLogged()
{
    const QByteArray suppliers = QFile::encodeName(mRoot + "/suppliers/");
    // Made with the raw system call, because the bytes ff and fe occur in no UTF-8 text and so
    // cannot come from an encoded QString.
    QCOMPARE(::mkdir((suppliers + "bad\xff\xfename").constData(), 0700), 0);
    QVERIFY(writeFile(QFile::decodeName(suppliers) + "placeholder", "x"));
    // Renamed from a plain name for the same reason. Being a file, it is no possible supplier and
    // must not be logged, so one line is expected in all.
    QCOMPARE(::rename((suppliers + "placeholder").constData(), (suppliers + "file\xff").constData()), 0);
    LogCapture log;
    SingleToneManager service(mRoot);
    QCOMPARE(service.getSupplierNames(), QStringList({"Alpha", "beta", "gamma"}));
    QCOMPARE(log.lines().size(), 1);
    // The log shows the bytes as text, a backslash with "xff" and "xfe", so the folder can still
    // be told from the message.
    QVERIFY2(log.lines().at(0).contains(mRoot + "/suppliers/bad\\xff\\xfename: folder name is not valid UTF-8"),
             qPrintable(log.lines().at(0)));
}

// Names of lone surrogates are refused (tst_datadef_service); a proper pair is a name of its own.
void TestDatadefRobustness::surrogatePairNameHasItsOwnFolder()
{
    const QString name = QString::fromUtf8("Face \xf0\x9f\x98\x80");
    QVERIFY(SingleToneManager::isValidSupplierName(name));
    // The face takes two UTF-16 units. Dropping the last one leaves a lone first half; the next
    // line drops the first one and leaves a lone second half.
    QVERIFY(!SingleToneManager::isValidSupplierName(name.left(name.size() - 1)));
    QVERIFY(!SingleToneManager::isValidSupplierName(name.left(name.size() - 2) + name.right(1)));
    SingleToneManager service(mRoot);
    auto copy = std::make_unique<LeadRulesSet>(*service.getClassificationRuleSet("beta"));
    QCOMPARE(service.storeRuleSet(name, copy.release(), ClassificationRules), 0);
    QCOMPARE(service.saveSupplierData(name, SaveClassification), 0);
    QVERIFY(QFileInfo(mRoot + "/suppliers/" + name + "/classification.json").isFile());
    // A second service has to get the same name back from the folder listing, which shows that it
    // survives encoding and decoding.
    QVERIFY(SingleToneManager(mRoot).getSupplierNames().contains(name));
}

void TestDatadefRobustness::malformedFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("content"); // "<folder>", "<outside>" and "<dangling>" stand for what is put there
    QTest::addColumn<QString>("where");
    // Soldering gets a "LevelA" table and the others "STANDARD", so each document is acceptable to
    // its kind until a row alters it.
    const auto good = [](int kind) { return ruleSetJson("alpha0", kind == 8 ? "LevelA" : "STANDARD"); };
    const QByteArray nested = QByteArray(10000, '[') + QByteArray(10000, ']');
    // One kind for each way of saving: classification, soldering and, for the dprs files, kind 2.
    for (int kind : {7, 8, 2}) {
        const QByteArray g = good(kind);
        const auto row = [kind](const char* name) -> QTestData& { return QTest::addRow("%s: %s", qPrintable(kindName(kind)), name); };
        row("truncated") << kind << g.left(g.size() / 2) << "JSON parse error at line ";
        row("empty file") << kind << QByteArray() << "JSON parse error at line 1, column 1";
        row("white space only") << kind << QByteArray("  \n\n ") << "JSON parse error at line 3";
        row("top level array") << kind << QByteArray("[]") << "the top level must be a JSON object";
        row("format a number") << kind << QByteArray(g).replace("\"kvx4-ruleset\"", "7") << "\"format\"";
        row("version a text") << kind << QByteArray(g).replace("\"version\": 1", "\"version\": \"1\"")
                              << "\"version\"";
        // The old content is moved under a member named "x", so the braces still match and only
        // the type of "terms" is wrong. The "conditions" and "tables" rows do the same with "c"
        // and "t".
        row("terms an array") << kind << QByteArray(g).replace("\"terms\": {", "\"terms\": [ ], \"x\": {")
                              << "\"terms\" must be an object";
        row("options a text") << kind << QByteArray(g).replace("[\"so\", \"fp\"]", "\"so\"") << "\"options\"";
        row("conditions an object") << kind
                                    << QByteArray(g).replace("\"conditions\": [", "\"conditions\": {}, \"c\": [")
                                    << "\"conditions\" must be an array";
        row("priority a text") << kind << QByteArray(g).replace("\"priority\": 1", "\"priority\": \"1\"")
                               << "\"priority\" must be a whole number";
        row("editable a number") << kind << QByteArray(g).replace("\"editable\": true", "\"editable\": 1")
                                 << "\"editable\" must be true or false";
        row("term type a text") << kind << QByteArray(g).replace("\"type\": 3", "\"type\": \"3\"")
                                << "\"type\" must be a whole number";
        row("term value an array") << kind << QByteArray(g).replace("\"0.045,0.055\"", "[0.045, 0.055]")
                                   << "\"value\" must be a text";
        row("tables an array") << kind << QByteArray(g).replace("\"tables\": {", "\"tables\": [], \"t\": {")
                               << "\"tables\" must be an object";
        row("rule condition a number") << kind << QByteArray(g).replace("\"condition\": \"alpha0\", \"type\": 5",
                                                                         "\"condition\": 5, \"type\": 5")
                                       << "\"condition\" must be a text";
        row("rule value an object") << kind << QByteArray(g).replace("\"value\": \"SOIC\"", "\"value\": {}")
                                    << "\"value\" must be a text, a number or true/false";
        // The new entry goes in front, so the fixture's own "alpha0" is the one reported as coming
        // later.
        row("condition named twice") << kind
                                     << QByteArray(g).replace("\"conditions\": [",
                                                              "\"conditions\": [ { \"name\": \"alpha0\" },")
                                     << "a condition of that name comes earlier";
        row("term defined twice") << kind
                                  << QByteArray(g).replace("\"terms\": {", "\"terms\": { \"basetype\": { \"type\": 1 },")
                                  << "defined twice";
        row("NaN") << kind << QByteArray(g).replace("\"priority\": 1", "\"priority\": NaN") << "JSON parse error at line 5, column ";
        // 1e400 is beyond the range of a double and stops the parser, as NaN does, which is no
        // JSON at all. The long integer below is read as a number and refused only by the check
        // for a whole one.
        row("1e400") << kind << QByteArray(g).replace("\"priority\": 1", "\"priority\": 1e400") << "JSON parse error at line 5, column ";
        row("huge integer") << kind
                            << QByteArray(g).replace("\"priority\": 1", "\"priority\": 123456789012345678901234567890")
                            << "\"priority\" must be a whole number";
        // The brackets match, so depth alone is at fault. "deep" is put on the first line, and the
        // error is expected there.
        row("10000-deep nesting") << kind << QByteArray(g).replace("\"version\": 1,", "\"version\": 1, \"deep\": " + nested + ",")
                                  << "JSON parse error at line 1, column ";
        row("non-UTF-8 bytes") << kind << QByteArray(g).replace("\"SOIC\"", "\"SO\xff\xfe\"") << "JSON parse error at line 8, column ";
        row("folder in place of the file") << kind << QByteArray("<folder>") << "cannot open for reading";
        row("link out of the root") << kind << QByteArray("<outside>") << "out of the data root";
        row("dangling link") << kind << QByteArray("<dangling>") << "target does not exist or that loops";
    }
    QTest::newRow("classification: no STANDARD table") << 7 << ruleSetJson("alpha0", "LevelB") << "no \"STANDARD\" table";
    // 50 MB: a document cut off after its conditions were padded out.
    const QByteArray g = good(7);
    // The searched text is 15 characters long, so the cut falls one character behind the bracket,
    // inside the open array. The 52428800 spaces after it have to be read through before the end
    // is found missing.
    const int cut = g.indexOf("\"conditions\": [") + 16;
    QTest::newRow("classification: 50 MB, cut off") << 7 << g.left(cut) + QByteArray(50 << 20, ' ')
                                                    << "JSON parse error at line ";
}

// Each malformed file: one log line naming the file and the place, the kind absent, nothing
// overwritten, everything else still loading; read again, reported again.
void TestDatadefRobustness::malformedFiles()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, where);
    const QString path = filePath("Alpha", kind);
    if (content == "<folder>") {
        QVERIFY(QFile::remove(path));
        // The inner folder gives the snapshot something below the path to compare.
        QVERIFY(QDir().mkpath(path + "/inner"));
    } else if (content == "<outside>") {
        QVERIFY(moveAway(path, mOutside + "/moved.json"));
        QVERIFY(makeLink(mOutside + "/moved.json", path));
    } else if (content == "<dangling>") {
        QVERIFY(makeLink(mRoot + "/nowhere.json", path));
    } else {
        QVERIFY(writeFile(path, content));
    }
    // Both are taken after the damage is done, so they hold the broken state that must outlast the
    // reads and saves.
    const QMap<QString, QByteArray> rootBefore = snapshot(mRoot);
    const QMap<QString, QByteArray> outsideBefore = snapshot(mOutside);

    LogCapture log;
    SingleToneManager service(mRoot);
    QVERIFY(!service.getRuleSet("Alpha", RuleType(kind)));
    QVERIFY(!service.getRuleSet("Alpha", RuleType(kind)));
    QCOMPARE(log.lines().size(), 1);
    const QString line = log.lines().at(0);
    QVERIFY2(line.contains(path + ": "), qPrintable(line));
    QVERIFY2(line.contains(where), qPrintable(line));
    const QString error = service.takeLoadError("Alpha", RuleType(kind));
    // The error handed to the host starts with the path, while the log line may have text before
    // it.
    QVERIFY2(error.startsWith(path) && error.contains(where), qPrintable(error));
    QCOMPARE(service.takeLoadError("Alpha", RuleType(kind)), QString());
    QVERIFY(service.hasLoadError("Alpha", RuleType(kind))); // still broken once reported

    for (int other = 0; other <= 8; ++other) {
        if (other != kind) {
            QVERIFY2(service.getRuleSet("Alpha", RuleType(other)), qPrintable(kindName(other)));
            // A fault belongs to one kind of one supplier. The sets beside it load and carry no
            // error of their own.
            QVERIFY(!service.hasLoadError("Alpha", RuleType(other)));
        }
        QVERIFY2(service.getRuleSet("gamma", RuleType(other)), qPrintable(kindName(other)));
    }
    // Nothing was stored for the broken kind, so the save succeeds, logs nothing and does not
    // write over the file.
    QCOMPARE(service.saveSupplierData("Alpha", saveKindOf(kind)), 0);
    QCOMPARE(log.lines().size(), 1);
    QCOMPARE(snapshot(mRoot), rootBefore);
    QCOMPARE(snapshot(mOutside), outsideBefore);

    // A new read of the supplier reports the file again, once.
    QCOMPARE(service.removeSupplierData("Alpha"), 0);
    // Removing the supplier's data only forgets what was loaded. The file is still there, so the
    // next call reads it again and meets the same fault.
    QVERIFY(!service.getRuleSet("Alpha", RuleType(kind)));
    QCOMPARE(log.lines().size(), 2);
    QCOMPARE(log.lines().at(1), line);
    QCOMPARE(service.takeLoadError("Alpha", RuleType(kind)), error);

    // A store replaces the broken set: nothing to report any more.
    auto replacement = std::make_unique<LeadRulesSet>(*service.getRuleSet("gamma", RuleType(kind)));
    QCOMPARE(service.storeRuleSet("Alpha", replacement.release(), kind), 0);
    QVERIFY(!service.hasLoadError("Alpha", RuleType(kind)));
    // ... but the broken file is not saved over without the host's explicit choice.
    QVERIFY(service.saveSupplierData("Alpha", saveKindOf(kind)) != 0);
    // The refused save keeps the replacement in memory as unsaved, and both trees are as they
    // were.
    QVERIFY(service.hasUnsavedData("Alpha"));
    QCOMPARE(snapshot(mRoot), rootBefore);
    QCOMPARE(snapshot(mOutside), outsideBefore);
}

void TestDatadefRobustness::brokenClassificationReportedOncePerLoad_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("file"); // below the supplier's folder
    QTest::addColumn<QByteArray>("content"); // "<outside>" and "<dangling>" as in malformedFiles
    QTest::addColumn<QString>("where");
    const QByteArray truncated("{ \"broken\": \n");
    const QString parseError = ": JSON parse error at line 2, column 1";
    QTest::newRow("truncated") << "classification" << "classification.json" << truncated << parseError;
    QTest::newRow("no STANDARD table") << "classification" << "classification.json"
                                       << ruleSetJson("alpha0", "Standard") << ": \"tables\": no \"STANDARD\" table";
    QTest::newRow("link out of the root") << "classification" << "classification.json" << QByteArray("<outside>")
                                          << "out of the data root";
    QTest::newRow("dangling link") << "classification" << "classification.json" << QByteArray("<dangling>")
                                   << "target does not exist or that loops";
    QTest::newRow("soldering, truncated") << "soldering" << "soldering.json" << truncated << parseError;
    QTest::newRow("dprs, truncated") << "dprs" << "dprs/Holes.json" << truncated << parseError;
}

// Each broken file brought two boxes saying only that an internal check failed, on every pick, in every
// editor.
void TestDatadefRobustness::brokenClassificationReportedOncePerLoad()
{
    QFETCH(QString, editor);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, where);
    const QString root = mDir->filePath("bundled");
    QVERIFY(TestSupport::copyDataRoot(TestSupport::bundledDataDir(), root));
    // Set first only to learn the supplier names. The file is damaged after that, and a second
    // call further down loads the root again.
    QVERIFY(processService()->setDataRoot(root) == 0);
    const QStringList names = processService()->getSupplierNames();
    QVERIFY(names.size() >= 2);
    // The editors open on the first supplier, so damaging its file brings the report without a
    // pick. The second supplier is the sound one to switch to.
    const QString bad = names.first();
    const QString good = names.at(1);
    const QString path = root + "/suppliers/" + bad + "/" + file;
    if (content == "<outside>") {
        QVERIFY(moveAway(path, mOutside + "/moved.json"));
        QVERIFY(makeLink(mOutside + "/moved.json", path));
    } else if (content == "<dangling>") {
        QVERIFY(makeLink(root + "/nowhere.json", path));
    } else {
        QVERIFY(writeFile(path, content));
    }
    const QMap<QString, QByteArray> before = snapshot(root);

    TestSupport::Capture capture;
    // Called when the file is broken and the capture is running, so the report belongs to this
    // load and is counted.
    QCOMPARE(processService()->setDataRoot(root), 0);
    const auto makeEditor = [&editor] {
        auto host = std::make_unique<Host>();
        std::unique_ptr<KVX4RuleTable::RuleTableEditor> made;
        if (editor == "soldering")
            made = std::make_unique<KVX4RuleTable::SolderingEditor>();
        else if (editor == "dprs")
            made = std::make_unique<KVX4RuleTable::DprsEditor>();
        else
            made = std::make_unique<KVX4RuleTable::CmpClassEditor>();
        TestSupport::connectToHost(*host, *made);
        made->resize(1000, 700);
        made->show();
        // The host comes first in the pair. Members are destroyed in reverse order, so the editor
        // goes before the host it is connected to.
        return std::make_pair(std::move(host), std::move(made));
    };
    auto shown = makeEditor();
    QVERIFY(QTest::qWaitForWindowExposed(shown.second.get()));
    QCOMPARE(shown.second->getCurrentSupplier(), bad);
    // One box in all, although the editor was built, connected and shown, and its text must name
    // both the file and the fault.
    QCOMPARE(capture.boxes().size(), 1);
    QVERIFY2(capture.boxes().at(0).contains(path) && capture.boxes().at(0).contains(where),
             qPrintable(capture.boxes().at(0)));

    // Picked again: no new report for the same load.
    emit shown.first->setSupplierRequest(good);
    QCOMPARE(shown.second->getCurrentSupplier(), good);
    emit shown.first->setSupplierRequest(bad);
    QCOMPARE(shown.second->getCurrentSupplier(), bad);
    // Ends on the sound supplier, so the bad one has been left and picked again before the boxes
    // are counted.
    emit shown.first->setSupplierRequest(good);
    QCOMPARE(capture.boxes().size(), 1);

    // A new load of the data root reports the file once more.
    shown.second->applyEditorData();
    // The editor is let go of before its host. Assigning the new pair directly would replace the
    // host first and leave the old editor connected to a destroyed one.
    shown.second.reset();
    shown.first.reset();
    QCOMPARE(processService()->setDataRoot(root), 0);
    shown = makeEditor();
    QCOMPARE(shown.second->getCurrentSupplier(), bad);
    QCOMPARE(capture.boxes().size(), 2);
    // The second report repeats the first word for word, because the file has not changed between
    // the loads.
    QCOMPARE(capture.boxes().at(1), capture.boxes().at(0));
    shown.second->applyEditorData();
    // Applying the editor's data twice has not written to the root, so the broken file is still
    // there as it was.
    QCOMPARE(snapshot(root), before);
}

// The editors are widgets and need a QApplication, so the guiless main of the other
// data-definition tests will not do here.
QTEST_MAIN(TestDatadefRobustness)
#include "tst_datadef_robustness.moc"
