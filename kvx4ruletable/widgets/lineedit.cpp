/*
 * Turns pattern tables into input validators and derives an operator code from what the user
 * types. The keys of a table, joined into one alternative, form the validator that a constructor
 * installs. Each text change is then classified against the general table, whichever validator is
 * in use, so mOpCode follows the text on screen. The hint texts for an information label are
 * static and need no editor.
 */
#include "lineedit.h"

#include <QApplication>
#include <QPalette>
#include <QRegExpValidator>
#include <QStringList>

#include <cmath>

namespace {

// Pattern fragments.
const char kNumberPattern[] = " *([-+]?[0-9]+)\\.*([0-9]*).*";
// Only blanks may follow the "%", whereas the number pattern lets any text follow its digits:
// "12.5%" matches here, "12.5% x" does not.
const char kPercentagePattern[] = " *([-+]?[0-9]+)\\.*([0-9]*)?% *";
const char kSeparatorTemplate[] = " *%1 *";

QString separatorPattern(const char* separator)
{
    return QString::fromLatin1(kSeparatorTemplate).arg(QLatin1String(separator));
}

QString operatorPattern(const QString& op, const QString& value)
{
    return QStringLiteral("%1%2").arg(op, value);
}

// The brackets arrive already escaped for the regular expression, and the closing one may carry a
// ".*" that admits text after it. With "\\[" and "\\).*", "[1, 5) mm" matches.
QString intervalPattern(const char* open, const char* close)
{
    const QString number = QString::fromLatin1(kNumberPattern);
    return QStringLiteral("%1%2%3%4%5 *")
        .arg(QLatin1String(open), number, separatorPattern(","), number, QLatin1String(close));
}

// The map sorts its keys, so the order of these inserts has no effect on matching. An operator
// must be the first character, and "<=5" cannot be taken for "<", because a number has to follow
// the sign directly; it gets 5. "[1,5)" gets 10 and "(1,5]" gets 11.
LineEdit::PatternTable makeGeneralPatterns()
{
    const QString number = QString::fromLatin1(kNumberPattern);
    LineEdit::PatternTable table;
    table.insert(QString(""), 8);
    table.insert(number, 8);
    table.insert(QStringLiteral("%1%2%3").arg(number, separatorPattern(":"), number), 16);
    table.insert(operatorPattern("<", number), 2);
    table.insert(operatorPattern("<=", number), 5);
    table.insert(operatorPattern("=", number), 1);
    table.insert(operatorPattern(">", number), 3);
    table.insert(operatorPattern(">=", number), 4);
    table.insert(QStringLiteral("N/A"), 7);
    table.insert(intervalPattern("\\(", "\\).*"), 9);
    table.insert(intervalPattern("\\(", "\\].*"), 11);
    table.insert(intervalPattern("\\[", "\\).*"), 10);
    table.insert(intervalPattern("\\[", "\\].*"), 12);
    table.insert(QStringLiteral("n/a"), 7);
    return table;
}

LineEdit::PatternTable makePercentagePatterns()
{
    const QString number = QString::fromLatin1(kNumberPattern);
    const QString percentage = QString::fromLatin1(kPercentagePattern);
    LineEdit::PatternTable table;
    table.insert(QString(""), 8);
    table.insert(operatorPattern(number, QStringLiteral("ml|mm")), 8);
    table.insert(percentage, 8);
    table.insert(operatorPattern("=", percentage), 1);
    table.insert(QStringLiteral("N/A"), 7);
    table.insert(QStringLiteral("n/a"), 7);
    return table;
}

// Whole-number text of a truncated value, without overflowing an integer.
QString truncatedText(double value)
{
    // Converting a non-finite or too large double to qint64 is undefined; 9.0e18 stays below the
    // limit of about 9.22e18. The cast drops the fraction, so -2.9 gives "-2".
    if (std::isfinite(value) && std::fabs(value) < 9.0e18)
        return QString::number(static_cast<qint64>(value));
    return QString::number(std::trunc(value), 'f', 0);
}

const char kRangeHint[] =
    "Enter a value or a range between %1 to %2 by using symbols '>','<','=' or interval symbols '[]','()'";

} // namespace

// The code passed in holds only until the text first changes, a setText from code included.
LineEdit::LineEdit(QWidget* parent, int opCode)
    : QLineEdit(parent)
    , mOpCode(opCode)
{
    installValidator(percentagePatterns());
}

LineEdit::LineEdit(QWidget* parent, int opCode, const QString& unitText)
    : QLineEdit(parent)
    , mOpCode(opCode)
    , mUnitText(unitText)
{
    installValidator(generalPatterns());
}

// Meant to run once per editor: a second call would connect the slot twice and keep the former
// validator alive as a child.
void LineEdit::installValidator(const PatternTable& table)
{
    // The line edit owns its validator: a cell editor lives only while one cell is edited, and a
    // validator left under the view's viewport would pile up with every edit.
    setValidator(new QRegExpValidator(buildValuePattern(table), this));
    connect(this, SIGNAL(textChanged(const QString&)), this, SLOT(onTextChanged(const QString&)));
}

const LineEdit::PatternTable& LineEdit::generalPatterns()
{
    static const PatternTable table = makeGeneralPatterns();
    return table;
}

const LineEdit::PatternTable& LineEdit::percentagePatterns()
{
    static const PatternTable table = makePercentagePatterns();
    return table;
}

// The empty key becomes an empty alternative, so a cleared editor still passes the validator.
QRegExp LineEdit::buildValuePattern(const PatternTable& table)
{
    const QStringList patterns = table.keys();
    return QRegExp(QStringLiteral("(%1)").arg(patterns.join(QLatin1Char('|'))), Qt::CaseSensitive,
                   QRegExp::RegExp);
}

// The first whole match in key order wins. The fallback 1 is also the code of "=".
int LineEdit::classifyValueText(const QString& text)
{
    const PatternTable& table = generalPatterns();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QRegExp rx(it.key(), Qt::CaseSensitive, QRegExp::RegExp);
        if (rx.exactMatch(text))
            return it.value();
    }
    return 1;
}

// Percentage cells are classified correctly too, since the number pattern accepts trailing text:
// "50%" gives 8 and "=50%" gives 1, as in the percentage table. Resetting the text colour to the
// application's drops any colour set on the editor before.
void LineEdit::onTextChanged(const QString& text)
{
    mOpCode = classifyValueText(text);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QApplication::palette(this).color(QPalette::Text));
    setPalette(pal);
}

// The bounds matter only for kinds 2 and 3, and the text only for kind 8.
QString LineEdit::buildHintText(int kind, double minimum, double maximum, const QString& text)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Enter number ");
    case 1:
        return QStringLiteral(
            "Enter a value or a range.  Use symbols '>','<','=' or interval symbols '[]','()'");
    case 2:
        return QString::fromLatin1(kRangeHint).arg(minimum, 0, 'g').arg(maximum, 0, 'g');
    case 3:
        return QString::fromLatin1(kRangeHint).arg(truncatedText(minimum), truncatedText(maximum));
    case 4:
    case 5:
        return QStringLiteral("The following values are out of range");
    case 6:
        return QStringLiteral("Enter text up to 255 symbols long");
    case 7:
        return QStringLiteral("Enter positive or negative number between 0 and 100 followed by %");
    case 8:
        return text;
    case 9:
        return QStringLiteral("Select from availabe options from drop down list");
    case 10:
        return QStringLiteral(
            "Enter value in mils/microns or %. Percent values are recognized by % after number. ");
    default:
        return QString();
    }
}
