// The service's tests against designs, its C functions, translators and language data.
#include "datadef_fixture.h"

#include <brimel_generics.h>
#include <kvx4_datadef.h>

#include <QJsonValue>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

using namespace KVX4DataDef;
using namespace DatadefFixture;
using BrimelGenerics::Condition;
using BrimelGenerics::Term;

namespace {

// The values are picked so that each rule set separates the items. U1 and U2 differ in pitch, and
// U2 spells its BaseType in capitals to show that letter case is ignored. J1 fits no
// classification rule but is the one component with a Height of at least 0.4. TP1 has a Refdes
// that the fiducial patterns would match, so it turns up in the fiducial results if the kind of an
// item is ever ignored.
const QByteArray kDesign = R"({ "format": "kvx4-design", "version": 1, "name": "board",
  "components": [
    { "refdes": "U1", "properties": { "BaseType": "so", "Pitch": 0.05, "EDA Name": "SOIC-8N", "Height": 0.06 } },
    { "refdes": "U2", "properties": { "BaseType": "SO", "Pitch": 0.0256 } },
    { "refdes": "J1", "properties": { "BaseType": "xc", "Pitch": 0.1, "Height": 0.5 } } ],
  "items": [
    { "name": "FID1", "kind": "fiducial", "properties": { "Refdes": "FID1" } },
    { "name": "FID2", "kind": "fiducial", "properties": { "Refdes": "LFID2" } },
    { "name": "TP1", "kind": "testpoint", "properties": { "Refdes": "FID9" } } ] })";

// Priorities differ from the file order: so-fine (1) before so-wide (2) before so-any (3).
const QByteArray kClassification = R"({ "format": "kvx4-ruleset", "version": 1,
  "conditions": [
    { "name": "so-any", "priority": 3, "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" } ] },
    { "name": "so-wide", "priority": 2, "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                                                   { "name": "Pitch", "type": 3, "op": "CC", "value": "0.045,0.055" } ] },
    { "name": "so-fine", "priority": 1, "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                                                   { "name": "Pitch", "type": 3, "op": "LT", "value": "0.03" } ] } ],
  "tables": { "STANDARD": [
    { "name": "Alias", "condition": "so-any", "type": 5, "value": "SO" },
    { "name": "Alias", "condition": "so-wide", "type": 5, "value": "SOIC" },
    { "name": "SYMMETRICAL", "condition": "so-wide", "type": 1, "value": "Yes" },
    { "name": "Alias", "condition": "so-fine", "type": 5, "value": "TSSOP" } ] } })";

// "FID1" fits both patterns, while "LFID2" fits just the second, so the priorities alone decide
// that FID1 comes out as Global.
const QByteArray kFiducials = R"({ "format": "kvx4-ruleset", "version": 1,
  "conditions": [
    { "name": "Global", "priority": 1, "terms": [ { "name": "Refdes", "type": 5, "op": "EQ", "value": "FID*" } ] },
    { "name": "Local", "priority": 2, "terms": [ { "name": "Refdes", "type": 5, "op": "EQ", "value": "*FID*" } ] } ],
  "tables": { "STANDARD": [
    { "name": "Fiducial", "condition": "Global", "type": 1, "value": "Global" },
    { "name": "Fiducial", "condition": "Local", "type": 1, "value": "Local" } ] } })";

// The second rule value is a JSON number and not text; dprsTest expects it back as the text "2".
const QByteArray kComponents = R"({ "format": "kvx4-ruleset", "version": 1,
  "conditions": [
    { "name": "Tall", "priority": 1, "terms": [ { "name": "Height", "type": 3, "op": "GE", "value": "0.4" } ] } ],
  "tables": { "STANDARD": [
    { "name": "Shadowed", "condition": "Tall", "type": 1, "value": "Yes" },
    { "name": "Fiducial#", "condition": "Tall", "type": 2, "value": 2 } ] } })";

using Results = QList<QPair<QString, QString>>; // (item, condition)

// Reduces results to the two fields that most tests compare. The order is kept, so a comparison
// also fails when the right pairs come in the wrong order.
Results itemsAndConditions(const QList<TestResult>& results)
{
    Results pairs;
    for (const TestResult& result : results)
        pairs.append(qMakePair(result.item, result.condition));
    return pairs;
}

} // namespace

// Lets QtTest carry Results in a data column. The macro has to stand outside the namespace, and it
// needs the alias because the comma in the full template type would split its argument.
Q_DECLARE_METATYPE(Results)

