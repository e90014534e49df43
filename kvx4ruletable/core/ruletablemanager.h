#pragma once
// RuleTableManager: one supplier's rule set as table rows and columns.
#include "kvx4ruletable_global.h"
#include "rowstate.h"
#include "termdata.h"

#include <brimel_generics.h>
#include <kvx4_datadef.h>

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>

namespace KVX4RuleTable {

class LeadRuleConditionIndex;

using ConditionPtr = std::shared_ptr<BrimelGenerics::Condition>;
using ConditionList = QList<ConditionPtr>;
using LeadRulePtr = std::shared_ptr<BrimelGenerics::LeadRule>;
using LeadRuleList = QList<LeadRulePtr>;
using LeadRuleConditionPtr = std::shared_ptr<BrimelGenerics::LeadRuleCondition>;
using LeadRuleConditionList = QList<LeadRuleConditionPtr>;
// Table name -> one LeadRuleCondition per row, in row order.
using LeadRuleConditionMap = QMap<QString, LeadRuleConditionList>;

// The rule set a manager works on, copy-on-write: read through -> and *, changed only through edit(),
// which first copies the set while another owner (the data-definition service) shares it. So a manager
// opened on the service's set and a store that hands the service the manager's set copy nothing until
// the manager changes the set, and what the service holds never changes under it.
class KVX4RULETABLE_EXPORT SharedRuleSet
{
public:
    using LeadRulesSet = BrimelGenerics::LeadRulesSet;

    // Shares `ruleSet` when the service holds it, else copies it.
    explicit SharedRuleSet(const LeadRulesSet& ruleSet);
    const LeadRulesSet* operator->() const { return mSet.get(); }
    const LeadRulesSet& operator*() const { return *mSet; }
    explicit operator bool() const { return mSet != nullptr; }
    // The set to change; a copy of it first when it is shared.
    LeadRulesSet& edit();
    // A share for another owner; edit() copies from then on while the other owner keeps it.
    std::shared_ptr<const LeadRulesSet> share() const { return mSet; }
    bool isShared() const { return mSet.use_count() > 1; }

private:
    // Always made as a non-const LeadRulesSet: edit() may change it once it is not shared.
    std::shared_ptr<const LeadRulesSet> mSet;
};

// The editable table view of one supplier's rule set and the only place where editors touch rule data.
// It works on a copy of its own of the rule set (shared with the service until the manager first changes
// it, see SharedRuleSet): row r is the condition mConditionOrigData[r], column c is
// mTermData[c] (rule columns first), and for every rule table mLeadRuleConditions holds one
// LeadRuleCondition per row, in row order. It answers every question a model, delegate or editor asks
// about a cell, applies cell and row edits to the copy, and writes the copy back and hands it to the
// data-definition service when the editor saves.
//
// An abstract base: each rule kind's subclass fills the columns (initColumns), renders cell text
// (getCellText), and calls loadRuleSet() from its constructor once its overrides are in place.
// Row indexes out of range, missing conditions or terms fail the internal checks (InternalException to
// the caller). Not a QObject; shared between model, editor and delegates by std::shared_ptr.
//
// Name lookups in the LeadRuleCondition lists go through an index kept in step with the lists by every
// operation here. The lists change only here or through editLeadRuleConditions() (and the host-facing
// getLeadRuleConditionMap()), which tell the index; subclasses read them through leadRuleConditions().
class KVX4RULETABLE_EXPORT RuleTableManager : public BrimelGenerics::UnitsSensitiveEntity_Interface
{
public:
    using UnitsEnum = BrimelGenerics::Units::UnitsEnum;
    using OpCode = BrimelGenerics::OpCode;
    using Condition = BrimelGenerics::Condition;
    using Term = BrimelGenerics::Term;
    using LeadRule = BrimelGenerics::LeadRule;
    using LeadRuleCondition = BrimelGenerics::LeadRuleCondition;
    using LeadRuleTable = BrimelGenerics::LeadRuleTable;
    using LeadRulesSet = BrimelGenerics::LeadRulesSet;
    using RowValuePairs = BrimelGenerics::RowValuePairs;

    explicit RuleTableManager(const LeadRulesSet& ruleSet);
    RuleTableManager(const RuleTableManager&) = delete;
    RuleTableManager& operator=(const RuleTableManager&) = delete;

