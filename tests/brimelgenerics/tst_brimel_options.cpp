// Option rules, permitted options, string-list filters and the text-file reader.
#include <brimel_generics.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace BrimelGenerics;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// The soldering option rules: governed column, looked-at columns, cases, exclusive flag.
void addSolderingRules(PermittedOptions& options)
{
    // Column names joined with "|". A case key below holds its values in this same order, one per
    // place, so "R|Concave||Corner|" asks for LeadType R, ExtLeadForm Concave and LeadFormation
    // Corner.
    const QString four = QStringLiteral("LeadType|ExtLeadForm|PullBack|LeadFormation");
    // An empty place in a key accepts whatever the column holds, while a single blank asks for an
    // empty column. "N|Concave| |" therefore says "-" only without a pull back. With PullBack
    // "Yes" that key fails and "N||Yes|" gives "+", which the row "toe N concave pulled back"
    // expects.
    const Pairs fillet = {{"A|", "+"}, {"B|", "+"}, {"M|", "+"}, {"N|Concave| |", "-"}, {"N|Open-ring| |", "-"},
                          {"N|| |", "+"}, {"N||Yes|", "+"}, {"R|Concave||Corner|", "+"}};
    // In each rule the first pair names the governed column and the looked-at ones; the pairs
    // after it are the cases. With the flag true, a row that fits no case is answered with "-";
    // with false, the column counts as not handled. The "-" cases stand ahead of the broader "+"
    // cases that fit the same rows: N with Concave and "Yes" fits both "N|Concave||" and "N||Yes|"
    // of Periphery, and the expected answer is "-".
    const QList<QPair<Pairs, bool>> rules = {
        {Pairs{{"ExtLeadForm", "LeadType"}, {"A|", "Butt|Flatten-Post"}, {"B|", "Collapsing|Non-collapsing"},
               {"N|", "Concave|Open-ring"}, {"R|", "Nibble|Ring|Concave|Convex"}}, true},
        {Pairs{{"FlatLug", "LeadType"}, {"F|", "Yes|No"}}, true},
        {Pairs{{"SubType", "LeadType"}, {"L|", "E|O"}}, true},
        {Pairs{{"LeadFormation", "LeadType"}, {"N|", "Quad"}, {"R|", "Corner"}}, true},
        {Pairs{{"PackageType", "LeadType"}, {"L|", "CY"}, {"N|", "GA|SO"}}, true},
        {Pairs{{"PullBack", "LeadType"}, {"N|", "Yes|No"}}, true},
        {Pairs{{"Periphery", four}, {"A|", "+"}, {"B|", "+"}, {"M|", "+"}, {"N|Concave||", "-"},
               {"N|Open-ring||", "-"}, {"N|| |", "+"}, {"N||Yes|", "+"}}, true},
        {Pairs{{"Inner", four}, {"R|Concave||Corner|", "+"}, {"N|Concave||", "-"}, {"N|Open-ring||", "-"}}, true},
        {Pairs{{"Outer", four}, {"R|Concave||Corner|", "+"}, {"N|Concave||", "-"}, {"N|Open-ring||", "-"}}, true},
        {Pairs{{"Toe", four}} + fillet, false},
        {Pairs{{"Heel", four}} + fillet, false},
        {Pairs{{"Side", four}} + fillet, false},
    };
    for (const auto& entry : rules) {
        // The rule object lives only for this call: addRule keeps its own copy.
        const OptionRule rule(entry.first, entry.second);
        options.addRule(&rule);
    }
}

// Builds the row a rule is asked about. The optional last two arguments set one more column,
// whichever it is, so that a test can put a value into the very column under test.
RowValuePairs row(const QString& leadType, const QString& form, const QString& pullBack, const QString& formation,
                  const QString& extraColumn = QString(), const QString& extraValue = QString())
{
    RowValuePairs pairs{{"Name", "row"}, {"LeadType", leadType}, {"ExtLeadForm", form}, {"FlatLug", ""},
                        {"PullBack", pullBack}, {"LeadFormation", formation}};
    // A column already in the row is overwritten and not appended a second time; a duplicate name
    // would leave it open which of the two values a lookup sees.
    if (!extraColumn.isEmpty()) {
        for (auto& pair : pairs)
            if (pair.first == extraColumn)
                pair.second = extraValue;
        // Columns such as "Toe" or "Periphery" are not among the six fixed ones and are appended
        // here, also when their value is empty.
        bool present = false;
        for (const auto& pair : pairs)
            present = present || pair.first == extraColumn;
        if (!present)
            pairs.append({extraColumn, extraValue});
    }
    return pairs;
}

