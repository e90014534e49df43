#pragma once
#include "kvx4ruletable_global.h"

#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <brimel_units.h>
#include <gen_gui.h>
#include <functional>

class QCloseEvent;
class QGridLayout;
class RuleTableView;

namespace KVX4RuleTable {

class RuleTableEditor;
class RuleTableItemDelegate;
class RuleTableSortFilterProxyModel;
class RuleTableModel;
class SupplierModels;

// What sets one editor's shared behaviour apart from another's.
struct EditorConstants
{
    // The page index at which focusLost sees the editor's own page shown.
    int ownPageIndex = -2;
    // The kind saveSupplierData stores on a save request.
    int saveKind = 0;
    // Module of the message keys and internal checks.
    const char* module = nullptr;
    // Key number of the two texts of the close question.
    int questionNumber = 0;
    // Key number of the row-count text.
    int countNumber = 0;
    // The filter line refreshes the row count.
    bool countAfterFilterLine = false;
    // A save request applies and stores only a supplier with edits (false: always).
    bool saveOnlyWhenChanged = true;
    // setUnits without a current view is a failed check (false: the units are only stored).
    bool unitsNeedView = true;
    // setUnitsProvider skips a view without source model, and a missing manager is a soft check
    // (false: both are failed checks).
    bool lenientUnitsProvider = false;
    // A missing proxy in the filter line is a soft check (false: it is skipped silently).
    bool filterLineChecksProxy = false;
};

// What one editor does its own way inside the shared behaviour. The hooks let exceptions pass (their
// callers run in the error handler).
struct EditorHooks
{
    // Applies the supplier's edits to its rule set and stores them (the model's save with the editor's
    // rule type, `reset`, the supplier), emitting editCompleted where the editor does. Close with Apply
    // passes reset true, a save request false. Required.
    std::function<void(const QString& supplier, bool reset)> applySupplier;
    // Loads the supplier's table into the current view, making its models when it has none. Required.
    std::function<void(const QString& supplier)> reloadTable;
    // After focusLost applied the current supplier's edits. Optional.
    std::function<void(const QString& supplier)> pageApplied;
    // focusLost at another page applies the current supplier's edits this way instead of saving the
    // current view's model with the editor's rule type. Optional.
    std::function<void(const QString& supplier)> applyPage;
    // focusLost with the editor's own page index. Optional.
    std::function<void()> ownPageShown;
};

// The behaviour the three rule-table editors share: the question on close, page changes, supplier
// requests of the parent editor, display units, the filter slots and the two labels.
//
// The editor base owns it (RuleTableEditor::setBehaviour) and its slots run it; the editor gives its
// EditorConstants, its SupplierModels (Discard drops a supplier's models, a save resets them as saved)
// and its EditorHooks, and hands over its labels with setInfoLabel / setCountLabel / setUnitsLabel.
// Members said to run in the error handler catch every exception and report it (error_reports.h).
class KVX4RULETABLE_EXPORT EditorBehaviour
{
public:
    using UnitsEnum = BrimelGenerics::Units::UnitsEnum;

    EditorBehaviour(RuleTableEditor* editor, const EditorConstants& constants, SupplierModels* models,
                    EditorHooks hooks);
    ~EditorBehaviour();
    EditorBehaviour(const EditorBehaviour&) = delete;
    EditorBehaviour& operator=(const EditorBehaviour&) = delete;

    RuleTableEditor* editor() const { return mEditor; }
    const EditorConstants& constants() const { return mConstants; }

    // ---- close and page change
    // saveOnExit in the error handler.
    void closeWindow(QCloseEvent* event);
    // One question for all suppliers with edits: Apply applies each, Discard drops each (undo), Cancel
    // ignores the event. False when Cancel was chosen. An apply that fails ignores the event too.
    bool saveOnExit(QCloseEvent* event);
    QMessageBox::StandardButton throwSaveDiscardCancelMessage(bool& asked);
    // Drops the supplier's edited state; its tables are rebuilt from the stored rule set when next needed.
    void undo(const QString& supplier);
    // Applies the current supplier's edits when a page other than the editor's own is shown (in the
    // error handler); at its own page calls ownPageShown().
    void focusLost(int currentIndex);

    // ---- suppliers
    // In the error handler: clears the column filters, makes the supplier current and loads its table.
    void onParentEditor_setSupplierRequest(const QString& supplier);
    // In the error handler: applies the supplier's edits, stores them with the service and resets them
    // as saved. A failed store keeps the change marks.
    void saveSupplierRequestSlot(const QString& supplier);

