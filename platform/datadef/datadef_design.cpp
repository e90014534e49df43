/*
 * Loads a design from JSON into named items with properties, and tests such items against rule
 * conditions. Design::read passes the bytes to fromJson, which checks format and version and then
 * reads both lists through readItem; one malformed entry discards the whole design. DesignMatcher
 * works on one item at a time: a condition holds when its terms all hold, and a term is compared
 * as list, number or wildcard text according to its value type.
 */
#include "datadef_design.h"

#include "datadef_files.h"

#include <brimel_generics.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace KVX4DataDef {

namespace {

const char* const kDesignFormat = "kvx4-design";
const int kDesignVersion = 1;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Reads one entry of "components" or "items"; false with `*error` set for a malformed entry.
bool readItem(const QJsonValue& value, const QString& where, bool component, DesignItem* item, QString* error)
{
    if (!value.isObject()) {
        setError(error, QStringLiteral("%1: not an object").arg(where));
        return false;
    }
    const QJsonObject object = value.toObject();
    const QString nameKey = component ? QStringLiteral("refdes") : QStringLiteral("name");
    const QJsonValue name = object.value(nameKey);
    if (!name.isString() || name.toString().isEmpty()) {
        setError(error, QStringLiteral("%1: missing or empty \"%2\"").arg(where, nameKey));
        return false;
    }
    item->name = name.toString();
    if (component) {
        item->kind = QStringLiteral("component");
    } else {
        const QJsonValue kind = object.value(QStringLiteral("kind"));
        if (!kind.isString() || kind.toString().isEmpty()) {
            setError(error, QStringLiteral("%1 (%2): missing or empty \"kind\"").arg(where, item->name));
            return false;
        }
        item->kind = kind.toString();
    }
    const QJsonValue properties = object.value(QStringLiteral("properties"));
    // A missing "properties" is fine and gives an item without any; an explicit null is rejected,
    // because null is not undefined.
    if (!properties.isUndefined() && !properties.isObject()) {
        setError(error, QStringLiteral("%1 (%2): \"properties\" is not an object").arg(where, item->name));
        return false;
    }
    const QJsonObject props = properties.toObject();
    for (auto it = props.constBegin(); it != props.constEnd(); ++it) {
        const QJsonValue v = it.value();
        // Nested objects and arrays are refused since the matcher compares single values only.
        // Null is let through and later counts as absent.
        if (!(v.isString() || v.isDouble() || v.isBool() || v.isNull())) {
            setError(error, QStringLiteral("%1 (%2): property \"%3\" is not a number, text or bool")
                                .arg(where, item->name, it.key()));
            return false;
        }
        item->properties.insert(it.key(), v);
    }
    return true;
}

// Blank text counts as absent just like null or a missing key, so a property holding only spaces
// satisfies N/A.
bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty());
}

// The text that list and wildcard terms compare with. Fifteen digits hide binary rounding:
// 0.30000000000000004 becomes "0.3". A bool reads as "Yes" or "No", so a term has to use those
// words.
QString valueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    return QString();
}

// Accepts a JSON number or a text that is a number as a whole: " 2.5 " gives 2.5, "2.5 mm" fails.
// Infinity and NaN fail too. The output may have been written even when the result is false.
bool valueNumber(const QJsonValue& value, double* number)
{
    if (value.isDouble()) {
        *number = value.toDouble();
        return std::isfinite(*number);
    }
    if (value.isString()) {
        bool ok = false;
        *number = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(*number);
    }
    return false;
}

bool nearlyEqual(double a, double b)
{
    // The tolerance is 1e-9 up to magnitude 1 and grows with the values beyond it: around 1000 it
    // is 1e-6.
    const double scale = std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= 1e-9 * scale;
}

// Tests a number against the term's parsed numbers. A text that did not parse, or holds no
// numbers, matches nothing, whatever the operator.
bool numericMatches(const BrimelGenerics::Term& term, double value)
{
    using namespace BrimelGenerics;
    const QVector<double>& numbers = term.getNumericValues();
    if (!term.isValueValid() || numbers.isEmpty())
        return false;
    const double first = numbers.first();
    switch (term.getOpCode()) {
    // The numbers are alternatives: "3,5" accepts 3 and 5. NE below is the reverse and must differ
    // from both.
    case OpNone:
    case EQ:
    case VAL:
        for (double n : numbers) {
            if (nearlyEqual(value, n))
                return true;
        }
        return false;
    case NE:
        for (double n : numbers) {
            if (nearlyEqual(value, n))
                return false;
        }
        return true;
    // The four comparisons use the first number only. Near-equal values count as equal, so LT and
    // GE stay exact opposites, as do GT and LE.
    case LT:
        return value < first && !nearlyEqual(value, first);
    case GT:
        return value > first && !nearlyEqual(value, first);
    case LE:
        return value < first || nearlyEqual(value, first);
    case GE:
        return value > first || nearlyEqual(value, first);
    case OO:
    case CO:
    case OC:
    case CC:
    case RANGE: {
        // An interval needs exactly a low and a high number.
        if (numbers.size() != 2)
            return false;
        const double low = numbers.at(0);
        const double high = numbers.at(1);
        // RANGE includes both ends, like CC. With "(1:5]" the low end is open and the high end
        // closed, so 1 fails while 5 passes.
        const bool lowClosed = term.getOpCode() == CO || term.getOpCode() == CC || term.getOpCode() == RANGE;
        const bool highClosed = term.getOpCode() == OC || term.getOpCode() == CC || term.getOpCode() == RANGE;
        // An open bound is not compared at all, so even a value below the sentinel number passes.
        const bool aboveLow = isMinIntBound(low)
            || (lowClosed ? value > low || nearlyEqual(value, low) : value > low && !nearlyEqual(value, low));
        const bool belowHigh = isMaxIntBound(high)
            || (highClosed ? value < high || nearlyEqual(value, high) : value < high && !nearlyEqual(value, high));
        return aboveLow && belowHigh;
    }
    default:
        return false;
    }
}

} // namespace