class TestDatadefTests : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again before each data row, so files changed
    // by one row cannot reach the next.
    void init();
    void termMatches_data();
    void termMatches();
    void conditionNeedsEveryTerm();
    void classificationTest();
    void dprsTest_data();
    void dprsTest();
    void testFailures_data();
    void testFailures();
    void malformedDesign();
    void testArgument();
    void cFunctions();
    void descriptionBufferNeverOverflows_data();
    void descriptionBufferNeverOverflows();
    void translators();
    void languageData();

private:
    // Replacing the pointer deletes the previous folder with all its contents, so no path from an
    // earlier row may be used again.
    std::unique_ptr<QTemporaryDir> mDir;
    // A subfolder of mDir rather than mDir itself, which leaves room beside it for the second data
    // root that some tests create.
    QString mRoot;
};

void TestDatadefTests::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mRoot = mDir->filePath("root");
    QVERIFY(makeRoot(mRoot, {"Acme", "Other"}));
    QVERIFY(writeFile(mRoot + "/suppliers/Acme/classification.json", kClassification));
    QVERIFY(writeFile(mRoot + "/suppliers/Acme/dprs/Fiducial.json", kFiducials));
    QVERIFY(writeFile(mRoot + "/suppliers/Acme/dprs/Component.json", kComponents));
    // Leaves this supplier without a Holes table for the "supplier without the table" row of
    // testFailures. The remove fails unless makeRoot has written the file, so the check also
    // guards that assumption.
    QVERIFY(QFile::remove(mRoot + "/suppliers/Other/dprs/Holes.json"));
    QVERIFY(writeFile(mRoot + "/designs/board.json", kDesign));
    // The smallest second design: it has no name and no items, and it sorts after "board", which
    // therefore stays the default design.
    QVERIFY(writeFile(mRoot + "/designs/second.json",
                      R"({ "format": "kvx4-design", "version": 1, "components": [ { "refdes": "R1" } ] })"));
}

