/*
 * Turns the text typed into a rule cell into an operator, a list of number texts and a percent
 * mark, or into a refusal with a reason. The text first has to match the pattern of its kind, is
 * then split into an operator and number parts, and finally has its units checked and its lengths
 * converted to inches. The result can afterwards be compared with the text the cell showed, so
 * that numbers left untouched keep their stored digits. Unit lookups and the stored and shown
 * forms of lists sit beside this path. The shared patterns are built once and copied for each
 * match, because a QRegExp keeps the state of its last match.
 */
#include "valuetext.h"

#include <brimel_generics.h>

#include <QAbstractProxyModel>

namespace KVX4RuleTable {
namespace ValueText {

namespace {

using BrimelGenerics::Units;

// Takes the blanks around the words too, but leaves digits, commas and '%' in place.
const char kValueWordsPattern[] = " *([A-Za-z_()\\[\\]<>=;]+) *";
// A '-' belongs to the operator words only when no number follows it, so negative values keep their sign.
const char kLoneMinusPattern[] = "-(?![0-9.])";
const char kBlanksPattern[] = "( |\n)+";

const char kPercentWord[] = "%";
// The first number general notation with six significant digits writes with an exponent.
constexpr double kLargestShownNumber = 999999.5;

// Counts take whole digits only. The other kinds also take "5." and ".5", but no kind takes an
// exponent.
QString numberPattern(Kind kind)
{
    return kind == Kind::Count ? QStringLiteral("[-+]?\\d+") : QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)");
}

QString unitPattern(Kind kind)
{
    switch (kind) {
    case Kind::Count:
        return QString();
    case Kind::Length:
        return QStringLiteral("(?:mm|mil|ml)");
    case Kind::Percent:
        return QStringLiteral("%");
    case Kind::LengthOrPercent:
        return QStringLiteral("(?:mm|mil|ml|%)");
    }
    return QString();
}

// The forms are, in order: blank, N/A, a comparison, a list (a single value is a list without
// repeats), a range a:b and a bracketed interval. A unit may follow each number, and an interval
// may also carry one after its closing bracket, as in "[1, 2] mm".
QRegExp makeSyntax(Kind kind)
{
    const QString unit = unitPattern(kind);
    const QString optionalUnit = unit.isEmpty() ? QString() : QStringLiteral("(?: *%1)?").arg(unit);
    const QString value = numberPattern(kind) + optionalUnit;
    const QStringList forms{
        QStringLiteral(" *"),
        QStringLiteral(" *(?:N/A|n/a) *"),
        QStringLiteral(" *(?:<=|>=|<|>|=) *%1 *").arg(value),
        QStringLiteral(" *%1(?: *[,;] *%1)* *").arg(value),
        QStringLiteral(" *%1 *: *%1 *").arg(value),
        QStringLiteral(" *[\\[(] *%1 *, *%1 *[\\])]%2 *").arg(value, optionalUnit),
    };
    return QRegExp(QStringLiteral("(?:%1)").arg(forms.join(QLatin1Char('|'))), Qt::CaseSensitive, QRegExp::RegExp);
}

// A number with its unit word as typed; false when the part is no such thing.
bool readPart(const QString& part, QString& number, QString& word)
{
    // Takes every unit word whatever the kind, so a caller that cares about the kind has to check
    // the syntax first.
    static const QRegExp pattern(QStringLiteral(" *([-+]?(?:\\d+\\.?\\d*|\\.\\d+)) *(mm|mil|ml|%)? *"));
    QRegExp rx = pattern;
    if (!rx.exactMatch(part))
        return false;
    number = rx.cap(1);
    word = rx.cap(2);
    return true;
}

// A bracket that is not round counts as closed: "[1, 2)" gives CO.
int intervalCode(QChar open, QChar close)
{
    const bool openLower = open == QLatin1Char('(');
    const bool openUpper = close == QLatin1Char(')');
    if (openLower)
        return openUpper ? BrimelGenerics::OO : BrimelGenerics::OC;
    return openUpper ? BrimelGenerics::CO : BrimelGenerics::CC;
}

// Starts from a fresh value, so an operator or numbers read before the refusal do not leave with
// it.
TypedValue refused(TypedValue::State state, const QString& problem)
{
    TypedValue value;
    value.state = state;
    value.problem = problem;
    return value;
}

} // namespace

QString valueWordsPattern()
{
    return QString::fromLatin1(kValueWordsPattern);
}

// The order matters: in "- 5" the minus is followed by a blank and is dropped as an operator. Were
// the blanks removed first, it would close up to "-5" and count as a sign. "<= -5 mm" gives "-5"
// and "[1, 2]" gives "1,2".
QString strippedValueText(const QString& text)
{
    QString result = text;
    result.remove(QRegExp(QString::fromLatin1(kValueWordsPattern)));
    result.remove(QRegExp(QString::fromLatin1(kLoneMinusPattern)));
    result.remove(QRegExp(QString::fromLatin1(kBlanksPattern)));
    return result;
}

int providerUnits(int hostUnits)
{
    return hostUnits == 0 ? 0 : 1;
}

int displayUnit(int providerUnits)
{
    return providerUnits == 0 ? Units::Mil : Units::Millimetre;
}

int displayUnit(const BrimelGenerics::UnitsSensitiveEntity_Interface* provider)
{
    return provider ? displayUnit(int(provider->getUnits())) : int(Units::Mil);
}

// Walks down through any number of stacked proxies. An invalid index has no model, so it ends the
// loop and is returned as it is.
QModelIndex sourceIndex(const QModelIndex& index)
{
    QModelIndex result = index;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(result.model()))
        result = proxy->mapToSource(result);
    return result;
}