    // The order of the virtual operations below is part of the exported interface.
    UnitsEnum getUnits() const override;
    void setUnits(const UnitsEnum& units) override;
    ~RuleTableManager() override;
    virtual void loadRuleTable(LeadRuleTable* table);
    virtual void loadRuleSet();
    virtual LeadRuleList getConditionRules(const QString& tableName, ConditionPtr condition);
    virtual LeadRulePtr getLeadRule(const QModelIndex& index, const QString& tableName, ConditionPtr condition);
    virtual void setOpCode(const QModelIndex& index, const OpCode& opCode);
    virtual bool isRowEditable(const QModelIndex& index);
    virtual bool haveSameBaseType(const QModelIndex& source, const QModelIndex& destination);
    virtual bool addRow(const QModelIndex& proxyIndex);
    virtual bool copyRow(const QModelIndex& proxyIndex);
    virtual bool deleteRow(const QString& tableName, const QModelIndex& index);
    virtual void removeLeadRuleCondition(const QString& tableName, const QString& conditionName);
    virtual void setTermValue(const QString& tableName, const QModelIndex& index, const QString& value,
                              OpCode opCode);
    virtual void setRuleValue(const QModelIndex& index, const QString& value, const QString& tableName);
    virtual void setTermStringValue(const QModelIndex& index, const QString& value);
    virtual bool isRowChanged(const QModelIndex& index);
    virtual void setLeadRuleConditionMap(const LeadRuleConditionMap& map);
    virtual void setConditions(const ConditionList& conditions);
    virtual void setRuleName(const QString& tableName, const QModelIndex& index, const QString& name);
    virtual void renameCondition(const QModelIndex& index, const QString& newName);
    virtual void setUnitsProvider(BrimelGenerics::UnitsSensitiveEntity_Interface* provider);
    virtual int getRuleColumnCount();
    virtual void initColumns();
    virtual int saveRuleSet(int kind, const QString& supplier);
    // How many times saveRuleSet has stored the rule set successfully.
    quint64 storeCount() const { return mStoreCount; }
    virtual int removeRuleSet(const QString& arg);
    virtual QStringList getCellOptions(const QModelIndex& index);
    virtual QString getTermValueText(const QModelIndex& index);
    virtual QString getRuleValueText(const QString& tableName, const QModelIndex& index);
    virtual int getColumnIndex(const QString& name);
    virtual QString getColumnName(const QModelIndex& index);
    virtual int getColumnTermType(const QModelIndex& index);
    virtual ConditionPtr getConditionAt(const QModelIndex& index, ConditionList conditions);
    virtual QStringList getTermColumnNames();
    virtual int getRuleColumnNameCount();
    virtual int getTermColumnCount();
    virtual QStringList getRuleColumnNames();
    virtual QStringList getColumnNames();
    virtual QString getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions) = 0;
    virtual int getColumnKind(const QModelIndex& index);
    virtual TermDataPtr getTermData(const QModelIndex& index);
    virtual int getColumnTermTypeAt(const QString& tableName, const QModelIndex& index);
    virtual void applyNameEdit(ConditionPtr condition, const QModelIndex& index, const QString& newName);
    virtual LeadRuleCondition* findLeadRuleCondition(const QString& tableName, const QString& conditionName);
    virtual QString makeUniqueName(const QStringList& names, const QString& base);
    virtual QString formatTermValue(const Term* term, bool withUnits);
    virtual LeadRuleConditionMap& getLeadRuleConditionMap();
    virtual LeadRuleConditionList getLeadRuleConditions(const QString& tableName);
    virtual ConditionList& getConditions();
    virtual void moveRow(const QString& tableName, int from, int to);
    virtual void moveLeadRuleConditionRow(const QString& tableName, int from, int to);
    virtual void setRuleType(KVX4DataDef::RuleType ruleType);
    virtual bool rulesChanged();
    virtual bool hasLeadRuleCondition(const QString& tableName, const QStringList& names);
    // The positions in the table's list of every entry named `name` ignoring case, ascending.
    QVector<int> leadRuleConditionRowsIgnoringCase(const QString& tableName, const QString& name);
    virtual void applyRules(const QString& tableName);
    virtual void setRuleValueText(const QModelIndex& index, const QString& tableName, const QString& conditionName,
                                  const QString& value, TermDataPtr termData);
    virtual void recalculatePriorities();
    virtual bool isRuleColumn(const QModelIndex& index);
    virtual bool isChanged();
    virtual void resetChanged();
    virtual bool hasPermittedOptions();
    virtual QStringList getPermittedOptions(const QString& column, const RowValuePairs& pairs, bool& handled);
    virtual QStringList getTermOptions(const QModelIndex& index, bool& restricted);
    virtual bool isPermitted(const QModelIndex& index);
    virtual bool isDataChanged();
    virtual QStringList getHeaderList();
    virtual int updateTermDefinition(QString& name, QStringList& values);
    virtual bool hasExtraRule(const QModelIndex& index);
    virtual int getColumnCount();
    // Called by saveRuleSet for every table of the set about to be stored, before the store.
    virtual void onTableSaved(LeadRuleTable* table);
    virtual QString getTermDefault(const QModelIndex& index);
    virtual bool buildLeadRuleConditions(LeadRuleTable* table);
    virtual ConditionPtr insertRow(const QString& name, const QModelIndex& index);
    virtual ConditionPtr insertRowCopy(const QString& name, const QModelIndex& index);
    virtual QString formatOperatorText(const QStringList& values, int opCode);
    virtual QString formatNumericValues(const Term* term, bool withUnits);
    virtual QString getOpCodeText(const QModelIndex& index);
    virtual QStringList getNewRowNames(const QModelIndex& proxyIndex);
    virtual QString& getSupplierFilePath(const QString& supplier, const QString& fileName, QString& path);
    virtual void onRowInserted(ConditionPtr source, ConditionPtr inserted);
    virtual bool afterRowInserted(const QString& first, const QString& newConditionName, const QModelIndex& index);
    virtual LeadRulePtr createLeadRule(const QString& ruleName, const QString& conditionName, int row);
    virtual int ruleTermTypeForValue(TermDataPtr column, const QString& value);
    // Asked once before `count` rows are deleted together; true to go on.
    virtual bool confirmRowsDeletion(int count);

