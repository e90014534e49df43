#pragma once
// Fixtures of the model, proxy and view suites: a data root with one supplier's classification rule
// set, a small manager and model over it, a minimal editor that owns the rule filter, and a bench
// that binds a model, a proxy and a view together with item-model testers on model and proxy.
#include <capture.h>
#include <testeditors.h>
#include <testhost.h>
#include <testmanagers.h>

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

namespace ModelsFixture {

using namespace KVX4RuleTable;

// Columns of TestManager: one rule column, three term columns.
using namespace TestSupport::AliasTermsColumns;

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
class DataRoot : public TestSupport::DataRoot
{
public:
    explicit DataRoot(bool bare = false);
    bool isValid() const { return TestSupport::DataRoot::isValid() && mActive; }

private:
    bool mActive = false;
};

// Alias, BaseType, Pitch and #Leads.
class TestManager : public TestSupport::AliasTermsManager
{
public:
    using AliasTermsManager::AliasTermsManager;
    // (base type, a free name made from it) of the row.
    QStringList getNewRowNames(const QModelIndex& proxyIndex) override;
    // With failAfterInsert, a row insertion fails after the rows and lists have changed.
    bool afterRowInserted(const QString& first, const QString& newConditionName, const QModelIndex& index) override;
    bool failAfterInsert = false;
};

// The classification-kind model of TestManager; cells are editable.
class TestModel : public TestSupport::EditableModel
{
    Q_OBJECT
public:
    using EditableModel::EditableModel;
    TestManager* manager() const { return static_cast<TestManager*>(mRuleTableManager.get()); }

protected:
    std::shared_ptr<RuleTableManager> makeManager(const BrimelGenerics::LeadRulesSet& ruleSet) override;
};

// The harness editor over TestModel. A suite that builds its own model, proxies and views hands the
// shown ones over with setCurrent; the editor then answers with them.
class TestEditor : public TestSupport::HarnessEditor
{
    Q_OBJECT
public:
    explicit TestEditor(const QString& table = QStringLiteral("STANDARD"));

    RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType type) override;
    RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) override;
    RuleTableView* getCurrentView() override;
    void setCurrent(const QString& supplier, RuleTableModel* model, RuleTableSortFilterProxyModel* proxy,
                    RuleTableView* view);

private:
    RuleTableModel* mModel = nullptr;
    RuleTableSortFilterProxyModel* mProxy = nullptr;
    RuleTableView* mShown = nullptr;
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
inline QStringList managerRows(RuleTableManager& manager)
{
    return TestSupport::rowNames(manager);
}
// The names of a table's LeadRuleCondition list.
using TestSupport::listNames;
// The first proxy row showing the condition; -1 when none does.
int proxyRowOf(const QAbstractItemModel* proxy, const QString& condition);

// Captures log lines and error boxes while alive.
using TestSupport::Capture;

} // namespace ModelsFixture