// Each row is one term against one property value. Rows come in pairs around a boundary where
// possible, so a change from "less" to "less or equal", for example, breaks exactly one of them.
void TestDatadefTests::termMatches_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QJsonValue>("property"); // undefined: the item lacks it
    QTest::addColumn<bool>("matches");
    const QJsonValue absent(QJsonValue::Undefined);

    QTest::newRow("list: entry ignoring case") << 1 << "EQ" << "Gullwing|J-Lead" << QJsonValue("j-lead") << true;
    QTest::newRow("list: not an entry") << 1 << "EQ" << "Gullwing|J-Lead" << QJsonValue("Flat") << false;
    // Entries are compared whole: "Gull" is the start of "Gullwing" but no entry of its own, so a
    // substring search would fail here.
    QTest::newRow("list: part of an entry") << 1 << "EQ" << "Gullwing" << QJsonValue("Gull") << false;
    QTest::newRow("list: not-equal") << 1 << "NE" << "Gullwing" << QJsonValue("Flat") << true;
    // A numeric property is turned into text for a list, so 4 has to become "4" and not "4.0" to
    // equal the second entry.
    QTest::newRow("list: number property") << 1 << "EQ" << "2|4" << QJsonValue(4) << true;
    QTest::newRow("numbers: one of the values") << 2 << "EQ" << "2,4" << QJsonValue(4) << true;
    QTest::newRow("numbers: none of the values") << 2 << "EQ" << "2,4" << QJsonValue(3) << false;
    QTest::newRow("numbers: plain value") << 2 << "VAL" << "8" << QJsonValue(8) << true;
    // Text that reads as a number counts as one for a numeric term; "wide" further down does not,
    // and then the term fails.
    QTest::newRow("numbers: text property") << 2 << "EQ" << "8" << QJsonValue("8") << true;
    QTest::newRow("numbers: not-equal other") << 2 << "NE" << "2" << QJsonValue(3) << true;
    QTest::newRow("numbers: not-equal same") << 2 << "NE" << "2" << QJsonValue(2) << false;
    QTest::newRow("less: below") << 3 << "LT" << "0.03" << QJsonValue(0.0256) << true;
    QTest::newRow("less: equal") << 3 << "LT" << "0.03" << QJsonValue(0.03) << false;
    // The bound is parsed from text while the property is a double. Both have to give the same
    // double for 0.0197, or the inclusive comparison would miss its own bound.
    QTest::newRow("less-equal: equal") << 3 << "LE" << "0.0197" << QJsonValue(0.0197) << true;
    QTest::newRow("greater: above") << 3 << "GT" << "0.4" << QJsonValue(0.5) << true;
    QTest::newRow("greater: equal") << 3 << "GT" << "0.4" << QJsonValue(0.4) << false;
    QTest::newRow("greater-equal: equal") << 3 << "GE" << "0.4" << QJsonValue(0.4) << true;
    QTest::newRow("greater-equal: below") << 3 << "GE" << "0.4" << QJsonValue(0.39) << false;
    // In the two-letter operators the first letter governs the lower bound and the second the
    // upper one: C includes the bound, O leaves it out. The rows test all four pairs, with 1 and 5
    // as the bounds of the mixed ones.
    QTest::newRow("[]: lower bound") << 3 << "CC" << "0.045,0.055" << QJsonValue(0.045) << true;
    QTest::newRow("[]: upper bound") << 3 << "CC" << "0.045,0.055" << QJsonValue(0.055) << true;
    QTest::newRow("[]: outside") << 3 << "CC" << "0.045,0.055" << QJsonValue(0.056) << false;
    QTest::newRow("(): lower bound") << 2 << "OO" << "1,5" << QJsonValue(1) << false;
    QTest::newRow("(): inside") << 2 << "OO" << "1,5" << QJsonValue(3) << true;
    QTest::newRow("(): upper bound") << 2 << "OO" << "1,5" << QJsonValue(5) << false;
    QTest::newRow("[): lower bound") << 2 << "CO" << "1,5" << QJsonValue(1) << true;
    QTest::newRow("[): upper bound") << 2 << "CO" << "1,5" << QJsonValue(5) << false;
    QTest::newRow("(]: lower bound") << 2 << "OC" << "1,5" << QJsonValue(1) << false;
    QTest::newRow("(]: upper bound") << 2 << "OC" << "1,5" << QJsonValue(5) << true;
    // MININT and MAXINT stand for no bound on that side. With "MININT,0.02" the value -100
    // matches, while 0.03 still fails on the upper bound.
    QTest::newRow("open lower bound") << 3 << "OC" << "MININT,0.02" << QJsonValue(-100) << true;
    QTest::newRow("open lower bound, above") << 3 << "OC" << "MININT,0.02" << QJsonValue(0.03) << false;
    QTest::newRow("open upper bound") << 3 << "CO" << "0.4,MAXINT" << QJsonValue(1e6) << true;
    // RANGE separates its bounds with a colon instead of a comma, and the upper one is included: 5
    // matches "1:5".
    QTest::newRow("range") << 2 << "RANGE" << "1:5" << QJsonValue(5) << true;
    // NA asks for a missing value. An absent property and an empty text both count as missing, a
    // number such as 0.5 does not.
    QTest::newRow("N/A: absent") << 3 << "NA" << "" << absent << true;
    QTest::newRow("N/A: empty text") << 5 << "NA" << "" << QJsonValue("") << true;
    QTest::newRow("N/A: present") << 3 << "NA" << "" << QJsonValue(0.5) << false;
    // Operators other than NA need a value to compare, so a missing property gives false and is
    // not read as zero.
    QTest::newRow("absent property") << 3 << "GE" << "1" << absent << false;
    // Empty text counts as missing here as well, so even "*", which fits any text, does not match
    // it.
    QTest::newRow("empty text property") << 5 << "EQ" << "*" << QJsonValue("") << false;
    QTest::newRow("numeric term, text property") << 3 << "GE" << "1" << QJsonValue("wide") << false;
    // A term whose own value is no number matches nothing; it must not fall back to 0.
    QTest::newRow("value that does not parse") << 3 << "EQ" << "abc" << QJsonValue(1) << false;
    QTest::newRow("text: wildcard") << 5 << "EQ" << "*0402*" << QJsonValue("res_0402_x") << true;
    QTest::newRow("text: one character") << 5 << "EQ" << "?ID1" << QJsonValue("FID1") << true;
    // The pattern has to cover the whole text, so "F*" does not find the F inside "xF".
    QTest::newRow("text: anchored") << 5 << "EQ" << "F*" << QJsonValue("xF") << false;
    // Only * and ? are special. If the pattern became a regular expression without escaping, the
    // dot would accept the x of "axb".
    QTest::newRow("text: dot is a dot") << 5 << "EQ" << "a.b" << QJsonValue("axb") << false;
    QTest::newRow("text: equal ignoring case") << 5 << "EQ" << "a.b" << QJsonValue("A.B") << true;
    QTest::newRow("text: not-equal") << 5 << "NE" << "MH*" << QJsonValue("U1") << true;
    // Type 9 follows the same text rules as type 5: wildcards work and letter case is ignored.
    QTest::newRow("text type 9") << 9 << "EQ" << "logo*" << QJsonValue("LOGO_1") << true;
    // The value and the property are equal here, so it is the type alone that makes the term fail.
    QTest::newRow("type 8 matches nothing") << 8 << "EQ" << "5" << QJsonValue(5) << false;
}

