// RuleTableManager: construction, loading and reading of cells.
#include "ruletablemanager.h"
#include "valuetext.h"
#include "kvx4_modules.h"
#include "leadruleconditionindex.h"

#include <gen_services.h>

#include <QAbstractProxyModel>
#include <QHash>
#include <QSet>
#include <vector>

namespace KVX4RuleTable {

namespace {
const QString kBaseType = QStringLiteral("BaseType");
}

// Takes a share of the given set if the singleton manager has one for that address, and copies the
// set only when it returns none. Until the first edit(), a shared set is therefore read without a
// copy.
SharedRuleSet::SharedRuleSet(const LeadRulesSet& ruleSet)
    : mSet(KVX4DataDef::SingleToneManager::GetInstance()->shareOf(&ruleSet))
{
    if (!mSet)
        mSet = std::make_shared<LeadRulesSet>(ruleSet);
}

// Copy on write: with a use count of 2 or more the set is cloned first, so the other holders keep
// what they had. Pointers read from the set before the call may then belong to the old one, so
// fetch them again after it.
BrimelGenerics::LeadRulesSet& SharedRuleSet::edit()
{
    if (mSet.use_count() > 1)
        mSet = std::make_shared<LeadRulesSet>(*mSet);
    // Made non-const (see mSet), and no one else holds it now.
    return const_cast<LeadRulesSet&>(*mSet);
}

RuleTableManager::RuleTableManager(const LeadRulesSet& ruleSet)
    : mRuleSet(ruleSet), mIndex(std::make_unique<LeadRuleConditionIndex>())
{
}

// Defined here, where LeadRuleConditionIndex is a complete type, as the deletion of mIndex needs.
RuleTableManager::~RuleTableManager() = default;

RuleTableManager::UnitsEnum RuleTableManager::getUnits() const
{
    return mUnits;
}

void RuleTableManager::setUnits(const UnitsEnum&)
{
    mUnits = BrimelGenerics::Units::Inch;
}

// Replaces all columns. The count of RuleColumn entries also serves as a boundary: isRuleColumn(),
// getCellOptions() and rowValuePairs() take the first mRuleColumnCount columns as the rule
// columns, so these must come first in the array. With kinds rule, rule, term the count is 2, and
// column 2 is the first term column.
void RuleTableManager::setColumns(const ColumnDefinition* columns, int count)
{
    mTermData.clear();
    mRuleColumnCount = 0;
    for (int i = 0; i < count; ++i) {
        mTermData.append(std::make_shared<TermData>(QString::fromLatin1(columns[i].name), columns[i].termType,
                                                    columns[i].kind));
        if (columns[i].kind == TermData::RuleColumn)
            ++mRuleColumnCount;
    }
}

// Changes made through the returned reference are not reported to the index, so every table's
// entry is dropped beforehand. A lookup made between this call and the change indexes the old
// lists again, so make the change right after the call.
LeadRuleConditionMap& RuleTableManager::editLeadRuleConditions()
{
    mIndex->invalidateAll();
    return mLeadRuleConditions;
}

// Makes one row per condition of the set, whether or not a rule names it. Rows and lists both
// follow orderedConditionNames(), so position i means the same condition in the rows and in every
// table's list.
void RuleTableManager::loadEveryConditionAsRow(const QStringList& tables)
{
    mConditionOrigData.clear();
    const QStringList names = mRuleSet->orderedConditionNames();
    mConditionOrigData.reserve(names.size());
    for (const QString& name : names) {
        const Condition* condition = mRuleSet->getConditionByName(name);
        KVX4_CHECK(Module::RuleTable, condition != NULL);
        // The row is a copy, so editing it leaves the rule set's own condition as it was.
        mConditionOrigData.append(std::make_shared<Condition>(*condition));
    }
    mLeadRuleConditions.clear();
    mIndex->invalidateAll();
    for (const QString& name : mRuleSet->getAllNames())
        buildLeadRuleConditions(mRuleSet->getLeadRuleTable(name));
    for (const QString& table : tables) {
        if (mLeadRuleConditions.contains(table))
            continue;
        // A table without rules still gets one entry per condition. Without these entries
        // getRuleValueText() would fail its row check for the table.
        LeadRuleTable empty(table);
        buildLeadRuleConditions(&empty);
    }
}

// Never adds a table: an unknown name yields one static empty list shared by all such calls. The
// reference points into the map otherwise, so do not keep it across a change of
// mLeadRuleConditions.
const LeadRuleConditionList& RuleTableManager::tableList(const QString& tableName)
{
    static const LeadRuleConditionList kEmpty;
    const auto it = mLeadRuleConditions.constFind(tableName);
    return it == mLeadRuleConditions.constEnd() ? kEmpty : *it;
}

// ---- loading

void RuleTableManager::loadRuleSet()
{
    initColumns();
    const QStringList names = mRuleSet->getAllNames();
    for (const QString& name : names)
        loadRuleTable(mRuleSet->getLeadRuleTable(name));
    // A rule set whose tables name its conditions out of priority order, or that has a condition only
    // "BaseType" rules name before others, would leave a list out of step with the rows.
    for (const QString& name : mLeadRuleConditions.keys()) {
        // keys() returned a list of its own, so the loop does not depend on the map staying
        // unchanged while makeParallel() runs.
        if (!isParallel(mLeadRuleConditions.value(name)))
            makeParallel(name);
    }
}

// Appends a row for each condition that this table's rules name and that has no row yet, in the
// order of the rules. With rows A and B present and rules naming B, C, C, D, it adds C and D.
// Existing rows are kept, which lets loadRuleSet() gather the rows of several tables.
void RuleTableManager::loadRuleTable(LeadRuleTable* table)
{
    KVX4_CHECK(Module::RuleTable, table != NULL);
    QSet<QString> seen;
    seen.reserve(mConditionOrigData.size());
    for (const ConditionPtr& row : qAsConst(mConditionOrigData)) {
        if (row)
            seen.insert(row->getName());
    }
    const int count = table->getRuleCount();
    for (int i = 0; i < count; ++i) {
        LeadRule* tR = table->getRule(i);
        KVX4_CHECK(Module::RuleTable, tR != NULL);
        // A "BaseType" rule alone gives its condition no row. buildLeadRuleConditions() does not
        // look at rule names, so the condition still gets its entry in the table's list.
        if (QString::compare(tR->getName(), kBaseType, Qt::CaseInsensitive) == 0)
            continue;
        const QString& name = tR->getCondition();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const Condition* cnd = mRuleSet->getConditionByName(name);
        KVX4_CHECK(Module::RuleTable, cnd != NULL);
        mConditionOrigData.append(std::make_shared<Condition>(*cnd));
    }
    buildLeadRuleConditions(table);
}

// Builds the table's list anew from the rule set and puts it in place of the old one. Conditions
// without rules get an empty entry, so the list is as long as orderedConditionNames().
bool RuleTableManager::buildLeadRuleConditions(LeadRuleTable* table)
{
    KVX4_CHECK(Module::RuleTable, table != NULL);
    // One group per condition, by ascending priority; each group holds copies of the table's rules of
    // that condition, latest first. Rules of a condition the set does not have are left out.
    const QStringList names = mRuleSet->orderedConditionNames();
    // Maps a condition name to its group, so that placing a rule takes one hash lookup and no
    // search through the names.
    QHash<QString, int> position;
    position.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        position.insert(names.at(i), i);
    std::vector<QList<LeadRulePtr>> groups(static_cast<size_t>(names.size()));
    // Rules of one condition mostly come together: the last condition's group is tried first.
    const QString* previous = nullptr;
    int group = -1;
    // Walking backwards gives the latest-first order. With rules 0 and 2 of condition A and rule 1
    // of condition B, A's group becomes 2, 0 and B's group becomes 1.
    for (int i = table->getRuleCount() - 1; i >= 0; --i) {
        const LeadRule* rule = table->getRule(i);
        if (!rule)
            continue;
        const QString& name = rule->getCondition();
        if (!previous || *previous != name) {
            previous = &name;
            group = position.value(name, -1);
        }
        if (group >= 0)
            groups[static_cast<size_t>(group)].append(std::make_shared<LeadRule>(*rule));
    }
    LeadRuleConditionList list;
    list.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
        auto lrc = std::make_shared<LeadRuleCondition>(names.at(i));
        lrc->append(groups[static_cast<size_t>(i)]);
        // Comes after the append, so that filling the entry does not leave it marked as changed.
        lrc->dataChanged(false);
        list.append(lrc);
    }
    mLeadRuleConditions.insert(table->getName(), list);
    // The positions indexed for the old list no longer hold, so the next lookup has to index the
    // new one.
    mIndex->invalidate(table->getName());
    return true;
}

