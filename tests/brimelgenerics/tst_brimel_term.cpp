// Terms, rules' value text, operator codes and units.
#include <brimel_generics.h>

#include <QtTest>

using namespace BrimelGenerics;

// QtTest keeps column values through Qt's meta-type system, which is how number lists can be a
// data column in parsing and termFromRule.
Q_DECLARE_METATYPE(QVector<double>)

class TestBrimelTerm : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs the slots one after another and pairs them by name: parsing_data fills a table
    // first, then parsing runs once for each row of it. A test and its data slot must therefore be
    // renamed together, and the QFETCH names and types must match the addColumn calls.
    void parsing_data();
    void parsing();
    void textWithOperator_data();
    void textWithOperator();
    void opCodes_data();
    void opCodes();
    void constructorOperatorText_data();
    void constructorOperatorText();
    void termFromRule_data();
    void termFromRule();
    void changingTypeReparses();
    void ruleValueText_data();
    void ruleValueText();
    void convertUnits_data();
    void convertUnits();
    void unitTexts_data();
    void unitTexts();
    void trailingZeros_data();
    void trailingZeros();
};

// The type number decides how the text is read. Types 1 and 5 keep the text and give no numbers,
// while the rows of types 2, 3, 4, 6 and 7 are split at commas or colons into numbers. plainText
// is the value as shown without an operator.
void TestBrimelTerm::parsing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<double>>("numbers");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("plainText");

    QTest::newRow("list keeps text") << 1 << "A|B|C" << QVector<double>{} << true << "A|B|C";
    QTest::newRow("string keeps commas") << 5 << "1,2" << QVector<double>{} << true << "1,2";
    QTest::newRow("one length") << 3 << "0.05" << QVector<double>{0.05} << true << "0.05";
    QTest::newRow("two lengths") << 3 << "0.045,0.055" << QVector<double>{0.045, 0.055} << true << "0.045,0.055";
    // The shown text is rebuilt from the numbers and joined with commas, so "1:5" comes back as
    // "1,5", while getStrValue still returns the colon form.
    QTest::newRow("colon separates") << 2 << "1:5" << QVector<double>{1, 5} << true << "1,5";
    QTest::newRow("negative") << 7 << "-0.004" << QVector<double>{-0.004} << true << "-0.004";
    // MININT is read as the number MININT_BOUND and is turned back into its name for display, so
    // the bound's numeric value does not show up in a text.
    QTest::newRow("open lower bound") << 3 << "MININT,5" << QVector<double>{MININT_BOUND, 5} << true << "MININT,5";
    QTest::newRow("open upper bound") << 2 << "3,MAXINT" << QVector<double>{3, MAXINT_BOUND} << true << "3,MAXINT";
    QTest::newRow("both bounds open") << 4 << "MININT,MAXINT" << QVector<double>{MININT_BOUND, MAXINT_BOUND} << true
                                      << "MININT,MAXINT";
    // A part that cannot be read makes the whole value invalid, but the numbers around it stay:
    // "minint" is dropped and 5 is kept. The shown text then falls back to the raw input instead
    // of the numbers.
    QTest::newRow("sentinel names are case-sensitive") << 3 << "minint,5" << QVector<double>{5} << false << "minint,5";
    // Type 6 accepts the percent sign and loses it in the shown text. The same "5%" under type 3
    // is invalid and gives no number.
    QTest::newRow("percent sign ignored") << 6 << "5%" << QVector<double>{5} << true << "5";
    QTest::newRow("percent list with blanks") << 6 << " 5 %, 10%" << QVector<double>{5, 10} << true << "5,10";
    QTest::newRow("percent sign not a length") << 3 << "5%" << QVector<double>{} << false << "5%";
    // A blank part is no error: " 1 , ,2 " has three parts, and the middle one is passed over.
    QTest::newRow("blank parts skipped") << 3 << " 1 , ,2 " << QVector<double>{1, 2} << true << "1,2";
    QTest::newRow("empty numeric") << 3 << "" << QVector<double>{} << true << "";
    QTest::newRow("not a number") << 2 << "abc" << QVector<double>{} << false << "abc";
    QTest::newRow("partly a number") << 3 << "1,x" << QVector<double>{1} << false << "1,x";
}

