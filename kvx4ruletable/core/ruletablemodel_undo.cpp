// RuleTableModel: recording operations as undo steps and replaying them.
#include "ruletablemodel.h"

#include "kvx4_modules.h"
#include "rowundocommand.h"
#include "ruletableeditor.h"

#include <QUndoStack>
#include <algorithm>
#include <gen_services.h>

namespace KVX4RuleTable {

namespace {
// Passed to the KVX4_CHECK calls below to name the module they belong to.
constexpr const char* kModule = Module::RuleTableWidgets;
}

void RuleTableModel::setUndoStack(QUndoStack* stack)
{
    // Null is allowed: recording() then stays false and edits run without leaving steps.
    mUndoStack = stack;
}

bool RuleTableModel::recording() const
{
    return mUndoStack && !mReplaying && mRuleTableManager;
}

void RuleTableModel::pushStep(QUndoCommand* command)
{
    // QUndoStack::push() takes ownership and calls the command's redo() at once; by then the
    // callers here have already made the change. The stack is not tested for null, so recording()
    // has to hold first.
    mUndoStack->push(command);
}

QString RuleTableModel::rowName(int row) const
{
    const ConditionList& rows = mRuleTableManager->getConditions();
    // A row out of range or without a condition gives an empty name, so a step text can still be
    // built for it.
    if (row < 0 || row >= rows.size() || !rows.at(row))
        return QString();
    return rows.at(row)->getName();
}

QString RuleTableModel::editStepText(const QModelIndex& index) const
{
    if (!mRuleTableManager)
        return QString();
    const QString column = headerData(index.column(), Qt::Horizontal).toString();
    return tr("edit %1 of %2").arg(column, rowName(index.row()));
}

bool RuleTableModel::recordRowEdit(int row, const QString& text, const std::function<bool()>& edit)
{
    // An edit made inside another edit runs plainly: with mEditDepth above 0 it becomes part of
    // the outer step, whose before and after states enclose it.
    if (!recording() || mEditDepth > 0 || row < 0 || row >= managerRowCount())
        return edit();
    const RowState before = mRuleTableManager->rowState(row);
    bool done = false;
    ++mEditDepth;
    try {
        done = edit();
    } catch (...) {
        // The depth has to come down on a throw as well, or no later edit would be recorded.
        --mEditDepth;
        throw;
    }
    --mEditDepth;
    // An edit that dropped the row is no edit of a row.
    if (done && row < managerRowCount())
        pushStep(RowUndoCommand::edit(this, row, before, mRuleTableManager->rowState(row), text));
    return done;
}

bool RuleTableModel::deleteRows(const QList<int>& rows, QString* refusal)
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    // Sorted and without duplicates, {3, 1, 3} becomes {1, 3}: the two ends are then enough for
    // the range check, and no row is removed twice.
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.isEmpty())
        return false;
    const auto refuse = [refusal](const QString& text) {
        if (refusal)
            *refusal = text;
        return false;
    };
    if (sorted.first() < 0 || sorted.last() >= managerRowCount())
        return refuse(tr("The selected rows are no rows of the table."));
    const QStringList locked = mRuleTableManager->lockedRowNames(sorted);
    if (!locked.isEmpty())
        return refuse(tr("Locked rows cannot be deleted: %1. Nothing was deleted.").arg(locked.join(QStringLiteral(", "))));
    if (sorted.size() >= managerRowCount())
        return refuse(tr("At least one row must stay in the table. Nothing was deleted."));
    // A declined confirmation returns false and leaves refusal untouched.
    if (!mRuleTableManager->confirmRowsDeletion(sorted.size()))
        return false;

    const QString text = sorted.size() == 1 ? tr("delete row %1").arg(rowName(sorted.first()))
                                            : tr("delete %1 rows").arg(sorted.size());
    {
        UndoStep step(recording() ? mUndoStack : nullptr, text);
        // From the bottom up: the rows above keep their places.
        for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
            const int row = *it;
            // The state is read before the removal; afterwards the row number no longer stands for
            // this row.
            const RowState before = mRuleTableManager->rowState(row);
            removeAnnounced(row);
            if (recording())
                pushStep(RowUndoCommand::remove(this, row, before, tr("delete row %1").arg(before.name())));
        }
    }
    setModified(true);
    if (mEditor)
        mEditor->dataChangedRequestEmit(mSupplier);
    return true;
}

void RuleTableModel::removeAnnounced(int row)
{
    // Row signals are right only while mRowCount and the manager agree. Otherwise the row is
    // removed without them and recountIfChanged() follows.
    const bool shown = row >= 0 && row < mRowCount && mRowCount == managerRowCount();
    if (!shown) {
        mRuleTableManager->removeRow(mTableName, row);
        recountIfChanged(true);
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    try {
        mRuleTableManager->removeRow(mTableName, row);
    } catch (...) {
        // Every beginRemoveRows() needs its end call, also when the removal failed, and before the
        // recount starts.
        endRemoveRows();
        recountIfChanged(true);
        throw;
    }
    --mRowCount;
    // One flag per row: it goes with its row, or the flags below would belong to the wrong rows.
    mRuleFilterShown.removeAt(row);
    endRemoveRows();
}

void RuleTableModel::afterReplay(const QList<int>& touchedRows)
{
    const ConditionList& rows = mRuleTableManager->getConditions();
    for (int row : touchedRows) {
        if (row >= 0 && row < rows.size() && rows.at(row))
            rows.at(row)->dataChanged(true);
    }
    setModified(true);
    if (mEditor)
        mEditor->dataChangedRequestEmit(mSupplier);
}

void RuleTableModel::replayRestoreRow(int row, const RowState& state)
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    // While this is set, recording() is false, so the restore pushes no steps of its own.
    mReplaying = true;
    mRuleTableManager->restoreRowState(row, state);
    mReplaying = false;
    afterReplay({row});
    if (row >= 0 && row < mRowCount && mColumnCount > 0)
        emit dataChanged(index(row, 0), index(row, mColumnCount - 1));
}

void RuleTableModel::replayInsertRow(int row, const RowState& state)
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    // row == mRowCount is allowed here, unlike in a removal: it appends below the last row.
    const bool announce = mRowCount == managerRowCount() && row >= 0 && row <= mRowCount;
    if (announce)
        beginInsertRows(QModelIndex(), row, row);
    try {
        mRuleTableManager->insertRowState(row, state);
    } catch (...) {
        if (announce)
            endInsertRows();
        recountIfChanged(true);
        throw;
    }
    if (announce) {
        ++mRowCount;
        mRuleFilterShown.insert(row, true);
        endInsertRows();
    } else {
        recountIfChanged(true);
    }
    afterReplay({row});
}

void RuleTableModel::replayRemoveRow(int row)
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    removeAnnounced(row);
    // The row is gone, so there is none to mark as changed.
    afterReplay({});
}

void RuleTableModel::replayMove(const QString& tableName, int from, int to, bool listOnly)
{
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    if (listOnly) {
        mRuleTableManager->moveLeadRuleConditionRow(tableName, from, to);
    } else {
        mRuleTableManager->moveRow(tableName, from, to);
        if (from >= 0 && to >= 0 && from < mRuleFilterShown.size() && to < mRuleFilterShown.size())
            mRuleFilterShown.move(from, to);
    }
    afterReplay({to});
    // The rows between the two places shift too, so the whole table is announced: moving 4 to 1
    // pushes flags 1 to 3 down by one.
    if (mRowCount > 0 && mColumnCount > 0)
        emit dataChanged(index(0, 0), index(mRowCount - 1, mColumnCount - 1));
}

} // namespace KVX4RuleTable