void TestDatadefTests::termMatches()
{
    QFETCH(int, type);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QJsonValue, property);
    QFETCH(bool, matches);
    const Term term("Pitch", value, op, "", type);
    DesignItem item{"U1", "component", {}};
    // An undefined value is left out of the item altogether, since inserting it would test a
    // property that exists without a value instead of a missing one.
    if (!property.isUndefined())
        item.properties.insert("pitch", property); // property names ignore case
    QCOMPARE(DesignMatcher::termMatches(term, item), matches);
}

// Terms are joined by "and". The item satisfies the BaseType term throughout, so the last check
// turns false only because 0.05 is not below 0.02.
void TestDatadefTests::conditionNeedsEveryTerm()
{
    DesignItem item{"U1", "component", {{"BaseType", QJsonValue("so")}, {"Pitch", QJsonValue(0.05)}}};
    Condition condition("c", 1);
    QVERIFY(DesignMatcher::conditionMatches(condition, item)); // no terms: every item
    condition.addTerm(Term("BaseType", "so|fp", "EQ", "", 1));
    QVERIFY(DesignMatcher::conditionMatches(condition, item));
    condition.addTerm(Term("Pitch", "0.02", "LT", "", 3));
    QVERIFY(!DesignMatcher::conditionMatches(condition, item));
}

void TestDatadefTests::classificationTest()
{
    // Created before the service, so a message logged while the service is constructed also breaks
    // the check for an empty log at the end.
    LogCapture log;
    SingleToneManager service(mRoot);
    QCOMPARE(service.runPackageTypeTest("Acme", "board"), 0);
    // U1's pitch of 0.05 lies within 0.045 to 0.055. U2's 0.0256 is below 0.03, so priority 1 wins
    // although so-any matches it too. J1 matches nothing and is still listed, with an empty
    // condition: a classification run reports each component.
    QCOMPARE(itemsAndConditions(service.lastTestResults()),
             Results({{"U1", "so-wide"}, {"U2", "so-fine"}, {"J1", ""}}));
    // Only the values tied to the winning condition are returned, in table order. The Alias "SO"
    // of so-any must not appear, although that condition also matches U1.
    QCOMPARE(service.lastTestResults().at(0).ruleValues,
             (QList<QPair<QString, QString>>{{"Alias", "SOIC"}, {"SYMMETRICAL", "Yes"}}));
    QVERIFY(service.lastTestResults().at(2).ruleValues.isEmpty());
    QCOMPARE(int(service.lastTestKind()), int(ClassificationRules));
    QCOMPARE(service.lastTestDesign(), QString("board"));

    // The rules the test uses are the stored ones, saved or not: a store changes the next run.
    auto edited = std::make_unique<BrimelGenerics::LeadRulesSet>(*service.getClassificationRuleSet("Acme"));
    // The change is made on a copy, so the service knows nothing of it until storeRuleSet is
    // called. Without so-wide, U1 falls through to so-any, while U2 keeps so-fine.
    edited->deleteCondition("so-wide");
    // release() ends the test's ownership before the call, so the unique_ptr does not delete the
    // set that has been handed over.
    QCOMPARE(service.storeRuleSet("Acme", edited.release(), ClassificationRules), 0);
    QCOMPARE(service.runPackageTypeTest("Acme", QString()), 0); // the default design
    QCOMPARE(itemsAndConditions(service.lastTestResults()),
             Results({{"U1", "so-any"}, {"U2", "so-fine"}, {"J1", ""}}));
    QVERIFY(log.lines().isEmpty());
}

