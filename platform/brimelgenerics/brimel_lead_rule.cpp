#include "brimel_lead_rule.h"

namespace BrimelGenerics {

namespace {
bool isNumberVariant(const QVariant& value)
{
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
    : mName(name)
    , mCondition(condition)
    , mValue(value)
    , mTermType(termType)
{
}

QString LeadRule::getValueAsString(bool /*withOperator*/) const
{
    if (mValue.isNull() || !mValue.isValid())
        return QString();
    if (isNumberVariant(mValue) && mValue.userType() != QMetaType::Int
        && mValue.userType() != QMetaType::LongLong)
        return QString::number(mValue.toDouble(), 'g', 15);
    if (mValue.userType() == QMetaType::Bool)
        return mValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return mValue.toString();
}

bool LeadRule::sameContent(const LeadRule& other) const
{
    if (mName != other.mName || mCondition != other.mCondition || mTermType != other.mTermType
        || mExtra != other.mExtra)
        return false;
    const bool numberA = isNumberVariant(mValue);
    const bool numberB = isNumberVariant(other.mValue);
    if (numberA && numberB)
        return mValue.toDouble() == other.mValue.toDouble();
    if (numberA != numberB)
        return false;
    // Texts, bools and null values compare by their text (a null value is an empty text).
    return getValueAsString(false) == other.getValueAsString(false);
}

} // namespace BrimelGenerics