// Any unit other than mil or millimetre, 0 included, means the value is taken as inches already.
// Six decimals of an inch resolve a thousandth of a mil.
QString inchText(double value, int unit)
{
    double inches = value;
    if (unit == Units::Mil || unit == Units::Millimetre)
        inches = Units::GenBrimelConvertUnits(value, unit, Units::Inch);
    return Units::GenBrimelRemoveTrailingZeros(QString::number(inches, 'f', 6));
}

// Gives 0 for an empty or unknown word, which callers read as "no unit written".
int unitOfWord(const QString& word)
{
    if (word == QLatin1String("mm"))
        return Units::Millimetre;
    if (word == QLatin1String("mil") || word == QLatin1String("ml"))
        return Units::Mil;
    return 0;
}

// "5 mm" gives 5 with the millimetre unit, and a bare "5" gives unit 0. A percentage or other text
// is refused with both outputs left as they were.
bool readNumber(const QString& text, double& value, int& unit)
{
    QString number;
    QString word;
    if (!readPart(text, number, word) || word == QLatin1String(kPercentWord))
        return false;
    bool ok = false;
    value = number.toDouble(&ok);
    unit = unitOfWord(word);
    return ok;
}

// For a term type without a numeric kind, `kind` is left unchanged, so it may be used only after a
// true result.
bool kindOfTermType(int termType, Kind& kind)
{
    switch (termType) {
    case BrimelGenerics::TermInteger:
        kind = Kind::Count;
        return true;
    case BrimelGenerics::TermLength:
    case BrimelGenerics::TermLengthMetric:
    case BrimelGenerics::TermLengthInch:
        kind = Kind::Length;
        return true;
    case BrimelGenerics::TermPercent:
        kind = Kind::Percent;
        return true;
    case BrimelGenerics::TermLengthOrPercent:
        kind = Kind::LengthOrPercent;
        return true;
    default:
        return false;
    }
}

QString TypedValue::storedText(Kind kind) const
{
    // Empty but never null: the managers take a null text for "nothing to store".
    QString text = values.isEmpty() ? QStringLiteral("") : values.join(QLatin1Char(','));
    // The mark is written once, after the last number: "10%, 20%" is stored as "10,20%". Only the
    // mixed kind needs it, to tell percentages from lengths.
    if (percent && kind == Kind::LengthOrPercent && !text.isEmpty())
        text += QLatin1String(kPercentWord);
    return text;
}

const QRegExp& syntax(Kind kind)
{
    static const QRegExp count = makeSyntax(Kind::Count);
    static const QRegExp length = makeSyntax(Kind::Length);
    static const QRegExp percent = makeSyntax(Kind::Percent);
    static const QRegExp lengthOrPercent = makeSyntax(Kind::LengthOrPercent);
    switch (kind) {
    case Kind::Count:
        return count;
    case Kind::Length:
        return length;
    case Kind::Percent:
        return percent;
    case Kind::LengthOrPercent:
        return lengthOrPercent;
    }
    return count;
}

// After a failed exact match, matchedLength is the length of the longest partial match. If that
// covers the whole text, more typing can still complete it: "[1," is Intermediate, while "1x"
// stops matching at the x and is Invalid.
TypedValue::State syntaxState(const QRegExp& pattern, const QString& text)
{
    QRegExp rx = pattern;
    if (rx.exactMatch(text))
        return TypedValue::Acceptable;
    return rx.matchedLength() == text.size() ? TypedValue::Intermediate : TypedValue::Invalid;
}

