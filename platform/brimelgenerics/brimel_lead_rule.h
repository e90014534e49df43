#pragma once
// LeadRule: a value attached to a condition in a rule table.
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// A rule: a name (its column), the name of the condition it belongs to, a value (a QVariant, in
// practice a text or a number) and a value type (TermType number). A plain value; copies are
// independent.
class BRIMELGENERICS_EXPORT LeadRule
{
public:
    LeadRule(const QString& name, const QVariant& value, const QString& condition, int termType);

    const QString& getName() const { return mName; }
    void setRuleName(const QString& name) { mName = name; }
    const QString& getCondition() const { return mCondition; }
    void setCondition(const QString& condition) { mCondition = condition; }

    // The value as text: a text as it is, a number in general notation (up to 15 digits), a bool as
    // "true"/"false", a null value as "". Rules carry no operator: the flag changes nothing and is
    // there for symmetry with Term.
    QString getValueAsString(bool withOperator = false) const;
    const QVariant& getValue() const { return mValue; }
    // Same as getValueAsString(false).
    QString getStrValue() const { return getValueAsString(false); }
    void setValue(const QVariant& value) { mValue = value; }

    int getTermType() const { return mTermType; }
    void setTermType(int termType) { mTermType = termType; }

    // Keys of the rule's file entry that this library does not know; kept for writing back.
    const QJsonObject& extraFields() const { return mExtra; }
    void setExtraFields(const QJsonObject& extra) { mExtra = extra; }

    // Same name, condition, type, value and extra fields. Values compare as numbers when both are
    // numbers, else by type and value.
    bool sameContent(const LeadRule& other) const;
    bool operator==(const LeadRule& other) const { return sameContent(other); }
    bool operator!=(const LeadRule& other) const { return !sameContent(other); }

private:
    QString mName;
    QString mCondition;
    QVariant mValue;
    QJsonObject mExtra;
    int mTermType;
};

} // namespace BrimelGenerics
