// RuleTableManager: rows kept as copies and put back, and several rows deleted at once.
#include "kvx4_modules.h"
#include "leadruleconditionindex.h"
#include "ruletablemanager.h"

#include <gen_services.h>

namespace KVX4RuleTable {

namespace {

// A copy of the entry with copies of its rules and the entry's change mark.
LeadRuleConditionPtr cloneEntry(const BrimelGenerics::LeadRuleCondition& entry)
{
    // The constructor gets the name and number separately beside the entry itself; the change mark
    // is then set by its own call, so that an unchanged entry does not come back as changed.
    auto copy = std::make_shared<BrimelGenerics::LeadRuleCondition>(entry.getName(), entry.getNumber(), entry);
    copy->dataChanged(entry.dataChanged());
    return copy;
}

} // namespace

// Everything in the state is a copy, so later edits of the live row do not reach it. A table whose
// list ends before the row, or holds null there, gets no key in the state; putEntries later makes
// a fresh entry for it.
RowState RuleTableManager::rowState(int row) const
{
    KVX4_CHECK_TEXT(Module::RuleTable, row >= 0 && row < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    const ConditionPtr& condition = mConditionOrigData.at(row);
    KVX4_CHECK(Module::RuleTable, condition != NULL);
    RowState state;
    state.condition = std::make_shared<const Condition>(*condition);
    for (auto it = mLeadRuleConditions.constBegin(); it != mLeadRuleConditions.constEnd(); ++it) {
        if (row < it->size() && it->at(row))
            state.entries.insert(it.key(), cloneEntry(*it->at(row)));
    }
    return state;
}

// Goes through the list of every table, because one row of conditions owns the same position in
// each of them. With insert the entries below move down; without it the entry at the row is
// replaced.
void RuleTableManager::putEntries(int row, const RowState& state, bool insert)
{
    for (auto it = mLeadRuleConditions.begin(); it != mLeadRuleConditions.end(); ++it) {
        const auto saved = state.entries.value(it.key());
        // The saved entry is cloned once more, so one state can be put back several times without
        // the live row and the state sharing an entry. A table without a saved entry gets one that
        // carries just the condition's name.
        const LeadRuleConditionPtr entry =
            saved ? cloneEntry(*saved) : std::make_shared<LeadRuleCondition>(state.name());
        LeadRuleConditionList& list = *it;
        if (insert) {
            // A list shorter than the row is appended to: row 5 in a list of 3 entries gives
            // position 3.
            const int position = qMin(row, list.size());
            list.insert(position, entry);
            mIndex->inserted(it.key(), list, position);
        } else if (row < list.size()) {
            list[row] = entry;
            mIndex->replaced(it.key(), list, row);
        }
        if (!isParallel(list))
            makeParallel(it.key());
    }
}

void RuleTableManager::restoreRowState(int row, const RowState& state)
{
    KVX4_CHECK(Module::RuleTable, state.isValid());
    const ConditionPtr condition = checkedRow(row);
    // Read before the assignment below overwrites the condition, since the rule set still knows it
    // by this name.
    const QString oldName = condition->getName();
    if (oldName != state.name())
        mRuleSet.edit().setCondition(oldName, state.name());
    // In place: whoever holds the row's condition keeps seeing the row.
    *condition = *state.condition;
    putEntries(row, state, false);
    recalculatePriorities();
}

// The checks stand before the first change. A row equal to the number of conditions is valid and
// appends; a name the rule set already has is not accepted.
void RuleTableManager::insertRowState(int row, const RowState& state)
{
    KVX4_CHECK(Module::RuleTable, state.isValid());
    KVX4_CHECK(Module::RuleTable, row >= 0 && row <= mConditionOrigData.size());
    KVX4_CHECK(Module::RuleTable, !mRuleSet->hasCondition(state.name()));
    auto condition = std::make_shared<Condition>(*state.condition);
    mConditionOrigData.insert(row, condition);
    mRuleSet.edit().addCondition(*condition);
    putEntries(row, state, true);
    recalculatePriorities();
    mDataChanged = true;
}

void RuleTableManager::removeRow(const QString& tableName, int row)
{
    removeRowAt(tableName, row);
}

// An empty result means that each given row is editable. Names follow the order of the rows, and a
// row given twice is named twice.
QStringList RuleTableManager::lockedRowNames(const QList<int>& rows)
{
    QStringList names;
    for (int row : rows) {
        const ConditionPtr condition = checkedRow(row);
        if (!condition->isEditable())
            names << condition->getName();
    }
    return names;
}

bool RuleTableManager::confirmRowsDeletion(int)
{
    return true;
}

} // namespace KVX4RuleTable
