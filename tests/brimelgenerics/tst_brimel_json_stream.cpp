// Rule-set files through the streaming reader and writer: the bundled and a generated large supplier,
// odd strings and numbers come back equal, the output is laid out as QJsonDocument lays it out, and
// the reader for what the streaming parser leaves to Qt reads the same sets and reports the same faults.
#include <brimel_generics.h>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace BrimelGenerics;

namespace {

// An unreadable file gives empty bytes instead of stopping here. filesRoundTrip still fails on it,
// because qtOnlyForm finds no version in empty input and the emptiness check on its result catches
// that.
QByteArray fileContent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The same document in a form only the lenient Qt parser takes ("version": 1. for 1), so that it is
// read by the reader the streaming parser leaves such input to. Empty when there is no version 1.
QByteArray qtOnlyForm(const QByteArray& data)
{
    QString text = QString::fromUtf8(data);
    // The lookahead demands a comma or closing brace after the 1, so "version": 1.5 does not match
    // and is left alone. Whitespace around the colon is allowed, so the pattern does not depend on
    // how the input is laid out.
    const QRegularExpression version(QStringLiteral("(\"version\"\\s*:\\s*1)(?=\\s*[,}])"));
    if (!text.contains(version))
        return QByteArray();
    // "\\1." puts the captured text back and adds a dot: "version": 1, becomes "version": 1., with
    // the comma untouched because the lookahead consumes nothing. The bytes after that point move
    // by one, which matters wherever an offset is reported.
    text.replace(version, QStringLiteral("\\1."));
    return text.toUtf8();
}

// The bytes QJsonDocument writes for the same JSON: the layout and key order the files have always had.
QByteArray qtLayout(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A parse failure is returned as text instead of an empty array, so the comparison in the
    // caller fails and shows the parser's reason next to the written bytes.
    if (error.error != QJsonParseError::NoError)
        return "parse error: " + error.errorString().toUtf8();
    return document.toJson(QJsonDocument::Indented);
}

// What writeTo hands to its sink, joined; `pieces` counts them. Null when writeTo fails.
QByteArray writtenInPieces(const LeadRulesSet& set, QString* error, int* pieces = nullptr)
{
    // Starts empty but not null. A successful write that hands over nothing would still differ
    // from the null array that signals failure.
    QByteArray joined("");
    int count = 0;
    // The sink's return value steers writeTo: true asks for the next piece, false stops the
    // writing. This sink accepts everything; largeSets uses one that refuses.
    const bool ok = RuleSetJson::writeTo(set, [&](const char* data, qint64 size) {
        joined.append(data, int(size));
        ++count;
        return true;
    }, error);
    // The count is handed out on failure as well, so a caller can see how many pieces arrived
    // before writeTo gave up.
    if (pieces)
        *pieces = count;
    return ok ? joined : QByteArray();
}

// Writes, reads back and writes again; the set read back must equal `set`. The text handed out in
// pieces is the same text.
void checkRoundTrip(const LeadRulesSet& set, bool layoutAsQt = true)
{
    // The QVERIFY and QCOMPARE macros return from this helper only. After a failure the test is
    // marked as failed, but the calling test function carries on with its next statement, so
    // callers must not rely on the round trip having succeeded.
    QString error;
    const QByteArray written = RuleSetJson::toJson(set, &error);
    QVERIFY2(!written.isNull(), qPrintable(error));
    QCOMPARE(writtenInPieces(set, &error), written);
    // Comparing with Qt's own output checks indentation, key order, escapes and number format in
    // one go. It is left out only for texts that QJsonDocument itself changes when it parses them.
    if (layoutAsQt)
        QCOMPARE(qtLayout(written), written);
    const auto read = RuleSetJson::fromJson(written, "written.json", &error);
    QVERIFY2(read, qPrintable(error));
    QString difference;
    QVERIFY2(read->sameContent(set, &difference), qPrintable(difference));
    // Writing the set that was read back must give identical bytes. This also catches differences
    // that sameContent might not look at, such as the order in which something is stored.
    QCOMPARE(RuleSetJson::toJson(*read), written);
}

// A set holding `text` in every place a text can be: names, values, defaults, options, extra fields.
std::unique_ptr<LeadRulesSet> setWithText(const QString& text)
{
    // The condition is named `text`, and both rules below name it as their condition. It has to be
    // in the set, because writing refuses a rule whose condition is unknown, as largeSets checks.
    auto set = std::make_unique<LeadRulesSet>();
    set->addTerm(text, TermDefinition{5, {text, QStringLiteral("plain")}, text, QJsonObject{{text, text}}});
    set->addRuleTerm(QStringLiteral("Alias"), TermDefinition{5, {text}, QString(), {}});
    Condition condition(text, 1);
    Term term(QStringLiteral("EDA Name"), text, QStringLiteral("EQ"), text, 5);
    term.setExtraFields(QJsonObject{{QStringLiteral("note"), text}});
    condition.addTerm(term);
    condition.setExtraFields(QJsonObject{{text, QJsonArray{text, 1}}});
    set->addCondition(condition);
    LeadRule rule(QStringLiteral("Alias"), text, text, 5);
    rule.setExtraFields(QJsonObject{{QStringLiteral("source"), text}});
    // The table is named `text` too. Rule 0 has the fixed name "Alias" and carries `text` as its
    // value, which is the rule oddStrings looks up; rule 1 uses `text` for its name as well.
    set->updateRules(text, QList<LeadRule>{rule, LeadRule(text, text, text, 5)});
    set->setExtraFields(QJsonObject{{QStringLiteral("generator"), text}});
    set->reset_changed();
    return set;
}

} // namespace

