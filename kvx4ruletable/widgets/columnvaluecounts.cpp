/*
 * Keeps the number of the value held by each source row, and for each number how many rows hold
 * it, so that asking for a value is a plain lookup. recount() sets the proxy and column and has to
 * come first; the calls for single row changes then adjust the arrays in the order in which the
 * source changed. A range that does not fit the stored rows, or a row count found to differ from
 * the source, leads back to recount().
 */
#include "columnvaluecounts.h"

#include <filterproxymodel.h>

namespace KVX4RuleTable {

void ColumnValueCounts::recount(const FilterProxyModel* proxy, int column)
{
    mProxy = proxy;
    mColumn = column;
    mRowValues.clear();
    // Only the counts are zeroed. The two hashes keep their numbers, which stay valid as indexes
    // into mCounts.
    mCounts.fill(0);
    const QAbstractItemModel* source = proxy ? proxy->sourceModel() : nullptr;
    if (!source || column < 0)
        return;
    const int rows = source->rowCount();
    mRowValues.resize(rows);
    for (int row = 0; row < rows; ++row) {
        mRowValues[row] = valueId(row);
        count(mRowValues.at(row), 1);
    }
}

bool ColumnValueCounts::inStep() const
{
    const QAbstractItemModel* source = mProxy ? mProxy->sourceModel() : nullptr;
    return source && mRowValues.size() == source->rowCount();
}

void ColumnValueCounts::rowsInserted(int first, int last)
{
    if (first < 0 || last < first || first > mRowValues.size()) {
        recount(mProxy, mColumn);
        return;
    }
    // The new rows hold -1 until they are read, so the size can be compared with the source before
    // anything is counted.
    mRowValues.insert(first, last - first + 1, -1);
    if (!inStep()) {
        recount(mProxy, mColumn);
        return;
    }
    for (int row = first; row <= last; ++row) {
        mRowValues[row] = valueId(row);
        count(mRowValues.at(row), 1);
    }
}

void ColumnValueCounts::rowsRemoved(int first, int last)
{
    if (first < 0 || last < first || last >= mRowValues.size()) {
        recount(mProxy, mColumn);
        return;
    }
    // These rows are already gone from the source, so their counts are taken back through the
    // stored numbers.
    for (int row = first; row <= last; ++row)
        count(mRowValues.at(row), -1);
    mRowValues.remove(first, last - first + 1);
    if (!inStep())
        recount(mProxy, mColumn);
}

void ColumnValueCounts::rowsChanged(int first, int last)
{
    if (!inStep()) {
        recount(mProxy, mColumn);
        return;
    }
    for (int row = qMax(0, first); row <= last && row < mRowValues.size(); ++row) {
        const int id = valueId(row);
        count(mRowValues.at(row), -1);
        count(id, 1);
        mRowValues[row] = id;
    }
}

void ColumnValueCounts::rowsMoved(int first, int last, int destination)
{
    const int length = last - first + 1;
    if (first < 0 || length <= 0 || last >= mRowValues.size() || destination < 0 || destination > mRowValues.size()) {
        recount(mProxy, mColumn);
        return;
    }
    // The counts stay; only the rows' places change.
    const QVector<int> moved = mRowValues.mid(first, length);
    mRowValues.remove(first, length);
    // The destination is given as it was before the block is taken out: rows 2..3 moved to before
    // row 6 go in at 6 - 2 = 4.
    const int to = destination > first ? destination - length : destination;
    for (int offset = 0; offset < length; ++offset)
        mRowValues.insert(to + offset, moved.at(offset));
}

bool ColumnValueCounts::contains(const QString& value) const
{
    const int id = mIdsOfKeys.value(value.toUpper(), -1);
    return id >= 0 && mCounts.value(id) > 0;
}

int ColumnValueCounts::valueId(int sourceRow)
{
    if (!mProxy || !mProxy->acceptsRowIgnoringColumn(sourceRow, mColumn))
        return -1;
    const QString text = mProxy->sourceModel()->index(sourceRow, mColumn).data(Qt::DisplayRole).toString();
    const auto known = mIdsOfTexts.constFind(text);
    if (known != mIdsOfTexts.constEnd())
        return known.value();
    const QString key = text.toUpper();
    // Texts that differ only in case share a number: "ab" and "AB" both have the key "AB". A new
    // number is the next index of mCounts, so the append below must go with it.
    int id = mIdsOfKeys.value(key, -1);
    if (id < 0) {
        id = mCounts.size();
        mIdsOfKeys.insert(key, id);
        mCounts.append(0);
    }
    mIdsOfTexts.insert(text, id);
    return id;
}

void ColumnValueCounts::count(int id, int delta)
{
    if (id >= 0 && id < mCounts.size())
        mCounts[id] += delta;
}

} // namespace KVX4RuleTable
