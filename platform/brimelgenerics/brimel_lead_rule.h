#pragma once
// LeadRule: a value attached to a condition in a rule table.
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <memory>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// A rule: a name (its column), the name of the condition it belongs to, a value (a QVariant, in
// practice a text or a number) and a value type (TermType number). A plain value; copies are
// independent. A copy shares the original's data until either changes (copy-on-write), so copying
// rules, and comparing a rule with a copy of it, is cheap.
class BRIMELGENERICS_EXPORT LeadRule
{
public:
    LeadRule(const QString& name, const QVariant& value, const QString& condition, int termType);
    // Copies share the data; a move is a copy, so a moved-from rule stays as it was.
    LeadRule(const LeadRule&) = default;
    LeadRule& operator=(const LeadRule&) = default;

    const QString& getName() const { return d->name; }
    void setRuleName(const QString& name) { own().name = name; }
    const QString& getCondition() const { return d->condition; }
    void setCondition(const QString& condition) { own().condition = condition; }

    // The value as text: a text as it is, a number in general notation (up to 15 digits), a bool as
    // "true"/"false", a null value as "". Rules carry no operator: the flag changes nothing and is
    // there for symmetry with Term.
    QString getValueAsString(bool withOperator = false) const;
    const QVariant& getValue() const { return d->value; }
    // Same as getValueAsString(false).
    QString getStrValue() const { return getValueAsString(false); }
    void setValue(const QVariant& value) { own().value = value; }

    int getTermType() const { return d->termType; }
    void setTermType(int termType) { own().termType = termType; }

    // Keys of the rule's file entry that this library does not know; kept for writing back.
    const QJsonObject& extraFields() const { return d->extra; }
    void setExtraFields(const QJsonObject& extra) { own().extra = extra; }

    // Same name, condition, type, value and extra fields. Values compare as numbers when both are
    // numbers, else by type and value.
    bool sameContent(const LeadRule& other) const;
    bool operator==(const LeadRule& other) const { return sameContent(other); }
    bool operator!=(const LeadRule& other) const { return !sameContent(other); }

private:
    struct Data
    {
        QString name;
        QString condition;
        QVariant value;
        QJsonObject extra;
        int termType;
    };
    // The data to change: this rule's own, copied first while another rule shares it.
    Data& own();

    std::shared_ptr<Data> d; // never null
};

} // namespace BrimelGenerics
