#pragma once
#include <QMap>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "filtertable_export.h"

// Sort/filter proxy with one value filter per column: a column filter keeps the rows whose display
// text in that column is one of the selected texts (compared with the proxy's filter case
// sensitivity). Sorting puts numbers in numeric order and texts in natural order, ignoring case.
// Only columns with an active filter are looked at when a row is tested.
class FILTERTABLE_EXPORT FilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FilterProxyModel(QObject* parent = nullptr);
    ~FilterProxyModel() override;

    // Makes the model the proxy's source; column filters of an earlier source are dropped.
    virtual void setModel(QAbstractItemModel* model);
    virtual QAbstractItemModel* getSourceModel() const;

    // Fills list with the distinct display texts of the column among the source rows that pass every
    // other column's filter, in natural order; an empty cell gives the entry "".
    virtual void filterableItemList(int column, QStringList& list) const;
    // From now on only rows whose text in the column is among selected pass (none when it is empty).
    virtual void setColumnFilter(int column, const QStringList& selected);
    virtual void resetColumnFilter(int column);
    virtual void resetAllColumnFilters();
    virtual bool filtersExist() const;

    // Tests every row against the filters again: one invalidateFilter (rows removed and inserted, no
    // re-sort), or one invalidate when the change falls in many separate runs of rows; then filtersApplied.
    void refilter();

    // Whether the source row passes every filter of the proxy (a subclass's too) but the column's own.
    bool acceptsRowIgnoringColumn(int sourceRow, int column) const;
    bool hasColumnFilter(int column) const;
    // The texts the column is filtered to, as they were set; empty when it has no filter.
    QStringList columnFilter(int column) const;
    QList<int> filteredColumns() const;

    void setSourceModel(QAbstractItemModel* sourceModel) override;
    // Sorts with the column's values read once for the whole sort (the comparisons then use them).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The rows have been tested against a changed filter: that of `column` alone, or -1 when any filter
    // may have changed (refilter, a subclass's own test too).
    void filtersApplied(int column);

protected:
    // The column filters, then the base's own test. A subclass that hides more rows reimplements it and
    // calls this one; filterableItemList goes through it too.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    struct ColumnFilter
    {
        QStringList items;
        QSet<QString> keys;
    };

    QString filterKey(const QString& text) const;
    void rebuildKeys();
    bool passesColumnFilters(int sourceRow, const QModelIndex& sourceParent, int skipColumn) const;
    // refilter after a change of the column's filter (-1: of any filter).
    void refilterAfter(int column);
    bool scatteredFilterChange() const;

    QMap<int, ColumnFilter> mColumnFilters;
    // The sort role's values of the column being sorted, by source row; only while sort() runs. When every
    // value of the column is a text (or none), the ranks of the texts (FilterValueOrder::textRanks) instead.
    QVector<int> mSortRanks;
    QVector<QVariant> mSortKeys;
    int mSortKeysColumn = -1;
    // The column whose own filter filterAcceptsRow leaves out (-1: none); set while filterableItemList runs.
    mutable int mIgnoredColumn = -1;
};