    // ---- rows kept as copies (undo and redo)
    // Copies of the row's condition and of its entry in every table.
    RowState rowState(int row) const;
    // The row becomes the state: its condition in place (renamed in the rule set when the name
    // differs), its entry in every table; priorities follow the rows.
    void restoreRowState(int row, const RowState& state);
    // The state comes in as row `row` of the rows and of every table's list.
    void insertRowState(int row, const RowState& state);
    // The row leaves the rows, the rule set and every table, without the checks and questions of
    // deleteRow.
    void removeRow(const QString& tableName, int row);
    // The names of the locked (not editable) rows among `rows`.
    QStringList lockedRowNames(const QList<int>& rows);

    // Supplier under which saveRuleSet stores when it is given an empty name.
    const QString& getSupplierName() const { return mSupplierName; }
    void setSupplierName(const QString& supplier) { mSupplierName = supplier; }
    // The working rule set (read access for callers that inspect it).
    const LeadRulesSet& getRuleSet() const { return *mRuleSet; }
    // The LeadRuleCondition lists by table name, read-only.
    const LeadRuleConditionMap& leadRuleConditions() const { return mLeadRuleConditions; }

    // Takes back a row that an operation of the editor has just inserted (a paste or an import that is
    // refused): the deleteRow work without its checks and questions.
    void withdrawRow(const QString& tableName, const QModelIndex& index);
    // Whether `name` typed into the cell of `index` would give its row the name of another row (the
    // "Name" column renames the row's condition).
    bool isTakenConditionName(const QModelIndex& index, const QString& name);
    // Whether a text typed into the cell renames its row (the "Name" column).
    bool isConditionNameCell(const QModelIndex& index);

