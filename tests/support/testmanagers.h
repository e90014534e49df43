#pragma once
// Small rule table managers and an editable model for the suites.
#include "capture.h"

#include <ruletablemanager.h>
#include <ruletablemodel.h>

#include <QAbstractItemModelTester>
#include <QStringList>
#include <initializer_list>
#include <memory>

namespace TestSupport {

// A manager whose cells show the rule's value in rule columns and the formatted term elsewhere.
// Subclasses name the columns and load the rule set.
class TermCellManager : public KVX4RuleTable::RuleTableManager
{
public:
    QString getCellText(const QModelIndex& index, const QString& tableName,
                        KVX4RuleTable::ConditionList conditions) override;

    void setPermittedOptions(std::unique_ptr<BrimelGenerics::PermittedOptions> options);
    BrimelGenerics::LeadRulesSet& workingSet() { return mRuleSet.edit(); }

protected:
    explicit TermCellManager(const BrimelGenerics::LeadRulesSet& ruleSet);
    // (base type, a free condition name made of the base type and `suffix`) of the row at a proxy or
    // source index; empty when the row has no base type.
    QStringList baseTypeRowNames(const QModelIndex& proxyIndex, const QString& suffix);
};

// Columns of AliasTermsManager.
namespace AliasTermsColumns {
enum Column { AliasCol = 0, BaseTypeCol = 1, PitchCol = 2, LeadsCol = 3, ColumnCount = 4 };
}

// One rule column (Alias) and three term columns (BaseType, Pitch, #Leads); loads the rule set.
class AliasTermsManager : public TermCellManager
{
public:
    explicit AliasTermsManager(const BrimelGenerics::LeadRulesSet& ruleSet);
    void initColumns() override;
};

// A classification-kind model over the supplier's classification rule set; every cell is editable.
class EditableModel : public KVX4RuleTable::RuleTableModel
{
    Q_OBJECT
public:
    explicit EditableModel(KVX4RuleTable::RuleTableEditor* editor);
    bool createManager(const QString& supplier) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // The manager made over the rule set; an AliasTermsManager unless overridden.
    virtual std::shared_ptr<KVX4RuleTable::RuleTableManager> makeManager(const BrimelGenerics::LeadRulesSet& ruleSet);
};

// The manager's rows by condition name ("<null>" for a missing condition).
QStringList rowNames(KVX4RuleTable::RuleTableManager& manager);
// The names of a table's LeadRuleCondition list ("<null>" for a missing entry).
QStringList listNames(KVX4RuleTable::RuleTableManager& manager, const QString& table);
// "name=value" of every rule of a LeadRuleCondition, in list order.
QStringList ruleTexts(const BrimelGenerics::LeadRuleCondition* lrc);

// A model of the class `Model` over one table of a supplier, with no editor, and its manager, whose cells
// show the display units given; a model tester watches the model. Not ok when the manager cannot be made.
template <class Model>
struct ManagerTable
{
    ManagerTable(const QString& supplier, const QString& table, int displayUnits = 0) : units(displayUnits)
    {
        ok = model.createManager(supplier);
        if (!ok)
            return;
        model.setSupplier(supplier, table, false, false);
        manager = model.getRuleTableManager();
        manager->setUnitsProvider(&units);
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    QModelIndex index(int row, int column) const { return model.index(row, column); }
    QString text(int row, int column) const { return model.data(index(row, column)).toString(); }

    UnitsProvider units;
    Model model{nullptr};
    std::shared_ptr<KVX4RuleTable::RuleTableManager> manager;
    std::unique_ptr<QAbstractItemModelTester> tester;
    bool ok = false;
};

// A column as a manager defines it: name, value type, kind (0 rule, 1 term).
struct ExpectedColumn
{
    const char* name;
    int termType;
    int kind;
};
// The rows of a columns _data() function, one a column tagged by its name: "column" (its place in
// `columns`), "name", "termType" and "kind".
void addColumnRows(std::initializer_list<ExpectedColumn> columns);

} // namespace TestSupport