// Qt Test runs initTestCase once before everything else, then calls each "_data" slot to fill a
// table and runs the slot of the same name once per row. That order lets filesRoundTrip_data list
// files that initTestCase has generated.
class TestBrimelJsonStream : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void filesRoundTrip_data();
    void filesRoundTrip();
    void oddStrings_data();
    void oddStrings();
    void numbers_data();
    void numbers();
    void unknownKeysInOrder();
    void largeSets_data();
    void largeSets();
    void lenientInputStillReads_data();
    void lenientInputStillReads();
    void faultsReportedAlike_data();
    void faultsReportedAlike();

private:
    // Holds the generated supplier for the whole run and is deleted with the test object. It is
    // filled by initTestCase and read by filesRoundTrip_data.
    QTemporaryDir mGenerated;
};

// A failed check in here makes Qt Test skip the remaining test functions, so none of them runs
// against a half-written supplier.
void TestBrimelJsonStream::initTestCase()
{
    QVERIFY(mGenerated.isValid());
    QProcess generator;
    // The program's path comes from the build through KVX4_GEN_SUPPLIER. The seed is given
    // explicitly, so the choice of generated data is not left to the generator's default.
    generator.start(QStringLiteral(KVX4_GEN_SUPPLIER),
                    {"--root", mGenerated.path(), "--name", "Large", "--classification", "8000", "--soldering",
                     "2000", "--dprs", "500", "--seed", "11"});
    // -1 waits without a time limit, since generating thousands of rules may take long. The call
    // also returns false when the program could not be started.
    QVERIFY(generator.waitForFinished(-1));
    // Both conditions are needed: the exit code means nothing when the process crashed. What the
    // generator wrote to stderr becomes the failure message.
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());
}

