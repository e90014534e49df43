#pragma once
// DprsEditor: the editor of the DPRS rules, one tab per rule type.
#include "kvx4ruletable_global.h"
#include "ruletableeditor.h"

#include <QIcon>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <datadef_types.h>
#include <memory>

class QLabel;
class QTabWidget;
class RuleTableView;

namespace Ui {
class DprsTableEditor;
}

namespace KVX4RuleTable {

class DprsTableItemDelegate;
class RuleTableManager;
class RuleTableModel;
class RuleTableSortFilterProxyModel;
class SupplierModels;

// The seven DPRS rule tables of one supplier at a time (Components, Fiducials, Restrictions, Test
// Points, Holes, Ignore, Labels) on seven tabs; the tab index is the rule type. Every (supplier, rule
// type) has its own DprsTableModel behind its own RuleTableSortFilterProxyModel, made on first need;
// each tab's RuleTableView shows the current supplier's proxy of its type. Leaving a tab stores that
// table's edits. Above the tabs: the information label, the clear-filter button, Highlight (tests the
// selected rule) and Test (tests the rules of the tab shown); below them the row count and the units.
//
// A host constructs it with a parent that declares saveSupplierRequest(const QString&), calls
// setParent with the widget whose setSupplierRequest(const QString&) picks the supplier, connects its
// units notification to parentViewer_unitsChanged, calls focusLost on every page change (its own page
// is OwnPageIndex), and may connect its notice of changed classifications to
// onParentEditor_cmpClassificationDataChanged(QString). Tabs are marked by the host (markRuleTab).
class KVX4RULETABLE_EXPORT DprsEditor : public RuleTableEditor
{
    Q_OBJECT
public:
    using RuleType = KVX4DataDef::RuleType;
    // Supplier name -> the proxy of that supplier's table of one rule type.
    using TableModelMap = QMap<QString, RuleTableSortFilterProxyModel*>;

    // The editor's own page index for focusLost.
    static constexpr int OwnPageIndex = 5;
    // The rule types in tab order.
    static constexpr int TypeCount = 7;

    explicit DprsEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DprsEditor() override;

    void setCountText() override;
    QString getCurrentSupplier() override;
    // The rule type of mActiveTabName; UnknownRuleType for a name of no rule type.
    KVX4DataDef::RuleType getCurrentType() override;
    // An empty supplier means the current one. Failures are reported; the pointer is then empty.
    std::shared_ptr<RuleTableManager> getTableManager(const QString& supplier, KVX4DataDef::RuleType type) override;
    void infoText(const QString& text) override;
    // Clears every change mark of the model: rows, modified flag, the rule set's and the rule marks.
    bool resetAsSaved(RuleTableModel* model) override;
    // Whether any of the supplier's seven tables has edits; asking builds no model.
    bool dataHasChanged(const QString& supplier) override;
    // Applies every table with edits of every supplier, clearing their change marks.
    void applyEditorData() override;
    // The supplier's model of the type, made on first request (registerDprsModel).
    RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType type) override;
    // The supplier's proxy of the current type; null when it has none (asking builds none).
    RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) override;
    void deleteSupplier(const QString& supplier) override;
    void renameSupplierInEditors(const QString& oldName, const QString& newName) override;
    // Shows the supplier in all seven views.
    void updateTableForSupplier(const QString& supplier) override;
    // The header filter boxes of the current type's table (builds no model).
    void redrawFilterHeaders(RuleTableView* view) override;
    // The view of mActiveTabName; null for a name of no tab (names compare case-sensitively).
    RuleTableView* getCurrentView() override;

    // The order of the virtual operations below is part of the exported interface.
    virtual void initTableModels(QStringList suppliers);
    virtual bool containTableModel(const QString& supplier, KVX4DataDef::RuleType type);
    // Does nothing; renaming is renameSupplierInEditors.
    virtual void updateSupplier(const QString& oldName, const QString& newName, KVX4DataDef::RuleType type);
    // Shows the supplier's table of the type in the view, making its model first when it has none, and
    // makes it the current supplier. A table that cannot be loaded leaves the view empty and says so
    // in the information label.
    virtual void updateTable(RuleTableView* view, KVX4DataDef::RuleType type, const QString& supplier, bool reset);
    // Only stores the name: the tab shown does not change.
    virtual void setActiveTabName(const QString& name);
    virtual QString getActiveTabName() const;
    // The proxies of a rule type by supplier, as they are now (a copy kept by the editor; changing it
    // changes nothing); null for a type outside 0 to 6.
    virtual TableModelMap* getTableModelMap(KVX4DataDef::RuleType type);
    virtual void unmarkAllRuleTabs();
    // Puts the edit icon (":/Resources/Resources/editTable.png", when the resource exists) on the tab.
    virtual void markRuleTab(KVX4DataDef::RuleType type);
    // The supplier's proxy of the type, made with its model when absent. Fails the internal checks for
    // a type outside 0 to 6 and for a table that cannot be loaded.
    virtual RuleTableSortFilterProxyModel* registerDprsModel(const QString& supplier, KVX4DataDef::RuleType type);
    // The current supplier's proxy of mActiveTabName; null when there is none.
    virtual RuleTableSortFilterProxyModel* getCurrentModel();

    QTabWidget* tabWidget() const;
    DprsTableItemDelegate* delegate(KVX4DataDef::RuleType type) const;