// Guards against losing precision through the display. If the stored number is 0.0123456 and both
// the shown and the typed text read as 0.012346, the stored digits are put back, and only numbers
// that differ from the shown ones change.
void keepShownNumbers(TypedValue& typed, const TypedValue& shown, const QString& stored)
{
    if (typed.state != TypedValue::Acceptable || shown.state != TypedValue::Acceptable || typed.percent
        || shown.percent)
        return;
    // Numbers are paired by position, so a different count on any side leaves the typed values
    // alone.
    const QStringList storedNumbers = stored.split(QLatin1Char(','));
    if (typed.values.size() != shown.values.size() || storedNumbers.size() != shown.values.size())
        return;
    for (int i = 0; i < typed.values.size(); ++i) {
        if (typed.values.at(i) == shown.values.at(i))
            typed.values[i] = storedNumbers.at(i).trimmed();
    }
}

bool holdsOnlyValueCharacters(const QString& text)
{
    static const QString signs = QStringLiteral(".,;:+-<>=[]()%/");
    for (const QChar c : text) {
        // isLetterOrNumber also accepts letters and digits of other scripts, hence the separate
        // ASCII test.
        const bool ascii = c.unicode() < 0x80;
        if (!(ascii && (c.isLetterOrNumber() || c == QLatin1Char(' ') || signs.contains(c))))
            return false;
    }
    return true;
}

// `displayUnit` applies only to lengths typed without a unit. Refusals for units, bounds and size
// are Intermediate rather than Invalid, because the shape is right and further typing can mend the
// value.
TypedValue readTypedValue(const QString& text, Kind kind, int displayUnit)
{
    const TypedValue::State state = syntaxState(syntax(kind), text);
    if (state == TypedValue::Invalid)
        return refused(state, QStringLiteral("This cell does not take this text."));
    if (state == TypedValue::Intermediate)
        return refused(state, QStringLiteral("The value is not complete."));

    TypedValue result;
    result.state = TypedValue::Acceptable;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        result.opCode = BrimelGenerics::VAL;
        return result;
    }
    if (trimmed == QLatin1String("N/A") || trimmed == QLatin1String("n/a")) {
        result.opCode = BrimelGenerics::NA;
        return result;
    }

    // Split into the number parts and the operator; the syntax has made sure of the shape.
    QStringList parts;
    QString tailWord;
    bool interval = false;
    const QChar first = trimmed.at(0);
    if (first == QLatin1Char('[') || first == QLatin1Char('(')) {
        // lastIndexOf gives -1 for the bracket that is absent, so the larger position is the
        // closing one. In "[1, 2) mm" it is 5, which leaves "1, 2" as the parts and "mm" as the
        // tail.
        const int close = qMax(trimmed.lastIndexOf(QLatin1Char(']')), trimmed.lastIndexOf(QLatin1Char(')')));
        result.opCode = intervalCode(first, trimmed.at(close));
        parts = trimmed.mid(1, close - 1).split(QLatin1Char(','));
        tailWord = trimmed.mid(close + 1).trimmed();
        interval = true;
    } else if (first == QLatin1Char('<') || first == QLatin1Char('>') || first == QLatin1Char('=')) {
        const bool orEqual = trimmed.size() > 1 && trimmed.at(1) == QLatin1Char('=') && first != QLatin1Char('=');
        if (first == QLatin1Char('='))
            result.opCode = BrimelGenerics::EQ;
        else if (first == QLatin1Char('<'))
            result.opCode = orEqual ? BrimelGenerics::LE : BrimelGenerics::LT;
        else
            result.opCode = orEqual ? BrimelGenerics::GE : BrimelGenerics::GT;
        parts << trimmed.mid(orEqual ? 2 : 1);
    } else if (trimmed.contains(QLatin1Char(':'))) {
        // A range is the closed interval of its ends.
        result.opCode = BrimelGenerics::CC;
        parts = trimmed.split(QLatin1Char(':'));
        interval = true;
    } else {
        result.opCode = BrimelGenerics::VAL;
        parts = trimmed.split(QRegExp(QStringLiteral("[,;]")));
    }

    QStringList numbers;
    QStringList words;
    for (const QString& part : parts) {
        QString number;
        QString word;
        if (!readPart(part, number, word))
            return refused(TypedValue::Invalid, QStringLiteral("This cell does not take this text."));
        numbers << number;
        if (!word.isEmpty())
            words << word;
    }
    if (!tailWord.isEmpty())
        words << tailWord;

    // One unit stands for every number of the text.
    int unit = 0;
    for (const QString& word : words) {
        const bool isPercent = word == QLatin1String(kPercentWord);
        // Percent gets -1 to stay distinct from 0, which means no unit so far. Thus "1 mm, 2"
        // reads both numbers as millimetres, while "1 mm, 2 mil" and "5%, 3 mm" are refused.
        const int wordUnit = isPercent ? -1 : unitOfWord(word);
        if (unit != 0 && wordUnit != unit)
            return refused(TypedValue::Intermediate, QStringLiteral("Write one unit for the whole value."));
        unit = wordUnit;
        result.percent = isPercent;
    }

    // The bounds can be compared as typed because one unit holds for both. "2:1" is refused, and
    // "3:3" passes as a closed interval.
    if (interval) {
        const double lower = numbers.at(0).toDouble();
        const double upper = numbers.at(1).toDouble();
        if (lower > upper)
            return refused(TypedValue::Intermediate,
                           QStringLiteral("The lower bound must not be above the upper bound."));
        if (lower == upper && result.opCode != BrimelGenerics::CC)
            return refused(TypedValue::Intermediate,
                           QStringLiteral("An interval with equal bounds must include them: [a, a]."));
    }

    const bool isLength = kind == Kind::Length || (kind == Kind::LengthOrPercent && !result.percent);
    // Cells show six significant digits in general notation. A larger number would show with an exponent
    // ("1e+14"), and a count or percentage with more digits rounded: texts that do not type back to the
    // value. Lengths are measured in mil, the display unit with the larger numbers.
    for (const QString& number : numbers) {
        const double value = number.toDouble();
        if (isLength)
            result.values << inchText(value, unit > 0 ? unit : displayUnit);
        else
            result.values << number;
        // Lengths are in inches by now, so the factor 1000 gives mil: "25400 mm" is 1000 inches,
        // or 1000000 mil, and is refused.
        const double shown = isLength ? result.values.last().toDouble() * 1000.0 : value;
        if (qAbs(shown) >= kLargestShownNumber)
            return refused(TypedValue::Intermediate, QStringLiteral("The value is too large for this cell."));
        // A percentage of 12.34567 would show as 12.3457 and is refused.
        if (!isLength && QString::number(value, 'g', 6).toDouble() != value)
            return refused(TypedValue::Intermediate, QStringLiteral("The cell shows at most six significant digits."));
    }
    return result;
}

