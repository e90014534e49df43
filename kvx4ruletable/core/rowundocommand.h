#pragma once
// RowUndoCommand: one model operation on the rows of a rule table, as an undo step.
#include "kvx4ruletable_global.h"
#include "rowstate.h"

#include <QString>
#include <QUndoCommand>

class QUndoStack;

namespace KVX4RuleTable {

class RuleTableModel;

// What a RuleTableModel did to its manager's rows, kept so that it can be undone and done again: a row
// edited (the row before and after), inserted or removed (the row's copy), or moved (in the rows and one
// table's list, or in one table's list only). The operation has already run when the command is pushed:
// the first redo does nothing. The model outlives its stack's commands.
class KVX4RULETABLE_EXPORT RowUndoCommand : public QUndoCommand
{
public:
    enum class Kind { Edit, Insert, Remove, Move, MoveList };

    static RowUndoCommand* edit(RuleTableModel* model, int row, RowState before, RowState after,
                                const QString& text);
    static RowUndoCommand* insert(RuleTableModel* model, int row, RowState state, const QString& text);
    static RowUndoCommand* remove(RuleTableModel* model, int row, RowState state, const QString& text);
    // kind Move or MoveList.
    static RowUndoCommand* move(RuleTableModel* model, Kind kind, const QString& tableName, int from, int to,
                                const QString& text);

    void undo() override;
    void redo() override;

private:
    RowUndoCommand(RuleTableModel* model, Kind kind, const QString& text);

    RuleTableModel* mModel;
    Kind mKind;
    int mRow = -1;
    RowState mBefore;
    RowState mAfter;
    QString mTableName;
    int mFrom = -1;
    int mTo = -1;
    bool mDone = true;
};

// Makes everything pushed onto the stack while it lives one step named `text` (a macro); nothing
// without a stack.
class KVX4RULETABLE_EXPORT UndoStep
{
public:
    UndoStep(QUndoStack* stack, const QString& text);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    // Ends the step and drops it from the stack without undoing it, for work the caller has taken
    // back itself.
    void discard();

private:
    // Ends the macro once; false when there is none (left).
    bool end();

    QUndoStack* mStack;
    bool mEnded = false;
};

} // namespace KVX4RuleTable
