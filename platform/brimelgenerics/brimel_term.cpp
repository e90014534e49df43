/*
 * Keeps a term's value as text and, for numeric types, also as the numbers parsed from it, and
 * translates operators between codes, names and display texts. The constructors and setTermType go
 * through setValue, which hands numeric text to parseNumericText and keeps the verdict in mValid.
 * getValueAsString later formats those numbers through numberText, or falls back on the stored
 * text when the type is not numeric or parsing failed.
 */
#include "brimel_term.h"

#include "brimel_lead_rule.h"
#include "brimel_lead_rules_set.h"


namespace BrimelGenerics {

namespace {

struct OpName
{
    OpCode code;
    const char* name;
};

const OpName kOpNames[] = {
    {EQ, "EQ"}, {LT, "LT"}, {GT, "GT"}, {GE, "GE"}, {LE, "LE"}, {NE, "NE"}, {NA, "NA"},
    {VAL, "VAL"}, {OO, "OO"}, {CO, "CO"}, {OC, "OC"}, {CC, "CC"}, {RANGE, "RANGE"},
};

const QString kMinInt = QStringLiteral("MININT");
const QString kMaxInt = QStringLiteral("MAXINT");

} // namespace

Term::Term(const QString& name, const QString& value, const QString& opText, const QString& defaultValue,
           int termType)
    : mName(name)
    , mDefault(defaultValue)
    , mTermType(termType)
    , mOpCode(opCodeFromText(opText))
{
    setValue(value);
    // Reset after setValue, which sets the flag; a newly built term starts unchanged.
    mChanged = false;
}

Term::Term(const QString& name, int termType, OpCode opCode, const QString& value, const QString& defaultValue)
    : mName(name)
    , mDefault(defaultValue)
    , mTermType(termType)
    , mOpCode(opCode)
{
    setValue(value);
    mChanged = false;
}

Term::Term(const QString& name, const LeadRule& rule)
    : mName(name)
    , mTermType(rule.getTermType())
    , mOpCode(VAL)
{
    setValue(rule.getStrValue());
    mChanged = false;
}

void Term::setTermType(int termType)
{
    // Set before setValue runs, since that reads the type to decide whether and how to parse the
    // text again.
    mTermType = termType;
    setValue(mStrValue);
}

bool Term::setValue(const QString& text)
{
    mStrValue = text;
    // parseNumericText only appends, so old numbers must go first. After a failure the parts that
    // did parse remain: "1,x,3" leaves 1 and 3 with mValid false.
    mNumbers.clear();
    mValid = true;
    if (isNumericTermType(mTermType))
        mValid = parseNumericText(text, mTermType, &mNumbers);
    mChanged = true;
    return mValid;
}

void Term::setOpCode(int opCode)
{
    mOpCode = static_cast<OpCode>(opCode);
    mChanged = true;
}

QString Term::getValueAsString(bool withOperator) const
{
    if (!isNumericTermType(mTermType) || !mValid)
        return mStrValue;

    QStringList texts;
    texts.reserve(mNumbers.size());
    for (double number : mNumbers)
        texts << numberText(number);
    const QString values = texts.join(QLatin1Char(','));
    if (!withOperator)
        return values;

    switch (mOpCode) {
    case LT: case GT: case GE: case LE: case NE:
        return LeadRulesSet::getOpCodeMap().value(mOpCode) + QLatin1Char(' ') + values;
    case NA:
        return LeadRulesSet::getOpCodeMap().value(NA);
    case OO: case CO: case OC: case CC: {
        // The operator text is cut after its first character and the numbers go between: a text
        // "[]" with 1 and 5 would give "[1:5]".
        const QString brackets = LeadRulesSet::getOpCodeMap().value(mOpCode);
        return brackets.left(1) + texts.join(QLatin1Char(':')) + brackets.mid(1);
    }
    case RANGE:
        return texts.join(QLatin1Char(':'));
    default:
        return values;
    }
}

bool Term::sameContent(const Term& other) const
{
    // Text and numbers must both agree, so "1" and "1.0" differ despite equal numbers. The changed
    // flag is not compared.
    return mName == other.mName && mTermType == other.mTermType && mOpCode == other.mOpCode
        && mStrValue == other.mStrValue && mNumbers == other.mNumbers && mDefault == other.mDefault
        && mExtra == other.mExtra;
}

QString Term::opCodeName(int opCode)
{
    for (const OpName& entry : kOpNames)
        if (entry.code == opCode)
            return QString::fromLatin1(entry.name);
    return QString();
}

OpCode Term::opCodeFromName(const QString& name, bool* ok)
{
    const QString trimmed = name.trimmed();
    for (const OpName& entry : kOpNames) {
        if (trimmed.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return entry.code;
        }
    }
    if (ok)
        *ok = false;
    return OpNone;
}

OpCode Term::opCodeFromText(const QString& text, bool* ok)
{
    bool known = false;
    // Names are tried first, ignoring case; only then are the display texts compared, exactly.
    OpCode code = opCodeFromName(text, &known);
    if (!known) {
        const QString trimmed = text.trimmed();
        const QMap<int, QString>& map = LeadRulesSet::getOpCodeMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.value() == trimmed) {
                code = static_cast<OpCode>(it.key());
                known = true;
                break;
            }
        }
    }
    if (ok)
        *ok = known;
    return known ? code : OpNone;
}

bool Term::parseNumericText(const QString& text, int termType, QVector<double>* numbers)
{
    bool allParsed = true;
    const int size = text.size();
    const QChar* chars = text.constData();
    int start = 0;
    // An empty text gets one pass whose empty part is skipped, so it counts as parsed, with no
    // numbers.
    while (start <= size) {
        int end = start;
        while (end < size && chars[end] != QLatin1Char(',') && chars[end] != QLatin1Char(':'))
            ++end;
        QStringRef part = text.midRef(start, end - start).trimmed();
        start = end + 1;
        // Trimmed again because a space may precede the sign: "5 %" becomes "5". For other types
        // the sign stays and the conversion fails.
        if (termType == TermPercent && part.endsWith(QLatin1Char('%')))
            part = part.left(part.size() - 1).trimmed();
        if (part.isEmpty())
            continue;
        if (part == kMinInt) {
            numbers->append(MININT_BOUND);
            continue;
        }
        if (part == kMaxInt) {
            numbers->append(MAXINT_BOUND);
            continue;
        }
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !qIsFinite(value)) {
            allParsed = false;
            continue;
        }
        numbers->append(value);
    }
    return allParsed;
}

QString Term::numberText(double value)
{
    if (isMinIntBound(value))
        return kMinInt;
    if (isMaxIntBound(value))
        return kMaxInt;
    // Fifteen significant digits hide binary rounding, so 0.1 prints as "0.1"; large values turn
    // to exponent form, 1e15 giving "1e+15".
    return QString::number(value, 'g', 15);
}

} // namespace BrimelGenerics