void TestBrimelJsonStream::filesRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    const QString bundled = QStringLiteral(KVX4_SOURCE_DATA) + QStringLiteral("/suppliers");
    for (const QString& root : {bundled, mGenerated.path() + QStringLiteral("/suppliers")}) {
        QDirIterator it(root, {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        // Directory iteration has no guaranteed order; sorting keeps the rows in the same order on
        // every machine.
        paths.sort();
        for (const QString& path : paths) {
            // The prefix keeps row names distinct when both roots contain the same relative path,
            // and shows at once whether a bundled or a generated file failed.
            const QString tag = (root == bundled ? QStringLiteral("data/") : QStringLiteral("generated/"))
                + QDir(root).relativeFilePath(path);
            QTest::newRow(qPrintable(tag)) << path;
        }
    }
}

void TestBrimelJsonStream::filesRoundTrip()
{
    QFETCH(QString, path);
    QString error;
    const auto set = RuleSetJson::read(path, &error);
    QVERIFY2(set, qPrintable(error));
    // Reading must leave the set unmarked, otherwise a file that was merely opened would look as
    // if it had been edited.
    QVERIFY(!set->isChanged());

    // The reader of what the streaming parser leaves to Qt reads the same set.
    const QByteArray qtOnly = qtOnlyForm(fileContent(path));
    // Every file listed has to carry "version": 1. Without it there would be no altered form, and
    // the second reader would not be exercised for that file.
    QVERIFY(!qtOnly.isEmpty());
    const auto viaQt = RuleSetJson::fromJson(qtOnly, path, &error);
    QVERIFY2(viaQt, qPrintable(error));
    QString difference;
    QVERIFY2(viaQt->sameContent(*set, &difference), qPrintable(difference));
    QCOMPARE(RuleSetJson::toJson(*viaQt), RuleSetJson::toJson(*set));

    checkRoundTrip(*set);
}

void TestBrimelJsonStream::oddStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("layoutAsQt");

    QString controls;
    // Starts at 1 because NUL has a row of its own below, where the text's length must be given
    // explicitly.
    for (ushort c = 1; c < 0x20; ++c)
        controls += QChar(c);
    controls += QChar(0x7F);
    QString veryLong;
    // The 40000 lines come to 868,890 characters. Each one has quotes, a backslash, a line break
    // and non-ASCII letters, so escaped and multi-byte characters fall at many different positions
    // in the output.
    for (int i = 0; i < 40000; ++i)
        veryLong += QStringLiteral("line %1 \"q\" \\ é 漢 \n").arg(i);

    QTest::newRow("quotes and backslashes") << QStringLiteral("say \"hi\" \\ \\\" \\\\\" / </end>") << true;
    QTest::newRow("control characters") << controls << true;
    // The length 3 is required: without it fromUtf16 stops at the NUL and the row would test just
    // "a".
    QTest::newRow("NUL inside") << QString::fromUtf16(u"a\u0000b", 3) << true;
    QTest::newRow("Latin-1 and accents") << QStringLiteral("Größe ±0,5 µm ÅÉÎÕÜ ÿ") << true;
    QTest::newRow("CJK, Cyrillic, Arabic") << QStringLiteral("封装 корпус حزمة") << true;
    QTest::newRow("beyond the BMP") << QString::fromUtf8("\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E \xF4\x8F\xBF\xBF") << true;
    QTest::newRow("U+2028, U+FFFF") << QString::fromUtf16(u"a\u2028b\uFFFFc") << true;
    QTest::newRow("lone high surrogate") << QString::fromUtf16(u"x\xD800y", 3) << true;
    QTest::newRow("lone low surrogate at the end") << QString::fromUtf16(u"x\xDC00", 2) << true;
    // The literal is split after \xDFFF because a hex escape takes every hex digit that follows,
    // and the letter "a" is one. The four units are a low surrogate, "a", another low surrogate
    // and U+D55C, a letter just below the surrogate range.
    QTest::newRow("lone low surrogate before a letter") << QString::fromUtf16(u"\xDFFF" u"a\xDC00" u"\xD55C", 4) << true;
    QTest::newRow("surrogates in the wrong order") << QString::fromUtf16(u"\xDC00\xD800", 2) << true;
    // QJsonDocument drops a U+FEFF that opens a text; the stream keeps it.
    QTest::newRow("byte order mark first") << QString::fromUtf16(u"\uFEFFtext") << false;
    QTest::newRow("very long value") << veryLong << true;
    QTest::newRow("one space") << QStringLiteral(" ") << true;
}

