#pragma once
// Helpers of the undo suites: the rows of every table of a manager as the suites keep them, and a cell
// edit as a cell editor commits it.
#include <ruletablemanager.h>

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class RuleTableView;

namespace UndoFixture {

// One row: its name and, per table, its cell texts.
struct RowCopy
{
    QString name;
    QStringList cells;
    bool operator==(const RowCopy& other) const { return name == other.name && cells == other.cells; }
    bool operator!=(const RowCopy& other) const { return !(*this == other); }
};
using Rows = QList<RowCopy>;

// The manager's rows with their cells in every table (the model gives the columns).
Rows tableRows(KVX4RuleTable::RuleTableManager& manager, const QAbstractItemModel& model);
// One line per row, for a failure message.
QString describe(const Rows& rows);
// Every table's list names the rows in row order, and every priority is the row's place.
bool listsInStep(KVX4RuleTable::RuleTableManager& manager);

// A list cell of the source row (among `columns`, every column when empty) set to another of its
// options through the view's proxy, as a cell editor commits it; the column in `edited`. False when no
// such cell has another option.
bool setOtherOption(RuleTableView& view, int row, QList<int> columns, int optionPick = 0, int* edited = nullptr);

} // namespace UndoFixture
