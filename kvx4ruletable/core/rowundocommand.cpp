/*
 * Replays row operations of a RuleTableModel from saved row copies and positions, and groups
 * several of them into one step. Each factory fills just the fields its kind needs, and undo() and
 * redo() switch on that kind to call the model's replay methods. mDone links the two directions:
 * redo() acts only after an undo() has cleared it. UndoStep opens a macro in its constructor and
 * closes it once, from its destructor or from discard().
 */
#include "rowundocommand.h"

#include "ruletablemodel.h"

#include <QUndoStack>

namespace KVX4RuleTable {

RowUndoCommand::RowUndoCommand(RuleTableModel* model, Kind kind, const QString& text)
    : QUndoCommand(text)
    , mModel(model)
    , mKind(kind)
{
}

RowUndoCommand* RowUndoCommand::edit(RuleTableModel* model, int row, RowState before, RowState after,
                                     const QString& text)
{
    auto* command = new RowUndoCommand(model, Kind::Edit, text);
    command->mRow = row;
    command->mBefore = std::move(before);
    command->mAfter = std::move(after);
    return command;
}

RowUndoCommand* RowUndoCommand::insert(RuleTableModel* model, int row, RowState state, const QString& text)
{
    auto* command = new RowUndoCommand(model, Kind::Insert, text);
    command->mRow = row;
    // Undoing an insert removes the row by its number, so no state before it is kept.
    command->mAfter = std::move(state);
    return command;
}

RowUndoCommand* RowUndoCommand::remove(RuleTableModel* model, int row, RowState state, const QString& text)
{
    auto* command = new RowUndoCommand(model, Kind::Remove, text);
    command->mRow = row;
    command->mBefore = std::move(state);
    return command;
}

RowUndoCommand* RowUndoCommand::move(RuleTableModel* model, Kind kind, const QString& tableName, int from, int to,
                                     const QString& text)
{
    auto* command = new RowUndoCommand(model, kind, text);
    command->mTableName = tableName;
    command->mFrom = from;
    command->mTo = to;
    return command;
}

void RowUndoCommand::undo()
{
    mDone = false;
    switch (mKind) {
    case Kind::Edit:
        mModel->replayRestoreRow(mRow, mBefore);
        break;
    case Kind::Insert:
        mModel->replayRemoveRow(mRow);
        break;
    case Kind::Remove:
        mModel->replayInsertRow(mRow, mBefore);
        break;
    case Kind::Move:
        // The move runs backwards, so the positions swap: a move from 2 to 5 is undone as one from
        // 5 to 2.
        mModel->replayMove(mTableName, mTo, mFrom, false);
        break;
    case Kind::MoveList:
        mModel->replayMove(mTableName, mTo, mFrom, true);
        break;
    }
}

void RowUndoCommand::redo()
{
    // Pushed after the operation ran.
    if (mDone)
        return;
    mDone = true;
    switch (mKind) {
    case Kind::Edit:
        mModel->replayRestoreRow(mRow, mAfter);
        break;
    case Kind::Insert:
        mModel->replayInsertRow(mRow, mAfter);
        break;
    case Kind::Remove:
        mModel->replayRemoveRow(mRow);
        break;
    case Kind::Move:
        mModel->replayMove(mTableName, mFrom, mTo, false);
        break;
    case Kind::MoveList:
        mModel->replayMove(mTableName, mFrom, mTo, true);
        break;
    }
}

UndoStep::UndoStep(QUndoStack* stack, const QString& text)
    : mStack(stack)
{
    if (mStack)
        mStack->beginMacro(text);
}

UndoStep::~UndoStep()
{
    end();
}

bool UndoStep::end()
{
    // mEnded keeps the destructor from closing a second macro after discard() has closed this one.
    if (!mStack || mEnded)
        return false;
    mEnded = true;
    mStack->endMacro();
    return true;
}

void UndoStep::discard()
{
    // The macro has to be closed first: only then is it a finished command just below the stack's
    // index, for example command 2 when the index is 3.
    if (!end() || mStack->index() == 0)
        return;
    // An obsolete command is dropped by undo without being undone.
    const_cast<QUndoCommand*>(mStack->command(mStack->index() - 1))->setObsolete(true);
    mStack->undo();
}

} // namespace KVX4RuleTable