// Turns one cell value into another spelling, so that a rule written with "Leadless" can be tried
// against a row that holds "L".
class PrefixTranslator : public TranslateClass
{
public:
    QString translate(const QString& value) const override
    {
        // The whole value is compared: "L" becomes "Leadless", while "LX" or "l" passes through as
        // it is.
        return value == QLatin1String("L") ? QStringLiteral("Leadless") : value;
    }
};

} // namespace

// Qt Test runs the private slots one by one and calls a slot once for each row of the "_data" slot
// of the same name. The class has no fields: every test builds its own objects, so the tests do
// not depend on their order.
class TestBrimelOptions : public QObject
{
    Q_OBJECT
private slots:
    void solderingOptions_data();
    void solderingOptions();
    void solderingPermitted_data();
    void solderingPermitted();
    void translatorsTakePartInMatching();
    void invalidRuleIsIgnored();
    void stringListFilter_data();
    void stringListFilter();
    void filterParameters_data();
    void filterParameters();
    void filterAcceptsLists();
    void readTextFile();
};

// Each row gives the governed column, four cells of the row and the expected outcome. "handled"
// tells an exclusive rule that answers "-" from a column on which no rule has a say; the latter
// comes with an empty list.
void TestBrimelOptions::solderingOptions_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("leadType");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("pullBack");
    QTest::addColumn<QString>("formation");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QStringList>("answer");

    const QStringList plus{"+"};
    const QStringList minus{"-"};
    QTest::newRow("lead forms of A") << "ExtLeadForm" << "A" << "" << "" << "" << true << QStringList{"Butt", "Flatten-Post"};
    QTest::newRow("lead forms of R") << "ExtLeadForm" << "R" << "" << "" << "" << true
                                     << QStringList{"Nibble", "Ring", "Concave", "Convex"};
    // X fits none of the cases, but the rule is exclusive, so the column is handled and the answer
    // is "-".
    QTest::newRow("lead forms of other type") << "ExtLeadForm" << "X" << "" << "" << "" << true << minus;
    QTest::newRow("lead forms without type") << "ExtLeadForm" << "" << "" << "" << "" << true << minus;
    QTest::newRow("lead type case matters") << "ExtLeadForm" << "a" << "" << "" << "" << true << minus;
    QTest::newRow("flat lug of F") << "FlatLug" << "F" << "" << "" << "" << true << QStringList{"Yes", "No"};
    QTest::newRow("flat lug of A") << "FlatLug" << "A" << "" << "" << "" << true << minus;
    QTest::newRow("sub type of L") << "SubType" << "L" << "" << "" << "" << true << QStringList{"E", "O"};
    QTest::newRow("formation of N") << "LeadFormation" << "N" << "" << "" << "" << true << QStringList{"Quad"};
    QTest::newRow("formation of R") << "LeadFormation" << "R" << "" << "" << "" << true << QStringList{"Corner"};
    QTest::newRow("package of N") << "PackageType" << "N" << "" << "" << "" << true << QStringList{"GA", "SO"};
    QTest::newRow("pull back of N") << "PullBack" << "N" << "" << "" << "" << true << QStringList{"Yes", "No"};
    QTest::newRow("periphery of A") << "Periphery" << "A" << "" << "" << "" << true << plus;
    QTest::newRow("periphery N concave") << "Periphery" << "N" << "Concave" << "" << "" << true << minus;
    // Differs from the "Toe" row with the same cells: here the Concave case leaves the PullBack
    // place empty, so it fits a pulled back lead too.
    QTest::newRow("periphery N concave pulled back") << "Periphery" << "N" << "Concave" << "Yes" << "" << true << minus;
    QTest::newRow("periphery N open ring") << "Periphery" << "N" << "Open-ring" << "" << "Quad" << true << minus;
    QTest::newRow("periphery N other form") << "Periphery" << "N" << "" << "" << "" << true << plus;
    QTest::newRow("periphery N pulled back") << "Periphery" << "N" << "" << "Yes" << "" << true << plus;
    // "N|| |" wants an empty PullBack and "N||Yes|" wants "Yes". "No" fits neither, and the
    // exclusive rule falls back to "-".
    QTest::newRow("periphery N pull back No") << "Periphery" << "N" << "" << "No" << "" << true << minus;
    QTest::newRow("periphery of R") << "Periphery" << "R" << "Concave" << "" << "Corner" << true << minus;
    QTest::newRow("inner N concave") << "Inner" << "N" << "Concave" << "" << "" << true << minus;
    QTest::newRow("inner N concave quad") << "Inner" << "N" << "Concave" << "Yes" << "Quad" << true << minus;
    QTest::newRow("inner R concave corner") << "Inner" << "R" << "Concave" << "" << "Corner" << true << plus;
    // The only "+" case of Inner needs Corner in the last place; Quad misses it, and the exclusive
    // flag turns that into "-".
    QTest::newRow("inner R concave quad") << "Inner" << "R" << "Concave" << "" << "Quad" << true << minus;
    QTest::newRow("outer N concave") << "Outer" << "N" << "Concave" << "" << "" << true << minus;
    QTest::newRow("outer N open ring") << "Outer" << "N" << "Open-ring" << "" << "" << true << minus;
    QTest::newRow("outer of A") << "Outer" << "A" << "" << "" << "" << true << minus;
    QTest::newRow("toe of A") << "Toe" << "A" << "" << "" << "" << true << plus;
    QTest::newRow("toe N concave") << "Toe" << "N" << "Concave" << "" << "" << true << minus;
    QTest::newRow("toe N concave pulled back") << "Toe" << "N" << "Concave" << "Yes" << "" << true << plus;
    QTest::newRow("toe R concave corner") << "Toe" << "R" << "Concave" << "" << "Corner" << true << plus;
    // The counterpart of the exclusive rules: X fits no case of Toe either, but the flag is false,
    // so the column stays unhandled.
    QTest::newRow("toe of other type not handled") << "Toe" << "X" << "" << "" << "" << false << QStringList();
    QTest::newRow("heel N open ring") << "Heel" << "N" << "Open-ring" << "" << "" << true << minus;
    QTest::newRow("side of B") << "Side" << "B" << "" << "" << "" << true << plus;
    QTest::newRow("column without rule") << "Length" << "A" << "" << "" << "" << false << QStringList();
}