void TestBrimelJsonStream::oddStrings()
{
    QFETCH(QString, text);
    QFETCH(bool, layoutAsQt);
    const auto set = setWithText(text);
    checkRoundTrip(*set, layoutAsQt);
    const auto read = RuleSetJson::fromJson(RuleSetJson::toJson(*set), "odd.json");
    QVERIFY(read);
    // Using `text` as the lookup key shows that names survive as exactly as values do. The checks
    // that follow cover a term value, a table name with a rule value, and the first option of a
    // term.
    QVERIFY(read->getConditionByName(text));
    QCOMPARE(read->getConditionByName(text)->getTerm("EDA Name")->getStrValue(), text);
    QCOMPARE(read->getLeadRuleTable(text)->getRule(0)->getValue().toString(), text);
    QCOMPARE(read->getTermOptionsByName(text).value(0), text);
}

void TestBrimelJsonStream::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("one") << 1.0;
    QTest::newRow("negative") << -42.0;
    QTest::newRow("a million") << 1e6;
    QTest::newRow("just under the plain-digit limit") << 9999999.0;
    QTest::newRow("ten million") << 1e7;
    QTest::newRow("nine digits") << 123456789.0;
    // The cast is needed because Qt Test insists that each cell has exactly its column's type; an
    // int in a double column aborts the test.
    QTest::newRow("int max") << double(std::numeric_limits<int>::max());
    // Up to 2^53 every whole number has its own double. Beyond it just the even ones do at first,
    // which is why the next row uses 2^53 + 2, with a minus sign.
    QTest::newRow("two to the 53") << 9007199254740992.0;
    QTest::newRow("beyond 2^53") << -9007199254740994.0;
    QTest::newRow("1e20") << 1e20;
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("one and a half") << 1.5;
    QTest::newRow("a tenth") << 0.1;
    QTest::newRow("inch to mm") << 0.0393700787;
    QTest::newRow("small") << 1e-7;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest") << std::numeric_limits<double>::max();
}

void TestBrimelJsonStream::numbers()
{
    QFETCH(double, value);
    LeadRulesSet set;
    set.addCondition(Condition("c", 1));
    LeadRule rule("Count", value, "c", 2);
    // The same number is stored as a rule value, as an extra field and inside an array with its
    // negation, so known and unknown fields both go through the number writer, each row with both
    // signs.
    rule.setExtraFields(QJsonObject{{"weight", value}, {"list", QJsonArray{value, -value}}});
    set.updateRules("T", QList<LeadRule>{rule});
    set.reset_changed();
    checkRoundTrip(set);
    const auto read = RuleSetJson::fromJson(RuleSetJson::toJson(set), "numbers.json");
    QVERIFY(read);
    const double back = read->getLeadRuleTable("T")->getRule(0)->getValue().toDouble();
    // Compared with == because QCOMPARE on doubles allows a small relative difference. The message
    // prints 17 significant digits, enough to tell any two doubles apart.
    QVERIFY2(back == value, qPrintable(QString::number(back, 'g', 17)));
    // Negative zero is expected back as plain zero. The == above cannot show that, since -0.0 ==
    // 0.0 holds, so the sign bit is checked separately; other values keep their sign.
    QCOMPARE(std::signbit(back), value == 0.0 ? false : std::signbit(value));
}

