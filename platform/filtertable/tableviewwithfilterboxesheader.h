#pragma once
#include "isupportfilterheader.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include "filtertable_export.h"

class FilterButton;
class FilterHeaderView;
class FilterPopup;
class FilterProxyModel;

// Table view with a filter box per column: every header section has a filter button that opens a
// check-box list of the column's values; clicking a section title asks for sorting, cycling
// ascending (0), descending (1) and unsorted (2). Alt+Down opens the current column's filter box.
// The filter values are asked for with filterableItemListRequest, choices are announced with
// filterChangedNotification / filterClearedNotification. Subclasses answer the two questions of
// ISupportFilterHeader (term columns, and whether the view applies filters to its proxy itself).
class FILTERTABLE_EXPORT TableViewWithFilterboxesHeader : public QTableView, public ISupportFilterHeader
{
    Q_OBJECT
public:
    explicit TableViewWithFilterboxesHeader(QWidget* parent = nullptr);
    ~TableViewWithFilterboxesHeader() override;

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

    // ISupportFilterHeader
    void filterChanged(int column, const QStringList& items) override;
    void filterCleared(int column) override;
    void itemListForColumnFilteredByAllOtherColumns(int column, QStringList& items) override;
    void updateHeader() override;
    void redrawHeader(int column, const QStringList& list) override;
    void clearAllFilters() override;

    bool isColumnFiltered(int column) const;
    // The values the column is filtered to (from the FilterProxyModel when the view shows one).
    QStringList columnFilterSelection(int column) const;

    // The column whose title was clicked last and its order: 0 ascending, 1 descending, 2 unsorted.
    int sortColumn() const { return mSortColumn; }
    int sortOrder() const { return mSortOrder; }

    // What a click on the column's title does: the next order of the sort cycle.
    virtual void cycleSortColumn(int column);
    // Opens the column's filter box, as a click on its button does.
    virtual void showFilterPopup(int column);
    // The open filter box, or null.
    FilterPopup* filterPopup() const;
    FilterHeaderView* filterHeader() const { return mHeader; }
    FilterButton* filterButton(int column) const;

signals:
    void filterableItemListRequest(int column, QStringList& itemList);
    void filterChangedNotification(int column, QStringList& selectedItems);
    void filterClearedNotification(int column);
    void sortColumnRequest(int column, int order);
    void currentSelectedCellChanged(const QModelIndex& current, const QModelIndex& previous);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyPopupChoice(int column, const QStringList& checked, bool all);
    void setSortState(int column, int order);
    void refreshMarks();
    FilterProxyModel* filterProxy() const;

    FilterHeaderView* mHeader = nullptr;
    QPointer<FilterPopup> mPopup;
    // What was chosen per column, and the columns marked filtered through this view.
    QHash<int, QStringList> mSelections;
    QSet<int> mMarked;
    QMetaObject::Connection mCurrentConnection;
    int mSortColumn = -1;
    int mSortOrder = 2;
};
