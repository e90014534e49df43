#pragma once
#include "kvx4ruletable_global.h"

#include <QHash>
#include <QMessageBox>
#include <QString>
#include <QVector>
#include <QWidget>
#include <brimel_units.h>
#include <datadef_types.h>
#include <gen_gui.h>
#include <internal_exception.h>
#include <memory>

class QLabel;
class QUndoStack;
class RuleTableView;

Q_DECLARE_INTERFACE(BrimelGenerics::UnitsSensitiveEntity_Interface, "UnitsSensitiveEntity_Interface")

namespace KVX4RuleTable {

class EditorActions;
class EditorBehaviour;
class RuleFilter;
class RuleTableManager;
class RuleTableModel;
class RuleTableSortFilterProxyModel;

// The base of the three rule-table editors: the host's contract, the state every editor shares and the
// operations that work alike for all of them. The concrete editors own their models, proxies and views
// and hand them out through the pure hooks.
//
// Adding an editor: derive from RuleTableEditor; in the constructor create mFilter, keep the models in a
// SupplierModels (its factory makes the editor's model for a supplier and rule type), hand an
// EditorBehaviour to setBehaviour() with the editor's EditorConstants and EditorHooks (apply a supplier,
// load a table), build the form, and give every view to behaviour().attachView() with its delegate and
// the labels to setInfoLabel() / addCountAndUnitsLabels(). When a table loads, show its proxy with
// behaviour().showProxy() and fit it with behaviour().fitLoadedTable(). Reimplement the pure hooks
// (infoText, dataHasChanged, getTableModel, getProxyTableModel, deleteSupplier, renameSupplierInEditors,
// updateTableForSupplier, getCurrentView, focusLost) and setSupplierRequestSlot. The slots the host and
// the views connect to by signature (supplier requests, units, the filter and sort slots, the clear-filter
// button), the close question, setUnits, setCountText and the column-width cap come from here.
class KVX4RULETABLE_EXPORT RuleTableEditor : public QWidget, public BrimelGenerics::UnitsSensitiveEntity_Interface
{
    Q_OBJECT
    Q_INTERFACES(BrimelGenerics::UnitsSensitiveEntity_Interface)
    // The behaviour the concrete editors share reads and writes the base fields.
    friend class EditorBehaviour;

public:
    explicit RuleTableEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~RuleTableEditor() override;

    virtual void setCountText();
    virtual QString getCurrentSupplier();
    virtual KVX4DataDef::RuleType getCurrentType();
    virtual std::shared_ptr<RuleTableManager> getTableManager(const QString& supplier, KVX4DataDef::RuleType type);
    // Connects the host widget's setSupplierRequest(const QString&) to this editor; does not re-parent.
    virtual void setParent(QWidget* parentEditor);
    virtual void infoText(const QString& text) = 0;
    virtual bool resetAsSaved(RuleTableModel* model);
    virtual bool editorDataChanged();
    virtual bool dataHasChanged(const QString& supplier) = 0;
    virtual void applyEditorData();
    virtual RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType type) = 0;
    virtual RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) = 0;
    virtual void deleteSupplier(const QString& supplier) = 0;
    virtual void renameSupplierInEditors(const QString& oldName, const QString& newName) = 0;
    virtual void updateTableForSupplier(const QString& supplier) = 0;
    virtual void applyTableForSupplier(const QString& supplier);
    virtual void dataChangedRequestEmit(const QString& supplier);
    virtual RuleFilter* getFilter();
    virtual void clearAllFilters();
    virtual void sort(int column, int order);
    virtual void updateFilterWidget(RuleTableView* view);
    // True while updateFilterWidget fits the columns to their content.
    bool alignsColumns() const { return mAlignColumns; }
    virtual void redrawFilterHeaders(RuleTableView* view);
    virtual RuleTableView* getCurrentView() = 0;

    // The undo stack of the table on show (the current view's model); null when no supplier's table is
    // shown. Any sequence of the model's operations run inside its beginMacro / endMacro is one step.
    QUndoStack* undoStack() const;
    // The editor's row and edit actions for the host's menus and toolbars; their shortcuts work in the
    // editor from the start.
    EditorActions* editorActions() const { return mActions; }

    BrimelGenerics::Units::UnitsEnum getUnits() const override;
    void setUnits(const BrimelGenerics::Units::UnitsEnum& units) override;

    // The widest a column of the view gets when its table is fitted: a third of the view's width, at
    // least MinColumnWidthLimit pixels. Wider texts wrap.
    int columnWidthLimit(RuleTableView* view) const;
    // The row-count and units labels below the tables (null before the editor made them).
    QLabel* countLabel() const;
    QLabel* unitsLabel() const;
    static constexpr int MinColumnWidthLimit = 240;