void TestBrimelJsonStream::unknownKeysInOrder()
{
    // Unknown keys sort in among the known ones; one named like a known key that is not written
    // (an empty default, no operator) is kept, one named like a written key gives way to it.
    LeadRulesSet set;
    Condition condition("c", 1);
    Term term("Pitch", "", "", "", 3);
    term.setExtraFields(QJsonObject{{"op", "kept"}, {"default", 7}, {"name", "replaced"}, {"a", true}, {"zz", QJsonValue()}});
    condition.addTerm(term);
    set.addCondition(condition);
    set.setExtraFields(QJsonObject{{"aaa", 1}, {"format", "replaced"}, {"zzz", QJsonObject{}}, {"mmm", QJsonArray{}}});
    const QByteArray written = RuleSetJson::toJson(set);
    // This line is what checks the order of the keys. QJsonObject::keys() returns them sorted
    // whatever the text looked like, so the key lists below show only which keys are present.
    QCOMPARE(qtLayout(written), written);
    const QJsonObject root = QJsonDocument::fromJson(written).object();
    QCOMPARE(root.keys(), (QStringList{"aaa", "conditions", "format", "mmm", "ruleTerms", "tables", "terms", "version", "zzz"}));
    QCOMPARE(root.value("format").toString(), QStringLiteral("kvx4-ruleset"));
    const QJsonObject writtenTerm = root.value("conditions").toArray().at(0).toObject().value("terms").toArray().at(0).toObject();
    QCOMPARE(writtenTerm.keys(), (QStringList{"a", "default", "name", "op", "type", "value", "zz"}));
    QCOMPARE(writtenTerm.value("op").toString(), QStringLiteral("kept"));
    QCOMPARE(writtenTerm.value("default").toInt(), 7);
    QCOMPARE(writtenTerm.value("name").toString(), QStringLiteral("Pitch"));
    // A key that had been dropped would come back as undefined, for which isNull() is false. The
    // check therefore proves that the null was written, not just that nothing is there.
    QVERIFY(writtenTerm.value("zz").isNull());
}

// Sets large enough to be written in parts apart: rules in and out of the conditions' order come out
// as QJsonDocument lays them out, and what reading would reject is refused on every path.
void TestBrimelJsonStream::largeSets_data()
{
    QTest::addColumn<int>("rules");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("expected");
    for (int rules : {300, 30000}) {
        const QString size = rules > 1000 ? QStringLiteral("large") : QStringLiteral("small");
        QTest::newRow(qPrintable(size)) << rules << QString() << QString();
        QTest::newRow(qPrintable(size + ", rule of an unknown condition"))
            << rules << "unknown" << "condition \"nowhere\" is not in the rule set";
        QTest::newRow(qPrintable(size + ", two conditions of one name"))
            << rules << "duplicate" << "a condition has an empty or duplicate name";
    }
}

void TestBrimelJsonStream::largeSets()
{
    QFETCH(int, rules);
    QFETCH(QString, fault);
    QFETCH(QString, expected);
    LeadRulesSet set;
    // Three rules per condition: 300 rules give 100 conditions, 30000 give 10000.
    const int conditions = rules / 3;
    for (int c = 0; c < conditions; ++c) {
        Condition condition(QStringLiteral("c%1").arg(c), c + 1);
        condition.addTerm(Term("Pitch", QString::number(c % 7), "EQ", "", 3));
        set.addCondition(condition);
    }
    set.addCondition(Condition(QStringLiteral("spare"), conditions + 1)); // no rule names it
    // "inOrder" follows the conditions, "shuffled" jumps about them.
    for (const QString& table : {QStringLiteral("inOrder"), QStringLiteral("shuffled")}) {
        QList<LeadRule> list;
        for (int r = 0; r < rules; ++r) {
            // In order, rules 0 to 2 name c0, rules 3 to 5 name c1, and so on. Shuffled, with
            // 10000 conditions, rules 0, 1 and 2 name c0, c7919 and c5838. As 7919 shares no
            // factor with 100 or 10000, each condition is still named by exactly three rules. The
            // largest product, 29999 * 7919, fits in an int.
            const int c = table == QLatin1String("inOrder") ? r / 3 : (r * 7919) % conditions;
            list << LeadRule(QStringLiteral("Toe"), QString::number(r % 5), QStringLiteral("c%1").arg(c), 3);
        }
        set.updateRules(table, list);
    }
    if (fault.isEmpty()) {
        checkRoundTrip(set);
        // The large set comes in several pieces; a sink that refuses one is handed nothing more, and
        // the set is not at fault.
        QString error;
        int pieces = 0;
        writtenInPieces(set, &error, &pieces);
        // The small set may come in a single piece; only the large one must be split.
        QVERIFY(rules < 1000 || pieces > 1);
        // Refuses the second piece, or the first when there is only one, so a refusal happens at
        // either size.
        const int refusedAt = qMin(pieces, 2);
        pieces = 0;
        QByteArray taken;
        QVERIFY(!RuleSetJson::writeTo(set, [&](const char* data, qint64 size) {
            taken.append(data, int(size));
            // With refusedAt 2 the first call returns true (1 < 2) and the second false (2 < 2). A
            // third call would raise the count to 3 and fail the comparison below.
            return ++pieces < refusedAt;
        }, &error));
        QCOMPARE(pieces, refusedAt);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The refused piece is included in `taken`, and what was handed over must be an unaltered
        // beginning of the complete text.
        QVERIFY(RuleSetJson::toJson(set).startsWith(taken));
        return;
    }
    // The rule altered is the last but one of the second table, so a writer working in parts meets
    // the fault late, after most of the rules. The other case renames "spare", which no rule
    // names, so the repeated name is the only fault.
    if (fault == "unknown")
        set.getLeadRuleTable("shuffled")->getRule(rules - 2)->setCondition("nowhere");
    else
        set.getConditionByName("spare")->setName("c7");
    QString error;
    QVERIFY(RuleSetJson::toJson(set, &error).isNull());
    QVERIFY2(error.contains(expected), qPrintable(error));
    QVERIFY(!RuleSetJson::validate(set));
    QString inPieces;
    QVERIFY(writtenInPieces(set, &inPieces).isNull());
    // Both ways of writing must refuse the set with the same message, wherever in the work each of
    // them notices the fault.
    QCOMPARE(inPieces, error);
}