// An empty result means no problem. Only the four interval operators are checked, and unlike in
// typed text, equal bounds pass for each of them.
QString storedValueProblem(int opCode, const QVector<double>& numbers)
{
    switch (opCode) {
    case BrimelGenerics::OO:
    case BrimelGenerics::CO:
    case BrimelGenerics::OC:
    case BrimelGenerics::CC:
        break;
    default:
        return QString();
    }
    if (numbers.size() != 2)
        return QStringLiteral("an interval needs two bounds");
    const double lower = numbers.at(0);
    const double upper = numbers.at(1);
    // A lower bound recognised by isMinIntBound, or an upper one by isMaxIntBound, is exempt from
    // the order test.
    if (BrimelGenerics::isMinIntBound(lower) || BrimelGenerics::isMaxIntBound(upper) || lower <= upper)
        return QString();
    return QStringLiteral("the lower bound is above the upper bound");
}

// A '|' already in the text stays, and listShownText later turns it into ';' as well.
QString listStoredText(const QString& text)
{
    return QString(text).replace(QLatin1Char(';'), QLatin1Char('|'));
}

QString listShownText(const QString& stored)
{
    return QString(stored).replace(QLatin1Char('|'), QLatin1Char(';'));
}

// Splits at both separators, so stored and shown texts read alike: "a;; b|c" gives a, b and c.
QStringList listEntries(const QString& text)
{
    QStringList entries;
    for (const QString& part : text.split(QRegExp(QStringLiteral("[|;]")), Qt::SkipEmptyParts)) {
        const QString entry = part.trimmed();
        // SkipEmptyParts drops only parts of no length. A part made of blanks becomes empty only
        // after trimming.
        if (!entry.isEmpty())
            entries << entry;
    }
    return entries;
}

} // namespace ValueText
} // namespace KVX4RuleTable
