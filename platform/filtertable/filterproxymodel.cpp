/*
 * Keeps a set of chosen values per column and lets a source row through when its display text is
 * among them in each filtered column the model has, and the base class's own filter accepts it
 * too. Changes to the filters go through one refilter step, which picks the cheaper way to tell
 * the views and then emits filtersApplied. Texts are compared by keys that follow the filter case
 * sensitivity, so the keys are remade when it changes. Sorting reads the column once beforehand
 * into a cache that exists only while the base class sorts.
 */
#include "filterproxymodel.h"

#include "filtervalueorder.h"

#include <QScopedValueRollback>
#include <algorithm>

FilterProxyModel::FilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // The stored keys were folded under the old setting and would not match texts folded under the
    // new one, so they are rebuilt before the rows are filtered again.
    connect(this, &QSortFilterProxyModel::filterCaseSensitivityChanged, this, [this] {
        rebuildKeys();
        if (!mColumnFilters.isEmpty())
            invalidateFilter();
    });
}

FilterProxyModel::~FilterProxyModel() = default;

void FilterProxyModel::setModel(QAbstractItemModel* model)
{
    setSourceModel(model);
}

QAbstractItemModel* FilterProxyModel::getSourceModel() const
{
    return sourceModel();
}

void FilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    // The filters are held by column number, which means nothing in another model. They go before
    // the base class takes the new model, so its rows are never tested against the old choices.
    mColumnFilters.clear();
    QSortFilterProxyModel::setSourceModel(model);
}

// Every text must pass through here on both sides of a comparison. Unless the filter is case
// sensitive, "Abc" and "ABC" both become "abc" and count as one value.
QString FilterProxyModel::filterKey(const QString& text) const
{
    return filterCaseSensitivity() == Qt::CaseSensitive ? text : text.toCaseFolded();
}

void FilterProxyModel::rebuildKeys()
{
    for (ColumnFilter& filter : mColumnFilters) {
        filter.keys.clear();
        for (const QString& item : qAsConst(filter.items))
            filter.keys.insert(filterKey(item));
    }
}

// Lists the values found in rows that pass all the other filters. The column's own filter is left
// out, so values it currently hides can still be chosen again.
void FilterProxyModel::filterableItemList(int column, QStringList& list) const
{
    list.clear();
    const QAbstractItemModel* model = sourceModel();
    if (!model || column < 0 || column >= model->columnCount())
        return;
    QSet<QString> seen;
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (!acceptsRowIgnoringColumn(row, column))
            continue;
        const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
        const QString key = filterKey(text);
        // The first spelling in source order stands for its key: with "Ab" in row 0 and "AB" in
        // row 3, a case-insensitive filter offers only "Ab".
        if (seen.contains(key))
            continue;
        seen.insert(key);
        list.append(text);
    }
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return FilterValueOrder::compareTexts(a, b) < 0;
    });
}

// An empty selection is still a filter: it has no keys, so no row matches while the model has that
// column. To show everything again, the filter must be reset instead.
void FilterProxyModel::setColumnFilter(int column, const QStringList& selected)
{
    if (column < 0)
        return;
    auto it = mColumnFilters.constFind(column);
    // The same list in the same order changes nothing, so there is no refiltering and no signal.
    if (it != mColumnFilters.constEnd() && it->items == selected)
        return;
    ColumnFilter filter;
    filter.items = selected;
    for (const QString& item : selected)
        filter.keys.insert(filterKey(item));
    mColumnFilters.insert(column, filter);
    refilterAfter(column);
}

void FilterProxyModel::resetColumnFilter(int column)
{
    if (mColumnFilters.remove(column) > 0)
        refilterAfter(column);
}

void FilterProxyModel::resetAllColumnFilters()
{
    if (mColumnFilters.isEmpty())
        return;
    mColumnFilters.clear();
    refilter();
}

void FilterProxyModel::refilter()
{
    refilterAfter(-1);
}

// Call this after mColumnFilters has changed. The column goes out with the signal; -1 stands for a
// change not tied to one column.
void FilterProxyModel::refilterAfter(int column)
{
    if (scatteredFilterChange())
        invalidate();
    else
        invalidateFilter();
    emit filtersApplied(column);
}