void TestDatadefTests::dprsTest_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("condition"); // empty: the whole table
    QTest::addColumn<Results>("expected");
    // With the whole table, each item takes the matching condition of best priority: FID1 gets
    // Global, and FID2, whose Refdes starts with L, gets Local.
    QTest::newRow("fiducials by priority") << "Fiducial" << "" << Results({{"FID1", "Global"}, {"FID2", "Local"}});
    // A run of a single condition has no competition between priorities, so FID1 is now reported
    // under Local as well.
    QTest::newRow("one fiducial rule") << "Fiducial" << "Local" << Results({{"FID1", "Local"}, {"FID2", "Local"}});
    // Unlike a classification run, this one leaves out items without a match: U1's Height of 0.06
    // is below 0.4 and U2 has no Height.
    QTest::newRow("components") << "Component" << "" << Results({{"J1", "Tall"}});
    // Finding nothing is a success with an empty list and status 0, not an error.
    QTest::newRow("nothing matches") << "Label" << "" << Results();
}

void TestDatadefTests::dprsTest()
{
    QFETCH(QString, type);
    QFETCH(QString, condition);
    QFETCH(Results, expected);
    LogCapture log;
    SingleToneManager service(mRoot);
    // An empty condition column selects the run over the whole table. It is never passed on,
    // because runDprsConditionTest refuses an empty name, as testFailures shows.
    const int status =
        condition.isEmpty() ? service.runDprsTest("Acme", type) : service.runDprsConditionTest("Acme", type, condition);
    QCOMPARE(status, 0);
    QCOMPARE(itemsAndConditions(service.lastTestResults()), expected);
    QCOMPARE(int(service.lastTestKind()), int(Database::dprsName2Type(type)));
    // Both values belong to the one condition and come back as text in table order, with the JSON
    // number 2 written as "2".
    if (type == "Component")
        QCOMPARE(service.lastTestResults().at(0).ruleValues,
                 (QList<QPair<QString, QString>>{{"Shadowed", "Yes"}, {"Fiducial#", "2"}}));
    QVERIFY(log.lines().isEmpty());
}

// Each row names the expected status and a piece of text that the log line must contain, so that a
// failure can be traced to the argument that caused it.
void TestDatadefTests::testFailures_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("logged");
    QTest::newRow("unknown supplier") << "classification" << "Nobody" << "board" << "" << int(StatusUnknownSupplier) << "Nobody";
    // The name leads to an existing supplier folder but contains a path, so it has to be refused
    // by its form, with a status different from that of an unknown supplier.
    QTest::newRow("refused supplier") << "classification" << "../Acme" << "board" << "" << int(StatusInvalidSupplierName) << "refused";
    QTest::newRow("unknown design") << "classification" << "Acme" << "missing" << "" << int(StatusUnknownDesign) << "missing";
    // A path as design name shares its status with a missing design; only the word "refused" in
    // the log tells the two apart.
    QTest::newRow("design outside the root") << "classification" << "Acme" << "../root/designs/board" << ""
                                             << int(StatusUnknownDesign) << "refused";
    QTest::newRow("dprs: unknown supplier") << "dprs" << "Nobody" << "Fiducial" << "" << int(StatusUnknownSupplier) << "Nobody";
    QTest::newRow("dprs: unknown type") << "dprs" << "Acme" << "Fiducials" << "" << int(StatusUnknownRuleType) << "Fiducials";
    // Rule type names are matched exactly, in contrast to property names and property values,
    // where letter case does not count.
    QTest::newRow("dprs: type in another case") << "dprs" << "Acme" << "fiducial" << "" << int(StatusUnknownRuleType) << "fiducial";
    QTest::newRow("dprs: supplier without the table") << "dprs" << "Other" << "Holes" << "" << int(StatusNoRuleSet) << "Holes";
    QTest::newRow("dprs: unknown condition") << "condition" << "Acme" << "Fiducial" << "Nowhere" << int(StatusUnknownCondition) << "Nowhere";
    // An empty condition name is an error and must not silently widen the run to the whole table.
    QTest::newRow("dprs: empty condition") << "condition" << "Acme" << "Fiducial" << "" << int(StatusUnknownCondition) << "rule";
}