// Rebuilds the full rule list for each data row and checks both results of getOptions, the
// returned list and the flag it sets.
void TestBrimelOptions::solderingOptions()
{
    QFETCH(QString, column);
    QFETCH(QString, leadType);
    QFETCH(QString, form);
    QFETCH(QString, pullBack);
    QFETCH(QString, formation);
    QFETCH(bool, handled);
    QFETCH(QStringList, answer);

    PermittedOptions options;
    addSolderingRules(options);
    // Twelve rules went in, one for each governed column; a rule refused as invalid would show
    // here before it shows as a wrong answer.
    QCOMPARE(options.ruleCount(), 12);
    // Starts as the opposite of what is expected, so the test fails if the call leaves the flag
    // untouched.
    bool wasHandled = !handled;
    QCOMPARE(options.getOptions(column, row(leadType, form, pullBack, formation), wasHandled), answer);
    QCOMPARE(wasHandled, handled);
}

// Here the column's own cell is checked against the options. An unhandled column is expected to
// permit its value, since no rule speaks against it.
void TestBrimelOptions::solderingPermitted_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("leadType");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("permitted");

    QTest::newRow("form among options") << "ExtLeadForm" << "A" << "Butt" << "Butt" << true << true;
    QTest::newRow("form not among options") << "ExtLeadForm" << "A" << "Ring" << "Ring" << true << false;
    // An empty cell is permitted although A's list holds only "Butt" and "Flatten-Post".
    QTest::newRow("empty form") << "ExtLeadForm" << "A" << "" << "" << true << true;
    QTest::newRow("several values all allowed") << "FlatLug" << "F" << "" << "Yes|No" << true << true;
    // The cell is split at "|" and each part must be an option: "Yes" is one, "Maybe" is not, so
    // the whole value fails.
    QTest::newRow("several values one not") << "FlatLug" << "F" << "" << "Yes|Maybe" << true << false;
    // A "-" verdict refuses even an empty cell, unlike a list of options, which lets an empty cell
    // pass.
    QTest::newRow("verdict minus") << "Periphery" << "N" << "Concave" << "" << true << false;
    QTest::newRow("verdict plus") << "Periphery" << "A" << "" << "" << true << true;
    QTest::newRow("exclusive, nothing matches") << "FlatLug" << "A" << "" << "Yes" << true << false;
    QTest::newRow("not handled") << "Toe" << "X" << "" << "" << false << true;
    QTest::newRow("no rule") << "Length" << "A" << "" << "0.1" << false << true;
}