// Compares the rows the proxy still shows with what the changed filters accept, so it has to run
// before the proxy is invalidated. Removed and returning runs share one count: 10 of the first and
// 7 of the second make 17, which is over the limit.
bool FilterProxyModel::scatteredFilterChange() const
{
    // invalidateFilter removes and inserts rows one run of neighbouring rows at a time, and every view
    // pays for each run over all its rows: a change in many runs is cheaper as one layout change.
    constexpr int kMostRuns = 16;
    const QAbstractItemModel* model = sourceModel();
    if (!model)
        return false;
    const int sourceRows = model->rowCount();
    QVector<bool> shown(sourceRows, false);
    int runs = 0;
    bool inRun = false;
    for (int row = 0; row < rowCount(); ++row) {
        const int source = mapToSource(index(row, 0)).row();
        if (source < 0 || source >= sourceRows)
            continue;
        shown[source] = true;
        const bool removed = !filterAcceptsRow(source, QModelIndex());
        if (removed && !inRun && ++runs > kMostRuns)
            return true;
        inRun = removed;
    }
    // Rows coming back: counted in runs of the source order.
    inRun = false;
    for (int source = 0; source < sourceRows; ++source) {
        const bool inserted = !shown.at(source) && filterAcceptsRow(source, QModelIndex());
        if (inserted && !inRun && ++runs > kMostRuns)
            return true;
        // A row that stays hidden takes no place between them.
        if (inserted)
            inRun = true;
        else if (shown.at(source))
            inRun = false;
    }
    return false;
}

bool FilterProxyModel::filtersExist() const
{
    return !mColumnFilters.isEmpty();
}

bool FilterProxyModel::acceptsRowIgnoringColumn(int sourceRow, int column) const
{
    // filterAcceptsRow has a signature fixed by Qt, so the column to skip reaches it through this
    // member. The old value returns when the scope ends.
    const QScopedValueRollback<int> ignored(mIgnoredColumn, column);
    return filterAcceptsRow(sourceRow, QModelIndex());
}

bool FilterProxyModel::hasColumnFilter(int column) const
{
    return mColumnFilters.contains(column);
}

// Gives an empty list both for no filter and for a filter with nothing chosen; hasColumnFilter
// tells them apart.
QStringList FilterProxyModel::columnFilter(int column) const
{
    return mColumnFilters.value(column).items;
}

QList<int> FilterProxyModel::filteredColumns() const
{
    return mColumnFilters.keys();
}

bool FilterProxyModel::passesColumnFilters(int sourceRow, const QModelIndex& sourceParent, int skipColumn) const
{
    const QAbstractItemModel* model = sourceModel();
    if (!model || mColumnFilters.isEmpty())
        return true;
    const int columns = model->columnCount(sourceParent);
    for (auto it = mColumnFilters.constBegin(); it != mColumnFilters.constEnd(); ++it) {
        const int column = it.key();
        // A filter on a column the model does not have is passed over rather than hiding every
        // row.
        if (column == skipColumn || column >= columns)
            continue;
        const QString text = model->index(sourceRow, column, sourceParent).data(Qt::DisplayRole).toString();
        if (!it->keys.contains(filterKey(text)))
            return false;
    }
    return true;
}

bool FilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return passesColumnFilters(sourceRow, sourceParent, mIgnoredColumn)
        && QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

void FilterProxyModel::sort(int column, Qt::SortOrder order)
{
    const QAbstractItemModel* model = sourceModel();
    if (model && column >= 0 && column < model->columnCount()) {
        const int rows = model->rowCount();
        mSortKeys.resize(rows);
        bool allTexts = true;
        for (int row = 0; row < rows; ++row) {
            mSortKeys[row] = model->index(row, column).data(sortRole());
            const int type = mSortKeys.at(row).userType();
            // An invalid value counts as a text and is ranked as an empty one; a single number or
            // date in the column keeps the values themselves as keys.
            allTexts = allTexts && (type == QMetaType::QString || type == QMetaType::UnknownType);
        }
        // Texts: their places in the order compareValues gives them, worked out once; the comparisons of
        // the sort then compare two numbers.
        if (allTexts) {
            QVector<QString> texts(rows);
            for (int row = 0; row < rows; ++row)
                texts[row] = mSortKeys.at(row).toString();
            // Emptied so that only one of the two caches is filled, which is how lessThan knows
            // which to use.
            mSortKeys.clear();
            mSortRanks = FilterValueOrder::textRanks(texts);
        }
        mSortKeysColumn = column;
    }
    QSortFilterProxyModel::sort(column, order);
    // The caches are indexed by source row and would be out of date after the next model change,
    // so later comparisons read the model directly.
    mSortKeys.clear();
    mSortRanks.clear();
    mSortKeysColumn = -1;
}

bool FilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The cached entries cover only top-level rows of the column being sorted; any other pair is
    // compared by its live data below.
    if (mSortKeysColumn >= 0 && left.column() == mSortKeysColumn && right.column() == mSortKeysColumn
        && left.model() == sourceModel() && right.model() == sourceModel() && !left.parent().isValid()
        && !right.parent().isValid()) {
        if (left.row() < mSortRanks.size() && right.row() < mSortRanks.size())
            return mSortRanks.at(left.row()) < mSortRanks.at(right.row());
        if (left.row() < mSortKeys.size() && right.row() < mSortKeys.size())
            return FilterValueOrder::compareValues(mSortKeys.at(left.row()), mSortKeys.at(right.row())) < 0;
    }
    return FilterValueOrder::compareValues(left.data(sortRole()), right.data(sortRole())) < 0;
}
