#pragma once
// CmpClassEditor: the editor of the component-classification rules.
#include "kvx4ruletable_global.h"
#include "ruletableeditor.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class RuleTableView;

namespace Ui {
class CmpClassEditor;
}

namespace KVX4RuleTable {

class CmpClassItemDelegate;
class ListFilterForFilterableTable;
class SupplierModels;
class RuleTableManager;
class RuleTableModel;
class RuleTableSortFilterProxyModel;

// The classification rule table "STANDARD" of one supplier at a time, in one RuleTableView. Every
// supplier has its own CmpClassTableModel behind its own RuleTableSortFilterProxyModel (created on first
// need); the view shows the current supplier's proxy. Above the table: the information label, the
// clear-filter button, the Test button (classifies the host's design with the active supplier's rules)
// and a strip of package-family pictures that filters the "JEDEC" column.
//
// A host constructs it, calls setParent with the widget whose setSupplierRequest(const QString&) picks
// the supplier, connects its units notification to parentViewer_unitsChanged and calls focusLost on
// every page change.
class KVX4RULETABLE_EXPORT CmpClassEditor : public RuleTableEditor
{
    Q_OBJECT
public:
    // The editor's own page index for focusLost.
    static constexpr int OwnPageIndex = 3;

    explicit CmpClassEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CmpClassEditor() override;

    QString getCurrentSupplier() override;
    KVX4DataDef::RuleType getCurrentType() override;
    void infoText(const QString& text) override;
    bool dataHasChanged(const QString& supplier) override;
    // The supplier's model (registerCmpModel); the type is not looked at.
    RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType type) override;
    // Null when the supplier has no model.
    RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) override;
    void deleteSupplier(const QString& supplier) override;
    void renameSupplierInEditors(const QString& oldName, const QString& newName) override;
    void updateTableForSupplier(const QString& supplier) override;
    RuleTableView* getCurrentView() override;

    // The widest a column gets when a table is loaded: a third of the view's width, at least
    // MinColumnWidthLimit pixels. Wider texts wrap.
    int maxColumnWidth() const;

    // The order of the virtual operations below is part of the exported interface.
    virtual void setModelData(const QString& supplier);
    virtual void initCmpClassTableModels(QStringList suppliers);
    virtual bool containCmpClassificationTableModel(const QString& supplier);
    // Moves the old name's model to the new name when the new name has none.
    virtual void updateSupplier(const QString& oldName, const QString& newName);
    // Shows the supplier's table in the view. A supplier without a model (its classification rules
    // could not be loaded) leaves the view empty and says so in the information label.
    virtual void updateTable(const QString& supplier, bool reset);
    // A non-empty text filters the rows by condition name; an empty one shows all rows.
    virtual void setFilter(const QString& text);
    virtual std::shared_ptr<RuleTableManager> getRuleTableManager(const QString& supplier);
    virtual void setActiveTabName(const QString& name);
    virtual QString getActiveTabName();

    // The supplier's model, created (with its proxy) on first request; null when it cannot be made.
    RuleTableModel* registerCmpModel(const QString& supplier);

    // The widgets of the form and the row-count and units labels.
    ListFilterForFilterableTable* listFilter() const;
    CmpClassItemDelegate* delegate() const { return mDelegate; }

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
    void on_testButton_clicked();

protected:
    void applyAndReset(const QString& supplier, bool reset) override;

private:
    void init(QWidget* parent);
    void setFilterForJEDEC();

    // The supplier's model with its manager, bound quietly to "STANDARD"; null without classification rules.
    std::unique_ptr<RuleTableModel> makeModel(const QString& supplier);
    // The work of applyAndReset and of the close with Apply; lets failures pass.
    void applySupplier(const QString& supplier, bool reset);
    // Loads the supplier's table into the view, making its model first when it has none.
    void reloadTable(const QString& supplier);
    // The view without rows for a supplier that has no model: no other supplier's table stays on show.
    void showWithoutRules(RuleTableView* view);

    SupplierModels* mModels = nullptr;
    std::unique_ptr<Ui::CmpClassEditor> ui;
    QString mActiveTabName;
    CmpClassItemDelegate* mDelegate = nullptr;
};

} // namespace KVX4RuleTable
