#pragma once
// Fixtures of the model, proxy and view suites: a data root with one supplier's classification rule
// set, a small manager and model over it, a minimal editor that owns the rule filter, and a bench
// that binds a model, a proxy and a view together with item-model testers on model and proxy.
#include <ruletablemanager.h>
#include <error_reports.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <rulefilter.h>
#include <ruletableeditor.h>
#include <ruletableview.h>

#include <QAbstractItemModelTester>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace ModelsFixture {

using namespace KVX4RuleTable;

// Columns of TestManager: one rule column, three term columns.
enum Column { AliasCol = 0, BaseTypeCol = 1, PitchCol = 2, LeadsCol = 3, ColumnCount = 4 };

constexpr const char* kSupplier = "Acme";
constexpr const char* kOther = "Bolt";

// The rows of the fixture rule set, in order; bga100 is not editable.
QStringList fixtureRows();
// The rule set: the fixture rows with an Alias rule per row in the tables STANDARD, LevelA, LevelB and
// LevelC ("<table>:<row>", STANDARD just "<row>"). `bare`: one more condition named only by a BaseType
// rule, which the lists hold but no row.
QByteArray ruleSetJson(bool bare = false);

// A data root in a temporary folder with the classification rule set for kSupplier and kOther, made the
// service's root; kSupplier is the active supplier.
class DataRoot
{
public:
    explicit DataRoot(bool bare = false);
    ~DataRoot();
    bool isValid() const { return mValid; }

private:
    QTemporaryDir mDir;
    bool mValid = false;
};

class TestManager : public RuleTableManager
{
public:
    explicit TestManager(const BrimelGenerics::LeadRulesSet& ruleSet);
    void initColumns() override;
    QString getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions) override;
    // (base type, a free name made from it) of the row.
    QStringList getNewRowNames(const QModelIndex& proxyIndex) override;
    // With failAfterInsert, a row insertion fails after the rows and lists have changed.
    bool afterRowInserted(const QString& first, const QString& newConditionName, const QModelIndex& index) override;
    bool failAfterInsert = false;
    void setPermittedOptions(std::unique_ptr<BrimelGenerics::PermittedOptions> options)
    {
        mPermittedOptions = std::move(options);
    }
};

// The classification-kind model of TestManager; cells are editable.
class TestModel : public RuleTableModel
{
    Q_OBJECT
public:
    explicit TestModel(RuleTableEditor* editor);
    bool createManager(const QString& supplier) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    TestManager* manager() const { return static_cast<TestManager*>(mRuleTableManager.get()); }
};

// The smallest concrete editor: owns the rule filter, shows one view.
class TestEditor : public RuleTableEditor
{
    Q_OBJECT
public:
    explicit TestEditor(QWidget* parent = nullptr);
    ~TestEditor() override;

    void infoText(const QString&) override {}
    bool dataHasChanged(const QString& supplier) override;
    RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType) override;
    RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) override;
    void deleteSupplier(const QString&) override {}
    void renameSupplierInEditors(const QString&, const QString&) override {}
    void updateTableForSupplier(const QString&) override {}
    RuleTableView* getCurrentView() override { return mView; }
    QString getCurrentSupplier() override { return mCurrentSupplier; }
    KVX4DataDef::RuleType getCurrentType() override { return KVX4DataDef::ClassificationRules; }

    void setCurrent(const QString& supplier, RuleTableModel* model, RuleTableSortFilterProxyModel* proxy,
                    RuleTableView* view);
    // The editor's setFilter: an empty text disables the rule filter, any other enables it.
    void setRuleFilter(const QString& text);
    int updateFilterWidgetCalls = 0;
    void updateFilterWidget(RuleTableView* view) override;

public slots:
    void focusLost(int) override {}

private:
    RuleTableModel* mModel = nullptr;
    RuleTableSortFilterProxyModel* mProxy = nullptr;
    RuleTableView* mView = nullptr;
};

// Editor, model, proxy and view of kSupplier's table `table`, the model loaded through the rule filter.
struct Bench
{
    explicit Bench(const QString& table = QStringLiteral("STANDARD"), const QString& ruleFilter = QString());
    // Reloads the table through the editor's rule filter.
    void reload();

    QString table;
    std::unique_ptr<TestEditor> editor;
    TestModel* model = nullptr;
    RuleTableSortFilterProxyModel* proxy = nullptr;
    RuleTableView* view = nullptr;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

// The condition names of the rows a model (or proxy) shows, in row order, read through role 257.
QStringList shownNames(const QAbstractItemModel* model);
// The manager's rows by condition name.
QStringList managerRows(RuleTableManager& manager);
// The names of a table's LeadRuleCondition list.
QStringList listNames(RuleTableManager& manager, const QString& table);
// The first proxy row showing the condition; -1 when none does.
int proxyRowOf(const QAbstractItemModel* proxy, const QString& condition);

// Captures log lines and error boxes while alive.
class Capture
{
public:
    Capture();
    ~Capture();
    QStringList boxes() const { return mBoxes; }
    bool logged(const QString& text) const;

private:
    std::vector<std::string> mLines;
    QStringList mBoxes;
};

} // namespace ModelsFixture