public slots:
    virtual void focusLost(int currentIndex) = 0;

    // Accepted and ignored.
    void dataChangedSlot(const QString& supplier, bool changed);

private slots:
    virtual void setSupplierRequestSlot(const QString& supplier);
    virtual void invalidateAlignedLayout();

protected slots:
    // The slots every editor has alike; they run its behaviour.
    void onParentEditor_setSupplierRequest(const QString& supplier);
    void saveSupplierRequestSlot(const QString& supplier);
    void parentViewer_unitsChanged(gen_units_enum units);
    void onFilterLineEdit_textChanged(const QString& text);
    void onRuleTableView_filterableItemListRequest(int column, QStringList& itemList);
    void onRuleTableView_sortColumnRequest(int column, int order);
    void onRuleTableView_filterChangedNotification(int column, QStringList& selectedItems);
    void onRuleTableView_filterClearedNotification(int column);
    void onRuleTableView_currentSelectedCellChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_clearFilterToolButton_clicked();

protected:
    virtual bool dataHasChangedImpl(RuleTableModel* model);
    virtual void applyAndReset(const QString& supplier, bool reset);

    // The close question of the behaviour (when there is one).
    void closeEvent(QCloseEvent* event) override;
    // The first show limits again the column widths fitted before the views had their sizes.
    void showEvent(QShowEvent* event) override;
    // Narrows every column of the view wider than columnWidthLimit(view) to it; updateFilterWidget does
    // it after fitting.
    void limitColumnWidths(RuleTableView* view);
    void closeWindow(QCloseEvent* event);
    bool saveOnExit(QCloseEvent* event);
    QMessageBox::StandardButton throwSaveDiscardCancelMessage(bool& asked);
    void undo(const QString& supplier);
    void setUnitsProvider(RuleTableView* view, BrimelGenerics::UnitsSensitiveEntity_Interface* provider);
    void setUnitText(const QString& text);

    // The editor's shared behaviour; the concrete constructor hands it over once.
    void setBehaviour(std::unique_ptr<EditorBehaviour> behaviour);
    EditorBehaviour& behaviour() const;

signals:
    void dataChangedRequest(QString supplier, bool changed);

protected:
    QWidget* mParentEditor = nullptr;
    BrimelGenerics::Units::UnitsEnum mUnits = BrimelGenerics::Units::UnitsNone;
    RuleFilter* mFilter = nullptr;
    QString mCurrentSupplier;
    bool mAlignColumns = true;

private:
    void ErrorMessage(const QString& text) const;
    void ErrorMessage(const char* text) const;
    void ErrorMessageExc(const InternalException& e) const;
    void ErrorMessageStatus(int status) const;
    void UnknownErrorMessageExc() const;

    std::unique_ptr<EditorBehaviour> mBehaviour;
    EditorActions* mActions = nullptr;
    // Column widths before limitColumnWidths, per view, while the editor has never been shown: a view's
    // width means nothing until then.
    QHash<const RuleTableView*, QVector<int>> mWidthsBeforeShow;
    bool mShown = false;
};

} // namespace KVX4RuleTable
