/*
 * Shows a rule table through its sort/filter proxy and turns what the user does with rows into
 * calls on the source model. Row heights are fitted lazily: model and scroll signals lead to
 * fitRowsInView, which measures rows through sizeHintForRow and the cached cellHeightHint. Adding,
 * copying and deleting run through runRowAction, which commits the open editor, works in source
 * rows and selects the result. A dragged row header is put back first, then the proxy's source
 * model moves the row, so header positions and proxy rows stay the same numbers.
 */
#include "ruletableview.h"

#include "error_reports.h"
#include "kvx4_modules.h"
#include "ruletableeditor.h"
#include "ruletablemanager.h"
#include "ruletableitemdelegate.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "rowundocommand.h"
#include "valuetext.h"

#include <QAbstractItemDelegate>
#include <QAbstractProxyModel>
#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <filterproxymodel.h>
#include <gen_services.h>
#include <kvx4_datadef.h>

using namespace KVX4RuleTable;

namespace {

constexpr const char* kModule = Module::RuleTableWidgets;
// Cached row-height measures kept at most; the cache starts over beyond it.
constexpr int kHeightCacheLimit = 200000;

} // namespace

RuleTableView::RuleTableView(QWidget* parent)
    : TableViewWithFilterboxesHeader(parent)
{
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setSectionsMovable(true);
    setDragDropOverwriteMode(false);
    // A finished header drag arrives here after the header has already moved the section;
    // moveRowImpl then decides whether the model follows or the section goes back.
    connect(verticalHeader(), SIGNAL(sectionMoved(int, int, int)), this,
            SLOT(onVertical_sectionMoved(int, int, int)));
}

RuleTableView::~RuleTableView()
{
    // The actions are children of the menu, so they go first: a deleted child leaves its parent,
    // and the menu then has nothing left to delete twice.
    delete mNewAction;
    delete mCopyAction;
    delete mDeleteAction;
    delete mMenu;
}

// May be called again: the policy and selection modes are set anew, but the menu and its actions
// are made once, so no entry appears twice.
void RuleTableView::createContextMenu()
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (mMenu)
        return;
    mMenu = new QMenu(this);

    // The menu is only the parent of the action. What makes the action appear on a right click is
    // addAction on the view, because ActionsContextMenu lists the widget's own actions. A missing
    // icon resource leaves the entry with text alone.
    const auto makeAction = [this](const QString& text, const QString& iconName, const char* slot) {
        auto* action = new QAction(text, mMenu);
        action->setIconVisibleInMenu(true);
        const QString path = QStringLiteral("%1%2%3").arg(QStringLiteral(":/Resources/Resources/"), iconName,
                                                          QStringLiteral(".png"));
        if (QFileInfo::exists(path))
            action->setIcon(QIcon(path));
        addAction(action);
        connect(action, SIGNAL(triggered()), this, slot);
        return action;
    };
    mNewAction = makeAction(QStringLiteral("Create entry"), QStringLiteral("New"), SLOT(newAppletClickedSlot()));
    mCopyAction = makeAction(QStringLiteral("Copy entry"), QStringLiteral("copy"), SLOT(copyAppletClickedSlot()));
    mDeleteAction =
        makeAction(QStringLiteral("Delete entry"), QStringLiteral("Delete"), SLOT(deleteAppletClickedSlot()));
}

QString RuleTableView::getName()
{
    return mName;
}

// The name is more than a label: moveRowImpl finds the views of the other levels by it, and a name
// starting with "Level" makes a row move spread to them.
void RuleTableView::setName(const QString& name)
{
    mName = name;
}

// Row actions and painting work without an editor, but moving a row in a view named "Level..."
// fails an internal check when none is set.
void RuleTableView::setEditor(RuleTableEditor* editor)
{
    mEditor = editor;
}

