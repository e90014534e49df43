/*
 * Turns the conditions of a rule table manager into plain text rows, checks that the per-table
 * condition lists agree with the manager's own list, and makes one edit through a view's proxy.
 * The rows are built from copied strings, so a snapshot taken earlier stays comparable after the
 * manager changes. Row numbers are positions in the manager's condition list, not rows of a sorted
 * or filtered view. The edit starts from such a row too and is mapped to the proxy only when it is
 * committed.
 */
#include "undo_fixture.h"

#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>

namespace UndoFixture {

using namespace KVX4RuleTable;

Rows tableRows(RuleTableManager& manager, const QAbstractItemModel& model)
{
    const ConditionList& conditions = manager.getConditions();
    const QStringList tables = manager.leadRuleConditions().keys();
    Rows rows;
    for (int row = 0; row < conditions.size(); ++row) {
        RowCopy copy;
        copy.name = conditions.at(row)->getName();
        for (const QString& table : tables) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << manager.getCellText(model.index(row, column), table, conditions);
            copy.cells << table + QStringLiteral(": ") + cells.join(QStringLiteral(" ; "));
        }
        rows << copy;
    }
    return rows;
}

QString describe(const Rows& rows)
{
    QStringList lines;
    for (const RowCopy& row : rows)
        lines << row.name + QStringLiteral(": ") + row.cells.join(QStringLiteral(" | "));
    return lines.join(QLatin1Char('\n'));
}

bool listsInStep(RuleTableManager& manager)
{
    const ConditionList& conditions = manager.getConditions();
    for (int row = 0; row < conditions.size(); ++row) {
        // Rows count from 0 and priorities from 1, so the condition at row 0 must have priority 1.
        if (conditions.at(row)->getPriority() != row + 1)
            return false;
    }
    const LeadRuleConditionMap& lists = manager.leadRuleConditions();
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
        if (it->size() != conditions.size())
            return false;
        for (int row = 0; row < conditions.size(); ++row) {
            // A null entry counts as out of step. Names are compared, not pointers, so a list may
            // hold condition objects of its own.
            if (!it->at(row) || it->at(row)->getName() != conditions.at(row)->getName())
                return false;
        }
    }
    return true;
}

bool setOtherOption(RuleTableView& view, int row, QList<int> columns, int optionPick, int* edited)
{
    RuleTableModel* model = view.getRuleTableModel();
    auto* proxy = qobject_cast<RuleTableSortFilterProxyModel*>(view.model());
    if (!model || !proxy)
        return false;
    RuleTableManager& manager = *model->getRuleTableManager();
    if (columns.isEmpty()) {
        for (int column = 0; column < model->columnCount(); ++column)
            columns << column;
    }
    for (int column : columns) {
        const QModelIndex cell = model->index(row, column);
        if (manager.getColumnTermType(cell) != BrimelGenerics::TermList)
            continue;
        const bool ruleColumn = column < manager.getRuleColumnCount();
        QStringList options = manager.getCellOptions(cell);
        // The current text is removed so that the pick is a real change; in a rule column it
        // depends on the table.
        options.removeAll(ruleColumn ? manager.getRuleValueText(model->getTableName(), cell)
                                     : manager.getTermValueText(cell));
        options.removeAll(QString());
        if (options.isEmpty())
            continue;
        if (edited)
            *edited = column;
        // The pick wraps around: with 3 options left, optionPick 4 takes index 1. A refused edit
        // also returns false, with the column already stored in edited.
        return proxy->setStringDataAt(proxy->mapFromSource(cell), options.at(optionPick % options.size()),
                                      Qt::EditRole);
    }
    return false;
}

} // namespace UndoFixture