// ---- columns

int RuleTableManager::getRuleColumnCount()
{
    return mRuleColumnCount;
}

void RuleTableManager::initColumns()
{
}

int RuleTableManager::getColumnCount()
{
    return mTermData.size();
}

QStringList RuleTableManager::getColumnNames()
{
    QStringList names;
    names.reserve(mTermData.size());
    for (const TermDataPtr& column : qAsConst(mTermData))
        names.append(column ? column->name : QString());
    return names;
}

QStringList RuleTableManager::getHeaderList()
{
    return getColumnNames();
}

// Gives an empty name for a column out of range or a null column. The lookups by index below go
// through this name, so such an index ends in their fallback value.
QString RuleTableManager::getColumnName(const QModelIndex& index)
{
    const int column = index.column();
    if (column < 0 || column >= mTermData.size() || !mTermData.at(column))
        return QString();
    return mTermData.at(column)->name;
}

// Compares case-sensitively, unlike termDataByColumnName(): a name that differs only in case gives
// -1 here but finds the column there. Both return the first match.
int RuleTableManager::getColumnIndex(const QString& name)
{
    for (int i = 0; i < mTermData.size(); ++i) {
        if (mTermData.at(i) && mTermData.at(i)->name == name)
            return i;
    }
    return -1;
}

