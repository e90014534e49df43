// RuleTableManager: cell and row edits, saving.
//
// Rows and LeadRuleCondition lists stay parallel: every operation that inserts, removes or moves a row
// does the same, at the same position, to the list of every table it touches.
#include "error_reports.h"
#include "kvx4_modules.h"
#include "leadruleconditionindex.h"
#include "ruletablemanager.h"
#include "valuetext.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QAbstractProxyModel>
#include <QRegularExpression>
#include <QSet>

namespace KVX4RuleTable {

namespace {

const QString kNameColumn = QStringLiteral("Name");

// Operator words and signs, with the blanks around them, as typed before a value.
const QRegularExpression& operatorTextPattern()
{
    static const QRegularExpression pattern(ValueText::valueWordsPattern());
    return pattern;
}

} // namespace

// ---- term cells

void RuleTableManager::setTermValue(const QString&, const QModelIndex& index, const QString& value, OpCode opCode)
{
    if (mConditionOrigData.isEmpty())
        return;
    const ConditionPtr condition = checkedRowCondition(index);
    const QString column = getColumnName(index);
    // "N/A" has no values but is a value of its own (the property must be absent): its term stays.
    const bool removes = value.isEmpty() && opCode != BrimelGenerics::NA;
    if (Term* term = condition->getTerm(column)) {
        if (removes) {
            condition->removeTerm(column);
        } else {
            term->setValue(value);
            term->setOpCode(opCode);
        }
        return;
    }
    if (removes)
        return;
    Term term(column, value, QStringLiteral("EQ"), getTermDefault(index), getColumnTermType(index));
    term.setValue(value);
    term.setOpCode(opCode);
    condition->addTerm(term);
}

void RuleTableManager::setTermStringValue(const QModelIndex& index, const QString& value)
{
    runInErrorHandler([&] {
        const ConditionPtr condition = checkedRowCondition(index);
        storeTermStringValue(*condition, getColumnName(index), value, getTermDefault(index));
    });
}

void RuleTableManager::storeTermStringValue(Condition& condition, const QString& termName, const QString& value,
                                            const QString& defaultValue)
{
    if (value.isEmpty()) {
        condition.removeTerm(termName);
        return;
    }
    if (Term* term = condition.getTerm(termName)) {
        condition.dataChanged(true);
        term->setChanged(true);
        term->setStringValue(value);
        return;
    }
    Term term(termName, value, QStringLiteral("EQ"), defaultValue, BrimelGenerics::TermList);
    term.setChanged(true);
    term.setStringValue(value);
    condition.addTerm(term);
}

void RuleTableManager::setOpCode(const QModelIndex& index, const OpCode& opCode)
{
    const ConditionPtr condition = checkedRowCondition(index);
    if (Term* term = condition->getTerm(getColumnName(index)))
        term->setOpCode(opCode);
}

// ---- rule cells

void RuleTableManager::setRuleValue(const QModelIndex& index, const QString& value, const QString& tableName)
{
    if (value.isNull())
        return;
    runInErrorHandler([&] {
        const ConditionPtr condition = checkedRowCondition(index);
        const LeadRulePtr rule = getLeadRule(index, tableName, condition);
        const LeadRuleConditionList& list = tableList(tableName);
        const int position = mIndex->last(tableName, list, condition->getName(), Qt::CaseInsensitive);
        LeadRuleCondition* leadRuleCondition = position < 0 ? nullptr : list.at(position).get();
        KVX4_CHECK(Module::RuleTable, leadRuleCondition != NULL);
        if (value.isEmpty()) {
            if (rule)
                leadRuleCondition->deleteRule(rule.get());
            return;
        }
        if (!rule) {
            auto newRule = std::make_shared<LeadRule>(getColumnName(index), value, condition->getName(),
                                                      getColumnTermType(index));
            newRule->setValue(QVariant(value));
            leadRuleCondition->addRule(newRule);
            return;
        }
        leadRuleCondition->dataChanged(true);
        condition->dataChanged(true);
        rule->setValue(QVariant(value));
    });
}

void RuleTableManager::setRuleValueText(const QModelIndex& index, const QString& tableName,
                                        const QString& conditionName, const QString& value, TermDataPtr termData)
{
    if (value.isNull())
        return;
    KVX4_CHECK(Module::RuleTable, termData != NULL);
    const LeadRuleConditionPtr ruleCondition = leadRuleConditionOfRow(tableName, index.row(), conditionName);
    KVX4_CHECK(Module::RuleTable, ruleCondition != NULL);

    QString text = value;
    LeadRulePtr rule = ruleCondition->getRule(termData->name);
    if (rule && termData->termType == BrimelGenerics::TermLengthOrPercent) {
        // A change between number and percentage replaces the rule.
        if (ruleTermTypeForValue(termData, text) != rule->getTermType()) {
            ruleCondition->deleteRule(rule.get());
            text.remove(operatorTextPattern());
            rule.reset();
        }
    }
    if (text.isEmpty()) {
        if (rule)
            ruleCondition->deleteRule(rule.get());
        return;
    }
    if (!rule) {
        auto newRule = std::make_shared<LeadRule>(termData->name, text, ruleCondition->getName(),
                                                  ruleTermTypeForValue(termData, text));
        newRule->setValue(QVariant(text));
        ruleCondition->replaceRule(newRule);
        return;
    }
    rule->setValue(QVariant(text));
}

void RuleTableManager::setRuleName(const QString& tableName, const QModelIndex& index, const QString& name)
{
    const ConditionPtr condition = checkedRowCondition(index);
    const LeadRulePtr rule = getLeadRule(index, tableName, condition);
    LeadRuleCondition* lrc = findLeadRuleCondition(tableName, condition->getName());
    if (!lrc || !rule)
        return;
    // The cell shows the rule's value (the "Alias" rule for "Package Type"), so the entered text is
    // the rule's new value; renaming the rule would drop it from its column.
    rule->setValue(QVariant(name));
    lrc->setRule(rule);
}

// ---- condition names

void RuleTableManager::checkNewConditionName(const QString& newName)
{
    // Two rows of one name would overwrite each other in the rule set.
    KVX4_CHECK(Module::RuleTable, !newName.isEmpty() && !mRuleSet->hasCondition(newName));
}

void RuleTableManager::replaceRowLeadRuleConditions(int row, const QString& oldName, const QString& newName)
{
    QList<QPair<QString, LeadRuleConditionPtr>> found;
    for (auto it = mLeadRuleConditions.constBegin(); it != mLeadRuleConditions.constEnd(); ++it) {
        const LeadRuleConditionPtr lRC = leadRuleConditionOfRow(it.key(), row, oldName);
        KVX4_CHECK(Module::RuleTable, lRC != NULL);
        found.append(qMakePair(it.key(), lRC));
    }
    for (const auto& entry : qAsConst(found)) {
        LeadRuleConditionList& list = mLeadRuleConditions[entry.first];
        auto renamed = std::make_shared<LeadRuleCondition>(newName, row + 1, *entry.second);
        if (row < list.size()) {
            list[row] = renamed;
            mIndex->replaced(entry.first, list, row);
        } else {
            list.append(renamed);
            mIndex->inserted(entry.first, list, list.size() - 1);
        }
    }
}

void RuleTableManager::renameCondition(const QModelIndex& index, const QString& newName)
{
    KVX4_CHECK_TEXT(Module::RuleTable, index.row() >= 0 && index.row() < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    const ConditionPtr cnd = mConditionOrigData.at(index.row());
    KVX4_CHECK(Module::RuleTable, cnd != NULL);
    const QString oldName = cnd->getName();
    if (newName == oldName)
        return;
    checkNewConditionName(newName);
    // The row's rules follow the condition into its new name in every table.
    replaceRowLeadRuleConditions(index.row(), oldName, newName);
    mRuleSet.edit().setCondition(oldName, newName);
    cnd->setName(newName);
}

bool RuleTableManager::isConditionNameCell(const QModelIndex& index)
{
    return getColumnName(index) == kNameColumn;
}

bool RuleTableManager::isTakenConditionName(const QModelIndex& index, const QString& name)
{
    if (!isConditionNameCell(index) || index.row() < 0 || index.row() >= mConditionOrigData.size())
        return false;
    const ConditionPtr condition = mConditionOrigData.at(index.row());
    return condition && name != condition->getName() && mRuleSet->hasCondition(name);
}

void RuleTableManager::applyNameEdit(ConditionPtr condition, const QModelIndex& index, const QString& newName)
{
    if (getColumnName(index) != kNameColumn)
        return;
    KVX4_CHECK_TEXT(Module::RuleTable, index.row() >= 0 && index.row() < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    KVX4_CHECK(Module::RuleTable, condition != NULL);
    const QString oldName = condition->getName();
    if (newName == oldName)
        return;
    checkNewConditionName(newName);
    replaceRowLeadRuleConditions(index.row(), oldName, newName);
    condition->setName(newName);
    mConditionOrigData[index.row()] = condition;
    mRuleSet.edit().setCondition(oldName, newName);
}

// ---- adding and copying rows

bool RuleTableManager::addRow(const QModelIndex& proxyIndex)
{
    return insertFromProxyIndex(proxyIndex, false);
}

bool RuleTableManager::copyRow(const QModelIndex& proxyIndex)
{
    return insertFromProxyIndex(proxyIndex, true);
}

bool RuleTableManager::insertFromProxyIndex(const QModelIndex& proxyIndex, bool copy)
{
    const QStringList list = getNewRowNames(proxyIndex);
    KVX4_CHECK(Module::RuleTable, list.count() >= 2);
    const QAbstractItemModel* proxyModel = proxyIndex.model();
    KVX4_CHECK(Module::RuleTable, proxyModel != NULL);
    const QModelIndex sourceIndex = ValueText::sourceIndex(proxyIndex);
    const ConditionPtr condition = copy ? insertRowCopy(list.at(1), sourceIndex) : insertRow(list.at(1), sourceIndex);
    KVX4_CHECK(Module::RuleTable, condition != NULL);
    afterRowInserted(list.at(0), condition->getName(), sourceIndex);
    return true;
}

ConditionPtr RuleTableManager::insertRow(const QString& name, const QModelIndex& index)
{
    const ConditionPtr source = checkedRowCondition(index);
    KVX4_CHECK(Module::RuleTable, !name.isEmpty() && !mRuleSet->hasCondition(name));
    const int row = index.row();
    const int priority = source->getPriority();
    auto condition = std::make_shared<Condition>(name, priority + 1);
    condition->dataChanged(true);
    onRowInserted(source, condition);

    mConditionOrigData.insert(row + 1, condition);
    mRuleSet.edit().addCondition(*condition);
    recalculatePriorities();

    QList<QPair<QString, LeadRuleConditionPtr>> entries;
    for (auto it = mLeadRuleConditions.constBegin(); it != mLeadRuleConditions.constEnd(); ++it) {
        const LeadRuleConditionPtr sourceEntry = leadRuleConditionOfRow(it.key(), row, source->getName());
        const LeadRuleCondition* lRC = sourceEntry.get();
        // A table without the source's entry gives the new row an entry without rules.
        if (KVX4_SOFT_CHECK(Module::RuleTable, lRC != 0))
            entries.append(qMakePair(it.key(), std::make_shared<LeadRuleCondition>(name, priority + 1, *lRC)));
        else
            entries.append(qMakePair(it.key(), std::make_shared<LeadRuleCondition>(name)));
    }
    for (const auto& entry : qAsConst(entries))
        insertLeadRuleCondition(entry.first, row, entry.second);
    return condition;
}

ConditionPtr RuleTableManager::insertRowCopy(const QString& name, const QModelIndex& index)
{
    const int row = index.row();
    if (row < 0 || row >= mConditionOrigData.size())
        return nullptr;
    const ConditionPtr sourceCnd = mConditionOrigData.at(row);
    KVX4_CHECK(Module::RuleTable, sourceCnd != NULL);
    KVX4_CHECK(Module::RuleTable, !name.isEmpty() && !mRuleSet->hasCondition(name));
    // Every table must hold the source row's entry; looked up before anything changes.
    QList<QPair<QString, LeadRuleConditionPtr>> sources;
    for (auto it = mLeadRuleConditions.constBegin(); it != mLeadRuleConditions.constEnd(); ++it) {
        const LeadRuleConditionPtr lRC = leadRuleConditionOfRow(it.key(), row, sourceCnd->getName());
        KVX4_CHECK(Module::RuleTable, lRC != NULL);
        sources.append(qMakePair(it.key(), lRC));
    }

    auto copy = std::make_shared<Condition>(*sourceCnd);
    copy->setName(name);
    copy->setPriority(sourceCnd->getPriority() + 1);
    copy->setEditable(true);
    copy->dataChanged(true);
    onRowInserted(sourceCnd, copy);

    mConditionOrigData.insert(row + 1, copy);
    mRuleSet.edit().addCondition(*copy);
    recalculatePriorities();

    for (const auto& entry : qAsConst(sources))
        insertLeadRuleCondition(entry.first, row, std::make_shared<LeadRuleCondition>(name, row + 1, *entry.second));
    return copy;
}

bool RuleTableManager::addFirstRow()
{
    if (!mConditionOrigData.isEmpty())
        return false;
    const QString name = makeUniqueName(mRuleSet->conditionNames(), firstRowBaseName());
    auto condition = std::make_shared<Condition>(name, 1);
    condition->setEditable(true);
    condition->dataChanged(true);
    QMap<QString, LeadRuleConditionPtr> entries;
    for (auto it = mLeadRuleConditions.constBegin(); it != mLeadRuleConditions.constEnd(); ++it)
        entries.insert(it.key(), std::make_shared<LeadRuleCondition>(name));
    onFirstRowMade(*condition, entries);

    mConditionOrigData.append(condition);
    mRuleSet.edit().addCondition(*condition);
    recalculatePriorities();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        it.value()->dataChanged(true);
        insertLeadRuleCondition(it.key(), -1, it.value());
    }
    return true;
}

QString RuleTableManager::firstTermValue(const QString& termName) const
{
    const QString fallback = mRuleSet->getTermDefaultByName(termName);
    if (!fallback.isEmpty())
        return fallback;
    const QStringList options = mRuleSet->getTermOptionsByName(termName);
    return options.isEmpty() ? QString() : options.first();
}

QString RuleTableManager::firstRowBaseName()
{
    return QStringLiteral("Rule");
}

void RuleTableManager::onFirstRowMade(Condition&, QMap<QString, LeadRuleConditionPtr>&)
{
}

void RuleTableManager::insertLeadRuleCondition(const QString& tableName, int row, const LeadRuleConditionPtr& entry)
{
    LeadRuleConditionList& list = mLeadRuleConditions[tableName];
    const int position = qMin(row + 1, list.size());
    list.insert(position, entry);
    mIndex->inserted(tableName, list, position);
    if (!isParallel(list))
        makeParallel(tableName);
}

bool RuleTableManager::isParallel(const LeadRuleConditionList& list) const
{
    if (list.size() < mConditionOrigData.size())
        return false;
    for (int row = 0; row < mConditionOrigData.size(); ++row) {
        const ConditionPtr& condition = mConditionOrigData.at(row);
        if (!condition || !list.at(row) || list.at(row)->getName() != condition->getName())
            return false;
    }
    return true;
}

// A list that lost step with the rows (it lacked the source row's entry when a row was inserted) is laid
// out again: each row takes the table's first unused entry of its exact name, or a new one without rules,
// and the entries of no row follow in their order. No entry and no rule is dropped.
void RuleTableManager::makeParallel(const QString& tableName)
{
    LeadRuleConditionList& list = mLeadRuleConditions[tableName];
    QHash<QString, QList<int>> positions;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i))
            positions[list.at(i)->getName()].append(i);
    }
    QVector<bool> used(list.size(), false);
    LeadRuleConditionList parallel;
    parallel.reserve(qMax(list.size(), mConditionOrigData.size()));
    for (const ConditionPtr& condition : qAsConst(mConditionOrigData)) {
        const QString name = condition ? condition->getName() : QString();
        QList<int>& candidates = positions[name];
        if (!candidates.isEmpty()) {
            const int position = candidates.takeFirst();
            used[position] = true;
            parallel.append(list.at(position));
        } else {
            parallel.append(std::make_shared<LeadRuleCondition>(name));
        }
    }
    for (int i = 0; i < list.size(); ++i) {
        if (!used.at(i) && list.at(i))
            parallel.append(list.at(i));
    }
    list = parallel;
    mIndex->invalidate(tableName);
}

