/*
 * A rule is a handle to a data block that its copies share. Setters write through own(), which
 * clones the block while another rule holds it; the code here also turns the value into text and
 * compares rules, using that text for values that are not numbers.
 */
#include "brimel_lead_rule.h"

namespace BrimelGenerics {

namespace {
bool isNumberVariant(const QVariant& value)
{
    // Bool is not listed, so a bool never equals a number in sameContent().
    switch (value.userType()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
} // namespace

LeadRule::LeadRule(const QString& name, const QVariant& value, const QString& condition, int termType)
    : d(std::make_shared<Data>(Data{name, condition, value, QJsonObject(), termType}))
{
}

LeadRule::Data& LeadRule::own()
{
    if (d.use_count() > 1)
        d = std::make_shared<Data>(*d);
    return *d;
}

QString LeadRule::getValueAsString(bool /*withOperator*/) const
{
    const QVariant& value = d->value;
    if (value.isNull() || !value.isValid())
        return QString();
    // Int and LongLong go through toString() below, which keeps all their digits; the other number
    // types pass through double, where 0.1 gives "0.1".
    if (isNumberVariant(value) && value.userType() != QMetaType::Int
        && value.userType() != QMetaType::LongLong)
        return QString::number(value.toDouble(), 'g', 15);
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

bool LeadRule::sameContent(const LeadRule& other) const
{
    if (d == other.d)
        return true;
    if (d->name != other.d->name || d->condition != other.d->condition || d->termType != other.d->termType
        || d->extra != other.d->extra)
        return false;
    const bool numberA = isNumberVariant(d->value);
    const bool numberB = isNumberVariant(other.d->value);
    // The stored types may differ: an Int 5 equals a Double 5.0, while the text "5" equals
    // neither.
    if (numberA && numberB)
        return d->value.toDouble() == other.d->value.toDouble();
    if (numberA != numberB)
        return false;
    // Texts, bools and null values compare by their text (a null value is an empty text).
    return getValueAsString(false) == other.getValueAsString(false);
}

} // namespace BrimelGenerics