// Looks through one FilterProxyModel; a model that is no such proxy is its own source. Fails the
// check when there is no model, so code that may run without one uses getRuleTableModel instead.
QAbstractItemModel* RuleTableView::getSourceModel()
{
    QAbstractItemModel* result = model();
    if (auto* proxy = qobject_cast<FilterProxyModel*>(result))
        result = proxy->getSourceModel();
    KVX4_CHECK_TEXT(kModule, result != nullptr, "model != NULL");
    return result;
}

QModelIndex RuleTableView::mapToSource(const QModelIndex& index)
{
    return ValueText::sourceIndex(index);
}

RuleTableSortFilterProxyModel* RuleTableView::getProxyModel() const
{
    return qobject_cast<RuleTableSortFilterProxyModel*>(model());
}

// Null without a model or when the source is of another type; callers test the answer.
RuleTableModel* RuleTableView::getRuleTableModel()
{
    QAbstractItemModel* shown = model();
    if (auto* proxy = qobject_cast<FilterProxyModel*>(shown))
        shown = proxy->getSourceModel();
    return qobject_cast<RuleTableModel*>(shown);
}

// Term columns follow the rule columns: with a rule column count of 3, columns 0 to 2 answer false
// and column 3 onwards true. Without a manager no column counts as a term.
bool RuleTableView::isTermColumn(int column)
{
    auto* ruleModel = qobject_cast<RuleTableModel*>(getSourceModel());
    if (!ruleModel || !ruleModel->getRuleTableManager())
        return false;
    return column >= ruleModel->getRuleColumnCount();
}

bool RuleTableView::appliesFiltersItself()
{
    return false;
}

// ---- row heights

int RuleTableView::cellHeightHint(const QModelIndex& index, QStyleOptionViewItem& option) const
{
    QAbstractItemDelegate* delegate = itemDelegate(index);
    if (!delegate)
        return 0;
    // The rectangle is written into the caller's option, which sizeHintForRow reuses for the next
    // column, so position and size are set afresh for each cell.
    const int column = index.column();
    option.rect.setX(columnViewportPosition(column));
    option.rect.setWidth(columnWidth(column));
    option.rect.setY(rowViewportPosition(index.row()));
    // A zero height would measure the text as unwrapped.
    option.rect.setHeight(qMax(1, rowHeight(index.row())));
    // An open persistent editor may need a height that the text does not tell, so this answer is
    // taken from the delegate and kept out of the cache.
    if (isPersistentEditorOpen(index))
        return delegate->sizeHint(option, index).height();

    // The key leaves out font, style and view features, so the whole cache holds for one set of
    // them and is emptied when one differs.
    if (mHeightCache.size() > kHeightCacheLimit || option.font != mHeightCacheFont || style() != mHeightCacheStyle
        || int(option.features) != mHeightCacheFeatures) {
        invalidateHeightCache();
        mHeightCacheFont = option.font;
        mHeightCacheStyle = style();
        mHeightCacheFeatures = int(option.features);
    }
    // Neither row nor column is in the key: equal texts at equal width under one delegate share a
    // measure, and rows can move freely. An edited cell looks up its new text, so edits need no
    // invalidation.
    HeightKey key{reinterpret_cast<quintptr>(delegate), option.rect.width(), index.data(Qt::DisplayRole).toString()};
    auto it = mHeightCache.constFind(key);
    if (it != mHeightCache.constEnd())
        return it.value();
    auto* ruleDelegate = qobject_cast<RuleTableItemDelegate*>(delegate);
    // heightHint spares the width measure, which a row height does not use; other delegates give
    // their full size hint.
    const int height =
        ruleDelegate ? ruleDelegate->heightHint(option, index) : delegate->sizeHint(option, index).height();
    mHeightCache.insert(key, height);
    return height;
}