TermDataPtr RuleTableManager::termDataByColumnName(const QString& columnName) const
{
    for (const TermDataPtr& column : mTermData) {
        if (column && QString::compare(column->name, columnName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return nullptr;
}

int RuleTableManager::getColumnTermType(const QModelIndex& index)
{
    const TermDataPtr column = termDataByColumnName(getColumnName(index));
    return column ? column->termType : 0;
}

int RuleTableManager::getColumnTermTypeAt(const QString&, const QModelIndex& index)
{
    return getColumnTermType(index);
}

int RuleTableManager::getColumnKind(const QModelIndex& index)
{
    const TermDataPtr column = termDataByColumnName(getColumnName(index));
    // A column that is not found counts as a term column.
    return column ? column->kind : TermData::TermColumn;
}

TermDataPtr RuleTableManager::getTermData(const QModelIndex& index)
{
    return termDataByColumnName(getColumnName(index));
}

QStringList RuleTableManager::getTermColumnNames()
{
    QStringList names;
    for (const TermDataPtr& column : qAsConst(mTermData)) {
        // Excludes rule columns and does not ask for TermColumn, while getRuleColumnNames()
        // excludes term columns. A column of neither kind is thus in both lists, and the two
        // counts can add up to more than getColumnCount().
        if (column && column->kind != TermData::RuleColumn)
            names.append(column->name);
    }
    return names;
}

int RuleTableManager::getTermColumnCount()
{
    return getTermColumnNames().size();
}

QStringList RuleTableManager::getRuleColumnNames()
{
    QStringList names;
    for (const TermDataPtr& column : qAsConst(mTermData)) {
        if (column && column->kind != TermData::TermColumn)
            names.append(column->name);
    }
    return names;
}

int RuleTableManager::getRuleColumnNameCount()
{
    return getRuleColumnNames().size();
}

bool RuleTableManager::isRuleColumn(const QModelIndex& index)
{
    return index.column() < mRuleColumnCount;
}

// ---- rows

ConditionList& RuleTableManager::getConditions()
{
    return mConditionOrigData;
}

// Reads the list passed in, not the manager's rows, and answers a row out of range with null where
// checkedRow() raises a failed check.
ConditionPtr RuleTableManager::getConditionAt(const QModelIndex& index, ConditionList conditions)
{
    const int row = index.row();
    if (row < 0 || row >= conditions.size())
        return nullptr;
    return conditions.at(row);
}

ConditionPtr RuleTableManager::checkedRowCondition(const QModelIndex& index)
{
    return checkedRow(index.row());
}

// For callers that need an existing row: range and null are both checked, so the result can be
// used without a test. The returned pointer shares ownership and keeps the condition alive even if
// the row is removed meanwhile.
ConditionPtr RuleTableManager::checkedRow(int row) const
{
    KVX4_CHECK_TEXT(Module::RuleTable, row >= 0 && row < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    ConditionPtr condition = mConditionOrigData.at(row);
    KVX4_CHECK(Module::RuleTable, condition != NULL);
    return condition;
}

bool RuleTableManager::isRowEditable(const QModelIndex& index)
{
    return checkedRowCondition(index)->isEditable();
}

bool RuleTableManager::isRowChanged(const QModelIndex& index)
{
    // A row that does not exist counts as unchanged, while isRowEditable() treats it as a failed
    // check.
    const int row = index.row();
    if (row < 0 || row >= mConditionOrigData.size() || !mConditionOrigData.at(row))
        return false;
    return mConditionOrigData.at(row)->dataChanged();
}

bool RuleTableManager::haveSameBaseType(const QModelIndex& source, const QModelIndex& destination)
{
    KVX4_CHECK_TEXT(Module::RuleTable, source.row() >= 0 && source.row() < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    KVX4_CHECK_TEXT(Module::RuleTable, destination.row() >= 0 && destination.row() < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    const ConditionPtr sourceCnd = mConditionOrigData.at(source.row());
    KVX4_CHECK(Module::RuleTable, sourceCnd != NULL);
    const ConditionPtr dstCnd = mConditionOrigData.at(destination.row());
    KVX4_CHECK(Module::RuleTable, dstCnd != NULL);
    const Term* srcTerm = qAsConst(*sourceCnd).getTerm(kBaseType);
    KVX4_CHECK(Module::RuleTable, srcTerm != NULL);
    const Term* dstTerm = qAsConst(*dstCnd).getTerm(kBaseType);
    KVX4_CHECK(Module::RuleTable, dstTerm != NULL);
    // Compares the text exactly, so values that differ only in case are different base types. Both
    // rows must have the term, as a missing one fails the checks above.
    return srcTerm->getStrValue() == dstTerm->getStrValue();
}

// ---- cell values

QString RuleTableManager::termValueTextAt(int row, int column)
{
    // A bad row is a failed check, but a bad column or a condition without the column's term just
    // gives an empty text.
    KVX4_CHECK_TEXT(Module::RuleTable, row >= 0 && row < mConditionOrigData.size(),
                    "index.row() < mConditionOrigData.size()");
    const ConditionPtr condition = mConditionOrigData.at(row);
    KVX4_CHECK(Module::RuleTable, condition != NULL);
    if (column < 0 || column >= mTermData.size() || !mTermData.at(column))
        return QString();
    const Term* term = qAsConst(*condition).getTerm(mTermData.at(column)->name);
    return term ? term->getValueAsString(false) : QString();
}

QString RuleTableManager::getTermValueText(const QModelIndex& index)
{
    return termValueTextAt(index.row(), index.column());
}

QString RuleTableManager::getOpCodeText(const QModelIndex& index)
{
    const ConditionPtr condition = checkedRowCondition(index);
    const Term* term = qAsConst(*condition).getTerm(getColumnName(index));
    // The term must exist here, unlike in termValueTextAt(), where a missing one reads as empty.
    KVX4_CHECK(Module::RuleTable, term != NULL);
    return term->getOpCodeAsString();
}

QString RuleTableManager::getTermDefault(const QModelIndex& index)
{
    return mRuleSet->getTermDefaultByName(getColumnName(index));
}

QString RuleTableManager::getRuleValueText(const QString& tableName, const QModelIndex& index)
{
    // An unknown table is entered with an empty list, so the row check that follows fails for it
    // whatever the row.
    if (!mLeadRuleConditions.contains(tableName))
        mLeadRuleConditions.insert(tableName, LeadRuleConditionList());
    const LeadRuleConditionList& rawData = tableList(tableName);
    KVX4_CHECK_TEXT(Module::RuleTable, index.row() >= 0 && index.row() < rawData.size(),
                    "index.row() < rawData.size()");
    const LeadRuleConditionPtr& lrCondition = rawData.at(index.row());
    KVX4_CHECK(Module::RuleTable, lrCondition != NULL);
    const LeadRulePtr rule = lrCondition->getRule(getColumnName(index));
    return rule ? rule->getValueAsString(false) : QString();
}

QStringList RuleTableManager::getCellOptions(const QModelIndex& index)
{
    if (index.column() < mRuleColumnCount)
        return mRuleSet->getLeadRuleTermOptionsByName(getColumnName(index));
    bool restricted = false;
    return getTermOptions(index, restricted);
}

// Collects the row's term values as column name and text, which the permitted-options provider
// gets as context. With 2 rule columns out of 5, the pairs come from columns 2, 3 and 4. A null
// column still adds a pair, with both texts empty.
RuleTableManager::RowValuePairs RuleTableManager::rowValuePairs(int row)
{
    RowValuePairs pairs;
    for (int column = mRuleColumnCount; column < mTermData.size(); ++column) {
        const QString name = mTermData.at(column) ? mTermData.at(column)->name : QString();
        pairs.append(qMakePair(name, termValueTextAt(row, column)));
    }
    return pairs;
}

QStringList RuleTableManager::getTermOptions(const QModelIndex& index, bool& restricted)
{
    // This return leaves restricted as the caller set it, so callers have to initialise it, as
    // getCellOptions() does.
    if (!index.model())
        return QStringList();
    // The view may show rows in another order through a proxy model; rowValuePairs() needs the row
    // as counted in mConditionOrigData.
    const QModelIndex source = ValueText::sourceIndex(index);
    const QString column = getColumnName(index);
    restricted = false;
    const QStringList options = mRuleSet->getTermOptionsByName(column);
    if (!mPermittedOptions)
        return options;
    bool handled = false;
    const QStringList answer = mPermittedOptions->getOptions(column, rowValuePairs(source.row()), handled);
    if (!handled)
        return options;
    restricted = true;
    // A single "+" stands for all of the set's options and a single "-" for none; any other answer
    // is the list of options itself. restricted is true in all three cases, because the provider
    // handled the column.
    if (answer == QStringList{QStringLiteral("+")})
        return options;
    if (answer == QStringList{QStringLiteral("-")})
        return QStringList();
    return answer;
}

bool RuleTableManager::isPermitted(const QModelIndex& index)
{
    // Tested before the model, so without a provider even an index without a model is permitted.
    if (!mPermittedOptions)
        return true;
    if (!index.model())
        return false;
    const QModelIndex source = ValueText::sourceIndex(index);
    bool handled = false;
    return mPermittedOptions->permitted(getColumnName(index), rowValuePairs(source.row()), handled);
}

bool RuleTableManager::hasPermittedOptions()
{
    return mPermittedOptions != nullptr;
}

// Passes the provider's answer on as it is: "+" and "-" are not translated here as they are in
// getTermOptions().
QStringList RuleTableManager::getPermittedOptions(const QString& column, const RowValuePairs& pairs, bool& handled)
{
    if (!mPermittedOptions) {
        handled = false;
        return QStringList();
    }
    return mPermittedOptions->getOptions(column, pairs, handled);
}

int RuleTableManager::updateTermDefinition(QString& name, QStringList& values)
{
    if (!mRuleSet)
        return InternalException::InternalCheckFailed;
    // Goes through edit(), so other holders of a shared set do not see the new definition.
    return mRuleSet.edit().updateTermDef(name, values);
}

bool RuleTableManager::hasExtraRule(const QModelIndex&)
{
    return false;
}

// ---- LeadRuleCondition lookups

LeadRuleConditionMap& RuleTableManager::getLeadRuleConditionMap()
{
    // The caller may change the lists through the reference.
    return editLeadRuleConditions();
}

// The list is a copy, but its entries are shared: adding or dropping entries leaves the table as
// it is, while editing an entry changes the table's own. An unknown table gives an empty list.
LeadRuleConditionList RuleTableManager::getLeadRuleConditions(const QString& tableName)
{
    return mLeadRuleConditions.value(tableName);
}

BrimelGenerics::LeadRuleCondition* RuleTableManager::findLeadRuleCondition(const QString& tableName,
                                                                          const QString& conditionName)
{
    const LeadRuleConditionList& list = tableList(tableName);
    const int position = mIndex->first(tableName, list, conditionName, Qt::CaseSensitive);
    // The list keeps ownership; the raw pointer is good only while the entry is still held there
    // or elsewhere.
    return position < 0 ? nullptr : list.at(position).get();
}

QVector<int> RuleTableManager::leadRuleConditionRowsIgnoringCase(const QString& tableName, const QString& name)
{
    return mIndex->all(tableName, tableList(tableName), name, Qt::CaseInsensitive);
}

bool RuleTableManager::hasLeadRuleCondition(const QString& tableName, const QStringList& names)
{
    // Only the first name is looked up; the others do not affect the answer.
    if (names.isEmpty() || !mLeadRuleConditions.contains(tableName))
        return false;
    return findLeadRuleCondition(tableName, names.first()) != nullptr;
}

LeadRuleConditionPtr RuleTableManager::leadRuleConditionOfRow(const QString& tableName, int row,
                                                              const QString& conditionName)
{
    const LeadRuleConditionList& list = tableList(tableName);
    // With rows and list in step, the entry at the row itself is the right one and the index is
    // not needed. It also decides between duplicates: with the same name at 2 and 5, row 5 gets
    // entry 5, while a search by name gives 2.
    if (row >= 0 && row < list.size() && list.at(row) && list.at(row)->getName() == conditionName)
        return list.at(row);
    const int position = mIndex->first(tableName, list, conditionName, Qt::CaseSensitive);
    return position < 0 ? nullptr : list.at(position);
}

LeadRuleList RuleTableManager::getConditionRules(const QString& tableName, ConditionPtr condition)
{
    KVX4_CHECK(Module::RuleTable, condition != NULL);
    // Has to come before tableList(), which would otherwise return the shared empty list. The
    // index needs no notice, as the table's list was empty for it before as well.
    if (!mLeadRuleConditions.contains(tableName))
        mLeadRuleConditions.insert(tableName, LeadRuleConditionList());
    const LeadRuleConditionList& list = tableList(tableName);
    const QString& name = condition->getName();
    // Of several entries whose names differ at most in case, the last one supplies the rules.
    // getLeadRule() adds a new rule to all of them, so this one has it too.
    const int position = mIndex->last(tableName, list, name, Qt::CaseInsensitive);
    if (position < 0)
        return LeadRuleList();
    LeadRuleList rules;
    for (const LeadRulePtr& rule : list.at(position)->getListOfRules()) {
        // An entry may hold rules that name another condition; these are left out.
        if (rule && QString::compare(rule->getCondition(), name, Qt::CaseInsensitive) == 0)
            rules.append(rule);
    }
    return rules;
}

// Finds the rule of a cell or creates it. A call for a cell without a rule therefore changes both
// the rule set and the table's list, so use getRuleValueText() for mere reading.
LeadRulePtr RuleTableManager::getLeadRule(const QModelIndex& index, const QString& tableName, ConditionPtr condition)
{
    KVX4_CHECK(Module::RuleTable, condition != NULL);
    QString ruleName = getColumnName(index);
    // The rule behind this column goes by another name, so both the search and the creation use
    // "Alias".
    if (ruleName == QLatin1String("Package Type"))
        ruleName = QStringLiteral("Alias");

    LeadRulePtr result;
    const LeadRuleList rules = getConditionRules(tableName, condition);
    for (const LeadRulePtr& rule : rules) {
        // There is no break, so the last match wins. Lists are built latest first: if the table's
        // rules 3 and 7 both match, they stand as 7, 3 and rule 3 is returned.
        if (QString::compare(rule->getName(), ruleName, Qt::CaseInsensitive) == 0)
            result = rule;
    }
    if (result)
        return result;

    result = createLeadRule(ruleName, condition->getName(), index.row());
    const LeadRuleConditionList& list = tableList(tableName);
    const QVector<int> positions = mIndex->all(tableName, list, condition->getName(), Qt::CaseInsensitive);
    // Every matching entry receives the same rule object, so an edit through one of them shows in
    // all.
    for (int position : positions)
        list.at(position)->addRule(result);
    return result;
}

LeadRulePtr RuleTableManager::createLeadRule(const QString& ruleName, const QString& conditionName, int row)
{
    // Rows count from 0 while the number passed on starts at 1, so row 0 gives 1.
    return mRuleSet.edit().addSingleRule(conditionName, ruleName, row + 1);
}

// ---- change state

bool RuleTableManager::isChanged()
{
    return mRuleSet->isChanged() || mChangedAtStore;
}

bool RuleTableManager::rulesChanged()
{
    return mRuleSet->rulesChanged() || mRulesChangedAtStore;
}

void RuleTableManager::resetChanged()
{
    mChangedAtStore = false;
    mRulesChangedAtStore = false;
    // edit() would clone a shared set, so it is called only when there is a change to reset.
    if (mRuleSet->isChanged() || mRuleSet->rulesChanged())
        mRuleSet.edit().reset_changed();
}

bool RuleTableManager::isDataChanged()
{
    // A flag of its own: resetChanged() does not clear it.
    return mDataChanged;
}

// ---- hooks

void RuleTableManager::setUnitsProvider(BrimelGenerics::UnitsSensitiveEntity_Interface* provider)
{
    mUnitsProvider = provider;
}

void RuleTableManager::setRuleType(KVX4DataDef::RuleType)
{
}

void RuleTableManager::onTableSaved(LeadRuleTable*)
{
}

QStringList RuleTableManager::getNewRowNames(const QModelIndex&)
{
    return QStringList();
}

void RuleTableManager::onRowInserted(ConditionPtr, ConditionPtr)
{
}

// Does nothing and reports success, so an insertion goes on unless this hook is given other
// behaviour.
bool RuleTableManager::afterRowInserted(const QString&, const QString&, const QModelIndex&)
{
    return true;
}

} // namespace KVX4RuleTable
