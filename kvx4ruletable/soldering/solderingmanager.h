#pragma once
// SolderingManager: the rule table manager of the soldering rules.
#include "kvx4ruletable_global.h"
#include "ruletablemanager.h"

namespace KVX4RuleTable {

// The soldering rules of one supplier: every row is a lead configuration (a condition with the lead
// type, lead form and dimensions as terms), and each of the rule tables "LevelA", "LevelB" and "LevelC"
// gives the row its fillet values (the rules "Toe", "Heel", "Side", "Periphery", "Outer", "Inner") for
// that acceptability level. The levels share the rows: adding, renaming and deleting a row changes all
// three, while the fillets differ per level. The manager fixes the nineteen columns, hides fillet and
// choice values the option rules of SolderingPermittedOptions forbid for the row's lead type, edits the
// "Name" column as the condition name, asks before deleting, and gives added rows the lead type of
// the row they come from.
//
// Every condition of the rule set is a row, also one without any fillet at any level, in priority
// order; each level's list is kept parallel to the rows.
class KVX4RULETABLE_EXPORT SolderingManager : public RuleTableManager
{
public:
    // Column positions; the first six are rule columns.
    enum Column {
        ToeColumn = 0,
        HeelColumn = 1,
        SideColumn = 2,
        PeripheryColumn = 3,
        OuterColumn = 4,
        InnerColumn = 5,
        NameColumn = 6,
        LeadTypeColumn = 7,
        ExtLeadFormColumn = 8,
        FlatLugColumn = 9,
        LeadsColumn = 10,
        SubTypeColumn = 11,
        LengthColumn = 12,
        WidthColumn = 13,
        HeightColumn = 14,
        PitchColumn = 15,
        LeadFormationColumn = 16,
        PackageTypeColumn = 17,
        PullBackColumn = 18,
        ColumnCount = 19
    };

    // The rule tables of the three levels: "LevelA", "LevelB", "LevelC".
    static const QStringList& levelTableNames();

    explicit SolderingManager(const LeadRulesSet& ruleSet);
    ~SolderingManager() override;

    void loadRuleSet() override;
    // Asks the user first (a modal box); removes the row from every level.
    bool deleteRow(const QString& tableName, const QModelIndex& index) override;
    // The question that the rows go at every level.
    bool confirmRowsDeletion(int count) override;
    // An edit of the "Name" column renames the row's condition at every level; it refuses (internal
    // check) an empty name and one another condition has.
    void setTermValue(const QString& tableName, const QModelIndex& index, const QString& value,
                      OpCode opCode) override;
    void initColumns() override;
    QString getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions) override;
    void applyRules(const QString& tableName) override;
    bool hasExtraRule(const QModelIndex& index) override;
    // As the base answers it, from the row values the column's option rules read (a column no rule
    // governs permits every value) instead of the texts of every term column of the row.
    bool isPermitted(const QModelIndex& index) override;
    void onTableSaved(LeadRuleTable* table) override;
    QStringList getNewRowNames(const QModelIndex& proxyIndex) override;
    void onRowInserted(ConditionPtr source, ConditionPtr inserted) override;
    bool afterRowInserted(const QString& first, const QString& newConditionName, const QModelIndex& index) override;

    // The row's rule of that name (ignoring case) at a level; null when there is none.
    virtual LeadRule* getRuleByName(const QModelIndex& index, const QString& tableName, const QString& ruleName);

protected:
    // A first row takes the first lead type.
    void onFirstRowMade(Condition& condition, QMap<QString, LeadRuleConditionPtr>& entries) override;

private:
    QString cellText(const QModelIndex& index, const QString& tableName, const ConditionList& conditions);
};

} // namespace KVX4RuleTable