void TestBrimelOptions::solderingPermitted()
{
    QFETCH(QString, column);
    QFETCH(QString, leadType);
    QFETCH(QString, form);
    QFETCH(QString, value);
    QFETCH(bool, handled);
    QFETCH(bool, permitted);

    PermittedOptions options;
    addSolderingRules(options);
    bool wasHandled = !handled;
    // Passing the column under test as the extra column puts the value into its cell. For
    // "ExtLeadForm" this overwrites the form already given, which is why those data rows state it
    // twice.
    QCOMPARE(options.permitted(column, row(leadType, form, QString(), QString(), column, value), wasHandled), permitted);
    QCOMPARE(wasHandled, handled);
}

void TestBrimelOptions::translatorsTakePartInMatching()
{
    // Declared before the options object and so destroyed after it; the pointer handed to
    // addTranslator stays valid for as long as the options exist.
    PrefixTranslator translator;
    const OptionRule rule(Pairs{{"SubType", "LeadType"}, {"Leadless|", "E|O"}}, false);
    PermittedOptions options;
    options.addRule(&rule);
    bool handled = false;
    // Without a translator "L" does not fit the case "Leadless|", and as the rule is not exclusive
    // the answer is empty and unhandled.
    QCOMPARE(options.getOptions("SubType", RowValuePairs{{"LeadType", "L"}}, handled), QStringList());
    QVERIFY(!handled);

    options.addTranslator(&translator);
    // Adding the same translator twice must count once.
    options.addTranslator(&translator);
    QCOMPARE(options.translatorCount(), 1);
    QCOMPARE(options.getOptions("SubType", RowValuePairs{{"LeadType", "L"}}, handled), (QStringList{"E", "O"}));
    QVERIFY(handled);

    // The default translator changes nothing.
    const TranslateClass plain;
    QCOMPARE(plain.translate("x-Switch"), QStringLiteral("x-Switch"));
    QCOMPARE(plain.translateName("Toe"), QStringLiteral("Toe"));
}

void TestBrimelOptions::invalidRuleIsIgnored()
{
    // A rule without pairs has no governed column. Its exclusive flag must not matter: if the rule
    // were kept, the query with an empty column name below might come back as handled.
    const OptionRule empty(Pairs{}, true);
    QVERIFY(!empty.isValid());
    PermittedOptions options;
    options.addRule(&empty);
    options.addRule(nullptr);
    QCOMPARE(options.ruleCount(), 0);
    bool handled = true;
    QVERIFY(options.getOptions(QString(), RowValuePairs{}, handled).isEmpty());
    QVERIFY(!handled);
}

// A filter is a list of patterns, and one fitting pattern is enough. "*" and "?" are the
// wildcards, other characters stand for themselves, and a pattern has to cover the whole value,
// ignoring case.
void TestBrimelOptions::stringListFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("matches");

    QTest::newRow("star") << "so*" << "SO8" << true;
    QTest::newRow("star, other prefix") << "so*" << "qfp" << false;
    QTest::newRow("question mark") << "s?8" << "SO8" << true;
    QTest::newRow("question mark is one character") << "s?8" << "SO18" << false;
    QTest::newRow("whole value") << "qfp" << "xqfpx" << false;
    QTest::newRow("case ignored") << "QFP" << "qfp" << true;
    QTest::newRow("second of comma list") << "a, b" << "B" << true;
    QTest::newRow("semicolon list") << "a;c" << "c" << true;
    // The comma splits the filter into "a" and "b", and neither of them covers the three
    // characters of "a,b".
    QTest::newRow("comma is no wildcard") << "a,b" << "a,b" << false;
    QTest::newRow("brackets literal") << "[x]" << "[x]" << true;
    QTest::newRow("brackets are no set") << "[x]" << "x" << false;
    QTest::newRow("dot literal") << "x.y" << "xzy" << false;
    QTest::newRow("empty filter matches") << "" << "anything" << true;
    QTest::newRow("star matches empty") << "*" << "" << true;
    // The second star cannot stop at the first "b" that fits. In "xabyabb" the stars take "x" and
    // "yab", which leaves the last "b" for the end of the pattern.
    QTest::newRow("star takes back what the rest needs") << "*ab*b" << "xabyabb" << true;
    QTest::newRow("stars cannot make up a character") << "a*b*c" << "abbb" << false;
    // Guards against the pattern being read as a regular expression, where this text would mean
    // "a" and a digit.
    QTest::newRow("backslash literal") << "a\\d" << "a\\d" << true;
    // A NUL followed by a digit once read as one octal escape.
    QTest::newRow("NUL then digit") << QString::fromUtf8("x\0000y", 5) << QString::fromUtf8("x\0000y", 5) << true;
    // The length is passed because a conversion without it would end at the NUL and yield only
    // "x".
    QTest::newRow("NUL is no wildcard") << QString::fromUtf8("x\0y", 3) << "xzy" << false;
    // The pair is two QChars but one character, so "?" has to take both; taking one would leave
    // the second half facing "b".
    QTest::newRow("question mark takes a surrogate pair") << "a?b" << QString("a") + QChar(0xD83D) + QChar(0xDE00) + "b"
                                                         << true;
    QTest::newRow("lone surrogate stands for itself") << QString(QChar(0xD800)) + "*" << QString(QChar(0xD800)) + "x"
                                                     << true;
}