void TestDatadefTests::testFailures()
{
    QFETCH(QString, call);
    QFETCH(QString, supplier);
    QFETCH(QString, argument);
    QFETCH(QString, condition);
    QFETCH(int, status);
    QFETCH(QString, logged);
    SingleToneManager service(mRoot);
    // A successful run comes first, so that there are results and a kind which the failing call
    // has to clear. With a fresh service, the last two checks would pass without proving anything.
    QCOMPARE(service.runPackageTypeTest("Acme", "board"), 0);
    // Starts after the successful run, so the count of one line covers just the failing call.
    LogCapture log;
    const int result = call == "classification" ? service.runPackageTypeTest(supplier, argument)
                       : call == "dprs"         ? service.runDprsTest(supplier, argument)
                                                : service.runDprsConditionTest(supplier, argument, condition);
    QCOMPARE(result, status);
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().at(0).contains(logged), qPrintable(log.lines().at(0)));
    QVERIFY(service.lastTestResults().isEmpty()); // a failed run leaves no stale results
    QCOMPARE(int(service.lastTestKind()), int(UnknownRuleType));
}

void TestDatadefTests::malformedDesign()
{
    // Cutting off the last 40 bytes leaves the brackets open, which makes this a syntax error. The
    // second file is valid JSON whose item lacks its kind, so it gets past the parser and fails on
    // its content.
    QVERIFY(writeFile(mRoot + "/designs/board.json", kDesign.left(kDesign.size() - 40)));
    QVERIFY(writeFile(mRoot + "/designs/kindless.json",
                      R"({ "format": "kvx4-design", "version": 1, "items": [ { "name": "X" } ] })"));
    SingleToneManager service(mRoot);
    LogCapture log;
    QCOMPARE(service.runPackageTypeTest("Acme", "board"), int(StatusUnknownDesign));
    QCOMPARE(service.runDprsTest("Acme", "Fiducial", "kindless"), int(StatusUnknownDesign));
    QCOMPARE(log.lines().size(), 2);
    // A syntax error is reported with file and line, a content error with file and the path of the
    // element. Both calls return the same status, so the log is the only place where they differ.
    QVERIFY2(log.lines().at(0).contains("board.json") && log.lines().at(0).contains("line "),
             qPrintable(log.lines().at(0)));
    QVERIFY2(log.lines().at(1).contains("kindless.json") && log.lines().at(1).contains("items[0]"),
             qPrintable(log.lines().at(1)));
}

// The files are deleted while the service is in use, so the design list has to be read from the
// folder each time. An empty argument gives the first design that is left: "board", then "second",
// then nothing.
void TestDatadefTests::testArgument()
{
    SingleToneManager service(mRoot);
    QCOMPARE(service.getDesignNames(), QStringList({"board", "second"}));
    QCOMPARE(service.getTestArgument(QString()), QString("board"));
    QCOMPARE(service.getTestArgument("second"), QString("second"));
    QVERIFY(QFile::remove(mRoot + "/designs/board.json"));
    QCOMPARE(service.getTestArgument(QString()), QString("second"));
    QVERIFY(QFile::remove(mRoot + "/designs/second.json"));
    QVERIFY(service.getTestArgument(QString()).isEmpty());
    LogCapture log;
    // With no design left there is no default to fall back on, and the run fails with a single
    // message.
    QCOMPARE(service.runPackageTypeTest("Acme", QString()), int(StatusUnknownDesign));
    QCOMPARE(log.lines().size(), 1);
}

void TestDatadefTests::cFunctions()
{
    // The C functions take no service argument and work on this process-wide instance. It outlives
    // each test, so the data root has to be set before anything else.
    SingleToneManager* service = SingleToneManager::GetInstance();
    QCOMPARE(service->setDataRoot(mRoot), 0);
    QCOMPARE(kvx4__proxybase_set_package_type("Acme", service->getTestArgument(QString()).toLocal8Bit().constData()), 0);
    QCOMPARE(itemsAndConditions(service->lastTestResults()),
             Results({{"U1", "so-wide"}, {"U2", "so-fine"}, {"J1", ""}}));
    QCOMPARE(kvx4__proxybase_dprs_run_test("Acme", "Fiducial"), 0);
    QCOMPARE(itemsAndConditions(service->lastTestResults()), Results({{"FID1", "Global"}, {"FID2", "Local"}}));
    QCOMPARE(kvx4__proxybase_cond_dprs_run_test("Acme", "Fiducial", "Global"), 0);
    QCOMPARE(itemsAndConditions(service->lastTestResults()), Results({{"FID1", "Global"}}));

    // Four failing calls must give exactly four lines. Null pointers are among them, so these have
    // to be reported like any other wrong argument instead of being dereferenced.
    LogCapture log;
    QVERIFY(kvx4__proxybase_set_package_type("Nobody", "") != 0);
    QVERIFY(kvx4__proxybase_set_package_type(nullptr, nullptr) != 0);
    QVERIFY(kvx4__proxybase_dprs_run_test("Acme", "") != 0);
    QVERIFY(kvx4__proxybase_cond_dprs_run_test("Acme", "Fiducial", nullptr) != 0);
    QCOMPARE(log.lines().size(), 4);

    char description[KVX4_PKG_TYPE_DESCRIPTION_SIZE];
    QCOMPARE(kvx4__proxybase_eda_zvq_pkg_type_description("so0", description), 0);
    QCOMPARE(QString::fromLocal8Bit(description), QString("Small outline, 8 gull-wing leads"));
    // A name without a description is no error: the name itself is written to the buffer.
    QCOMPARE(kvx4__proxybase_eda_zvq_pkg_type_description("unknown", description), 0);
    QCOMPARE(QByteArray(description), QByteArray("unknown"));
    // A null name still writes an empty string, so the text of the previous call does not remain.
    // A null buffer is the case that returns a failure.
    QCOMPARE(kvx4__proxybase_eda_zvq_pkg_type_description(nullptr, description), 0);
    QCOMPARE(QByteArray(description), QByteArray());
    QVERIFY(kvx4__proxybase_eda_zvq_pkg_type_description("so0", nullptr) != 0);
}