    // The first row of a table without rows, which addRow cannot make (it adds below a row): a new
    // editable condition of priority 1, named after firstRowBaseName() as makeUniqueName names, with an
    // entry without rules in every table, completed by onFirstRowMade. False when there are rows.
    bool addFirstRow();

protected:
    // The columns from a column table, rule columns first (mRuleColumnCount counts them).
    void setColumns(const ColumnDefinition* columns, int count);
    template <std::size_t N>
    void setColumns(const ColumnDefinition (&columns)[N])
    {
        setColumns(columns, int(N));
    }
    // The lists to change in place; the name index reads them again on its next lookup.
    LeadRuleConditionMap& editLeadRuleConditions();
    // The rows, read-only (getConditions() is the accessor that may change them).
    const ConditionList& rows() const { return mConditionOrigData; }
    // Removes the row's condition from the rows, the rule set and every table's list (the exact name's
    // entry, the one at the row when it is there); the deleteRow work after its checks.
    void removeRowAt(const QString& tableName, int row);
    // Loads every condition of the rule set as a row, by priority, with each table's list parallel to the
    // rows: a condition no rule names stays a row, and each of `tables` gets a list also when the rule
    // set lacks that table.
    void loadEveryConditionAsRow(const QStringList& tables);
    // The row's condition; fails the internal checks for a row out of range or a null condition.
    ConditionPtr checkedRowCondition(const QModelIndex& index);
    // Sets (marking the condition changed), creates (list type, operator "EQ") or, for an empty value,
    // removes the condition's term of that name.
    void storeTermStringValue(Condition& condition, const QString& termName, const QString& value,
                              const QString& defaultValue);
    // Hands the table's rules, row by row, to the rule set (updateRules copies those that differ).
    void storeTableRules(const QString& tableName);
    // The rules of the table's rows, row by row in each row's order: the rows' own rules, as plain pointers
    // (a QList of shared pointers would allocate a node per rule).
    QList<LeadRule*> tableRules(const QString& tableName) const;
    // (column name, term value text) of every term column of a row.
    RowValuePairs rowValuePairs(int row);
    // The row's condition; fails the internal checks for a row out of range or a null condition.
    ConditionPtr checkedRow(int row) const;
    // The value a new row without a row to inherit from gives a term: its default, else its first option.
    QString firstTermValue(const QString& termName) const;
    // addFirstRow: the base of the new row's name ("Rule" here), and what else the row needs (its
    // governing terms, rules in `entries`, the new row's entry of each table by table name).
    virtual QString firstRowBaseName();
    virtual void onFirstRowMade(Condition& condition, QMap<QString, LeadRuleConditionPtr>& entries);

    SharedRuleSet mRuleSet;
    TermDataList mTermData;
    BrimelGenerics::UnitsSensitiveEntity_Interface* mUnitsProvider = nullptr; // not owned
    UnitsEnum mUnits = BrimelGenerics::Units::Inch;
    QString mSupplierName;
    qint32 mRuleColumnCount = 0;
    std::unique_ptr<BrimelGenerics::PermittedOptions> mPermittedOptions;

private:
    TermDataPtr termDataByColumnName(const QString& columnName) const;
    QString termValueTextAt(int row, int column);
    // The condition's LeadRuleCondition of a table: the entry at `row` when named exactly so, else the
    // first of that exact name; null when the table has none.
    LeadRuleConditionPtr leadRuleConditionOfRow(const QString& tableName, int row, const QString& conditionName);
    const LeadRuleConditionList& tableList(const QString& tableName);
    // addRow and copyRow: new names from getNewRowNames, the row inserted after the proxy index's source row.
    bool insertFromProxyIndex(const QModelIndex& proxyIndex, bool copy);
    void replaceRowLeadRuleConditions(int row, const QString& oldName, const QString& newName);
    void checkNewConditionName(const QString& newName);
    // Puts `entry` in at row + 1 of the table's list, then lays the list out again when it is not
    // parallel to the rows.
    void insertLeadRuleCondition(const QString& tableName, int row, const LeadRuleConditionPtr& entry);
    bool isParallel(const LeadRuleConditionList& list) const;
    void makeParallel(const QString& tableName);
    // Copies of the state's entries put into every table's list at `row` (inserted or replacing);
    // a table the state has no entry for gets one without rules.
    void putEntries(int row, const RowState& state, bool insert);

    LeadRuleConditionMap mLeadRuleConditions;
    ConditionList mConditionOrigData;
    std::unique_ptr<LeadRuleConditionIndex> mIndex;
    bool mDataChanged = false;
    // The set's change marks when it was stored: a stored set carries none, the manager keeps them.
    bool mChangedAtStore = false;
    bool mRulesChangedAtStore = false;
    quint64 mStoreCount = 0;
};

using RuleTableManagerPtr = std::shared_ptr<RuleTableManager>;

} // namespace KVX4RuleTable
