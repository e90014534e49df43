/*
 * Gives the rule-table editors their common groundwork: finding and storing edited suppliers,
 * sorting, fitting columns and forwarding requests. Tables are reached through the virtual hooks
 * of the concrete editor, while the forwarding slots hand their arguments to the EditorBehaviour
 * passed to setBehaviour. Those slots dereference it without a test, so it has to be set before
 * one of them can run. Edits are tracked in three places, the model, its conditions and its
 * manager, and testing and resetting have to cover the same three. Column widths fitted before the
 * first show are remembered and limited anew in showEvent.
 */
#include "ruletableeditor.h"

#include "editoractions.h"
#include "editorbehaviour.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"

#include <QHeaderView>
#include <QScrollBar>
#include <gen_services.h>
#include <kvx4_datadef.h>

namespace KVX4RuleTable {

namespace {

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

} // namespace

// mActions is created while only the base part of the editor exists, so virtual calls made from
// the EditorActions constructor cannot reach the concrete editor's overrides.
RuleTableEditor::RuleTableEditor(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , mActions(new EditorActions(this))
{
}

// Defaulted here and not in the header because the unique_ptr member needs the complete
// EditorBehaviour type to delete it.
RuleTableEditor::~RuleTableEditor() = default;

void RuleTableEditor::setCountText()
{
    if (mBehaviour)
        mBehaviour->setCountText();
}

// The default names no supplier; applyEditorData takes an empty name as no table on show and then
// stores each changed supplier through save().
QString RuleTableEditor::getCurrentSupplier()
{
    return QString();
}

KVX4DataDef::RuleType RuleTableEditor::getCurrentType()
{
    return KVX4DataDef::RuleType(0);
}

std::shared_ptr<RuleTableManager> RuleTableEditor::getTableManager(const QString&, KVX4DataDef::RuleType)
{
    return {};
}

void RuleTableEditor::setParent(QWidget* parentEditor)
{
    if (parentEditor)
        connect(parentEditor, SIGNAL(setSupplierRequest(const QString&)), this,
                SLOT(onParentEditor_setSupplierRequest(const QString&)));
    mParentEditor = parentEditor;
}

// Clears the three kinds of marks that dataHasChangedImpl reads: those of the conditions, of the
// model and of the manager. The result is false on every path, so callers learn nothing from it.
bool RuleTableEditor::resetAsSaved(RuleTableModel* model)
{
    if (!model)
        return false;
    std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    if (manager) {
        const ConditionList conditions = manager->getConditions();
        for (const ConditionPtr& condition : conditions) {
            if (condition)
                condition->dataChanged(false);
        }
    }
    model->setModified(false);
    if (manager)
        manager->resetChanged();
    return false;
}

bool RuleTableEditor::editorDataChanged()
{
    KVX4DataDef::SingleToneManager* definitions = service();
    const QStringList names = definitions->getSupplierNames(1);
    for (const QString& name : names) {
        if (definitions->isSupplierDefined(name) && dataHasChanged(name))
            return true;
    }
    return false;
}

void RuleTableEditor::applyEditorData()
{
    // The supplier on show may be stored by focusLost, and storing it a second time in the loop
    // has to be avoided. The manager's store count tells the cases apart: if it was 4 before
    // focusLost and is 5 after, the set has been stored and only marks are cleared; if it is still
    // 4, the loop calls save().
    KVX4DataDef::SingleToneManager* definitions = service();
    const QStringList names = definitions->getSupplierNames(1);
    const KVX4DataDef::RuleType type = getCurrentType();
    // focusLost(-1) stores the supplier on show when it holds edits; the loop then only clears its marks.
    const QString shown = getCurrentSupplier();
    RuleTableModel* shownModel =
        !shown.isEmpty() && definitions->isSupplierDefined(shown) ? getTableModel(shown, type) : nullptr;
    // Holding the shared pointer keeps this manager alive across focusLost, so the later pointer
    // comparison cannot match a new manager at the same address.
    const std::shared_ptr<RuleTableManager> shownManager = shownModel ? shownModel->getRuleTableManager() : nullptr;
    const quint64 storesBefore = shownManager ? shownManager->storeCount() : 0;
    focusLost(-1);
    for (const QString& name : names) {
        // Tested after focusLost, so a supplier that no longer reports changes by then is skipped
        // altogether.
        if (!definitions->isSupplierDefined(name) || !dataHasChanged(name))
            continue;
        RuleTableModel* model = getTableModel(name, type);
        if (!model)
            continue;
        // The count only says something about the same model with the same manager. If focusLost
        // led to either being replaced, the supplier goes through save() like the others.
        if (model == shownModel && shownManager && shownManager == model->getRuleTableManager()
            && shownManager->storeCount() != storesBefore) {
            model->resetChangeFlags();
            // The stored set keeps no change marks either, as when it is stored after the reset.
            if (BrimelGenerics::LeadRulesSet* stored = definitions->getRuleSet(name, type))
                stored->clearConditionMarks();
        } else {
            model->save(type, true, name);
        }
        model->setModified(false);
    }
}

void RuleTableEditor::applyTableForSupplier(const QString& supplier)
{
    if (!service()->isSupplierDefined(supplier))
        return;
    // Unlike applyEditorData, this neither asks first whether the data changed nor clears the
    // model's modified flag itself.
    const KVX4DataDef::RuleType type = getCurrentType();
    if (RuleTableModel* model = getTableModel(supplier, type))
        model->save(type, false, supplier);
}

QUndoStack* RuleTableEditor::undoStack() const
{
    // getCurrentView() is a non-const hook, hence the cast; nothing is changed through it here.
    RuleTableView* view = const_cast<RuleTableEditor*>(this)->getCurrentView();
    RuleTableModel* model = view ? view->getRuleTableModel() : nullptr;
    return model ? model->undoStack() : nullptr;
}

void RuleTableEditor::dataChangedRequestEmit(const QString& supplier)
{
    emit dataChangedRequest(supplier, true);
}

RuleFilter* RuleTableEditor::getFilter()
{
    return mFilter;
}

void RuleTableEditor::clearAllFilters()
{
    if (RuleTableView* view = getCurrentView())
        view->clearAllFilters();
}

void RuleTableEditor::sort(int column, int order)
{
    RuleTableSortFilterProxyModel* proxy = getProxyTableModel(mCurrentSupplier);
    if (!KVX4_SOFT_CHECK(Module::RuleTableWidgets, proxy != 0))
        return;
    // The unsigned comparison lets through just 0 and 1, the values of Qt::AscendingOrder and
    // Qt::DescendingOrder. An order of -1 converts to the largest unsigned value and so lands in
    // the "unsorted" branch, as does 2.
    if (static_cast<unsigned>(order) <= 1u) {
        // Switching dynamic sorting on sorts by the current column: only after "unsorted" switched it off.
        if (!proxy->dynamicSortFilter())
            proxy->setDynamicSortFilter(true);
        proxy->sort(column, static_cast<Qt::SortOrder>(order));
    } else {
        // Read before it is switched off, since both tests below need the earlier state. Coming
        // from a sorted table, sort(-1) runs and invalidate() does not; on a second "unsorted"
        // request, with no sort column left, only invalidate() runs.
        const bool wasDynamic = proxy->dynamicSortFilter();
        proxy->setDynamicSortFilter(false);
        // Back to the source order: invalidate alone would sort again by the last sort column.
        if (wasDynamic || proxy->sortColumn() >= 0)
            proxy->sort(-1);
        // Rows edited while unsorted were not filtered again: test them now.
        if (!wasDynamic)
            proxy->invalidate();
    }
}

void RuleTableEditor::updateFilterWidget(RuleTableView* view)
{
    if (!mAlignColumns || !view)
        return;
    QHeaderView* header = view->horizontalHeader();
    QScrollBar* scrollBar = view->horizontalScrollBar();
    // Disconnected while the widths change, so the resizes below do not each call
    // invalidateAlignedLayout. Disconnecting before the connect at the end also keeps repeated
    // calls from stacking up connections; a new early return in between would leave the slot
    // disconnected.
    disconnect(header, SIGNAL(sectionResized(int, int, int)), this, SLOT(invalidateAlignedLayout()));
    disconnect(scrollBar, SIGNAL(valueChanged(int)), this, SLOT(invalidateAlignedLayout()));

    header->setSectionResizeMode(QHeaderView::Interactive);
    // Each column gets its content width (what resizeSections(ResizeToContents) gives it) and 20 pixels,
    // within the limit. All widths are measured before any changes, and only a width that differs is set:
    // a section resize repositions every filter button of the header.
    const int count = header->count();
    const int minimum = header->minimumSectionSize();
    const int maximum = header->maximumSectionSize();
    QVector<int> fitted(count);
    for (int section = 0; section < count; ++section) {
        const int hint = header->sectionSizeHint(section);
        // A hidden section is not measured by its cells: it gets its header hint, taken as at
        // least 0, plus the 20 pixels.
        if (header->isSectionHidden(section)) {
            fitted[section] = qMax(0, hint) + 20;
            continue;
        }
        // QTableView makes sizeHintForColumn protected, so the call goes through
        // QAbstractItemView, where it is public. With limits 30 and 1000, a cell hint of 120 and a
        // header hint of 90 give 120, fitted as 140; a content width of 990 stays 990, because
        // 1010 would exceed the maximum.
        const int content = qBound(minimum, qMax(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(section), hint), maximum);
        // resizeSection ignores a size beyond the maximum: the content width stays.
        fitted[section] = content + 20 > maximum ? content : content + 20;
    }
    // The record starts with zeros and hidden columns keep theirs. Zero is also the size Qt
    // reports for a hidden section, so showEvent leaves a column alone that is still hidden by
    // then.
    if (!mShown)
        mWidthsBeforeShow[view] = QVector<int>(count);
    const int limit = columnWidthLimit(view);
    for (int section = 0; section < count; ++section) {
        if (header->isSectionHidden(section)) {
            // Kept for when it is shown again; no signal.
            header->resizeSection(section, fitted.at(section));
            continue;
        }
        // The width is recorded before the limit is applied, so the first show can widen the
        // column again when the real limit turns out larger.
        if (!mShown)
            mWidthsBeforeShow[view][section] = fitted.at(section);
        const int width = qMin(fitted.at(section), limit);
        if (width != header->sectionSize(section))
            header->resizeSection(section, width);
    }

    connect(header, SIGNAL(sectionResized(int, int, int)), this, SLOT(invalidateAlignedLayout()));
    connect(scrollBar, SIGNAL(valueChanged(int)), this, SLOT(invalidateAlignedLayout()));
}

int RuleTableEditor::columnWidthLimit(RuleTableView* view) const
{
    // A viewport of 900 pixels gives 300; one of 600 would give 200 and is raised to 240, as is a
    // null view. The int() makes a temporary for qMax, which takes references, so the class
    // constant needs no definition of its own.
    return qMax(int(MinColumnWidthLimit), view ? view->viewport()->width() / 3 : 0);
}

void RuleTableEditor::limitColumnWidths(RuleTableView* view)
{
    if (!view)
        return;
    QHeaderView* header = view->horizontalHeader();
    const int count = header->count();
    // Before the first show the present widths replace the view's record, and this has to happen
    // before the loop below narrows them, or showEvent could not give the full widths back.
    if (!mShown) {
        QVector<int>& widths = mWidthsBeforeShow[view];
        widths.resize(count);
        for (int column = 0; column < count; ++column)
            widths[column] = header->sectionSize(column);
    }
    const int limit = columnWidthLimit(view);
    for (int column = 0; column < count; ++column) {
        if (header->sectionSize(column) > limit)
            header->resizeSection(column, limit);
    }
}

void RuleTableEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued, so the action states are updated from the event loop after this handler has
    // returned.
    QMetaObject::invokeMethod(mActions, "updateStates", Qt::QueuedConnection);
    if (mShown)
        return;
    // From here on updateFilterWidget and limitColumnWidths stop recording widths, so the map is
    // neither filled nor changed while the loop runs over it.
    mShown = true;
    // Each recorded width is limited again, now with the current viewport. A column fitted to 450
    // but cut to 240 earlier gets 450 if the viewport is 1500 wide (limit 500), and 300 if it is
    // 900 wide.
    for (auto it = mWidthsBeforeShow.constBegin(); it != mWidthsBeforeShow.constEnd(); ++it) {
        // The keys are plain pointers: a view fitted before the first show has to live at least
        // until that show.
        auto* view = const_cast<RuleTableView*>(it.key());
        QHeaderView* header = view->horizontalHeader();
        // The header may have gained or lost columns since the widths were recorded; only those
        // present in both are set.
        const int count = qMin(header->count(), it.value().size());
        const int limit = columnWidthLimit(view);
        for (int column = 0; column < count; ++column) {
            const int width = qMin(it.value().at(column), limit);
            if (width != header->sectionSize(column))
                header->resizeSection(column, width);
        }
    }
    mWidthsBeforeShow.clear();
}

void RuleTableEditor::redrawFilterHeaders(RuleTableView* view)
{
    // The supplier's table as it is: a header redraw builds no model.
    RuleTableSortFilterProxyModel* proxy = getProxyTableModel(getCurrentSupplier());
    auto* model = proxy ? qobject_cast<RuleTableModel*>(proxy->getSourceModel()) : nullptr;
    if (!model || !view)
        return;
    std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    if (!manager)
        return;
    const QStringList columns = manager->getHeaderList();
    for (int column = 0; column < columns.size(); ++column)
        view->redrawHeader(column, proxy->getColumnFilterItems(column));
}

BrimelGenerics::Units::UnitsEnum RuleTableEditor::getUnits() const
{
    return mUnits;
}

void RuleTableEditor::setUnits(const BrimelGenerics::Units::UnitsEnum& units)
{
    // mUnits is not written here: the behaviour, a friend of this class, has access to it. Without
    // a behaviour the call has no effect and getUnits() keeps its value.
    if (mBehaviour)
        mBehaviour->setUnits(units);
}

void RuleTableEditor::setSupplierRequestSlot(const QString&)
{
}

void RuleTableEditor::invalidateAlignedLayout()
{
}

// Any one of three signs counts as a change: the model's flag, a mark on a condition, or the
// manager's own state. A model without a manager is judged by its flag alone, and null entries in
// the condition list are skipped.
bool RuleTableEditor::dataHasChangedImpl(RuleTableModel* model)
{
    if (!model)
        return false;
    if (model->isModified())
        return true;
    std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    if (!manager)
        return false;
    const ConditionList conditions = manager->getConditions();
    for (const ConditionPtr& condition : conditions) {
        if (condition && condition->dataChanged())
            return true;
    }
    return manager->isChanged();
}

void RuleTableEditor::applyAndReset(const QString&, bool)
{
}

// ---- the shared behaviour

void RuleTableEditor::setBehaviour(std::unique_ptr<EditorBehaviour> behaviour)
{
    mBehaviour = std::move(behaviour);
}

// Must not be called before setBehaviour(): the pointer is dereferenced without a test, whereas
// countLabel() and unitsLabel() return null in that case.
EditorBehaviour& RuleTableEditor::behaviour() const
{
    return *mBehaviour;
}

QLabel* RuleTableEditor::countLabel() const
{
    return mBehaviour ? mBehaviour->countLabel() : nullptr;
}

QLabel* RuleTableEditor::unitsLabel() const
{
    return mBehaviour ? mBehaviour->unitsLabel() : nullptr;
}

void RuleTableEditor::dataChangedSlot(const QString&, bool)
{
}

void RuleTableEditor::onParentEditor_setSupplierRequest(const QString& supplier)
{
    mBehaviour->onParentEditor_setSupplierRequest(supplier);
}

void RuleTableEditor::saveSupplierRequestSlot(const QString& supplier)
{
    mBehaviour->saveSupplierRequestSlot(supplier);
}

void RuleTableEditor::parentViewer_unitsChanged(gen_units_enum units)
{
    mBehaviour->parentViewer_unitsChanged(units);
}

void RuleTableEditor::onFilterLineEdit_textChanged(const QString& text)
{
    mBehaviour->onFilterLineEdit_textChanged(text);
}

void RuleTableEditor::onRuleTableView_filterableItemListRequest(int column, QStringList& itemList)
{
    // The list is passed on by non-const reference, so whatever the behaviour puts into it reaches
    // the caller.
    mBehaviour->onRuleTableView_filterableItemListRequest(column, itemList);
}

void RuleTableEditor::onRuleTableView_sortColumnRequest(int column, int order)
{
    mBehaviour->onRuleTableView_sortColumnRequest(column, order);
}

void RuleTableEditor::onRuleTableView_filterChangedNotification(int column, QStringList& selectedItems)
{
    mBehaviour->onRuleTableView_filterChangedNotification(column, selectedItems);
}

void RuleTableEditor::onRuleTableView_filterClearedNotification(int column)
{
    mBehaviour->onRuleTableView_filterClearedNotification(column);
}

void RuleTableEditor::onRuleTableView_currentSelectedCellChanged(const QModelIndex&, const QModelIndex&)
{
}

void RuleTableEditor::on_clearFilterToolButton_clicked()
{
    mBehaviour->on_clearFilterToolButton_clicked();
}

void RuleTableEditor::closeEvent(QCloseEvent* event)
{
    // With a behaviour, the event is left to it entirely and QWidget's handler is not called; an
    // editor without one closes like a plain widget.
    if (mBehaviour)
        closeWindow(event);
    else
        QWidget::closeEvent(event);
}

void RuleTableEditor::closeWindow(QCloseEvent* event)
{
    mBehaviour->closeWindow(event);
}

bool RuleTableEditor::saveOnExit(QCloseEvent* event)
{
    return mBehaviour->saveOnExit(event);
}

QMessageBox::StandardButton RuleTableEditor::throwSaveDiscardCancelMessage(bool& asked)
{
    return mBehaviour->throwSaveDiscardCancelMessage(asked);
}

void RuleTableEditor::undo(const QString& supplier)
{
    mBehaviour->undo(supplier);
}

void RuleTableEditor::setUnitsProvider(RuleTableView* view, BrimelGenerics::UnitsSensitiveEntity_Interface* provider)
{
    mBehaviour->setUnitsProvider(view, provider);
}

void RuleTableEditor::setUnitText(const QString& text)
{
    mBehaviour->setUnitText(text);
}

// ---- message helpers

void RuleTableEditor::ErrorMessage(const QString& text) const
{
    // The namespace has to be spelled out here and in the helpers below: an unqualified call would
    // find the member of the same name and recurse without end.
    KVX4RuleTable::ErrorMessage(text);
}

void RuleTableEditor::ErrorMessage(const char* text) const
{
    KVX4RuleTable::ErrorMessage(text);
}

void RuleTableEditor::ErrorMessageExc(const InternalException& e) const
{
    KVX4RuleTable::ErrorMessageExc(e);
}

void RuleTableEditor::ErrorMessageStatus(int status) const
{
    KVX4RuleTable::ErrorMessageStatus(status);
}

void RuleTableEditor::UnknownErrorMessageExc() const
{
    KVX4RuleTable::UnknownErrorMessageExc();
}

} // namespace KVX4RuleTable
