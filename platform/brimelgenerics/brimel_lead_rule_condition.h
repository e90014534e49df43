#pragma once
// LeadRuleCondition: the rules of one condition in one rule table, as an editor groups them.
#include "brimel_lead_rule.h"

#include <QList>
#include <QString>
#include <memory>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// A name (the condition's) and a list of shared rules. The rules are shared with whoever handed
// them in (std::shared_ptr); the list itself is this object's. Rule names are compared ignoring case.
//
// Change mark: deleteRule, replaceRule and setRule set it; addRule and append do not (they fill the
// list, as when rules are loaded or a placeholder rule is made for a cell); dataChanged(bool) sets
// it explicitly and resetDataChanged() clears it.
class BRIMELGENERICS_EXPORT LeadRuleCondition
{
public:
    using RulePtr = std::shared_ptr<LeadRule>;

    explicit LeadRuleCondition(const QString& name);
    // A condition named `name` holding copies of other's rules (new objects, not shared with other),
    // each copy's condition set to `name`. `number` is kept as getNumber() (a position or priority
    // hint the caller chooses). The new object is marked changed.
    LeadRuleCondition(const QString& name, int number, const LeadRuleCondition& other);
    virtual ~LeadRuleCondition();

    const QString& getName() const { return mName; }
    int getNumber() const { return mNumber; }

    const QList<RulePtr>& getListOfRules() const { return mRules; }
    // The first rule of that name (ignoring case); null if absent.
    RulePtr getRule(const QString& name) const;

    // Appends the rule (shared). Null is ignored.
    void addRule(const RulePtr& rule);
    // Appends every rule of the list (shared), in order; nulls are ignored.
    void append(const QList<RulePtr>& rules);
    void append(const RulePtr& rule) { addRule(rule); }
    // Removes every rule of that name (ignoring case) / that very rule object; false if none.
    bool deleteRule(const QString& name);
    bool deleteRule(const LeadRule* rule);
    // Puts the rule in place of the first rule of the same name, dropping any others of that name,
    // or appends it when there is none.
    void replaceRule(const RulePtr& rule);
    // Keeps the rule when this very object is already in the list (e.g. after a rename), else as
    // replaceRule. Marks the condition changed either way.
    void setRule(const RulePtr& rule);

    void dataChanged(bool changed) { mDataChanged = changed; }
    bool dataChanged() const { return mDataChanged; }
    // Clears the change mark.
    virtual void resetDataChanged();

private:
    QString mName;
    QList<RulePtr> mRules;
    int mNumber = 0;
    bool mDataChanged = false;
};

} // namespace BrimelGenerics
