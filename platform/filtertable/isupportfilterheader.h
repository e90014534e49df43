#pragma once
#include <QStringList>

#include "filtertable_export.h"

// What a table with a filter box per header section offers to the widgets around it (the filter
// operations), and the two questions its header asks of the concrete table (the last two, which the
// filter-table view leaves to its subclass).
class FILTERTABLE_EXPORT ISupportFilterHeader
{
public:
    virtual ~ISupportFilterHeader() = default;

    // Filters the column to items, as if the user had chosen them in the column's filter box.
    virtual void filterChanged(int column, const QStringList& items) = 0;
    // Removes the column's filter, as if the user had chosen every value.
    virtual void filterCleared(int column) = 0;
    // The distinct values of the column among the rows that pass the filters of all other columns.
    virtual void itemListForColumnFilteredByAllOtherColumns(int column, QStringList& items) = 0;
    // Repaints the header and puts the filter boxes where their sections are.
    virtual void updateHeader() = 0;
    // Marks the column as filtered while list (the column's filter-box items) is not empty.
    virtual void redrawHeader(int column, const QStringList& list) = 0;
    virtual void clearAllFilters() = 0;

    // Term column: the header gives its section a tinted background.
    virtual bool isTermColumn(int column) = 0;
    // True: the view applies filter and sort choices to its own FilterProxyModel; false: it only
    // emits the requests and whoever listens applies them.
    virtual bool appliesFiltersItself() = 0;
};
