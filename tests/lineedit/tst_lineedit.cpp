/*
 * Pins down the value-entry LineEdit: its two pattern tables, the validator built from them, the
 * operator code read from a text, the hint texts, and what happens under real key strokes. Two
 * decisions run side by side. The validator, built from the cell's own table, decides which texts
 * may stand, while classifyValueText() takes no cell kind and gives its code from the text alone.
 * A text can therefore be refused and still have a code, as "<5%" in a percentage cell has 2.
 * Apart from one ownership test, line edits are built inside mWindow, which cleanup() destroys.
 */
#include <lineedit.h>

#include <QApplication>
#include <QPointer>
#include <QRegExpValidator>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(QValidator::State)

class TestLineEdit : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    // Qt Test finds a _data() function by name and runs its partner once per row, with cleanup()
    // after every row.
    void patternTables_data();
    void patternTables();
    void validatorExpression();
    void constructors_data();
    void constructors();
    void nullParentOwnsValidator();
    void entry_data();
    void entry();
    void hintText_data();
    void hintText();
    void typing_data();
    void typing();
    void textColourFollowsApplication();

private:
    // Owns the line edits through Qt's parent link, so they go with it even when a failed check
    // leaves the test early.
    std::unique_ptr<QWidget> mWindow;
};

namespace {
// One digit is required before the decimal point, so .5 does not match. The final .* takes
// whatever follows the number, which is why 5abc, 50% and 1,5 all count as numbers.
const QString kNumber = QStringLiteral(" *([-+]?[0-9]+)\\.*([0-9]*).*");
const QString kPercentage = QStringLiteral(" *([-+]?[0-9]+)\\.*([0-9]*)?% *");
const QString kComma = QStringLiteral(" *, *");
const QString kColon = QStringLiteral(" *: *");

using Entries = QVector<QPair<QString, int>>;

// Keeps the table's own iteration order, so a comparison of the lists checks order as well as
// content.
Entries entriesOf(const LineEdit::PatternTable& table)
{
    Entries result;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        result << qMakePair(it.key(), it.value());
    return result;
}

// The brackets come in as pattern pieces, already escaped. The table passes closing ones with .*
// behind them, which lets a unit follow the bracket.
QString interval(const QString& open, const QString& close)
{
    return open + kNumber + kComma + kNumber + close + QStringLiteral(" *");
}

LineEdit* makeLineEdit(QWidget* parent, bool percentageCell, int opCode = 0)
{
    return percentageCell ? new LineEdit(parent, opCode) : new LineEdit(parent, opCode, QStringLiteral("mil"));
}
} // namespace

// The alias hides the comma of QPair<QString, int>, which the macro would take for an argument
// break.
Q_DECLARE_METATYPE(Entries)

void TestLineEdit::cleanup()
{
    mWindow.reset();
}

void TestLineEdit::patternTables_data()
{
    QTest::addColumn<bool>("percentageCell");
    QTest::addColumn<Entries>("expected");

    // The keys stand in ascending text order, so kNumber comes before the colon form that begins
    // with it. Since kNumber's tail takes :7 too, 3:7 gives 8 and not 16.
    QTest::newRow("general table in trial order")
        << false
        << Entries{{"", 8},
                   {kNumber, 8},
                   {kNumber + kColon + kNumber, 16},
                   {"<" + kNumber, 2},
                   {"<=" + kNumber, 5},
                   {"=" + kNumber, 1},
                   {">" + kNumber, 3},
                   {">=" + kNumber, 4},
                   {"N/A", 7},
                   {interval("\\(", "\\).*"), 9},
                   {interval("\\(", "\\].*"), 11},
                   {interval("\\[", "\\).*"), 10},
                   {interval("\\[", "\\].*"), 12},
                   {"n/a", 7}};
    // The bar in the second key binds last: it means a number ending in ml, or mm alone. Hence 5ml
    // and mm are accepted below while 5mm still waits for ml.
    QTest::newRow("percentage table in trial order")
        << true
        << Entries{{"", 8}, {kNumber + "ml|mm", 8}, {kPercentage, 8}, {"=" + kPercentage, 1}, {"N/A", 7}, {"n/a", 7}};
}

