// Rule-set files: round trips, kept unknown keys, rejected input and safe writing.
#include <brimel_generics.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace BrimelGenerics;

namespace {

const char* const kExample = R"({
  "format": "kvx4-ruleset", "version": 1,
  "terms":     { "LeadForm": { "type": 1, "options": ["Gullwing", "J-Lead"], "default": "" } },
  "ruleTerms": { "SYMMETRICAL": { "type": 1, "options": ["Yes", "No"] } },
  "conditions": [
    { "name": "so0", "priority": 1, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                 { "name": "Pitch", "type": 3, "op": "CC", "value": "0.045,0.055" } ] }
  ],
  "tables": { "STANDARD": [ { "name": "Alias", "condition": "so0", "type": 5, "value": "SOIC" } ] }
})";

// A set using every kind of value the format carries.
std::unique_ptr<LeadRulesSet> makeRichSet()
{
    // The tests below look up names, positions and values from this set, such as "gull0", its
    // "Pitch" term and rule 0 of "LevelA"; changing them here breaks those tests.
    auto set = std::make_unique<LeadRulesSet>();
    TermDefinition leadForm{1, {"Gullwing", "J-Lead"}, "Gullwing", QJsonObject{{"note", "kept"}}};
    set->addTerm("LeadForm", leadForm);
    set->addTerm("#Leads", TermDefinition{2, {}, "", {}});
    set->addRuleTerm("Toe", TermDefinition{3, {}, "", {}});

    Condition gull("gull0", 1);
    gull.addTerm(Term("LeadType", "A|B", "EQ", "", 1));
    // An open lower bound is spelled as a word in the text. roundTrip checks that the first number
    // read from it is MININT_BOUND.
    gull.addTerm(Term("#Leads", "MININT,8", "OC", "", 2));
    Term pitch("Pitch", "0.02,MAXINT", "CO", "0.05", 3);
    pitch.setExtraFields(QJsonObject{{"origin", "import"}});
    gull.addTerm(pitch);
    gull.addTerm(Term("Coverage", "75%", "GE", "", 6));
    // Type 7 with no text at all: beside the operator NA the writer has to accept the empty value.
    gull.addTerm(Term("Height", "", "NA", "", 7));
    // The quotes have to be escaped in the JSON and come back as they were.
    gull.addTerm(Term("EDA Name", "SO*|\"quoted\"", "EQ", "", 5));
    gull.setExtraFields(QJsonObject{{"comment", "first"}});
    Condition fixed("fixed", 2);
    fixed.setEditable(false);
    set->addCondition(gull);
    set->addCondition(fixed);

    LeadRule toe("Toe", QStringLiteral("0.0217"), "gull0", 3);
    toe.setExtraFields(QJsonObject{{"source", 3}});
    // The rules carry a text, a percentage text, a number, a bool and no value at all, so each
    // kind of QVariant has to survive. "Toe" must stay first: the refused writes below expect it
    // as rule 0.
    set->updateRules("LevelA", QList<LeadRule>{toe, LeadRule("Periphery", QStringLiteral("5%"), "gull0", 6),
                                             LeadRule("Count", 4.0, "fixed", 2), LeadRule("Flag", true, "fixed", 1),
                                             LeadRule("Empty", QVariant(), "fixed", 5)});
    // A table without rules must not get lost on the way through the file.
    set->updateRules("LevelB", QList<LeadRule>{});
    set->setExtraFields(QJsonObject{{"generator", "tests"}, {"nested", QJsonObject{{"a", 1}}}});
    // Handed over with the changed mark cleared, the state exampleReads expects of a set just
    // read.
    set->reset_changed();
    return set;
}

QByteArray exampleWith(const QString& from, const QString& to)
{
    QString text = QString::fromUtf8(kExample);
    // Where assertions are compiled out, a `from` that is no longer in the example would give back
    // the example unedited. It reads without error, so corruptInput would then fail at its check
    // that no set comes back.
    Q_ASSERT(text.contains(from));
    // Replaces each occurrence, so `from` has to be long enough to meet only the intended place.
    return text.replace(from, to).toUtf8();
}

} // namespace

// The slots share no state: each builds its own set or text, and those that touch the disk use a
// temporary folder of their own, so they can run alone or in another order.
class TestBrimelJson : public QObject
{
    Q_OBJECT
private slots:
    void exampleReads();
    void roundTrip();
    void roundTripThroughFile();
    void unknownKeysAreWrittenBack();
    void corruptInput_data();
    void corruptInput();
    void readErrorNamesFile();
    void writeRefusesUnreadableSet_data();
    void writeRefusesUnreadableSet();
    void writeFailureReportsPath();
};

