// RuleTableManager: the text of term values.
#include "error_reports.h"
#include "kvx4_modules.h"
#include "ruletablemanager.h"
#include "valuetext.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QSet>

namespace KVX4RuleTable {

namespace {

using BrimelGenerics::Units;

// Both texts do double duty: formatNumericValues puts them in place of an open bound, and
// formatOperatorText recognises an open interval by comparing with the same constants.
const QString kMinInt = QStringLiteral("MININT");
const QString kMaxInt = QStringLiteral("MAXINT");

QString opCodeText(int opCode)
{
    return BrimelGenerics::LeadRulesSet::getOpCodeMap().value(opCode);
}

// A length in display units: rounded to three decimals, without trailing zeros.
QString lengthText(double value)
{
    // 2.5 first becomes "2.500" and then "2.5"; 0.12345 becomes "0.123".
    QString text = Units::GenBrimelRemoveTrailingZeros(QString::number(value, 'f', 3));
    // A tiny negative length such as -0.0001 rounds to "-0.000", which would otherwise be shown as
    // a minus zero.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// The text of a stored value the cell text cannot show: the operator and the value as stored. Logged
// once per such value, since the text is asked for on every repaint.
QString rawValueText(const BrimelGenerics::Term& term, const QString& problem)
{
    const QString raw = QStringLiteral("%1 %2").arg(term.getOpCodeAsString(), term.getStrValue());
    // The set lives as long as the process and is shared by all managers. The key holds the term
    // name too, so the same bad value in another term still gets its own log line.
    static QSet<QString> reported;
    const QString key = term.getName() + QLatin1Char('\n') + raw;
    if (!reported.contains(key)) {
        reported.insert(key);
        gen__log_write("INTERNAL", "Term %s: the stored value \"%s\" is shown as stored: %s at %s\n",
                       qPrintable(term.getName()), qPrintable(raw), qPrintable(problem), Module::RuleTable);
    }
    return raw;
}

} // namespace

// Chooses the text by term type: lists and strings come from the stored text, while numbers go
// through formatNumericValues. An integer is formatted without a unit whatever withUnits says.
QString RuleTableManager::formatTermValue(const Term* term, bool withUnits)
{
    if (!term)
        return QString();
    switch (term->getTermType()) {
    case BrimelGenerics::TermNone:
        return QString();
    case BrimelGenerics::TermList:
        return ValueText::listShownText(term->getStrValue());
    case BrimelGenerics::TermInteger:
        return formatNumericValues(term, false);
    case BrimelGenerics::TermLength:
    case BrimelGenerics::TermLengthMetric:
    case BrimelGenerics::TermPercent:
    case BrimelGenerics::TermLengthInch:
        return formatNumericValues(term, withUnits);
    case BrimelGenerics::TermString:
    case BrimelGenerics::TermText:
        return term->getStrValue();
    default:
        return gen__nls_message(Module::RuleTable, 488, "Unknown Value Type");
    }
}

QString RuleTableManager::formatNumericValues(const Term* term, bool withUnits)
{
    if (!term)
        return QString();
    const int termType = term->getTermType();
    // Every length is stored in inches.
    const bool isLength = termType == BrimelGenerics::TermLength || termType == BrimelGenerics::TermLengthMetric
        || termType == BrimelGenerics::TermLengthInch;
    // Zero marks a term that is not a length; the code below tests it both for choosing the unit
    // text and for deciding whether to convert.
    const int sourceUnit = isLength ? Units::Inch : 0;
    if (!mUnitsProvider)
        return QString();
    const int displayUnit = ValueText::displayUnit(mUnitsProvider);
    // Both checks come before any number is formatted: first that the stored text can be read as
    // numbers, then that the numbers fit the operator. A value failing either is shown as stored.
    if (!term->isValueValid())
        return rawValueText(*term, QStringLiteral("the value text is not a list of numbers"));
    const QString problem = ValueText::storedValueProblem(term->getOpCode(), term->getNumericValues());
    if (!problem.isEmpty())
        return rawValueText(*term, problem);
    // The property must be absent: said so, not as the unit alone, which looks like no term at all.
    if (term->getOpCode() == BrimelGenerics::NA)
        return QStringLiteral("N/A");

    QString unitText;
    if (withUnits) {
        if (sourceUnit != 0)
            unitText = Units::toNotification(displayUnit);
        else if (termType == BrimelGenerics::TermPercent)
            unitText = QStringLiteral("%");
    }

    // Open bounds are tested before the conversion, because scaling a bound marker from inches
    // would turn it into an ordinary number. Numbers that are not lengths keep six significant
    // digits, so 1234567 reads "1.23457e+06".
    QStringList texts;
    for (double number : term->getNumericValues()) {
        if (BrimelGenerics::isMinIntBound(number))
            texts.append(kMinInt);
        else if (BrimelGenerics::isMaxIntBound(number))
            texts.append(kMaxInt);
        else if (sourceUnit != 0)
            texts.append(lengthText(Units::GenBrimelConvertUnits(number, sourceUnit, displayUnit)));
        else
            texts.append(QString::number(number, 'g', 6));
    }
    QString text = formatOperatorText(texts, term->getOpCode());
    // The separating space is added even without a unit, so a plain 5 with EQ ends as "5 ".
    text.append(QStringLiteral(" %1").arg(unitText));
    return text;
}

// Joins formatted numbers with their operator. EQ and VAL show the values alone, the comparisons
// put their symbol in front, and the four interval codes need exactly two values. In an interval
// code the first letter belongs to the lower end and the second to the upper end, O for open and C
// for closed.
QString RuleTableManager::formatOperatorText(const QStringList& values, int opCode)
{
    return runInErrorHandler([&]() -> QString {
        switch (opCode) {
        case BrimelGenerics::EQ:
        case BrimelGenerics::VAL: {
            // rewriteValueList changes its argument in place, so it is given a copy.
            QStringList list = values;
            KVX4DataDef::SingleToneManager::GetInstance()->rewriteValueList(list);
            return list.join(QStringLiteral("; "));
        }
        case BrimelGenerics::LT:
        case BrimelGenerics::GT:
        case BrimelGenerics::GE:
        case BrimelGenerics::LE:
        case BrimelGenerics::NE:
            return QStringLiteral("%1 %2").arg(opCodeText(opCode), values.join(QStringLiteral("; ")));
        case BrimelGenerics::OO:
        case BrimelGenerics::CO:
        case BrimelGenerics::OC:
        case BrimelGenerics::CC:
            break;
        default:
            return QString();
        }

        KVX4_CHECK(Module::RuleTable, values.count() == 2);
        const QString& val1 = values.at(0);
        const QString& val2 = values.at(1);
        const bool openLower = val1 == kMinInt;
        const bool openUpper = val2 == kMaxInt;
        // One open bound beside a bound of 0 is still a one-sided interval, not a single value.
        if (openLower == openUpper && val1.toDouble() == val2.toDouble())
            return QStringLiteral("%1 ").arg(val1);
        if (openLower) {
            // Only the upper end matters here, so the second letter decides: MININT and 5 under CO
            // give the LT symbol and 5, under OC the LE symbol and 5.
            const int lessCode = (opCode == BrimelGenerics::OO || opCode == BrimelGenerics::CO) ? BrimelGenerics::LT
                                                                                               : BrimelGenerics::LE;
            return QStringLiteral("%1 %2 ").arg(opCodeText(lessCode), val2);
        }
        if (openUpper) {
            // Here the first letter decides: 5 and MAXINT under OC give the GT symbol and 5.
            const int greaterCode = (opCode == BrimelGenerics::OO || opCode == BrimelGenerics::OC)
                ? BrimelGenerics::GT
                : BrimelGenerics::GE;
            return QStringLiteral("%1 %2 ").arg(opCodeText(greaterCode), val1);
        }
        KVX4_CHECK(Module::RuleTable, val1.toDouble() < val2.toDouble());
        // An interval's symbol has two characters, one for each end; they are split to enclose the
        // bounds.
        const QString condStr = opCodeText(opCode);
        KVX4_CHECK(Module::RuleTable, condStr.length() == 2);
        return QStringLiteral("%1%2, %3%4 ").arg(QString(condStr.at(0)), val1, val2, QString(condStr.at(1)));
    }, QString());
}

// A column that takes lengths or percentages is decided by the last character alone: "50%" is a
// percentage, "50" a length.
int RuleTableManager::ruleTermTypeForValue(TermDataPtr column, const QString& value)
{
    if (!column)
        return BrimelGenerics::TermNone;
    if (column->termType == BrimelGenerics::TermLengthOrPercent)
        return value.endsWith(QLatin1Char('%')) ? BrimelGenerics::TermPercent : BrimelGenerics::TermLength;
    return column->termType;
}

} // namespace KVX4RuleTable