// The lengths surround the limit of 512 bytes including the terminating zero: 511 letters just
// fit, 512 have to lose one. An empty description marks the row for an unknown name.
void TestDatadefTests::descriptionBufferNeverOverflows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("510 bytes") << "d510" << QString(510, 'a');
    QTest::newRow("511 bytes") << "d511" << QString(511, 'b');
    QTest::newRow("512 bytes") << "d512" << QString(512, 'c');
    QTest::newRow("long") << "dlong" << QString(2000, 'd');
    // In UTF-8 this letter takes two bytes, so 700 of them need 1400. The 511 usable bytes are an
    // odd number, and a plain cut there would split a letter.
    QTest::newRow("long, accented") << "daccent" << QString(700, QChar(0x00e9));
    // An unknown name is written in place of its description, so that path needs the same limit.
    QTest::newRow("long name, unknown") << QString(900, 'n') << QString();
}

void TestDatadefTests::descriptionBufferNeverOverflows()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    if (!description.isEmpty())
        QVERIFY(writeFile(mRoot + "/package_types.json",
                          QStringLiteral(R"({ "format": "kvx4-package-types", "version": 1, "descriptions": { "%1": "%2" } })")
                              .arg(name, description)
                              .toUtf8()));
    // Set after the file is written, so that the singleton reads this row's descriptions and not
    // those of the row before.
    QCOMPARE(SingleToneManager::GetInstance()->setDataRoot(mRoot), 0);
    const QString expected = description.isEmpty() ? name : description;

    // A guard area after the 512 bytes must stay untouched.
    QByteArray memory(KVX4_PKG_TYPE_DESCRIPTION_SIZE + 64, '#');
    QCOMPARE(kvx4__proxybase_eda_zvq_pkg_type_description(name.toLocal8Bit().constData(), memory.data()), 0);
    QCOMPARE(memory.mid(KVX4_PKG_TYPE_DESCRIPTION_SIZE), QByteArray(64, '#'));
    // The search stops at the buffer's size, so a missing zero shows up as a length of 512 instead
    // of a read beyond the memory.
    const size_t length = strnlen(memory.constData(), KVX4_PKG_TYPE_DESCRIPTION_SIZE);
    QVERIFY(length < size_t(KVX4_PKG_TYPE_DESCRIPTION_SIZE)); // zero-terminated inside the buffer
    const QString written = QString::fromLocal8Bit(memory.constData());
    // Half a letter at the end would be decoded as a different character, and the text would no
    // longer be a prefix of the expected one.
    QVERIFY(expected.startsWith(written));
    // Sizes are counted in bytes, not characters. Text that fits must arrive whole. Longer text
    // must fill more than 508 bytes: 511 for plain letters, 510 for the accented ones in UTF-8.
    if (expected.toLocal8Bit().size() < KVX4_PKG_TYPE_DESCRIPTION_SIZE)
        QCOMPARE(written, expected);
    else
        QVERIFY(written.toLocal8Bit().size() > KVX4_PKG_TYPE_DESCRIPTION_SIZE - 4); // cut only as needed
}