void TestBrimelJson::exampleReads()
{
    QString error;
    const auto set = RuleSetJson::fromJson(kExample, "example.json", &error);
    QVERIFY2(set, qPrintable(error));
    // Reading fills the set through changes to it, yet the result must not count as changed by the
    // user.
    QVERIFY(!set->isChanged());
    QCOMPARE(set->getAllNames(), QStringList{"STANDARD"});
    QCOMPARE(set->getTermOptionsByName("LeadForm"), (QStringList{"Gullwing", "J-Lead"}));
    QCOMPARE(set->getLeadRuleTermOptionsByName("SYMMETRICAL"), (QStringList{"Yes", "No"}));
    const Condition* so0 = set->getConditionByName("so0");
    QVERIFY(so0);
    const Term* pitch = so0->getTerm("Pitch");
    QVERIFY(pitch);
    // Both sides are cast to int because QCOMPARE needs the same type on each.
    QCOMPARE(int(pitch->getOpCode()), int(CC));
    // The one text "0.045,0.055" has to give two numbers, in the order written.
    QCOMPARE(pitch->getNumericValues(), (QVector<double>{0.045, 0.055}));
    QCOMPARE(set->getLeadRuleTable("STANDARD")->getRule(0)->getStrValue(), QStringLiteral("SOIC"));
}

// Goes from set to JSON to set and to JSON again. The sets are compared by content and the two
// texts byte by byte, so a difference the content comparison overlooked would still show in the
// text.
void TestBrimelJson::roundTrip()
{
    const auto original = makeRichSet();
    QString error;
    const QByteArray first = RuleSetJson::toJson(*original, &error);
    // A null array is the sign of failure; the reason is then in `error`.
    QVERIFY2(!first.isNull(), qPrintable(error));
    const auto read = RuleSetJson::fromJson(first, "first.json", &error);
    QVERIFY2(read, qPrintable(error));
    QString difference;
    QVERIFY2(read->sameContent(*original, &difference), qPrintable(difference));
    // A few fields are looked up directly, so that the test does not rest on sameContent alone.
    QCOMPARE(read->getConditionByName("fixed")->isEditable(), false);
    QCOMPARE(read->getConditionByName("gull0")->getTerm("Pitch")->getDefault(), QStringLiteral("0.05"));
    QCOMPARE(read->getConditionByName("gull0")->getTerm("#Leads")->getNumericValues().first(), MININT_BOUND);
    QCOMPARE(RuleSetJson::toJson(*read), first);

    // The check does see differences.
    read->getConditionByName("gull0")->getTerm("Coverage")->setOpCode(LE);
    // `original` still has the operator GE for this term, so a single changed operator code must
    // be enough to make the sets differ.
    QVERIFY(!read->sameContent(*original, &difference));
    // The text has to name the condition, since a bare "not equal" would not help to find the
    // place.
    QVERIFY(difference.contains("gull0"));
}

void TestBrimelJson::roundTripThroughFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("soldering.json");
    const auto original = makeRichSet();
    QString error;
    QVERIFY2(RuleSetJson::write(*original, path, &error), qPrintable(error));
    const auto read = RuleSetJson::read(path, &error);
    QVERIFY2(read, qPrintable(error));
    QVERIFY(*read == *original);
    // This time the file exists already, so the write has to replace it; the read after it shows
    // that nothing wears off over two passes.
    QVERIFY(RuleSetJson::write(*read, path, &error));
    const auto again = RuleSetJson::read(path, &error);
    QVERIFY(again && *again == *original);
}

// Puts one unknown key at each level: the root, a condition, a rule, a term definition and a
// condition's term. Each has to come back in the object it was found in.
void TestBrimelJson::unknownKeysAreWrittenBack()
{
    QByteArray input = exampleWith("\"version\": 1,", "\"version\": 1, \"vendor\": {\"x\": [1, 2]},");
    // These replacements run on the bytes without the assertion in exampleWith. If one finds
    // nothing the text stays as it is, and the matching check below fails on the missing key.
    input.replace("\"priority\": 1,", "\"priority\": 1, \"note\": \"n\",");
    input.replace("\"value\": \"SOIC\"", "\"value\": \"SOIC\", \"weight\": 2");
    input.replace("\"default\": \"\"", "\"default\": \"\", \"label\": \"L\"");
    input.replace("\"value\": \"so\"", "\"value\": \"so\", \"hint\": true");
    QString error;
    const auto set = RuleSetJson::fromJson(input, "extra.json", &error);
    QVERIFY2(set, qPrintable(error));
    // Parsed with Qt and not with RuleSetJson, so that the checks see what stands in the text and
    // not what the reader makes of it.
    const QJsonObject root = QJsonDocument::fromJson(RuleSetJson::toJson(*set)).object();
    QCOMPARE(root.value("vendor").toObject().value("x").toArray().size(), 2);
    const QJsonObject condition = root.value("conditions").toArray().at(0).toObject();
    QCOMPARE(condition.value("note").toString(), QStringLiteral("n"));
    QCOMPARE(condition.value("terms").toArray().at(0).toObject().value("hint").toBool(), true);
    QCOMPARE(root.value("tables").toObject().value("STANDARD").toArray().at(0).toObject().value("weight").toInt(), 2);
    QCOMPARE(root.value("terms").toObject().value("LeadForm").toObject().value("label").toString(), QStringLiteral("L"));
    // The known keys have to be there still, next to the unknown ones.
    QCOMPARE(root.value("format").toString(), QStringLiteral("kvx4-ruleset"));
}