void TestBrimelOptions::stringListFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, value);
    QFETCH(bool, matches);
    const StringListFilter listFilter(filter);
    QCOMPARE(listFilter.matches(value), matches);
}

// Shows how the filter text is cut up: pieces are trimmed, empty pieces are dropped, and blanks
// inside a piece stay unless the blank is named as an extra separator. Extra separators add to
// comma and semicolon.
void TestBrimelOptions::filterParameters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("extraSeparators");
    QTest::addColumn<QStringList>("params");
    QTest::newRow("commas and semicolons") << " a, b ;; c " << "" << QStringList{"a", "b", "c"};
    QTest::newRow("blanks kept inside") << "Gull wing, J" << "" << QStringList{"Gull wing", "J"};
    QTest::newRow("extra separator") << "a b,c" << " " << QStringList{"a", "b", "c"};
    QTest::newRow("empty") << "" << "" << QStringList{};
}

void TestBrimelOptions::filterParameters()
{
    QFETCH(QString, text);
    QFETCH(QString, extraSeparators);
    QFETCH(QStringList, params);
    // Starts with another filter, so that parameters left over from it would be noticed after
    // setFilter.
    StringListFilter filter(QStringLiteral("old"));
    filter.setFilter(text, extraSeparators);
    QCOMPARE(filter.getFilterParams(), params);
    QCOMPARE(filter.getFilterParamCount(), params.size());
    // The text comes back exactly as given, with the blanks and doubled separators that the
    // parameters have lost.
    QCOMPARE(filter.getFilterText(), text);
    for (int i = 0; i < params.size(); ++i)
        QVERIFY(filter.matchesFilterParam(params.at(i), i));
    // The index one past the end and a negative one are answered with false. For the empty filter
    // this makes 0 an index out of range as well.
    QVERIFY(!filter.matchesFilterParam(QStringLiteral("a"), params.size()));
    QVERIFY(!filter.matchesFilterParam(QStringLiteral("a"), -1));
}

void TestBrimelOptions::filterAcceptsLists()
{
    StringListFilter filter(QStringLiteral("so*, qfp"));
    // Calls go through the interface, so the list version of accepts is reached the way a holder
    // of an IFilter would reach it.
    IFilter<QStringList>& asFilter = filter;
    // One fitting entry is enough: "bga" fits nothing, "SO16" fits "so*".
    QVERIFY(asFilter.accepts(QStringList{"bga", "SO16"}));
    QVERIFY(!asFilter.accepts(QStringList{"bga", "dip"}));
    // With a filter set, an empty list has no entry that could fit and is refused.
    QVERIFY(!asFilter.accepts(QStringList{}));
    filter.setFilter(QString());
    QVERIFY(asFilter.accepts(QStringList{"anything"}));
}

void TestBrimelOptions::readTextFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ctype_xs.str"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Leading blanks and the final newline are there to be trimmed, the inner newline to be kept,
    // and the non-ASCII letter to show that the file is read as UTF-8.
    file.write(QStringLiteral("  Schalter \u00d8\nzweite Zeile\n").toUtf8());
    // Closing flushes the buffered text to disk; reading by path before that could find an empty
    // file.
    file.close();

    QString text = QStringLiteral("xs");
    QVERIFY(UtilHelpers::readTextFile(path, text));
    QCOMPARE(text, QStringLiteral("Schalter \u00d8\nzweite Zeile"));

    // A failed read must leave the caller's text alone. This one string goes through three
    // failures: a missing file, a directory and an empty path.
    QString unchanged = QStringLiteral("xs");
    QVERIFY(!UtilHelpers::readTextFile(dir.filePath(QStringLiteral("missing.str")), unchanged));
    QCOMPARE(unchanged, QStringLiteral("xs"));
    QVERIFY(!UtilHelpers::readTextFile(dir.path(), unchanged));
    QVERIFY(!UtilHelpers::readTextFile(QString(), unchanged));
    QCOMPARE(unchanged, QStringLiteral("xs"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file included next is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBrimelOptions)
#include "tst_brimel_options.moc"