QString RuleTableManager::makeUniqueName(const QStringList& names, const QString& base)
{
    const QSet<QString> taken(names.cbegin(), names.cend());
    for (qint64 i = 0;; ++i) {
        const QString candidate = base + QString::number(i);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// ---- deleting rows

bool RuleTableManager::deleteRow(const QString& tableName, const QModelIndex& index)
{
    const int row = index.row();
    KVX4_CHECK_TEXT(Module::RuleTable, row >= 0 && row < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    const ConditionPtr currentCondition = mConditionOrigData.at(row);
    KVX4_CHECK(Module::RuleTable, currentCondition != NULL);
    if (mConditionOrigData.size() == 1)
        return false;
    if (!currentCondition->isEditable())
        return false;
    removeRowAt(tableName, row);
    return true;
}

void RuleTableManager::withdrawRow(const QString& tableName, const QModelIndex& index)
{
    removeRowAt(tableName, index.row());
}

void RuleTableManager::removeRowAt(const QString& tableName, int row)
{
    KVX4_CHECK_TEXT(Module::RuleTable, row >= 0 && row < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    const ConditionPtr currentCondition = mConditionOrigData.at(row);
    KVX4_CHECK(Module::RuleTable, currentCondition != NULL);
    const QString name = currentCondition->getName();
    mConditionOrigData.removeAt(row);
    // Deleting the set's condition takes its rules out of every table; a set without the condition
    // has its rules taken out table by table.
    const bool setHeldCondition = mRuleSet.edit().deleteCondition(name);
    recalculatePriorities();

    // The row leaves every table: the lists stay parallel and no rule outlives its condition. Each list
    // loses the entry of that exact name, the one at the row when it is there.
    QStringList tables = mLeadRuleConditions.keys();
    tables.removeAll(tableName);
    tables.prepend(tableName);
    for (const QString& table : qAsConst(tables)) {
        if (!setHeldCondition)
            mRuleSet.edit().deleteRules(table, name);
        auto it = mLeadRuleConditions.find(table);
        if (it == mLeadRuleConditions.end())
            continue;
        int position = row;
        if (position >= it->size() || !it->at(position) || it->at(position)->getName() != name)
            position = mIndex->first(table, *it, name, Qt::CaseSensitive);
        if (position < 0)
            continue;
        it->removeAt(position);
        mIndex->removed(table, *it, position);
    }
    mDataChanged = true;
}

void RuleTableManager::removeLeadRuleCondition(const QString& tableName, const QString& conditionName)
{
    auto it = mLeadRuleConditions.find(tableName);
    if (it == mLeadRuleConditions.end())
        return;
    const int position = mIndex->first(tableName, *it, conditionName, Qt::CaseInsensitive);
    if (position < 0)
        return;
    it->removeAt(position);
    mIndex->removed(tableName, *it, position);
}

// ---- moving rows

void RuleTableManager::moveRow(const QString& tableName, int from, int to)
{
    if (from < 0 || to < 0)
        return;
    KVX4_CHECK(Module::RuleTable, from < mConditionOrigData.size() && to < mConditionOrigData.size());
    const LeadRuleConditionList& lrcList = tableList(tableName);
    KVX4_CHECK(Module::RuleTable, from < lrcList.size() && to < lrcList.size());
    mConditionOrigData.move(from, to);
    LeadRuleConditionList& list = mLeadRuleConditions[tableName];
    list.move(from, to);
    mIndex->moved(tableName, list, from, to);
    if (mConditionOrigData.at(to))
        mConditionOrigData.at(to)->dataChanged(true);
    recalculatePriorities();
}

void RuleTableManager::moveLeadRuleConditionRow(const QString& tableName, int from, int to)
{
    if (from < 0 || to < 0)
        return;
    const LeadRuleConditionList& lrcList = tableList(tableName);
    KVX4_CHECK(Module::RuleTable, from < lrcList.size() && to < lrcList.size());
    LeadRuleConditionList& list = mLeadRuleConditions[tableName];
    list.move(from, to);
    mIndex->moved(tableName, list, from, to);
}

void RuleTableManager::recalculatePriorities()
{
    // Row r gets priority r + 1. The set's conditions hold the rows' priorities (rows are copied from
    // the set, the set from the rows, and each renumbering passes its changes on), so only the rows
    // renumbered here are looked up in the set.
    QList<Condition*> renumbered;
    for (int row = 0; row < mConditionOrigData.size(); ++row) {
        Condition* condition = mConditionOrigData.at(row).get();
        if (condition && condition->getPriority() != row + 1) {
            condition->setPriority(row + 1);
            renumbered.append(condition);
        }
    }
    if (renumbered.isEmpty())
        return;
    // A shared set is copied only when a priority differs; a set of its own is changed in place.
    if (!mRuleSet.isShared()) {
        mRuleSet.edit().recalculatePriority(renumbered);
        return;
    }
    for (const Condition* row : qAsConst(renumbered)) {
        const Condition* own = mRuleSet->getConditionByName(row->getName());
        if (own && own != row && own->getPriority() != row->getPriority()) {
            mRuleSet.edit().recalculatePriority(renumbered);
            return;
        }
    }
}

// ---- saving and restoring

void RuleTableManager::setConditions(const ConditionList& conditions)
{
    mConditionOrigData = conditions;
    QList<Condition*> plain;
    plain.reserve(conditions.size());
    for (const ConditionPtr& condition : conditions)
        plain.append(condition.get());
    mRuleSet.edit().updateData(plain);
}

void RuleTableManager::setLeadRuleConditionMap(const LeadRuleConditionMap& map)
{
    mLeadRuleConditions = map;
    mIndex->invalidateAll();
}

void RuleTableManager::applyRules(const QString& tableName)
{
    storeTableRules(tableName);
    resetChanged();
}

QList<BrimelGenerics::LeadRule*> RuleTableManager::tableRules(const QString& tableName) const
{
    const LeadRuleConditionList list = mLeadRuleConditions.value(tableName);
    int count = 0;
    for (const LeadRuleConditionPtr& lrc : list)
        count += lrc ? lrc->getListOfRules().size() : 0;
    QList<BrimelGenerics::LeadRule*> rules;
    rules.reserve(count);
    for (const LeadRuleConditionPtr& lrc : list) {
        if (!lrc)
            continue;
        for (const LeadRulePtr& rule : lrc->getListOfRules()) {
            if (rule)
                rules.append(rule.get());
        }
    }
    return rules;
}

void RuleTableManager::storeTableRules(const QString& tableName)
{
    const QList<BrimelGenerics::LeadRule*> rules = tableRules(tableName);
    // A shared set is copied here: a save changes some table or condition anyway, and comparing first
    // would compare the rules twice.
    mRuleSet.edit().updateRules(tableName, rules);
}

int RuleTableManager::saveRuleSet(int kind, const QString& supplier)
{
    recalculatePriorities();
    // The subclasses change the tables below, so the set is the manager's own from here (a shared one is
    // copied once); its conditions become the rows, changing only what differs.
    LeadRulesSet& working = mRuleSet.edit();
    working.takeConditions(mConditionOrigData, kNameColumn);
    // The tables as the subclasses want them stored (the lists' rules, which applyRules has put there).
    for (const QString& name : working.getAllNames())
        onTableSaved(working.getLeadRuleTable(name));
    // A stored set carries no change marks (the manager keeps them until resetChanged).
    mChangedAtStore = mChangedAtStore || mRuleSet->isChanged();
    mRulesChangedAtStore = mRulesChangedAtStore || mRuleSet->rulesChanged();
    if (mRuleSet->isChanged() || mRuleSet->rulesChanged())
        mRuleSet.edit().reset_changed();

    // The service shares the set instead of owning a copy; the manager's next change of it copies it.
    const QString target = supplier.isEmpty() ? mSupplierName : supplier;
    const int status = KVX4DataDef::SingleToneManager::GetInstance()->storeSharedRuleSet(target, mRuleSet.share(), kind);
    if (status == 0)
        ++mStoreCount;
    KVX4_STATUS_CHECK(Module::RuleTable, status);
    return 0;
}

int RuleTableManager::removeRuleSet(const QString& arg)
{
    return KVX4DataDef::SingleToneManager::GetInstance()->removeSupplierData(arg);
}

QString& RuleTableManager::getSupplierFilePath(const QString& supplier, const QString& fileName, QString& path)
{
    const bool ownFolder = supplier != gen__nls_message(Module::RuleTable, 1066, "My Classifications");
    // A supplier name becomes a folder name only when it is a safe one.
    if (ownFolder && !KVX4DataDef::SingleToneManager::isValidSupplierName(supplier))
        KVX4_STATUS_CHECK(Module::RuleTable, KVX4DataDef::StatusInvalidSupplierName);
    const int status = KVX4DataDef::SingleToneManager::GetInstance()->getSuppliersFolder(path);
    KVX4_STATUS_CHECK(Module::RuleTable, status);
    path.append(QLatin1Char('/'));
    if (ownFolder) {
        path.append(supplier);
        path.append(QLatin1Char('/'));
    }
    path.append(fileName);
    return path;
}

} // namespace KVX4RuleTable
