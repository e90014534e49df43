#pragma once
// CmpClassManager: the rule table manager of the component classification.
#include "kvx4ruletable_global.h"
#include "ruletablemanager.h"

namespace KVX4RuleTable {

// The classification rule table of one supplier: every row is a classification condition (package,
// lead and body properties as terms, "BaseType" the package family) with the rules "Alias",
// "SYMMETRICAL" and "BaseType" of the rule table "STANDARD". The manager fixes the seventeen columns,
// renders the cells (the "Title" column shows the package-type description of the condition name),
// names and seeds added rows after the base type of the row they come from, and installs
// CmpPermittedOptions.
//
// The "JEDEC" column shows the row's "BaseType" term; reading and editing its value go to that term.
class KVX4RULETABLE_EXPORT CmpClassManager : public RuleTableManager
{
public:
    // Column positions.
    enum Column {
        PackageTypeColumn = 0,
        TitleColumn = 1,
        SymmetricalColumn = 2,
        JedecColumn = 3,
        LengthColumn = 4,
        WidthColumn = 5,
        ThicknessColumn = 6,
        LeadFormColumn = 7,
        LeadPositionColumn = 8,
        PitchColumn = 9,
        LeadsColumn = 10,
        LeadedSidesColumn = 11,
        EdaNameColumn = 12,
        ZvqNameColumn = 13,
        SubTypeColumn = 14,
        MountTypeColumn = 15,
        PolarityColumn = 16,
        ColumnCount = 17
    };

    // The rule table the classification table shows and edits.
    static const QString& tableName();

    explicit CmpClassManager(const LeadRulesSet& ruleSet);
    ~CmpClassManager() override;

    void setTermStringValue(const QModelIndex& index, const QString& value) override;
    void initColumns() override;
    QString getTermValueText(const QModelIndex& index) override;
    QString getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions) override;
    bool hasLeadRuleCondition(const QString& tableName, const QStringList& names) override;
    void applyRules(const QString& tableName) override;
    QStringList getNewRowNames(const QModelIndex& proxyIndex) override;
    void onRowInserted(ConditionPtr source, ConditionPtr inserted) override;
    bool afterRowInserted(const QString& baseType, const QString& newConditionName,
                          const QModelIndex& index) override;

protected:
    // A first row takes the first base type: its name, its "BaseType" term and rule.
    QString firstRowBaseName() override;
    void onFirstRowMade(Condition& condition, QMap<QString, LeadRuleConditionPtr>& entries) override;

private:
    bool isJedecColumn(const QModelIndex& index);
};

} // namespace KVX4RuleTable
