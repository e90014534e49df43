#pragma once
// SolderingEditor: the editor of the soldering rules, one tab per IPC acceptability level.
#include "kvx4ruletable_global.h"
#include "ruletableeditor.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QTabWidget;
class QTreeWidgetItem;
class RuleTableView;

namespace Ui {
class SolderingEditor;
}

namespace KVX4RuleTable {

class ListFilterForFilterableTable;
class RuleTableManager;
class RuleTableModel;
class RuleTableSortFilterProxyModel;
class SolderingItemDelegate;
class SupplierModels;

// The IPC acceptability levels; a level's tab has the same index.
enum IPCLevel { LevelA = 0, LevelB = 1, LevelC = 2 };

// The soldering rules of one supplier at a time on three tabs, "Level A", "Level B" and "Level C", each
// a RuleTableView of the rule table "LevelA", "LevelB" or "LevelC". Every supplier has one
// SolderingTableModel behind one RuleTableSortFilterProxyModel (created on first need); all three level
// views show the current supplier's proxy, and the model is bound to the table of the level shown, so
// column filters and sorting hold across the tabs and a dragged row moves at every level. Above the
// tabs: the information label, the clear-filter button and a strip of lead-type pictures that filters
// the "LeadType" column; below them the row count and the display units.
//
// A host constructs it, calls setParent with the widget whose setSupplierRequest(const QString&) picks
// the supplier, connects its units notification to parentViewer_unitsChanged and calls focusLost on
// every page change (its own page is OwnPageIndex).
class KVX4RULETABLE_EXPORT SolderingEditor : public RuleTableEditor
{
    Q_OBJECT
public:
    // The editor's own page index for focusLost.
    static constexpr int OwnPageIndex = 4;

    explicit SolderingEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SolderingEditor() override;

    QString getCurrentSupplier() override;
    KVX4DataDef::RuleType getCurrentType() override;
    void infoText(const QString& text) override;
    // False for a supplier without a model (asking builds none).
    bool dataHasChanged(const QString& supplier) override;
    // The supplier's model (registerSolderingModel); the type is not looked at.
    RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType type) override;
    // Null when the supplier has no model.
    RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) override;
    void deleteSupplier(const QString& supplier) override;
    void renameSupplierInEditors(const QString& oldName, const QString& newName) override;
    // Makes "Level A" current and loads the supplier there, when it has a model.
    void updateTableForSupplier(const QString& supplier) override;
    // The view of the current tab.
    RuleTableView* getCurrentView() override;

    // The order of the virtual operations below is part of the exported interface.
    virtual void setModelData(const QString& supplier);
    virtual void initSolderingTableModels(QStringList suppliers);
    virtual bool containSolderingTableModel(const QString& supplier);
    // Does nothing; renaming is renameSupplierInEditors.
    virtual void updateSupplier(const QString& oldName, const QString& newName);
    // Binds the supplier's model to the view's level and shows its proxy in all three level views; the
    // view given is fitted. A supplier without a model (its soldering rules could not be loaded) leaves
    // the views empty and says so in the information label.
    virtual void updateTable(RuleTableView* view, const QString& supplier, bool reset);
    // A non-empty text filters the rows by condition name; an empty one shows all rows.
    virtual void setFilter(const QString& text);
    virtual std::shared_ptr<RuleTableManager> getRuleTableManager(const QString& supplier);
    virtual std::shared_ptr<RuleTableManager> getSolderingRuleTableManager(const QString& supplier);
    // "LevelA", "LevelB" or "LevelC" for the current tab.
    virtual QString getActiveTabName();

    // The supplier's model, created (with its proxy) on first request; null when it cannot be made.
    RuleTableModel* registerSolderingModel(const QString& supplier);
    // The view of "LevelA", "LevelB" or "LevelC" (case-sensitive); null for any other name.
    RuleTableView* getRuleTableView(QString name);

    // The widgets of the form and the row-count and units labels.
    ListFilterForFilterableTable* listFilter() const;
    QTabWidget* tabWidget() const;
    SolderingItemDelegate* delegate(IPCLevel level) const;

signals:
    void supplierSelected(QString supplierName);
    bool supplierCreated(QString supplierName, QString fromSupplier);
    void supplierRenameRequest(QString supplierName, QString& supplierNameApproved);
    void supplierTest(QString supplierName);
    void supplierResetTest(QString supplierName);
    bool doesSupplierExist(QString supplierName);
    bool isSupplierChanged(QString supplierName);
    bool supplierExported(QString supplierName, QString path);
    void revertChangesRequest();
    void editCompleted(QString supplier);

public slots:
    void supplierCreatedSlot(const QString& supplier);
    void focusLost(int currentIndex) override;

private slots:
    void setSupplierRequestSlot(const QString& supplier) override;
    void on_solderingTabWidget_currentChanged(int index);
    void on_tabWidget_currentChanged(int index);
    void on_testButton_clicked();

protected:
    void applyAndReset(const QString& supplier, bool reset) override;

private:
    void init(QWidget* parent);
    void initSolderingTable(const QString& supplier, bool reset);
    void initSolderingTableHelper(const QString& supplier, IPCLevel level, bool reset);
    void setFilterForLeadType(const QString& supplier);
    void createNewSupplier(const QString&, const QString&) {}
    void updateItems() {}
    QString currentItemName(const QTreeWidgetItem*, QString&) { return QString(); }

    // The supplier's model with its manager, bound quietly to the level shown; null without rules.
    std::unique_ptr<RuleTableModel> makeModel(const QString& supplier);
    // The work of applyAndReset and of the close with Apply; lets failures pass.
    void applySupplier(const QString& supplier, bool reset);
    // Loads the supplier's table into the current view, making its model first when it has none.
    void reloadTable(const QString& supplier);
    // The views without rows for a supplier that has no model: no other supplier's table stays on show.
    void showWithoutRules();
    RuleTableView* levelView(int level) const;

    SupplierModels* mModels = nullptr;
    std::unique_ptr<Ui::SolderingEditor> ui;
    SolderingItemDelegate* mDelegates[3] = {nullptr, nullptr, nullptr};
    // A tab change is loading its view; the currentChanged it causes loads nothing more.
    bool mChangingTab = false;
    // Models are registered for every supplier at start-up; none is loaded into the views yet.
    bool mQuietRegistration = false;
};

} // namespace KVX4RuleTable