// Each row goes through both ways of giving a term its value, setValue and the constructor. Both
// must give the same numbers and validity, and they differ only in the changed mark.
void TestBrimelTerm::parsing()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QVector<double>, numbers);
    QFETCH(bool, valid);
    QFETCH(QString, plainText);

    Term term(QStringLiteral("Pitch"), QString(), QStringLiteral("EQ"), QString(), type);
    // An invalid text is reported by the return value but not refused: the term still keeps the
    // raw text and whatever numbers could be read.
    QCOMPARE(term.setValue(text), valid);
    QCOMPARE(term.isValueValid(), valid);
    QCOMPARE(term.getStrValue(), text);
    QCOMPARE(term.getNumericValues(), numbers);
    QCOMPARE(term.getValueAsString(false), plainText);
    // The mark is expected even in the "empty numeric" row, where an empty text is set on a term
    // that was built with an empty text.
    QVERIFY(term.isChanged());

    // The constructor parses the same way.
    Term constructed(QStringLiteral("Pitch"), text, QStringLiteral("EQ"), QString(), type);
    QCOMPARE(constructed.getNumericValues(), numbers);
    QCOMPARE(constructed.isValueValid(), valid);
    QVERIFY(!constructed.isChanged());
}

// The operator decides the form of the text. Comparisons put a sign in front, intervals wrap the
// two numbers in their brackets with a colon between them, and EQ and VAL add nothing.
void TestBrimelTerm::textWithOperator_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("less than") << "LT" << 3 << "5" << "< 5";
    QTest::newRow("at least") << "GE" << 2 << "3" << ">= 3";
    QTest::newRow("not equal") << "NE" << 2 << "4" << "!= 4";
    QTest::newRow("closed interval") << "CC" << 3 << "1,5" << "[1:5]";
    // The bracket follows the operator and not the bound: OC opens with "(" and closes with "]",
    // and the lower bound still appears by its name.
    QTest::newRow("half-open with open bound") << "OC" << 3 << "MININT,5" << "(MININT:5]";
    QTest::newRow("open interval") << "OO" << 2 << "1,5" << "(1:5)";
    QTest::newRow("range") << "RANGE" << 2 << "1,5" << "1:5";
    QTest::newRow("not applicable") << "NA" << 3 << "" << "N/A";
    QTest::newRow("equal list") << "EQ" << 2 << "1,2" << "1,2";
    QTest::newRow("plain value") << "VAL" << 6 << "7%" << "7";
    // A type 1 term has no numbers to format, so its text is shown as it was given.
    QTest::newRow("list term shows text") << "EQ" << 1 << "A|B" << "A|B";
}

void TestBrimelTerm::textWithOperator()
{
    QFETCH(QString, op);
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const Term term(QStringLiteral("T"), value, op, QString(), type);
    QCOMPARE(term.getValueAsString(true), expected);
}

// The codes are written as plain numbers, so renumbering the enum fails here. An empty mapText
// stands for a code that has no entry in the operator map.
void TestBrimelTerm::opCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("mapText");

    QTest::newRow("EQ") << "EQ" << 1 << "=";
    QTest::newRow("LT") << "LT" << 2 << "<";
    QTest::newRow("GT") << "GT" << 3 << ">";
    QTest::newRow("GE") << "GE" << 4 << ">=";
    QTest::newRow("LE") << "LE" << 5 << "<=";
    QTest::newRow("NE") << "NE" << 6 << "!=";
    QTest::newRow("NA") << "NA" << 7 << "N/A";
    QTest::newRow("VAL") << "VAL" << 8 << "";
    QTest::newRow("OO") << "OO" << 9 << "()";
    QTest::newRow("CO") << "CO" << 10 << "[)";
    QTest::newRow("OC") << "OC" << 11 << "(]";
    QTest::newRow("CC") << "CC" << 12 << "[]";
    QTest::newRow("RANGE") << "RANGE" << 16 << ":";
}