void TestLineEdit::patternTables()
{
    QFETCH(bool, percentageCell);
    QFETCH(Entries, expected);

    const LineEdit::PatternTable& table =
        percentageCell ? LineEdit::percentagePatterns() : LineEdit::generalPatterns();
    QCOMPARE(entriesOf(table), expected);
    // Built once: every call hands out the same table.
    QCOMPARE(&(percentageCell ? LineEdit::percentagePatterns() : LineEdit::generalPatterns()), &table);
}

void TestLineEdit::validatorExpression()
{
    const QRegExp rx = LineEdit::buildValuePattern(LineEdit::percentagePatterns());
    // The keys are joined by bars in table order. The empty first key leaves a bar right after the
    // bracket, which lets an empty text through.
    QCOMPARE(rx.pattern(), "(|" + kNumber + "ml|mm|" + kPercentage + "|=" + kPercentage + "|N/A|n/a)");
    QCOMPARE(rx.caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(rx.patternSyntax(), QRegExp::RegExp);
    QVERIFY(rx.isValid());
    QVERIFY(LineEdit::buildValuePattern(LineEdit::generalPatterns()).isValid());
}

void TestLineEdit::constructors_data()
{
    QTest::addColumn<bool>("percentageCell");
    QTest::addColumn<QString>("unitText");
    QTest::newRow("number cell") << false << "mil";
    QTest::newRow("percentage cell") << true << "";
}

void TestLineEdit::constructors()
{
    QFETCH(bool, percentageCell);
    QFETCH(QString, unitText);

    mWindow = std::make_unique<QWidget>();
    LineEdit* edit = makeLineEdit(mWindow.get(), percentageCell, 4);
    QCOMPARE(edit->parentWidget(), mWindow.get());
    QCOMPARE(edit->mOpCode, 4);
    QCOMPARE(edit->mUnitText, unitText);

    auto validator = qobject_cast<const QRegExpValidator*>(edit->validator());
    QVERIFY(validator);
    QCOMPARE(validator->parent(), edit);
    const LineEdit::PatternTable& table =
        percentageCell ? LineEdit::percentagePatterns() : LineEdit::generalPatterns();
    QCOMPARE(validator->regExp(), LineEdit::buildValuePattern(table));

    // Setting a text recognises its operator.
    edit->setText(QStringLiteral("<= 12 mil"));
    // This holds for the percentage cell too, whose validator refuses "<" as typed input:
    // QLineEdit does not stop setText() by its validator.
    QCOMPARE(edit->mOpCode, 5);
}

void TestLineEdit::nullParentOwnsValidator()
{
    // The validator dies with its line edit, whatever the parent.
    QWidget viewport;
    // Turns null when the validator is destroyed. The viewport lives on past the inner block, so
    // the null at the end shows that the line edit took the validator with it.
    QPointer<const QValidator> validator;
    {
        LineEdit edit(&viewport, 2, QStringLiteral("mil"));
        validator = edit.validator();
        QVERIFY(validator);
        QCOMPARE(validator->parent(), &edit);
    }
    QVERIFY(validator.isNull());
}

void TestLineEdit::entry_data()
{
    QTest::addColumn<bool>("percentageCell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("state");
    QTest::addColumn<int>("code");

    const auto ok = QValidator::Acceptable;
    const auto more = QValidator::Intermediate;
    const auto bad = QValidator::Invalid;

    // Number cells.
    QTest::newRow("number: empty") << false << "" << ok << 8;
    QTest::newRow("number: integer") << false << "5" << ok << 8;
    QTest::newRow("number: signed decimal") << false << "-3.25" << ok << 8;
    QTest::newRow("number: plus sign") << false << "+7" << ok << 8;
    QTest::newRow("number: leading blanks") << false << "  5" << ok << 8;
    QTest::newRow("number: anything after a number") << false << "5abc" << ok << 8;
    // Code 1 is given both for "=" and for a text that fits no pattern, so a lone sign has it as
    // well.
    QTest::newRow("number: lone sign") << false << "-" << more << 1;
    QTest::newRow("number: lone blank") << false << " " << more << 1;
    QTest::newRow("letter a refused") << false << "a" << bad << 1;
    QTest::newRow("capital letter X refused") << false << "X" << bad << 1;
    QTest::newRow("small m refused in number cell") << false << "m" << bad << 1;
    QTest::newRow("word refused") << false << "abc" << bad << 1;
    QTest::newRow("capital N let through") << false << "N" << more << 1;
    QTest::newRow("small n let through") << false << "n" << more << 1;
    QTest::newRow("N/ unfinished") << false << "N/" << more << 1;
    QTest::newRow("N/A") << false << "N/A" << ok << 7;
    QTest::newRow("n/a") << false << "n/a" << ok << 7;
    QTest::newRow("mixed case N/a refused") << false << "N/a" << bad << 1;
    // N/A has no tail for extra characters, unlike the numbers.
    QTest::newRow("N/A with trailing blank refused") << false << "N/A " << bad << 1;
    QTest::newRow("less") << false << "<7" << ok << 2;
    // "<" followed by a number cannot take this text, since "=" is neither blank, sign nor digit;
    // only the "<=" key fits.
    QTest::newRow("less or equal") << false << "<=7" << ok << 5;
    QTest::newRow("less or equal 5") << false << "<=5" << ok << 5;
    QTest::newRow("equal") << false << "=7" << ok << 1;
    QTest::newRow("greater") << false << ">7" << ok << 3;
    QTest::newRow("greater or equal") << false << ">=7" << ok << 4;
    QTest::newRow("comparison with blank and unit") << false << "<= 12 mil" << ok << 5;
    QTest::newRow("lone less unfinished") << false << "<" << more << 1;
    QTest::newRow("lone greater-or-equal unfinished") << false << ">=" << more << 1;
    QTest::newRow("comparison then letter refused") << false << "<x" << bad << 1;
    QTest::newRow("reversed operator refused") << false << "=<5" << bad << 1;
    QTest::newRow("closed interval") << false << "[1,5]" << ok << 12;
    QTest::newRow("open interval") << false << "(1,5)" << ok << 9;
    QTest::newRow("closed-open interval") << false << "[1,5)" << ok << 10;
    QTest::newRow("open-closed interval") << false << "(2,4]" << ok << 11;
    QTest::newRow("interval, blanks around comma") << false << "[1 ,  5]" << ok << 12;
    QTest::newRow("interval, decimals and trailing blanks") << false << "[-1.5, 2.25]  " << ok << 12;
    QTest::newRow("interval, cell text with unit") << false << "[1, 5]  mil" << ok << 12;
    QTest::newRow("interval unfinished") << false << "[1,5" << more << 1;
    QTest::newRow("lone bracket unfinished") << false << "[" << more << 1;
    QTest::newRow("bracket then letter refused") << false << "[a" << bad << 1;
    // The first number's tail takes :5] and the comma is still to come, so more typing could
    // complete it, as in [1:5],3].
    QTest::newRow("interval with colon is unfinished") << false << "[1:5]" << more << 1;
    QTest::newRow("colon form without brackets") << false << "1:5" << ok << 8;
    QTest::newRow("colon form 3:7 never gives 16") << false << "3:7" << ok << 8;
    QTest::newRow("number with comma is a number") << false << "1,5" << ok << 8;
    QTest::newRow("percentage in number cell") << false << "50%" << ok << 8;

    // Percentage cells (classification still by the general table).
    QTest::newRow("pct: empty") << true << "" << ok << 8;
    QTest::newRow("pct: percentage") << true << "12.5%" << ok << 8;
    QTest::newRow("pct: equal percentage") << true << "=12.5%" << ok << 1;
    QTest::newRow("pct: negative percentage") << true << "-5%" << ok << 8;
    QTest::newRow("pct: percentage with trailing blanks") << true << "50%  " << ok << 8;
    QTest::newRow("pct: plain number unfinished") << true << "5" << more << 8;
    QTest::newRow("pct: equal number unfinished") << true << "=12" << more << 1;
    QTest::newRow("pct: number ml") << true << "5ml" << ok << 8;
    QTest::newRow("pct: number mm unfinished") << true << "5mm" << more << 8;
    // m is the start of mm, which this cell's table holds; the number cell refuses it.
    QTest::newRow("pct: small m let through") << true << "m" << more << 1;
    // Accepted by the bare mm alternative, yet the general table has no such key, hence 1.
    QTest::newRow("pct: mm alone accepted") << true << "mm" << ok << 1;
    QTest::newRow("pct: small n let through") << true << "n" << more << 1;
    QTest::newRow("pct: capital N let through") << true << "N" << more << 1;
    QTest::newRow("pct: N/A") << true << "N/A" << ok << 7;
    QTest::newRow("pct: n/a") << true << "n/a" << ok << 7;
    QTest::newRow("pct: letter x refused") << true << "x" << bad << 1;
    QTest::newRow("pct: capital M refused") << true << "M" << bad << 1;
    // No percentage key starts with "<" or a bracket, but the code is still 2 here and 12 in the
    // next row.
    QTest::newRow("pct: less refused") << true << "<5%" << bad << 2;
    QTest::newRow("pct: interval refused") << true << "[1,5]" << bad << 12;
}

void TestLineEdit::entry()
{
    QFETCH(bool, percentageCell);
    QFETCH(QString, text);
    QFETCH(QValidator::State, state);
    QFETCH(int, code);

    mWindow = std::make_unique<QWidget>();
    LineEdit* edit = makeLineEdit(mWindow.get(), percentageCell);
    // validate() takes both by reference and may change them, so it gets a copy, and the text is
    // compared afterwards to show that it was left alone.
    QString input = text;
    int pos = input.size();
    QCOMPARE(edit->validator()->validate(input, pos), state);
    QCOMPARE(input, text);
    QCOMPARE(LineEdit::classifyValueText(text), code);
}

void TestLineEdit::hintText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Both numbers are put in by arg(); kinds 2 and 3 share the sentence and differ only in how
    // the numbers are written.
    const QString range = QStringLiteral(
        "Enter a value or a range between %1 to %2 by using symbols '>','<','=' or interval symbols '[]','()'");
    QTest::newRow("0 number") << 0 << 0.0 << 0.0 << "x" << "Enter number ";
    QTest::newRow("1 value or range")
        << 1 << 0.0 << 0.0 << "x"
        << "Enter a value or a range.  Use symbols '>','<','=' or interval symbols '[]','()'";
    QTest::newRow("2 range, doubles") << 2 << 0.9 << 100.7 << "x" << range.arg("0.9", "100.7");
    // 1/3 shows as 0.333333 and ten million as 1e+07, the default number form of six significant
    // digits.
    QTest::newRow("2 range, six significant digits") << 2 << 1.0 / 3.0 << 1.0e7 << "x" << range.arg("0.333333", "1e+07");
    QTest::newRow("3 range, truncated") << 3 << 0.9 << 100.7 << "x" << range.arg("0", "100");
    QTest::newRow("3 range, negative truncated toward zero") << 3 << -2.7 << -0.5 << "x" << range.arg("-2", "0");
    // The truncated values must not pass through an int: 1e20 has to come out with all its 21
    // digits.
    QTest::newRow("3 range, beyond int") << 3 << 1.0e12 << 1.0e20 << "x"
                                         << range.arg("1000000000000", "100000000000000000000");
    QTest::newRow("4 out of range") << 4 << 0.0 << 0.0 << "x" << "The following values are out of range";
    QTest::newRow("5 out of range") << 5 << 0.0 << 0.0 << "x" << "The following values are out of range";
    QTest::newRow("6 text") << 6 << 0.0 << 0.0 << "x" << "Enter text up to 255 symbols long";
    QTest::newRow("7 percentage")
        << 7 << 0.0 << 0.0 << "x" << "Enter positive or negative number between 0 and 100 followed by %";
    QTest::newRow("8 given text") << 8 << 0.0 << 0.0 << "Free text %1 kept" << "Free text %1 kept";
    // The given text is handed back as it is, so its %1 is not taken as a placeholder. The x in
    // the other rows must not appear.
    QTest::newRow("9 options") << 9 << 0.0 << 0.0 << "x" << "Select from availabe options from drop down list";
    QTest::newRow("10 value or percentage")
        << 10 << 0.0 << 0.0 << "x"
        << "Enter value in mils/microns or %. Percent values are recognized by % after number. ";
    QTest::newRow("11 empty") << 11 << 0.0 << 0.0 << "x" << "";
    QTest::newRow("negative kind empty") << -1 << 0.0 << 0.0 << "x" << "";
}

void TestLineEdit::hintText()
{
    QFETCH(int, kind);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const QString hint = LineEdit::buildHintText(kind, minimum, maximum, text);
    QCOMPARE(hint, expected);
}

void TestLineEdit::typing_data()
{
    QTest::addColumn<bool>("percentageCell");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("code");

    QTest::newRow("number") << false << "12.5" << "12.5" << 8;
    QTest::newRow("leading letter dropped") << false << "x5" << "5" << 8;
    // No key gets through, so the text never changes and the 3 given to the constructor stays.
    QTest::newRow("only letters typed keeps the old code") << false << "abc" << "" << 3;
    QTest::newRow("less or equal") << false << "<=12" << "<=12" << 5;
    QTest::newRow("equal") << false << "=7" << "=7" << 1;
    // The code passes through 1 at the lone ">" and returns to 3 once the 7 arrives; the q changes
    // nothing.
    QTest::newRow("greater, stray letter dropped") << false << ">q7" << ">7" << 3;
    QTest::newRow("lone operator") << false << ">" << ">" << 1;
    QTest::newRow("closed interval") << false << "[1, 5]" << "[1, 5]" << 12;
    QTest::newRow("open-closed interval") << false << "(2,4]" << "(2,4]" << 11;
    QTest::newRow("colon interval stays unfinished") << false << "[1:5]" << "[1:5]" << 1;
    QTest::newRow("colon form") << false << "1:5" << "1:5" << 8;
    QTest::newRow("N/A") << false << "N/A" << "N/A" << 7;
    // n/A fits neither spelling, so the A is dropped and the a completes n/a.
    QTest::newRow("n/a, wrong case dropped") << false << "n/Aa" << "n/a" << 7;
    QTest::newRow("m dropped in number cell") << false << "m5" << "5" << 8;
    QTest::newRow("pct: percentage") << true << "12.5%" << "12.5%" << 8;
    QTest::newRow("pct: equal percentage") << true << "=12.5%" << "=12.5%" << 1;
    QTest::newRow("pct: letter dropped") << true << "x=5%" << "=5%" << 1;
    QTest::newRow("pct: m let through") << true << "mm" << "mm" << 1;
    QTest::newRow("pct: comparison dropped") << true << "<5%" << "5%" << 8;
}

void TestLineEdit::typing()
{
    QFETCH(bool, percentageCell);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, code);

    mWindow = std::make_unique<QWidget>();
    LineEdit* edit = makeLineEdit(mWindow.get(), percentageCell, 3);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    edit->setFocus();

    // Keys go in one at a time, so the validator judges every half-typed text, which setText()
    // would skip.
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->mOpCode, code);
}

void TestLineEdit::textColourFollowsApplication()
{
    mWindow = std::make_unique<QWidget>();
    LineEdit* edit = makeLineEdit(mWindow.get(), false);
    // Red is set on the line edit itself, so only the setText() below can bring the application's
    // colour back.
    QPalette red = edit->palette();
    red.setColor(QPalette::Text, Qt::red);
    edit->setPalette(red);

    edit->setText(QStringLiteral("5"));
    QCOMPARE(edit->palette().color(QPalette::Text), QApplication::palette(edit).color(QPalette::Text));
    // Without this the test would also pass if the application's own text colour were red.
    QVERIFY(edit->palette().color(QPalette::Text) != QColor(Qt::red));
}

QTEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