// Measures only the columns now in view, so the answer for a row can change with horizontal
// scrolling or a column resize. A row outside the model gives -1, which fitRow ignores.
int RuleTableView::sizeHintForRow(int row) const
{
    QAbstractItemModel* shown = model();
    if (!shown || row < 0 || row >= shown->rowCount())
        return -1;
    // The style sheet and font must be applied before viewOptions reads them, or the text would be
    // measured in the wrong font.
    ensurePolished();
    const QHeaderView* header = horizontalHeader();
    const int left = qMax(0, header->visualIndexAt(0));
    // No column lies at the right edge when the columns end before it; the last one is then the
    // limit.
    int right = header->visualIndexAt(viewport()->width());
    if (right == -1)
        right = header->count() - 1;
    QStyleOptionViewItem option = viewOptions();
    int hint = 0;
    for (int visual = left; visual <= right; ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || header->isSectionHidden(column))
            continue;
        hint = qMax(hint, cellHeightHint(shown->index(row, column), option));
    }
    // The grid line takes one pixel of the row: cell hints of 18, 42 and 20 give 43 with the grid
    // and 42 without.
    return showGrid() ? hint + 1 : hint;
}

void RuleTableView::setModel(QAbstractItemModel* newModel)
{
    // One of these connections is to the view's own scroll bar, which outlives the model. Without
    // the disconnect, every change of model would add one more fit to each scroll step.
    for (const QMetaObject::Connection& connection : qAsConst(mFitConnections))
        disconnect(connection);
    mFitConnections.clear();
    TableViewWithFilterboxesHeader::setModel(newModel);
    if (newModel)
        followForRowHeights(newModel);
    emit shownModelChanged();
}

void RuleTableView::followForRowHeights(QAbstractItemModel* newModel)
{
    auto fit = [this] { fitRowsInView(); };
    // A data change passes on its row range so that only those rows are measured again; the other
    // signals can alter which rows are in view and ask without a range.
    mFitConnections << connect(newModel, &QAbstractItemModel::layoutChanged, this, fit)
                    << connect(newModel, &QAbstractItemModel::rowsInserted, this, fit)
                    << connect(newModel, &QAbstractItemModel::rowsRemoved, this, fit)
                    << connect(newModel, &QAbstractItemModel::modelReset, this, fit)
                    << connect(newModel, &QAbstractItemModel::dataChanged, this,
                               [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                   fitRowsInView(topLeft.row(), bottomRight.row());
                               })
                    << connect(verticalScrollBar(), &QScrollBar::valueChanged, this, fit);
}

void RuleTableView::fitRow(int row)
{
    QHeaderView* header = verticalHeader();
    const int height = sizeHintForRow(row);
    // Resizing only on a real difference avoids needless layout work and header signals; a hint of
    // 0 or -1 leaves the row as it is.
    if (height > 0 && height != header->sectionSize(row))
        header->resizeSection(row, height);
}

void RuleTableView::fitRowsInView(int firstRow, int lastRow)
{
    QAbstractItemModel* shown = model();
    // Resizing rows can change the scroll bar's value, whose signal calls this method again; the
    // flag ends that inner call at once.
    if (mFittingRows || !shown || shown->rowCount() == 0)
        return;
    mFittingRows = true;
    QHeaderView* header = verticalHeader();
    const int margin = viewport()->height();
    const int top = qMax(0, header->visualIndexAt(0));
    // Rows outside the asked range or hidden are passed over; in the upward walk they do not count
    // towards the margin either.
    auto wanted = [&](int row) { return row >= firstRow && row <= lastRow && !header->isSectionHidden(row); };
    // Rows above the view, when it scrolls by whole rows: fitting them does not move the rows in view.
    const int marginAbove = verticalScrollMode() == ScrollPerItem ? margin : 0;
    int above = 0;
    // With a viewport 600 pixels high, this walk stops once the fitted rows above add up to 600
    // pixels, so that a short scroll up meets rows already fitted.
    for (int visual = top - 1; visual >= 0 && above < marginAbove; --visual) {
        const int row = header->logicalIndex(visual);
        if (!wanted(row))
            continue;
        fitRow(row);
        above += header->sectionSize(row);
    }
    // Heights change the rows below: walk down from the first row in view until a viewport below it.
    const int bottom = viewport()->height() + margin;
    // The position is read again for each row because the rows fitted before it have moved it.
    // With a viewport of 600 the walk ends at the first row starting at 1200 or lower.
    for (int visual = top; visual < header->count(); ++visual) {
        const int row = header->logicalIndex(visual);
        if (header->sectionViewportPosition(row) >= bottom)
            break;
        if (wanted(row))
            fitRow(row);
    }
    mFittingRows = false;
}