void TestBrimelJsonStream::lenientInputStillReads_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("alias");
    // Ends just where the rule's value belongs. Each row adds the value and then "}]}}", which
    // closes the rule, the table's array, "tables" and the document.
    const QByteArray head = "{\"format\": \"kvx4-ruleset\", \"version\": 1, \"conditions\": [{\"name\": \"c\"}], "
                            "\"tables\": {\"T\": [{\"name\": \"Alias\", \"condition\": \"c\", \"value\": ";
    QTest::newRow("raw tab in a text") << head + "\"a\tb\"}]}}" << QStringLiteral("a\tb");
    QTest::newRow("raw line break in a text") << head + "\"a\nb\"}]}}" << QStringLiteral("a\nb");
    QTest::newRow("lone surrogate escape") << head + "\"\\ud800\"}]}}" << QString(QChar(0xD800));
    QTest::newRow("lone low surrogate escape in capitals") << head + "\"x\\uDC00\"}]}}" << QString::fromUtf16(u"x\xDC00", 2);
    // The JSON holds two backslashes before "udc00": an escaped backslash followed by plain
    // letters. A scan for surrogate escapes that ignored the first backslash would take this for
    // one.
    QTest::newRow("escaped backslash before u") << head + "\"\\\\udc00\"}]}}" << QStringLiteral("\\udc00");
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + head + "\"x\"}]}}" << QStringLiteral("x");
    QTest::newRow("key given twice: the last counts") << head + "\"first\", \"value\": \"last\"}]}}" << QStringLiteral("last");
    QTest::newRow("zero as 0.0") << head + "0.0}]}}" << QStringLiteral("0");
}

void TestBrimelJsonStream::lenientInputStillReads()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, alias);
    QString error;
    const auto set = RuleSetJson::fromJson(input, "lenient.json", &error);
    QVERIFY2(set, qPrintable(error));
    QCOMPARE(set->getLeadRuleTable("T")->getRule(0)->getValue().toString(), alias);
    QCOMPARE(set->getLeadRuleTable("T")->getRuleCount(), 1);
}

