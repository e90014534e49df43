#pragma once
// LeadRuleTable: a named, ordered list of rules of a rule set.
#include "brimel_lead_rule.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

class LeadRulesSet;

// A rule table owns its rules. Every call that puts rules in copies them (takeRules takes them over); rule pointers handed out
// stay owned by the table and valid until the table's rules are replaced or removed, or the table is
// destroyed. A table belonging to a LeadRulesSet tells the set about conditions its new rules name,
// so the set's getConditionByName stays non-null for them (see LeadRulesSet::updateRules).
class BRIMELGENERICS_EXPORT LeadRuleTable
{
public:
    explicit LeadRuleTable(const QString& name);
    // A copy of the name and of every rule; the copy belongs to no set.
    LeadRuleTable(const LeadRuleTable& other);
    LeadRuleTable& operator=(const LeadRuleTable&) = delete;
    ~LeadRuleTable();

    const QString& getName() const { return mName; }
    int getRuleCount() const { return static_cast<int>(mRules.size()); }
    // The rule at a position: non-null for 0 <= index < getRuleCount(), null outside.
    LeadRule* getRule(int index) const;
    // The rules' condition names in table order, each once (first mention).
    QStringList conditionNamesInOrder() const;

    // Replaces the table's rules by copies of the given ones, in order (nulls skipped). Takes no
    // ownership: the caller keeps its objects.
    void setRules(const QList<LeadRule*>& rules);
    // Replaces the table's rules by the given ones, taken over, in order (nulls skipped).
    // `conditionsKnown`: the caller has made sure that the owning set holds every condition the rules
    // name, so they are not looked up again.
    void takeRules(std::vector<std::unique_ptr<LeadRule>> rules, bool conditionsKnown = false);
    // Appends a copy.
    void addRule(const LeadRule& rule);
    // Removes the rules of a condition (case-sensitive name); the number removed.
    int removeRulesOfCondition(const QString& condition);
    // Renames the condition of every rule naming oldName (case-sensitive); the number renamed.
    int renameCondition(const QString& oldName, const QString& newName);

    // Same name and the same rules in the same order.
    bool sameContent(const LeadRuleTable& other) const;

private:
    friend class LeadRulesSet;
    // Tells the owning set that rules changed; `condition` narrows the check to one new rule's
    // condition (null: check every rule).
    void notifyOwner(const QString* condition = nullptr);
    // The same for new rules naming `conditions`, in table order.
    void notifyOwner(const QStringList& conditions);

    QString mName;
    std::vector<std::unique_ptr<LeadRule>> mRules;
    LeadRulesSet* mOwner = nullptr; // not owned; the set that holds this table
};

} // namespace BrimelGenerics