signals:
    void supplierSelected(QString supplierName);
    bool supplierCreated(QString supplierName, QString fromSupplier);
    void supplierRenameRequest(QString supplierName, QString& supplierNameApproved);
    void supplierTest(QString supplierName);
    void supplierResetTest(QString supplierName);
    bool doesSupplierExist(QString supplierName);
    bool doesSupplierChanged(QString supplierName);
    bool supplierExported(QString supplierName, QString path);
    void revertChangesRequest();
    void editCompleted(QString supplier);

public slots:
    void focusLost(int currentIndex) override;

private slots:
    void setSupplierRequestSlot(const QString& supplier) override;
    void on_dprsTabWidget_currentChanged(int index);
    // The package types of the supplier's classification changed: the "Package Type" options of its
    // tables that have that column follow (tables not made yet are left alone).
    void onParentEditor_cmpClassificationDataChanged(QString supplier);
    void on_testButton_clicked();
    void on_highLightButton_clicked();

protected:
    // Moves the old name's table of the type to the new name (made first when absent).
    virtual void renameSupplierInDprsEditor(const QString& oldName, const QString& newName,
                                            KVX4DataDef::RuleType type);
    // A non-empty text filters the rows by condition name; an empty one shows all rows.
    virtual void setFilter(const QString& text);
    // Runs the service's test of the type's rules for the supplier active in the host; its status.
    virtual int runDprsTest(KVX4DataDef::RuleType type);
    bool dataHasChangedImpl(RuleTableModel* model) override;

private:
    void init(QWidget* parent);
    // Stores every table of the supplier that has edits, then emits editCompleted (in the error handler).
    void apply(const QString& supplier, bool reset);
    // The work of apply; lets failures pass. False when no table had edits.
    bool applyTables(const QString& supplier, bool reset);
    // Whether the supplier's table of the type has edits; false without a model.
    bool dataHasChanged(const QString& supplier, KVX4DataDef::RuleType type);
    RuleTableView* getTableViewByType(KVX4DataDef::RuleType type) const;
    // Stores the table of the tab shown when it has edits (in the error handler).
    void focusLostHelper();
    void runDprsTestHighlight();

    // The supplier's model of the type with its manager, bound quietly; null when the service has no
    // table of that type for the supplier.
    std::unique_ptr<RuleTableModel> makeModel(const QString& supplier, KVX4DataDef::RuleType type);
    // Loads the supplier's table of the current type into the current view.
    void reloadTable(const QString& supplier);
    // The view without rows for a table that cannot be loaded.
    void showWithoutRules(RuleTableView* view, KVX4DataDef::RuleType type, const QString& supplier);
    // The model of the type whose view shows it, if any.
    RuleTableView* viewShowing(const RuleTableModel* model) const;

    SupplierModels* mModels = nullptr;
    std::unique_ptr<Ui::DprsTableEditor> ui;
    RuleTableView* mViews[TypeCount] = {};
    DprsTableItemDelegate* mDelegates[TypeCount] = {};
    TableModelMap mTableModelMaps[TypeCount];
    // Every supplier that has had a model, for the maps.
    QSet<QString> mSuppliersWithModels;
    QString mActiveTabName;
    QIcon mTabMarkIcon;
};

} // namespace KVX4RuleTable