void TestBrimelJsonStream::faultsReportedAlike_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    // Left open after the version, so each row appends its own members and the closing brace.
    const QByteArray head = "{\"format\": \"kvx4-ruleset\", \"version\": 1, ";
    QTest::newRow("condition not an object") << head + "\"conditions\": [3]}" << "\"conditions\"[0] must be an object";
    QTest::newRow("options not an array") << head + "\"terms\": {\"A\": {\"options\": \"x\"}}}" << "\"terms\" \"A\" \"options\" must be an array";
    QTest::newRow("definitions differ in case only") << head + "\"terms\": {\"a\": {}, \"A\": {}}}" << "\"terms\" \"a\": defined twice";
    QTest::newRow("empty table name") << head + "\"tables\": {\"\": []}}" << "\"tables\" \"\": empty table name";
    QTest::newRow("term without a name") << head + "\"conditions\": [{\"name\": \"c\", \"terms\": [{}]}]}" << "\"terms\"[0]: missing \"name\"";
    QTest::newRow("op not a text") << head + "\"conditions\": [{\"name\": \"c\", \"terms\": [{\"name\": \"t\", \"op\": 1}]}]}" << "\"op\" must be a text";
    QTest::newRow("true for a number") << head + "\"conditions\": [{\"name\": \"c\"}], \"tables\": {\"T\": [{\"name\": \"n\", \"condition\": \"c\", \"type\": 3, \"value\": true}]}}"
                                       << "a true/false value does not fit type 3";
    QTest::newRow("type too large") << head + "\"terms\": {\"A\": {\"type\": 1e10}}}" << "\"type\" must be a whole number";
    QTest::newRow("version 1.5") << QByteArray("{\"format\": \"kvx4-ruleset\", \"version\": 1.5}") << "unsupported \"version\" 1.5";
    // `head` is 41 bytes, the key with its colon and space 5 and the number 6, so offset 52 is the
    // byte right after the number. Columns count from 1, hence 53. The next row's number is also 6
    // bytes long and gives the same position.
    QTest::newRow("number underflows") << head + "\"x\": 1e-400}" << "JSON parse error at line 1, column 53 (offset 52): illegal number";
    QTest::newRow("number too large") << head + "\"x\": -1e400}" << "JSON parse error at line 1, column 53 (offset 52): illegal number";
    // All 1100 brackets are properly closed, so depth is the only thing wrong with this input.
    QTest::newRow("too deeply nested") << head + "\"x\": " + QByteArray(1100, '[') + QByteArray(1100, ']') + "}"
                                       << "too deeply nested";
    // The size 8 counts the seven visible characters and the NUL; without it the array would end
    // before the NUL and the input would be valid.
    QTest::newRow("NUL byte") << head + QByteArray("\"x\": 1}\0", 8) << "garbage at the end of the document";
    QTest::newRow("invalid UTF-8") << head + "\"x\": \"\xC0\xAF\"}" << "invalid UTF8 string";
    QTest::newRow("top level a number") << QByteArray("7") << "JSON parse error at line 1, column 2 (offset 1): illegal value";
}

void TestBrimelJsonStream::faultsReportedAlike()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QString error;
    QVERIFY(!RuleSetJson::fromJson(input, "bad.json", &error));
    QVERIFY2(error.startsWith("bad.json: ") && error.contains(expected), qPrintable(error));
    // Read by the other reader, the fault is reported in the same words.
    const QByteArray qtOnly = qtOnlyForm(input);
    // Syntax errors are not compared because the inserted dot moves what follows by one byte, so
    // the reported column and offset would differ. Inputs without a plain version 1, such as 1.5
    // or a bare 7, have no altered form and are skipped too.
    if (!qtOnly.isEmpty() && !error.contains("JSON parse error")) {
        QString qtError;
        QVERIFY(!RuleSetJson::fromJson(qtOnly, "bad.json", &qtError));
        QCOMPARE(qtError, error);
    }
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include below belongs
// to it: a Q_OBJECT class declared in a .cpp file needs its generated code compiled into that same
// file.
QTEST_GUILESS_MAIN(TestBrimelJsonStream)
#include "tst_brimel_json_stream.moc"