void RuleTableView::fitRowsNearView()
{
    fitRowsInView();
}

void RuleTableView::forceResizeRowsToContents()
{
    // Unlike fitRowsInView this measures all rows, so painting is held back until they have their
    // heights.
    setUpdatesEnabled(false);
    resizeRowsToContents();
    setUpdatesEnabled(true);
    update();
}

void RuleTableView::invalidateHeightCache() const
{
    mHeightCache.clear();
    // A null style and features of -1 match no real settings, so the next cellHeightHint finds a
    // difference and records the current ones.
    mHeightCacheStyle = nullptr;
    mHeightCacheFeatures = -1;
}

void RuleTableView::changeEvent(QEvent* event)
{
    // Emptied before the base class handles the event, since its new layout may already ask for
    // row heights.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        invalidateHeightCache();
    TableViewWithFilterboxesHeader::changeEvent(event);
}

// ---- row actions

QModelIndex RuleTableView::lastSelectedRow()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return QModelIndex();
    // Holds rows selected over their full width. "Last" is the order of the selection model, not
    // the lowest row on screen, and the index belongs to the shown model.
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.last();
}

QList<int> RuleTableView::selectedSourceRows()
{
    QList<int> rows;
    QItemSelectionModel* selection = selectionModel();
    if (!selection || !model())
        return rows;
    // One selected cell is enough for its row to count, and a row comes once however many of its
    // cells are selected. Cells in source rows 7, 2 and 2 give 2, 7; runRowAction relies on this
    // ascending order.
    for (const QModelIndex& index : selection->selectedIndexes()) {
        const int row = mapToSource(index).row();
        if (row >= 0 && !rows.contains(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RuleTableView::selectSourceRows(const QList<int>& rows)
{
    auto* proxy = qobject_cast<QAbstractProxyModel*>(model());
    RuleTableModel* tableModel = getRuleTableModel();
    if (!proxy || !tableModel || !selectionModel())
        return;
    QItemSelection selection;
    QModelIndex last;
    for (int row : rows) {
        // Rows the filter hides have no proxy index and are skipped. When none of the given rows
        // is shown, the old selection stays.
        const QModelIndex shown = proxy->mapFromSource(tableModel->index(row, 0));
        if (!shown.isValid())
            continue;
        selection.select(shown, shown.sibling(shown.row(), model()->columnCount() - 1));
        last = shown;
    }
    if (!last.isValid())
        return;
    // The current cell is set first and without touching the selection; the next call then
    // replaces the selection in one go with all the rows.
    selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Rows just inserted: the scroll range must know them first. The rows brought into view fit their
    // texts, which may push the last one down again.
    executeDelayedItemsLayout();
    updateGeometries();
    scrollTo(last);
    updateGeometries();
    scrollTo(last);
}

void RuleTableView::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // The value must be stored before the editor closes, as closing alone would drop it. NoHint
    // keeps the view from opening an editor in a neighbouring cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

RuleTableView::RowActionResult RuleTableView::runRowAction(RowAction action)
{
    RowActionResult result;
    // Comes before the rows are read, so that a copy contains the value still being typed and no
    // editor stays open on a row that moves or goes.
    commitOpenEditor();
    runInErrorHandler([&] {
        RuleTableModel* tableModel = getRuleTableModel();
        if (!KVX4_SOFT_CHECK(kModule, tableModel != 0))
            return;
        const QList<int> rows = selectedSourceRows();
        // A table without rows gets its first row from New row.
        const bool first = rows.isEmpty() && action == RowAction::Add && tableModel->rowCount() == 0;
        if (rows.isEmpty() && !first)
            return;
        if (action == RowAction::Delete) {
            QString refusal;
            // A refusal is both shown in the error box and returned as the message; done keeps the
            // answer of deleteRows.
            result.done = tableModel->deleteRows(rows, &refusal);
            if (!refusal.isEmpty()) {
                result.message = refusal;
                ErrorMessage(refusal);
            } else if (result.done) {
                result.message = rows.size() == 1 ? tr("Deleted 1 row") : tr("Deleted %1 rows").arg(rows.size());
            }
            return;
        }
        auto* proxy = qobject_cast<QAbstractProxyModel*>(model());
        if (!KVX4_SOFT_CHECK(kModule, proxy != 0))
            return;
        // A new row goes after the last selected row; each selected row gets its copy after it, from the
        // bottom up so that the rows above keep their places.
        const QList<int> sources = first ? QList<int>() : action == RowAction::Add ? QList<int>{rows.last()} : rows;
        // Source rows that got a new row after them, numbered as before the insertions. Prepending
        // while walking from the bottom up keeps the list ascending.
        QList<int> inserted;
        if (first) {
            if (tableModel->addFirstRow())
                inserted << -1; // after no row: row 0
        } else {
            const QString text = tr("copy %1 rows").arg(sources.size());
            // Several copies are taken back by one undo; for a single row no stack is handed over,
            // as there is nothing to group.
            UndoStep step(sources.size() > 1 ? tableModel->undoStack() : nullptr, text);
            for (auto it = sources.crbegin(); it != sources.crend(); ++it) {
                // Mapped inside the loop because an earlier insertion can change the proxy's rows,
                // which would make an index taken beforehand stale.
                const QModelIndex index = proxy->mapFromSource(tableModel->index(*it, 0));
                if (action == RowAction::Add ? tableModel->addRow(index, Qt::EditRole)
                                             : tableModel->copyRow(index, Qt::EditRole))
                    inserted.prepend(*it);
            }
        }
        // Each new row sits after its source, which the new rows above it moved down.
        QList<int> made;
        // Copies made after source rows 2 and 5 end up in rows 3 and 7: the second is pushed down
        // once more by the first. The first row of an empty table is entered as -1 and gives row
        // 0.
        for (int i = 0; i < inserted.size(); ++i)
            made << inserted.at(i) + i + 1;
        if (made.isEmpty())
            return;
        result.done = true;
        selectSourceRows(made);
        QStringList names;
        for (int row : made)
            names << tableModel->rowName(row);
        const QString list = names.join(QStringLiteral(", "));
        if (action == RowAction::Add)
            result.message = tr("Added row %1").arg(list);
        else
            result.message = made.size() == 1 ? tr("Copied row as %1").arg(list) : tr("Copied %1 rows as %2").arg(made.size()).arg(list);
        if (mEditor) {
            tableModel->setModified(true);
            mEditor->dataChangedRequestEmit(KVX4DataDef::SingleToneManager::GetInstance()->getActiveSupplierName());
        }
    });
    return result;
}

void RuleTableView::newAppletClickedSlot()
{
    addRowAfterSelection();
}

void RuleTableView::copyAppletClickedSlot()
{
    copySelectedRows();
}

void RuleTableView::deleteAppletClickedSlot()
{
    deleteSelectedRows();
}

// The result tells the caller what was done and in which words; the menu slots ignore it.
RuleTableView::RowActionResult RuleTableView::addRowAfterSelection()
{
    return runRowAction(RowAction::Add);
}

RuleTableView::RowActionResult RuleTableView::copySelectedRows()
{
    return runRowAction(RowAction::Copy);
}

RuleTableView::RowActionResult RuleTableView::deleteSelectedRows()
{
    return runRowAction(RowAction::Delete);
}

void RuleTableView::updateDeleteActionFor(const QModelIndex& index)
{
    RuleTableModel* tableModel = getRuleTableModel();
    if (!tableModel)
        return;
    std::shared_ptr<RuleTableManager> manager = tableModel->getRuleTableManager();
    if (!manager || !mDeleteAction)
        return;
    const QModelIndex source = mapToSource(index);
    // The entry is hidden rather than greyed out for a row the manager does not let the user edit.
    // The manager is asked about the source row, not the shown one.
    runInErrorHandler([&] { mDeleteAction->setVisible(manager->isRowEditable(source)); });
}

void RuleTableView::mousePressEvent(QMouseEvent* event)
{
    // A right press is not passed to the base class, whose handling could change a selection of
    // several rows before the menu acts on it.
    if (event->button() != Qt::RightButton) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    // A right click beside the rows changes neither the selection nor the visibility of the delete
    // entry.
    if (!index.isValid())
        return;
    // The menu acts on the row clicked; a click into the selection keeps it.
    if (!selectionModel() || !selectionModel()->isRowSelected(index.row(), QModelIndex()))
        selectRow(index.row());
    updateDeleteActionFor(index);
}

// ---- dragging rows

void RuleTableView::onVertical_sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    moveRow(logicalIndex, oldVisualIndex, newVisualIndex);
}

void RuleTableView::moveRow(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    // Exceptions from the model or from failed checks on the way end in the error handler instead
    // of leaving a slot called by Qt.
    runInErrorHandler([&] { moveRowImpl(logicalIndex, oldVisualIndex, newVisualIndex); });
}

void RuleTableView::snapBack(int oldVisualIndex, int newVisualIndex)
{
    if (oldVisualIndex == newVisualIndex)
        return;
    // moveSection emits sectionMoved before it returns, which would start another row move; the
    // flag makes moveRowImpl swallow that one signal. A section dragged from 2 to 5 is moved from
    // 5 to 2.
    mIgnoreSectionMove = true;
    verticalHeader()->moveSection(newVisualIndex, oldVisualIndex);
    mIgnoreSectionMove = false;
}

void RuleTableView::moveRowImpl(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    if (mIgnoreSectionMove) {
        mIgnoreSectionMove = false;
        return;
    }
    RuleTableSortFilterProxyModel* proxyModel = getProxyModel();
    KVX4_SOFT_CHECK(kModule, proxyModel != 0);
    const bool filtered = proxyModel && proxyModel->filtersExist();
    RuleTableModel* tableModel = getRuleTableModel();
    bool allowed = false;
    // The source rows shown at the dragged and the target position, taken before anything moves.
    int sourceFrom = -1;
    int sourceTo = -1;
    if (proxyModel && tableModel) {
        // The proxy is indexed by header positions here. That works because snapBack returns the
        // header to logical order after every drag, so before a drag, visual position and proxy
        // row agree.
        const int dragged = proxyModel->mapToSource(proxyModel->index(logicalIndex, 0)).row();
        sourceFrom = proxyModel->mapToSource(proxyModel->index(oldVisualIndex, 0)).row();
        sourceTo = proxyModel->mapToSource(proxyModel->index(newVisualIndex, 0)).row();
        try {
            allowed = dragged >= 0 && sourceTo >= 0 && tableModel->canMoveRow(dragged, sourceTo);
        } catch (...) {
            // The row goes back to where the model still has it before the failure is reported.
            snapBack(oldVisualIndex, newVisualIndex);
            throw;
        }
    }
    // Without a proxy or a rule table model, allowed is still false, so both pointers can be used
    // freely below. An existing filter refuses the move even where the model would permit it.
    if (!allowed || filtered) {
        snapBack(oldVisualIndex, newVisualIndex);
        return;
    }

    // The cell near the lower left corner is remembered to restore the scroll position at the end.
    // When the rows stop above that point its row is -1 and no scrolling follows.
    const QModelIndex corner = indexAt(QPoint(5, viewport()->height() - 5));
    const int cornerRow = corner.row();
    const int cornerColumn = corner.column();

    // The moves of every level are one undo step.
    UndoStep step(tableModel->undoStack(), tr("move row %1").arg(tableModel->rowName(sourceFrom)));
    setUpdatesEnabled(false);
    // The header shows the rows in their logical order again and the model moves the row. The selection
    // held rows by their place, where other rows show now: it goes.
    snapBack(oldVisualIndex, newVisualIndex);
    if (QItemSelectionModel* selection = selectionModel())
        selection->clear();
    // The positions are valid as proxy rows only because the header was put back just before; the
    // proxy maps them to source rows itself.
    proxyModel->moveSourceRow(oldVisualIndex, newVisualIndex);
    proxyModel->invalidate();
    setUpdatesEnabled(true);
    update();
    // The editor fits the columns below when it aligns them.
    if (!mEditor || !mEditor->alignsColumns())
        resizeColumnsToContents();

    // The levels share their row order, so a row dragged in LevelB is moved in LevelA and LevelC
    // too.
    if (mName.startsWith(QLatin1String("Level"))) {
        static const QStringList levels{QStringLiteral("LevelA"), QStringLiteral("LevelB"), QStringLiteral("LevelC")};
        KVX4_CHECK_TEXT(kModule, mEditor != nullptr, "editor != NULL");
        for (const QString& level : levels) {
            if (level == mName)
                continue;
            RuleTableView* levelView = nullptr;
            const QList<RuleTableView*> views = mEditor->findChildren<RuleTableView*>();
            for (RuleTableView* view : views) {
                if (view != this && view->getName() == level) {
                    levelView = view;
                    break;
                }
            }
            // Each other level needs a view with a rule table proxy somewhere below the editor; a
            // missing one fails the check and ends the loop there.
            RuleTableSortFilterProxyModel* solderingProxyModel = levelView ? levelView->getProxyModel() : nullptr;
            KVX4_CHECK(kModule, solderingProxyModel != NULL);
            // The level lists run parallel to the rows: they take the same move of source rows. (The
            // proxy rows of the positions may already show other rows after the move above.)
            if (!solderingProxyModel->filtersExist()) {
                auto* levelModel = qobject_cast<RuleTableModel*>(solderingProxyModel->getSourceModel());
                KVX4_CHECK(kModule, levelModel != NULL);
                levelModel->moveLeadRuleConditionRow(level, sourceFrom, sourceTo);
            }
        }
    }

    // Invalidating the proxy and resizing the columns can shift the view, so the remembered row
    // goes back to the bottom edge.
    if (cornerRow >= 0 && model())
        scrollTo(model()->index(cornerRow, qMax(0, cornerColumn)), QAbstractItemView::PositionAtBottom);
    if (mEditor)
        mEditor->updateFilterWidget(this);
}

// ---- current cell, painting, forwarding

void RuleTableView::currentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (!current.isValid())
        return;
    runInErrorHandler([&] {
        scrollTo(current);
        // The delegate draws the whole current row differently, so the cells of the old and the
        // new row need painting, not just the two current cells.
        viewport()->update();
        emit selectionChanged(current);
    });
}

void RuleTableView::paintEvent(QPaintEvent* event)
{
    // The cells are painted first; the separator drawn afterwards would otherwise be covered by
    // their backgrounds.
    QTableView::paintEvent(event);
    auto* proxy = qobject_cast<FilterProxyModel*>(model());
    if (!proxy || !proxy->getSourceModel())
        return;
    auto* ruleModel = qobject_cast<RuleTableModel*>(proxy->getSourceModel());
    std::shared_ptr<RuleTableManager> manager = ruleModel ? ruleModel->getRuleTableManager() : nullptr;
    if (!manager)
        return;
    // One pixel left of the first column after the named rule columns: with a count of 3, the line
    // runs between columns 2 and 3 and follows horizontal scrolling.
    const int x = horizontalHeader()->sectionViewportPosition(manager->getRuleColumnNameCount()) - 1;
    const int rows = proxy->rowCount();
    const int bottom = proxy->filtersExist() ? rows * 30 : rowViewportPosition(rows - 1) + 30;
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::black, 2));
    // Below the viewport nothing shows; a line through every row would be stroked in full.
    painter.drawLine(x, 0, x, qMin(bottom, viewport()->height() + 2));
}

void RuleTableView::onModelDataChanged(QModelIndex index)
{
    emit modelDataChanged(index);
}