// Most rows make one edit to the example and expect part of the message. `expected` may leave out
// the file name, because corruptInput checks that prefix for each row.
void TestBrimelJson::corruptInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty file") << QByteArray() << "bad.json: JSON parse error at line 1, column 1 (offset 0)";
    QTest::newRow("truncated") << QByteArray(kExample).left(120) << "bad.json: JSON parse error at line 3";
    QTest::newRow("malformed") << QByteArray("{\n  \"format\": \"kvx4-ruleset\",\n  \"version\": 1,,\n}")
                               << "bad.json: JSON parse error at line 3, column 17 (offset 46)";
    QTest::newRow("top-level array") << QByteArray("[]") << "bad.json: the top level must be a JSON object";
    QTest::newRow("missing format") << QByteArray("{\"version\": 1}") << "bad.json: missing \"format\"";
    QTest::newRow("wrong format") << exampleWith("kvx4-ruleset", "other") << "bad.json: \"format\" is not \"kvx4-ruleset\"";
    QTest::newRow("missing version") << QByteArray("{\"format\": \"kvx4-ruleset\"}") << "bad.json: missing \"version\"";
    // A later version is refused outright, not read as far as it is understood.
    QTest::newRow("newer version") << exampleWith("\"version\": 1", "\"version\": 2") << "unsupported \"version\" 2";
    QTest::newRow("version as text") << exampleWith("\"version\": 1", "\"version\": \"1\"") << "unsupported \"version\"";
    QTest::newRow("table names unknown condition") << exampleWith("\"condition\": \"so0\"", "\"condition\": \"so9\"")
                                                   << "\"tables\" \"STANDARD\"[0] (\"Alias\"): condition \"so9\" is not among \"conditions\"";
    // Positions in messages count from 0: "Pitch" is the second term of the first condition, hence
    // [0] and [1]. One bad part is enough to reject the whole list.
    QTest::newRow("term value not a number") << exampleWith("0.045,0.055", "0.045,abc")
                                             << "\"conditions\"[0] (\"so0\") \"terms\"[1] (\"Pitch\"): value \"0.045,abc\" does not parse for type 3";
    // The same text is fine for type 5; only the changed type makes it a fault.
    QTest::newRow("rule value not a number") << exampleWith("\"type\": 5, \"value\": \"SOIC\"", "\"type\": 3, \"value\": \"SOIC\"")
                                             << "value \"SOIC\" does not parse for type 3";
    QTest::newRow("unknown operator") << exampleWith("\"op\": \"CC\"", "\"op\": \"XX\"") << "unknown operator \"XX\"";
    // The new condition goes in front, so the example's own "so0" moves to position 1. The later
    // of the two is the one reported.
    QTest::newRow("duplicate condition")
        << exampleWith("\"conditions\": [", "\"conditions\": [ { \"name\": \"so0\" },")
        << "\"conditions\"[1] (\"so0\"): a condition of that name comes earlier";
    // The table's rule now names a condition that is not there either, but the message has to name
    // the cause, the nameless condition.
    QTest::newRow("condition without name") << exampleWith("\"name\": \"so0\", ", "") << "\"conditions\"[0]: missing \"name\"";
    QTest::newRow("empty condition name") << exampleWith("\"name\": \"so0\", ", "\"name\": \"\", ")
                                          << "\"conditions\"[0]: \"name\" must not be empty";
    QTest::newRow("priority not whole") << exampleWith("\"priority\": 1", "\"priority\": 1.5") << "\"priority\" must be a whole number";
    QTest::newRow("editable not bool") << exampleWith("\"editable\": true", "\"editable\": 1") << "\"editable\" must be true or false";
    // The old content moves under the key "x", so the text stays valid JSON and the wrong type of
    // "terms" is the only fault.
    QTest::newRow("terms not an object") << exampleWith("\"terms\":     {", "\"terms\": [ ], \"x\": {") << "\"terms\" must be an object";
    QTest::newRow("options not texts") << exampleWith("[\"Gullwing\", \"J-Lead\"]", "[\"Gullwing\", 3]") << "\"options\"[1] must be a text";
    // "basetype" clashes with "BaseType": term names within a condition are compared without
    // regard to case. The extra term goes in before "Pitch", hence position 1.
    QTest::newRow("duplicate term in condition")
        << exampleWith("\"value\": \"so\" }", "\"value\": \"so\" }, { \"name\": \"basetype\", \"type\": 1, \"value\": \"x\" }")
        << "\"terms\"[1]: a term \"basetype\" comes earlier";
    QTest::newRow("tables not an object") << exampleWith("\"tables\": {", "\"tables\": [ ], \"y\": {") << "\"tables\" must be an object";
    QTest::newRow("rule value an array") << exampleWith("\"value\": \"SOIC\"", "\"value\": [1]") << "\"value\" must be a text, a number or true/false";
}