    // ---- units
    // In the error handler: 0 -> units 0, any other value -> units 1.
    void parentViewer_unitsChanged(gen_units_enum units);
    void setUnits(const UnitsEnum& units);
    void setUnitsProvider(RuleTableView* view, BrimelGenerics::UnitsSensitiveEntity_Interface* provider);
    // " Units: <text>    " on the units label, when there is one.
    void setUnitText(const QString& text);
    BrimelGenerics::UnitsSensitiveEntity_Interface* unitsProvider() const { return mUnitsProvider; }
    // "Imperial" (0), "Metric" (1), else the low-level services' name of the unit.
    static QString unitsName(int units);

    // ---- filter line and column filters (the proxy of the current supplier)
    void onFilterLineEdit_textChanged(const QString& text);
    void onRuleTableView_filterableItemListRequest(int column, QStringList& itemList);
    void onRuleTableView_sortColumnRequest(int column, int order);
    void onRuleTableView_filterChangedNotification(int column, QStringList& selectedItems);
    void onRuleTableView_filterClearedNotification(int column);
    void on_clearFilterToolButton_clicked();

    // ---- views
    // Sets a view of the editor up: its table name and editor, its delegate (whose hints reach the
    // information label while its cell editor is open) and tooltip, the view's requests to the editor's
    // filter and sort slots, the editor's supplierSelected to the view's fitting of the rows near the view
    // (fitRowsNearView); SupplierModels
    // detaches it before a model it shows is dropped. Before any table loads (the picture strips ask
    // for their values while they are filled).
    void attachView(RuleTableView* view, const QString& tableName, RuleTableItemDelegate* delegate,
                    const QString& toolTip);

    // Shows the proxy in the view with its row menu and this editor as the units provider.
    void showProxy(RuleTableView* view, RuleTableSortFilterProxyModel* proxy);
    // After a table was loaded into the view: columns fitted (and capped), the row header wide enough
    // for the largest row number (at least 25 pixels), the rows near the view fitted to the columns.
    void fitLoadedTable(RuleTableView* view);

    // ---- labels
    // "%1  rows (out of  %2)" for the current view; empty without a view or model.
    QString countText();
    void setCountText();
    void infoText(const QString& text);
    void setInfoLabel(QLabel* label) { mInfoLabel = label; }
    void setCountLabel(QLabel* label) { mCountLabel = label; }
    void setUnitsLabel(QLabel* label) { mUnitsLabel = label; }
    // Puts a row-count label ("countLabel", left) and a units label ("unitsLabel", right) into row `row`
    // of the editor's grid, the units label spanning `unitsSpan` columns from column 1, and shows the
    // current units.
    void addCountAndUnitsLabels(QGridLayout* grid, int row, int unitsSpan);
    QLabel* countLabel() const { return mCountLabel; }
    QLabel* unitsLabel() const { return mUnitsLabel; }

    // ---- a supplier whose rules could not be loaded
    // The view is empty: the count reads 0 of 0 and the information label keeps `message` while no
    // entry hint is shown.
    void setWithoutRules(const QString& message);
    // Rules are on show again; false when they were already.
    bool clearWithoutRules();
    bool withoutRules() const { return mWithoutRules; }

    RuleTableSortFilterProxyModel* currentProxy() const;
    QString currentSupplier() const;

private:
    void applyCurrentPage();
    // After a save request stored the supplier: every model it has is reset as saved.
    void resetSupplierAsSaved(const QString& supplier);
    // Every attached view that shows the model (directly or through a proxy) repaints its rows.
    void repaintViewsOf(const RuleTableModel* model) const;

    RuleTableEditor* mEditor;
    EditorConstants mConstants;
    SupplierModels* mModels;
    EditorHooks mHooks;
    BrimelGenerics::UnitsSensitiveEntity_Interface* mUnitsProvider = nullptr;
    QPointer<QLabel> mInfoLabel;
    QPointer<QLabel> mCountLabel;
    QPointer<QLabel> mUnitsLabel;
    bool mWithoutRules = false;
    QString mWithoutRulesMessage;
    QList<QPointer<RuleTableView>> mViews;
    // The context of every connection whose slot captures this behaviour: declared last, it goes first,
    // and its connections with it, while the editor's widgets still live on.
    QObject mConnectionContext;
};

} // namespace KVX4RuleTable