void TestDatadefTests::translators()
{
    QCOMPARE(SingleToneManager::GetInstance()->setDataRoot(mRoot), 0);
    BrimelGenerics::TranslateClass* jedec = NameTranslators::getJedecNamesTranslate();
    BrimelGenerics::TranslateClass* subtype = NameTranslators::getPartSubtypeTranslate();
    // The two translators are separate objects, and asking again gives the same pointer, so a
    // caller may keep it. The end of this test relies on that after the data root has changed.
    QVERIFY(jedec && subtype && jedec != subtype);
    QCOMPARE(NameTranslators::getJedecNamesTranslate(), jedec);
    QCOMPARE(jedec->translate("so"), QString("Small Outline"));
    // A key without a translation comes back unchanged.
    QCOMPARE(jedec->translate("fp"), QString("fp"));
    // The key must not act as a path. Were it joined to the folder name, it would reach the file
    // of "so" and return its text.
    QCOMPARE(jedec->translate("../display_names/ctype_so"), QString("../display_names/ctype_so"));
    QCOMPARE(subtype->translate("G"), QString("Gullwing"));
    // Keys are looked up per translator: "so" is known to the first one but means nothing to the
    // second.
    QCOMPARE(subtype->translate("so"), QString("so"));

    const DisplayNamesTranslate names;
    QCOMPARE(names.translateName("#Leads"), QString("Lead count"));
    QCOMPARE(names.translate("#Leads"), QString("Lead count"));
    QCOMPARE(names.translateName("Pitch"), QString("Pitch"));
    QCOMPARE(names.translateName(QString()), QString());

    // Another data root, other language data.
    const QString other = mDir->filePath("other");
    // The second root lies beside the first, so both exist at once and a change in the answers can
    // only come from setDataRoot.
    QVERIFY(makeRoot(other, {"X"}));
    QVERIFY(writeFile(other + "/lang/all/qbx/display_names/ctype_so.str", "SOIC family\nsecond line"));
    QVERIFY(QFile::remove(other + "/lang/all/qbx/display_names/columns.json"));
    QCOMPARE(SingleToneManager::GetInstance()->setDataRoot(other), 0);
    // The pointer obtained under the old root answers from the new one, so nothing remembered may
    // survive the switch. Only the first line of the file is used.
    QCOMPARE(jedec->translate("so"), QString("SOIC family"));
    // Without columns.json the lookup falls back to the column name, even on an object created
    // before the switch.
    QCOMPARE(names.translateName("#Leads"), QString("#Leads"));
}

void TestDatadefTests::languageData()
{
    // A catalogue line holds the set name, the message number and the text, separated by tabs.
    QVERIFY(writeFile(mRoot + "/lang/messages.txt", "kvx4_ruletable\t5\tZeilen\n"));
    SingleToneManager* service = SingleToneManager::GetInstance();
    QCOMPARE(service->setDataRoot(mRoot), 0);
    QCOMPARE(SingleToneManager::getLangDataPath(), QDir(mRoot).absolutePath() + "/lang");
    // The third argument is the text to use when the catalogue has no entry, so "Zeilen" proves
    // that the file was read.
    QCOMPARE(gen__nls_message("kvx4_ruletable", 5, "Rows"), QString("Zeilen"));

    // A fresh service over the same root does not touch the process's catalogue.
    const QString other = mDir->filePath("other");
    QVERIFY(makeRoot(other, {"X"}));
    QVERIFY(writeFile(other + "/lang/messages.txt", "kvx4_ruletable\t5\tRangées\n"));
    { SingleToneManager fresh(other); }
    // Only the process-wide service loads messages. If the constructor did so too, this would now
    // return the other root's text.
    QCOMPARE(gen__nls_message("kvx4_ruletable", 5, "Rows"), QString("Zeilen"));

    // A root without a catalogue is accepted, and the messages of the old root have to go: the
    // default "Rows" must return, not "Zeilen".
    QVERIFY(QFile::remove(other + "/lang/messages.txt"));
    QCOMPARE(service->setDataRoot(other), 0);
    QCOMPARE(SingleToneManager::getLangDataPath(), QDir(other).absolutePath() + "/lang");
    QCOMPARE(gen__nls_message("kvx4_ruletable", 5, "Rows"), QString("Rows"));
}

// The tests need an event-driven application object but no display, so they also run on a machine
// without a screen.
QTEST_GUILESS_MAIN(TestDatadefTests)
#include "tst_datadef_tests.moc"