// An exact key wins; otherwise the first key equal but for case is taken. The undefined result for
// an unknown name is what the matcher treats as absent.
QJsonValue DesignItem::property(const QString& name) const
{
    const auto exact = properties.constFind(name);
    if (exact != properties.constEnd())
        return exact.value();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QJsonValue(QJsonValue::Undefined);
}

std::unique_ptr<Design> Design::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString()));
        return nullptr;
    }
    return fromJson(file.readAll(), path, error);
}

std::unique_ptr<Design> Design::fromJson(const QByteArray& data, const QString& sourceName, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, QStringLiteral("%1: %2: %3")
                            .arg(sourceName, BrimelGenerics::UtilHelpers::placeText(data, parseError.offset), parseError.errorString()));
        return nullptr;
    }
    if (!document.isObject()) {
        setError(error, QStringLiteral("%1: the top level is not an object").arg(sourceName));
        return nullptr;
    }
    const QJsonObject top = document.object();
    // A missing or non-text "format" reads as an empty string and fails here as well.
    if (top.value(QStringLiteral("format")).toString() != QLatin1String(kDesignFormat)) {
        setError(error, QStringLiteral("%1: \"format\" is not \"%2\"").arg(sourceName, QLatin1String(kDesignFormat)));
        return nullptr;
    }
    const QJsonValue version = top.value(QStringLiteral("version"));
    // The comparison is made on the double, so 1.5 is refused rather than cut to 1; the text "1"
    // is refused too.
    if (!version.isDouble() || version.toDouble() != kDesignVersion) {
        setError(error, QStringLiteral("%1: \"version\" is not %2").arg(sourceName).arg(kDesignVersion));
        return nullptr;
    }
    auto design = std::make_unique<Design>();
    design->name = top.value(QStringLiteral("name")).toString();
    const struct
    {
        const char* key;
        bool component;
    } lists[] = {{"components", true}, {"items", false}};
    for (const auto& list : lists) {
        const QString key = QLatin1String(list.key);
        const QJsonValue value = top.value(key);
        // Either list may be left out, which leaves a design with fewer items or none.
        if (value.isUndefined())
            continue;
        if (!value.isArray()) {
            setError(error, QStringLiteral("%1: \"%2\" is not an array").arg(sourceName, key));
            return nullptr;
        }
        const QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i) {
            DesignItem item;
            // The place text names the entry by its zero-based index, as in "board.json:
            // items[3]", so that the message points at the faulty one.
            if (!readItem(array.at(i), QStringLiteral("%1: %2[%3]").arg(sourceName, key).arg(i), list.component,
                          &item, error))
                return nullptr;
            design->items.append(item);
        }
    }
    return design;
}

// Terms are joined by "and", and the first failure ends the loop. A condition without terms
// matches every item.
bool DesignMatcher::conditionMatches(const BrimelGenerics::Condition& condition, const DesignItem& item)
{
    for (int i = 0; i < condition.getTermCount(); ++i) {
        const BrimelGenerics::Term* term = condition.getTermAt(i);
        if (term && !termMatches(*term, item))
            return false;
    }
    return true;
}

bool DesignMatcher::termMatches(const BrimelGenerics::Term& term, const DesignItem& item)
{
    using namespace BrimelGenerics;
    const QJsonValue value = item.property(term.getName());
    // N/A must be answered before the next check, which turns down absent values.
    if (term.getOpCode() == NA)
        return isAbsent(value);
    // Holds for NE too: an item lacking the property is not taken as "different".
    if (isAbsent(value))
        return false;
    const int type = term.getTermType();
    const bool negated = term.getOpCode() == NE;
    if (type == TermList) {
        const QString text = valueText(value);
        bool found = false;
        for (const QString& entry : term.getStrValue().split(QLatin1Char('|'))) {
            if (entry.trimmed().compare(text, Qt::CaseInsensitive) == 0) {
                found = true;
                break;
            }
        }
        // NE flips the result: with "A|B", the value "a" is found, so EQ matches and NE does not.
        // Operators other than NE behave like EQ here.
        return found != negated;
    }
    if (isNumericTermType(type)) {
        double number = 0;
        // A value that is no number fails under NE as well.
        if (!valueNumber(value, &number))
            return false;
        // NE is handled inside, so the result must not be flipped again. The number is compared as
        // it stands, without unit conversion.
        return numericMatches(term, number);
    }
    if (type == TermString || type == TermText)
        return wildcardMatches(term.getStrValue().trimmed(), valueText(value)) != negated;
    // Types without a comparison, such as TermNone and TermLengthOrPercent, can match only through
    // N/A above.
    return false;
}

bool DesignMatcher::wildcardMatches(const QString& pattern, const QString& text)
{
    return BrimelGenerics::Wildcard::matches(pattern, text);
}

} // namespace KVX4DataDef