void TestBrimelTerm::opCodes()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, mapText);

    bool ok = false;
    QCOMPARE(int(Term::opCodeFromName(name, &ok)), code);
    QVERIFY(ok);
    // Names are matched without regard to case, and the ok pointer may be left out.
    QCOMPARE(int(Term::opCodeFromName(name.toLower())), code);
    QCOMPARE(Term::opCodeName(code), name);
    QCOMPARE(LeadRulesSet::getOpCodeMap().value(code), mapText);
    // value() returns an empty text for a missing key too, so contains() is needed to show that
    // VAL has no entry at all.
    QCOMPARE(LeadRulesSet::getOpCodeMap().contains(code), !mapText.isEmpty());

    // The term starts as EQ, so in the other rows the code and name read back can only come from
    // setOpCode.
    Term term(QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("EQ"), QString(), 2);
    term.setOpCode(code);
    QCOMPARE(int(term.getOpCode()), code);
    QCOMPARE(term.getOpCodeAsString(), name);
}

// The constructor takes an operator by its name or by its symbol, so "CC" gives 12 and ">=" gives
// 4. Unknown and empty texts both end as code 0.
void TestBrimelTerm::constructorOperatorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("name") << "CC" << 12;
    QTest::newRow("symbol") << ">=" << 4;
    QTest::newRow("bracket pair") << "(]" << 11;
    QTest::newRow("unknown") << "XX" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestBrimelTerm::constructorOperatorText()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    const Term term(QStringLiteral("T"), QStringLiteral("1"), text, QString(), 2);
    QCOMPARE(int(term.getOpCode()), code);
    QCOMPARE(term.getOpCodeAsString(), Term::opCodeName(code));
}

// The rule's value may be a text or a number. The number 0.5 becomes the text "0.5", while "5%"
// keeps its sign in strValue although its number is 5.
void TestBrimelTerm::termFromRule_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVector<double>>("numbers");
    QTest::addColumn<QString>("strValue");
    QTest::newRow("length text") << 3 << QVariant(QStringLiteral("0.02")) << QVector<double>{0.02} << "0.02";
    QTest::newRow("length number") << 3 << QVariant(0.5) << QVector<double>{0.5} << "0.5";
    QTest::newRow("percentage") << 6 << QVariant(QStringLiteral("5%")) << QVector<double>{5} << "5%";
    QTest::newRow("option") << 1 << QVariant(QStringLiteral("Yes")) << QVector<double>{} << "Yes";
}

// A term made from a rule takes over the rule's type and value and gets the operator VAL, as a
// rule carries no comparison of its own.
void TestBrimelTerm::termFromRule()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QVector<double>, numbers);
    QFETCH(QString, strValue);
    const LeadRule rule(QStringLiteral("Toe"), value, QStringLiteral("c1"), type);
    const Term term(QStringLiteral("Toe"), rule);
    QCOMPARE(term.getName(), QStringLiteral("Toe"));
    QCOMPARE(term.getTermType(), type);
    QCOMPARE(int(term.getOpCode()), int(VAL));
    QCOMPARE(term.getStrValue(), strValue);
    QCOMPARE(term.getNumericValues(), numbers);
}

// The raw text outlives a change of type: "1,2" gives no numbers as type 5, and setTermType(2)
// reads the same text again into 1 and 2.
void TestBrimelTerm::changingTypeReparses()
{
    Term term(QStringLiteral("T"), QStringLiteral("1,2"), QStringLiteral("EQ"), QString(), 5);
    QVERIFY(term.getNumericValues().isEmpty());
    term.setTermType(2);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(term.getNumericValues(), (QVector<double>{1, 2}));
    Term copy = term;
    // Copies must be independent, so setting 9 on the copy leaves the original's numbers alone.
    copy.setValue(QStringLiteral("9"));
    QCOMPARE(term.getNumericValues(), (QVector<double>{1, 2}));
    QVERIFY(copy != term);
}

