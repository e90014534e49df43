/*
 * Connects the header's clicks and filter buttons to filtering and sorting. A button click opens a
 * popup filled with the column's values, and the accepted choice ends in filterChanged or
 * filterCleared. These update the view's own record, then the proxy if the view applies filters
 * itself, and then notify listeners. Filter state therefore lives in two places, the view and the
 * proxy, and refreshMarks merges them into what the header shows. Sorting takes a similar path
 * through cycleSortColumn.
 */
#include "tableviewwithfilterboxesheader.h"

#include "filterheaderview.h"
#include "filterpopup.h"
#include "filterproxymodel.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

TableViewWithFilterboxesHeader::TableViewWithFilterboxesHeader(QWidget* parent)
    : QTableView(parent)
{
    mHeader = new FilterHeaderView(this, this);
    // Must come before the disconnects below, since installing a header is what connects it to the
    // view's column selection. setSortingEnabled(false) also makes those connections and hides the
    // sort indicator, so the indicator is switched on after it.
    setHorizontalHeader(mHeader);
    // Sorting is asked for, not done by the view; the header still shows the order.
    setSortingEnabled(false);
    mHeader->setSortIndicatorShown(true);
    // A click on a title asks for sorting; it does not select the column.
    disconnect(mHeader, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(mHeader, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    connect(mHeader, &QHeaderView::sectionClicked, this, &TableViewWithFilterboxesHeader::cycleSortColumn);
    connect(mHeader, &FilterHeaderView::filterButtonClicked, this, &TableViewWithFilterboxesHeader::showFilterPopup);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, mHeader, &FilterHeaderView::updateFilterButtons);
}

TableViewWithFilterboxesHeader::~TableViewWithFilterboxesHeader() = default;

void TableViewWithFilterboxesHeader::setModel(QAbstractItemModel* model)
{
    // Closed before the switch, so that a box filled from the old model does not stay open over
    // the new one.
    if (mPopup)
        mPopup->close();
    QTableView::setModel(model);
    // Selections and marks are keyed by column number and mean nothing for another model.
    mSelections.clear();
    mMarked.clear();
    int column = -1;
    int order = 2;
    // A proxy that is already sorted hands its state over, so the indicator matches the rows and
    // the next click continues the cycle.
    if (auto* sortProxy = qobject_cast<QSortFilterProxyModel*>(model); sortProxy && sortProxy->sortColumn() >= 0) {
        column = sortProxy->sortColumn();
        order = sortProxy->sortOrder() == Qt::AscendingOrder ? 0 : 1;
    }
    setSortState(column, order);
    updateHeader();
}

void TableViewWithFilterboxesHeader::setSelectionModel(QItemSelectionModel* selectionModel)
{
    // QTableView::setModel installs a new selection model through this method, so the link to the
    // previous one is dropped here each time. Disconnecting the initial empty connection does
    // nothing.
    disconnect(mCurrentConnection);
    QTableView::setSelectionModel(selectionModel);
    if (selectionModel)
        mCurrentConnection = connect(selectionModel, &QItemSelectionModel::currentChanged, this,
                                     &TableViewWithFilterboxesHeader::currentSelectedCellChanged);
}

FilterProxyModel* TableViewWithFilterboxesHeader::filterProxy() const
{
    // Null without a model or with one of another type; the callers then rely on the view's own
    // record.
    return qobject_cast<FilterProxyModel*>(model());
}

void TableViewWithFilterboxesHeader::filterChanged(int column, const QStringList& items)
{
    if (column < 0)
        return;
    mSelections.insert(column, items);
    mMarked.insert(column);
    if (appliesFiltersItself()) {
        if (FilterProxyModel* proxy = filterProxy())
            proxy->setColumnFilter(column, items);
    }
    // The signal passes a non-const reference, so listeners get a copy and cannot change the
    // caller's list.
    QStringList selectedItems = items;
    emit filterChangedNotification(column, selectedItems);
    updateHeader();
}

void TableViewWithFilterboxesHeader::filterCleared(int column)
{
    if (column < 0)
        return;
    mSelections.remove(column);
    mMarked.remove(column);
    if (appliesFiltersItself()) {
        if (FilterProxyModel* proxy = filterProxy())
            proxy->resetColumnFilter(column);
    }
    emit filterClearedNotification(column);
    updateHeader();
}

void TableViewWithFilterboxesHeader::itemListForColumnFilteredByAllOtherColumns(int column, QStringList& items)
{
    items.clear();
    // Listeners fill items through the reference, which requires a direct connection. The proxy is
    // asked only if they leave the list empty.
    emit filterableItemListRequest(column, items);
    if (items.isEmpty() && appliesFiltersItself()) {
        if (FilterProxyModel* proxy = filterProxy())
            proxy->filterableItemList(column, items);
    }
}

void TableViewWithFilterboxesHeader::updateHeader()
{
    refreshMarks();
    mHeader->updateFilterButtons();
    mHeader->viewport()->update();
}

void TableViewWithFilterboxesHeader::redrawHeader(int column, const QStringList& list)
{
    if (column < 0)
        return;
    if (list.isEmpty()) {
        // Dropping the record does not hide a filter that the proxy still has, because
        // refreshMarks adds the proxy's columns again.
        mMarked.remove(column);
        mSelections.remove(column);
    } else {
        // Only the mark is set; the list is not remembered as the column's selection.
        mMarked.insert(column);
    }
    updateHeader();
}

void TableViewWithFilterboxesHeader::clearAllFilters()
{
    // A copy, because filterCleared changes mMarked during the loop below. Columns known only to
    // the header or the proxy are added, so filters set elsewhere are cleared too.
    QSet<int> columns = mMarked;
    for (auto it = mSelections.constBegin(); it != mSelections.constEnd(); ++it)
        columns.insert(it.key());
    for (int column : mHeader->filteredColumns())
        columns.insert(column);
    if (FilterProxyModel* proxy = filterProxy()) {
        for (int column : proxy->filteredColumns())
            columns.insert(column);
    }
    QList<int> ordered = columns.values();
    // Hash order is arbitrary; sorting makes the notifications go out in ascending column order.
    std::sort(ordered.begin(), ordered.end());
    for (int column : qAsConst(ordered))
        filterCleared(column);
}

void TableViewWithFilterboxesHeader::refreshMarks()
{
    // A column is shown filtered while this view marked it or the proxy filters it.
    QSet<int> marks = mMarked;
    if (FilterProxyModel* proxy = filterProxy()) {
        for (int column : proxy->filteredColumns())
            marks.insert(column);
    }
    // Switches off columns that the header still shows as filtered but that neither the view nor
    // the proxy knows.
    for (int column : mHeader->filteredColumns()) {
        if (!marks.contains(column))
            mHeader->setColumnFiltered(column, false);
    }
    for (int column : qAsConst(marks))
        mHeader->setColumnFiltered(column, true);
}

bool TableViewWithFilterboxesHeader::isColumnFiltered(int column) const
{
    const FilterProxyModel* proxy = filterProxy();
    return mMarked.contains(column) || (proxy && proxy->hasColumnFilter(column));
}

QStringList TableViewWithFilterboxesHeader::columnFilterSelection(int column) const
{
    const FilterProxyModel* proxy = filterProxy();
    // The proxy's filter takes precedence, since it can be set without going through this view. A
    // column unknown to both gives an empty list.
    if (proxy && proxy->hasColumnFilter(column))
        return proxy->columnFilter(column);
    return mSelections.value(column);
}

FilterPopup* TableViewWithFilterboxesHeader::filterPopup() const
{
    // A popup that is hidden but not yet destroyed counts as closed.
    return mPopup && mPopup->isVisible() ? mPopup.data() : nullptr;
}

FilterButton* TableViewWithFilterboxesHeader::filterButton(int column) const
{
    return mHeader->filterButton(column);
}

void TableViewWithFilterboxesHeader::showFilterPopup(int column)
{
    QAbstractItemModel* m = model();
    if (!m || column < 0 || column >= m->columnCount(rootIndex()) || mHeader->isSectionHidden(column))
        return;
    if (mPopup)
        mPopup->close();

    // Bring the column into view so that the box opens under its title.
    const int position = mHeader->sectionViewportPosition(column);
    // Scrolls only if the section is partly outside: at position 250 with width 100 in a viewport
    // of 300, 350 > 300. scrollTo needs an index, hence the row check.
    if ((position < 0 || position + mHeader->sectionSize(column) > viewport()->width()) && m->rowCount(rootIndex()) > 0) {
        // Staying on the current row or the top visible one limits vertical movement. rowAt gives
        // -1 when no row is there, which qMax turns into 0.
        const int row = currentIndex().isValid() ? currentIndex().row() : rowAt(0);
        scrollTo(m->index(qMax(0, row), column, rootIndex()));
    }

    QStringList items;
    itemListForColumnFilteredByAllOtherColumns(column, items);
    const QStringList selection = isColumnFiltered(column) ? columnFilterSelection(column) : QStringList();
    const auto* sortProxy = qobject_cast<const QSortFilterProxyModel*>(m);
    const Qt::CaseSensitivity matchCase = sortProxy ? sortProxy->filterCaseSensitivity() : Qt::CaseSensitive;
    const QString title = m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();

    auto* popup = new FilterPopup(title, items, selection, matchCase, this);
    mPopup = popup;
    connect(popup, &FilterPopup::accepted, this, [this, column](const QStringList& checked, bool all) {
        applyPopupChoice(column, checked, all);
    });

    QWidget* headerViewport = mHeader->viewport();
    // The position is read again because scrollTo may have moved the section.
    QRect anchor(headerViewport->mapToGlobal(QPoint(mHeader->sectionViewportPosition(column), 0)),
                 QSize(mHeader->sectionSize(column), headerViewport->height()));
    const QRect visible(headerViewport->mapToGlobal(QPoint(0, 0)), headerViewport->size());
    // Cuts the anchor to the visible header: a section at -40 with width 100 leaves the part from
    // 0 to 60.
    if (anchor.intersects(visible))
        anchor = anchor.intersected(visible);
    popup->showAt(anchor);
}

void TableViewWithFilterboxesHeader::applyPopupChoice(int column, const QStringList& checked, bool all)
{
    setFocus(Qt::PopupFocusReason);
    const bool filtered = isColumnFiltered(column) || mSelections.contains(column);
    // Checking everything and checking nothing both mean no filter. Nothing is announced if the
    // column had none.
    if (all || checked.isEmpty()) {
        if (filtered)
            filterCleared(column);
        return;
    }
    // An unchanged choice triggers no new filtering. The comparison includes order, so the same
    // values in another order count as a change.
    if (filtered && columnFilterSelection(column) == checked)
        return;
    filterChanged(column, checked);
}

void TableViewWithFilterboxesHeader::cycleSortColumn(int column)
{
    if (column < 0)
        return;
    // Clicks on one column give 0, 1, 2 and 0 again; another column starts at 0.
    const int order = column == mSortColumn ? (mSortOrder + 1) % 3 : 0;
    setSortState(column, order);
    if (appliesFiltersItself()) {
        if (auto* sortProxy = qobject_cast<QSortFilterProxyModel*>(model())) {
            // Column -1 makes the proxy return to the source model's row order.
            if (order == 2)
                sortProxy->sort(-1);
            else
                sortProxy->sort(column, order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
    }
    emit sortColumnRequest(column, order);
}

void TableViewWithFilterboxesHeader::setSortState(int column, int order)
{
    // The column is kept even when unsorted, so the next click on it computes (2 + 1) % 3 = 0.
    mSortColumn = column;
    mSortOrder = order;
    if (column < 0 || order == 2)
        mHeader->setSortIndicator(-1, Qt::AscendingOrder);
    else
        mHeader->setSortIndicator(column, order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TableViewWithFilterboxesHeader::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        // Without a current cell the first visible column in screen order is used, which can
        // differ from logical order after sections were moved.
        for (int visual = 0; column < 0 && visual < mHeader->count(); ++visual) {
            if (!mHeader->isSectionHidden(mHeader->logicalIndex(visual)))
                column = mHeader->logicalIndex(visual);
        }
        if (column >= 0) {
            showFilterPopup(column);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TableViewWithFilterboxesHeader::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Vertical scrolling does not move the header's sections.
    if (dx != 0)
        mHeader->updateFilterButtons();
}

void TableViewWithFilterboxesHeader::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    mHeader->updateFilterButtons();
}
