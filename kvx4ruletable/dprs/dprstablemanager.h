#pragma once
// DprsTableManager: the rule table manager of the seven DPRS rule tables.
#include "kvx4ruletable_global.h"
#include "ruletablemanager.h"

#include <datadef_types.h>

namespace KVX4RuleTable {

// One supplier's DPRS rules of one rule type (Component, Fiducial, Restrictions, Testpoint, Holes,
// Ignore, Label; KVX4DataDef::RuleType 0 to 6) in the rule table "STANDARD". Every row is a condition
// whose terms select board items; the rule columns come first and hold the values of the row's rules.
// The rule type fixes the columns (any value outside 0 to 6 gets the Component columns).
//
// Make one with create(), or construct it, call setRuleType and then loadRuleSet, in that order.
//
// Every condition of the rule set is a row, in priority order, also one that no rule names (a row
// whose rules were all emptied), and "STANDARD" always has a list parallel to the rows. Showing a rule
// cell creates no rule; a rule that is absent shows an empty cell.
class KVX4RULETABLE_EXPORT DprsTableManager : public RuleTableManager
{
public:
    // The rule table every DPRS table shows and edits.
    static const QString& tableName();
    // A manager of that rule type over a copy of the rule set, loaded.
    static std::shared_ptr<DprsTableManager> create(const LeadRulesSet& ruleSet, KVX4DataDef::RuleType ruleType);

    explicit DprsTableManager(const LeadRulesSet& ruleSet);
    ~DprsTableManager() override;

    void loadRuleSet() override;
    // Edits the term of the cell's column (the table name is not used): an empty value removes it, a
    // term the condition lacks is created with "EQ", the column's default and value type.
    void setTermValue(const QString& tableName, const QModelIndex& index, const QString& value,
                      OpCode opCode) override;
    void initColumns() override;
    QString getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions) override;
    // Takes effect at the next loadRuleSet.
    void setRuleType(KVX4DataDef::RuleType ruleType) override;
    // Gives the saved table the rules of the rows, row by row.
    void onTableSaved(LeadRuleTable* table) override;
    // (string value of the row's first rule in "STANDARD" or empty, the row's condition name followed by
    // the first number that makes it a new condition name). Fails the internal checks without a proxy
    // model, without a rule table model behind it, or for a row without condition.
    QStringList getNewRowNames(const QModelIndex& proxyIndex) override;
    // The first rule of the cell row's LeadRuleCondition in the table whose name equals ruleName
    // ignoring case; null when there is none. Creates nothing.
    virtual LeadRulePtr getRuleByName(const QModelIndex& index, const QString& tableName, const QString& ruleName);

    KVX4DataDef::RuleType getRuleType() const { return mRuleType; }

private:
    LeadRuleConditionPtr rowLeadRuleCondition(int row, const QString& tableName) const;

    KVX4DataDef::RuleType mRuleType = KVX4DataDef::ComponentRules;
};

} // namespace KVX4RuleTable