void TestBrimelTerm::ruleValueText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << QVariant(QStringLiteral("SOIC")) << "SOIC";
    QTest::newRow("double") << QVariant(0.5) << "0.5";
    QTest::newRow("int") << QVariant(5) << "5";
    QTest::newRow("bool") << QVariant(true) << "true";
    QTest::newRow("null") << QVariant() << "";
}

// The flag of getValueAsString makes no difference for these values. Making the text must also
// leave the stored variant equal to the one given.
void TestBrimelTerm::ruleValueText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    LeadRule rule(QStringLiteral("Alias"), value, QStringLiteral("c"), 5);
    QCOMPARE(rule.getValueAsString(true), text);
    QCOMPARE(rule.getValueAsString(false), text);
    QCOMPARE(rule.getStrValue(), text);
    QCOMPARE(rule.getValue(), value);
}

void TestBrimelTerm::convertUnits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    QTest::newRow("inch to mm") << 1.0 << 4 << 1 << 25.4;
    QTest::newRow("mm to inch") << 25.4 << 1 << 4 << 1.0;
    QTest::newRow("inch to mil") << 0.055 << 4 << 2 << 55.0;
    QTest::newRow("mil to inch") << 1000.0 << 2 << 4 << 1.0;
    QTest::newRow("mil to mm") << 100.0 << 2 << 1 << 2.54;
    QTest::newRow("mm to mil") << 2.54 << 1 << 2 << 100.0;
    QTest::newRow("same unit") << 3.3 << 1 << 1 << 3.3;
    // Code 3 is no known unit, so the number is returned unconverted; an unknown target does the
    // same.
    QTest::newRow("unknown source") << 3.3 << 3 << 1 << 3.3;
    QTest::newRow("unknown target") << 3.3 << 4 << 0 << 3.3;
}

void TestBrimelTerm::convertUnits()
{
    QFETCH(double, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    // Conversions in binary floating point are rarely exact, hence the tolerance. The failure
    // message prints 17 significant digits, enough to tell neighbouring doubles apart.
    QVERIFY2(qAbs(Units::GenBrimelConvertUnits(value, from, to) - expected) < 1e-9,
             qPrintable(QString::number(Units::GenBrimelConvertUnits(value, from, to), 'g', 17)));
}

void TestBrimelTerm::unitTexts_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("mm") << 1 << "mm";
    QTest::newRow("mil") << 2 << "mil";
    QTest::newRow("inch") << 4 << "in";
    QTest::newRow("none") << 0 << "";
    QTest::newRow("unknown") << 3 << "";
}

// Both functions must agree on the text, and codes without a unit give an empty one.
void TestBrimelTerm::unitTexts()
{
    QFETCH(int, unit);
    QFETCH(QString, text);
    QCOMPARE(Units::toNotification(unit), text);
    QCOMPARE(QString::fromLatin1(Units::enum2Name(unit)), text);
}

void TestBrimelTerm::trailingZeros_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fraction") << "1.500000" << "1.5";
    QTest::newRow("whole") << "2.000000" << "2";
    QTest::newRow("no point") << "100" << "100";
    // Only zeros after the decimal point are cut, together with a point left bare: "100.0" loses
    // ".0" and keeps the two zeros of 100.
    QTest::newRow("zeros before point stay") << "100.0" << "100";
    QTest::newRow("small") << "0.000100" << "0.0001";
    QTest::newRow("negative") << "-1.250" << "-1.25";
    // Once the fraction is gone "-0" would be left, so the sign is dropped as well.
    QTest::newRow("negative zero") << "-0.000000" << "0";
    QTest::newRow("zero") << "0.000000" << "0";
    // Here the trailing zeros belong to the exponent or stand before it, and the text is returned
    // whole.
    QTest::newRow("exponent untouched") << "1.50e+05" << "1.50e+05";
}

void TestBrimelTerm::trailingZeros()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Units::GenBrimelRemoveTrailingZeros(input), expected);
}

// Nothing here needs a window system, so the tests run with a core application. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBrimelTerm)
#include "tst_brimel_term.moc"