void TestBrimelJson::corruptInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QString error;
    const auto set = RuleSetJson::fromJson(input, "bad.json", &error);
    // No partly filled set may come back: a fault anywhere in the text means no set at all.
    QVERIFY(!set);
    QVERIFY2(error.startsWith("bad.json: "), qPrintable(error));
    QVERIFY2(error.contains(expected), qPrintable(error));
}

void TestBrimelJson::readErrorNamesFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("classification.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kExample).left(60));
    // QFile buffers what is written. Without closing it first, the read below could find an empty
    // or shorter file.
    file.close();
    QString error;
    QVERIFY(!RuleSetJson::read(path, &error));
    QVERIFY2(error.startsWith(path + ": JSON parse error at line"), qPrintable(error));
    // The same `error` is used again, so the message of the second failure must replace that of
    // the first.
    QVERIFY(!RuleSetJson::read(dir.filePath("missing.json"), &error));
    QVERIFY2(error.contains("missing.json: cannot open for reading"), qPrintable(error));
}

void TestBrimelJson::writeRefusesUnreadableSet_data()
{
    // The numbers are the case labels of the switch in writeRefusesUnreadableSet and have to be
    // kept in step with it.
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("expected");
    QTest::newRow("numeric term text") << 0 << "condition \"gull0\" term \"Pitch\": value \"1.2.3\" does not parse for type 3";
    QTest::newRow("numeric rule text") << 1 << "table \"LevelA\" rule 0 (\"Toe\"): value \"wide\" does not parse for type 3";
    QTest::newRow("unstorable rule value") << 2 << "table \"LevelA\" rule 0 (\"Toe\"): the value cannot be stored";
    QTest::newRow("unknown operator code") << 3 << "term \"Pitch\": unknown operator code 13";
}

// Stores a good set, spoils a copy in memory and tries to write that over the file. What the
// reader would reject must be refused before the file is touched, so nobody ends up with a file
// that cannot be opened.
void TestBrimelJson::writeRefusesUnreadableSet()
{
    QFETCH(int, fault);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("soldering.json");
    const auto good = makeRichSet();
    QVERIFY(RuleSetJson::write(*good, path));
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    // The bytes are kept, and not a parsed set, so that even a rewrite with equal content but
    // other bytes would be noticed.
    const QByteArray stored = before.readAll();
    before.close();

    LeadRulesSet bad(*good);
    // A number without a case would leave the copy good, and the validate check below would fail.
    switch (fault) {
    case 0: bad.getConditionByName("gull0")->getTerm("Pitch")->setValue("1.2.3"); break;
    case 1: bad.getLeadRuleTable("LevelA")->getRule(0)->setValue(QStringLiteral("wide")); break;
    // A list of texts is none of the kinds a rule value may have in the file: a text, a number,
    // true/false or nothing.
    case 2: bad.getLeadRuleTable("LevelA")->getRule(0)->setValue(QStringList{"a"}); break;
    case 3: bad.getConditionByName("gull0")->getTerm("Pitch")->setOpCode(13); break;
    }
    QString error;
    // validate, write and toJson are three ways to the same verdict; they must agree, or a set
    // could pass one and be refused by another.
    QVERIFY(!RuleSetJson::validate(bad));
    QVERIFY(!RuleSetJson::write(bad, path, &error));
    // Path first, then "not written", then the place in the set.
    QVERIFY2(error.startsWith(path + ": not written: "), qPrintable(error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), stored);
    QVERIFY(RuleSetJson::toJson(bad).isNull());
}

// The writer does not create missing folders: the write fails on opening, and the message carries
// the full path.
void TestBrimelJson::writeFailureReportsPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("no-such-folder/rules.json");
    QString error;
    QVERIFY(!RuleSetJson::write(*makeRichSet(), path, &error));
    QVERIFY2(error.startsWith(path + ": cannot open for writing"), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestBrimelJson)
#include "tst_brimel_json.moc"
