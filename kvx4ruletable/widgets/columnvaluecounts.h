#pragma once
// ColumnValueCounts: how many rows hold each value of one column, among the rows other filters leave.
#include "kvx4ruletable_global.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>

class FilterProxyModel;

namespace KVX4RuleTable {

// Counts the values (ignoring case) of one column of a proxy's source model among the source rows that
// pass every filter of the proxy but the column's own. It is kept in step row by row: the owner passes on
// the source model's row insertions, removals, moves and data changes, and recounts when the proxy's
// filters change or the source is reset, so that a single added, deleted or edited row costs no walk of
// the table.
class KVX4RULETABLE_EXPORT ColumnValueCounts
{
public:
    // Counts every row of the proxy's source model anew (nothing without a proxy or source model).
    void recount(const FilterProxyModel* proxy, int column);
    // Source rows first..last are new, were removed, or changed (they are read again).
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void rowsChanged(int first, int last);
    // Source rows first..last moved to before the row `destination` (as QAbstractItemModel::rowsMoved says).
    void rowsMoved(int first, int last, int destination);

    // Whether a row left by the other filters holds the value, ignoring case.
    bool contains(const QString& value) const;

private:
    // The value's number, made on first sight; -1 for a row the other filters leave out.
    int valueId(int sourceRow);
    void count(int id, int delta);
    // A source that changed without saying so: counted anew.
    bool inStep() const;

    QPointer<const FilterProxyModel> mProxy;
    int mColumn = -1;
    // Per source row, the number of its value (-1: left out by the other filters).
    QVector<int> mRowValues;
    // Values as shown (their number) and as keys, upper case (their count).
    QHash<QString, int> mIdsOfTexts;
    QHash<QString, int> mIdsOfKeys;
    QVector<int> mCounts;
};

} // namespace KVX4RuleTable
