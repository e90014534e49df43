/*
 * Maps a rule type to a fixed column layout and reads and edits the cells of the resulting table.
 * A load sets the columns from mRuleType and then fills the rows, so the type has to be known
 * before loadRuleSet runs. Each row joins two things found by the same row number: a condition,
 * which holds the terms, and an entry in the rule lists kept per table name. Rule cells are read
 * from the second, term cells from the first, and setTermValue writes to the condition only.
 */
#include "dprstablemanager.h"
#include "valuetext.h"
#include "kvx4_modules.h"
#include "ruletablemodel.h"

#include <gen_services.h>

#include <QAbstractProxyModel>
#include <cstddef>

namespace KVX4RuleTable {

namespace {

// Names this module in the internal checks below.
constexpr const char* kModule = Module::DprsTable;

// Short names that keep the column tables readable. In each table the kRule entries must stay in
// front, because getCellText tells rule cells from term cells by position alone.
constexpr qint32 kRule = TermData::RuleColumn;
constexpr qint32 kTerm = TermData::TermColumn;

// The columns of each rule type, in display order; the rule columns come first.
const ColumnDefinition kComponentColumns[] = {
    {"Component Ignore", 1, kRule}, {"Component Ignore Spacing", 1, kRule}, {"Shadowed", 1, kRule},
    {"Shield", 1, kRule},           {"Fiducial#", 2, kRule},                {"Fiducial Distance", 3, kRule},
    {"Center Fiducial Required", 1, kRule},
    {"Package Type", 1, kTerm},     {"Refdes", 5, kTerm},                   {"MountType", 1, kTerm},
    {"Height", 3, kTerm},           {"Pitch", 3, kTerm},                    {"#Leads", 2, kTerm},
    {"EDA Name", 5, kTerm},
};

// The first string of an entry is also the lookup key: getCellText passes the column name to
// getTerm or getRuleByName. Renaming a column therefore changes which stored value its cells find.
const ColumnDefinition kFiducialColumns[] = {
    {"Fiducial", 1, kRule},
    {"Package Type", 1, kTerm}, {"Refdes", 5, kTerm}, {"Padstack", 5, kTerm}, {"EDA Name", 5, kTerm},
};

const ColumnDefinition kRestrictionColumns[] = {
    {"No Trace Under", 1, kRule},        {"No Text Under", 1, kRule},         {"No Copper Under", 1, kRule},
    {"No TP Under", 1, kRule},           {"No Uncapped Via Under", 1, kRule}, {"No Hole Under", 1, kRule},
    {"No Component on Other Side", 1, kRule},
    {"Package Type", 1, kTerm},          {"Refdes", 5, kTerm},                {"MountType", 1, kTerm},
    {"Height", 3, kTerm},                {"Pitch", 3, kTerm},                 {"#Leads", 2, kTerm},
    {"EDA Name", 5, kTerm},
};

const ColumnDefinition kTestpointColumns[] = {
    {"Test Point", 1, kRule},
    {"Package Type", 1, kTerm}, {"Refdes", 5, kTerm}, {"Padstack", 5, kTerm}, {"EDA Name", 5, kTerm},
};

const ColumnDefinition kHoleColumns[] = {
    {"Tooling", 1, kRule}, {"Mounting", 1, kRule},
    {"Refdes", 5, kTerm},  {"Padstack", 5, kTerm}, {"Drill", 1, kTerm}, {"Symbol", 5, kTerm}, {"EDA Name", 5, kTerm},
};

const ColumnDefinition kIgnoreColumns[] = {
    {"Ignore", 1, kRule},
    {"Layer type", 1, kTerm}, {"Feature type", 1, kTerm}, {"Symbol", 9, kTerm},   {"Units", 1, kTerm},
    {"Package Type", 1, kTerm}, {"Refdes", 5, kTerm},     {"EDA Name", 5, kTerm},
};

const ColumnDefinition kLabelColumns[] = {
    {"Label", 1, kRule},
    {"Refdes", 5, kTerm}, {"EDA Name", 5, kTerm}, {"Property", 5, kTerm},
};

// Borrows one of the static arrays above and owns nothing, so it can be returned and copied
// freely.
struct ColumnTable
{
    const ColumnDefinition* columns;
    int count;
};

// Takes the array by reference so that N is deduced from it; a column added to a table changes the
// count by itself. For kHoleColumns N is 7.
template <std::size_t N>
constexpr ColumnTable columnTable(const ColumnDefinition (&columns)[N])
{
    return {columns, int(N)};
}

ColumnTable columnsOf(KVX4DataDef::RuleType ruleType)
{
    switch (ruleType) {
    case KVX4DataDef::FiducialRules:
        return columnTable(kFiducialColumns);
    case KVX4DataDef::RestrictionRules:
        return columnTable(kRestrictionColumns);
    case KVX4DataDef::TestpointRules:
        return columnTable(kTestpointColumns);
    case KVX4DataDef::HoleRules:
        return columnTable(kHoleColumns);
    case KVX4DataDef::IgnoreRules:
        return columnTable(kIgnoreColumns);
    case KVX4DataDef::LabelRules:
        return columnTable(kLabelColumns);
    // ComponentRules has no case of its own and lands here together with unknown values. A new
    // rule type needs its own case, or it shows the Component columns.
    default:
        return columnTable(kComponentColumns);
    }
}

} // namespace

const QString& DprsTableManager::tableName()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QString name = QStringLiteral("STANDARD");
    return name;
}

std::shared_ptr<DprsTableManager> DprsTableManager::create(const LeadRulesSet& ruleSet,
                                                           KVX4DataDef::RuleType ruleType)
{
    auto manager = std::make_shared<DprsTableManager>(ruleSet);
    // Has to come before the load, which picks the columns by this type.
    manager->setRuleType(ruleType);
    manager->loadRuleSet();
    return manager;
}

DprsTableManager::DprsTableManager(const LeadRulesSet& ruleSet)
    : RuleTableManager(ruleSet)
{
}

DprsTableManager::~DprsTableManager() = default;

void DprsTableManager::setRuleType(KVX4DataDef::RuleType ruleType)
{
    mRuleType = ruleType;
}

void DprsTableManager::initColumns()
{
    const ColumnTable columns = columnsOf(mRuleType);
    setColumns(columns.columns, columns.count);
}

void DprsTableManager::loadRuleSet()
{
    initColumns();
    // A condition no rule names (all its rule cells emptied) stays an editable row and is saved again; a
    // rule set without the table still shows its rows, with empty rule cells.
    loadEveryConditionAsRow({tableName()});
}

// Finds the rule list entry that runs parallel to a row, without adding a key for an unknown
// table. Null means an unknown table or a row outside its list: with 3 entries, rows -1 and 3 both
// give null. Callers decide whether that is an error.
LeadRuleConditionPtr DprsTableManager::rowLeadRuleCondition(int row, const QString& tableName) const
{
    const auto it = leadRuleConditions().constFind(tableName);
    if (it == leadRuleConditions().constEnd() || row < 0 || row >= it->size())
        return nullptr;
    return it->at(row);
}

// The terms come from the list passed in, the rules from the manager's own list for tableName.
// Both are looked up with the same index, so the passed list must be in the same row order as the
// manager's.
QString DprsTableManager::getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions)
{
    const ConditionPtr condition = getConditionAt(index, conditions);
    KVX4_CHECK(kModule, condition != NULL);
    const LeadRuleConditionPtr lrCondition = rowLeadRuleCondition(index.row(), tableName);
    KVX4_CHECK(kModule, lrCondition != NULL);
    const QString column = getColumnName(index);

    if (index.column() >= mRuleColumnCount) {
        // A const ConditionPtr still gives a mutable condition; qAsConst limits the call to const
        // access, since showing a cell must not change it.
        const Term* term = qAsConst(*condition).getTerm(column);
        return term ? formatTermValue(term, true) : QString();
    }
    const LeadRulePtr rule = getRuleByName(index, tableName, column);
    if (!rule)
        return QString();
    // Wraps the rule in a temporary term so that rule and term cells go through the same
    // formatting. The term is dropped on return and joins no condition.
    Term ruleTerm(column, *rule);
    return formatTermValue(&ruleTerm, true);
}

LeadRulePtr DprsTableManager::getRuleByName(const QModelIndex& index, const QString& tableName,
                                            const QString& ruleName)
{
    const LeadRuleConditionPtr lrCondition = rowLeadRuleCondition(index.row(), tableName);
    KVX4_CHECK(kModule, lrCondition != NULL);
    for (const LeadRulePtr& rule : lrCondition->getListOfRules()) {
        // A null entry fails the check when the scan reaches it; one behind the match is not
        // looked at.
        KVX4_CHECK(kModule, rule != NULL);
        if (QString::compare(rule->getName(), ruleName, Qt::CaseInsensitive) == 0)
            return rule;
    }
    return nullptr;
}

void DprsTableManager::setTermValue(const QString&, const QModelIndex& index, const QString& value, OpCode opCode)
{
    // An edit on an empty table is ignored. Once there are rows, an index outside them fails the
    // check that follows.
    if (rows().isEmpty())
        return;
    KVX4_CHECK_TEXT(kModule, index.row() >= 0 && index.row() < rows().size(),
                    "index.row() < mConditionOrigData.size()");
    const ConditionPtr condition = rows().at(index.row());
    KVX4_CHECK(kModule, condition != NULL);
    const QString column = getColumnName(index);

    if (value.isEmpty()) {
        condition->removeTerm(column);
        return;
    }
    Term* term = condition->getTerm(column);
    if (term) {
        term->setValue(value);
    } else {
        // The "EQ" given here holds only until setOpCode below, which applies the caller's
        // operator to new and existing terms alike.
        Term created(column, value, QStringLiteral("EQ"), getTermDefault(index), getColumnTermType(index));
        created.setValue(value);
        condition->addTerm(created);
        // The local goes out of scope with this block, so the operator must be set on the term the
        // condition itself holds.
        term = condition->getTerm(column);
        KVX4_CHECK(kModule, term != NULL);
    }
    term->setOpCode(opCode);
    condition->dataChanged(true);
}

void DprsTableManager::onTableSaved(LeadRuleTable* table)
{
    KVX4_CHECK(kModule, table != NULL);
    table->setRules(tableRules(table->getName()));
}

QStringList DprsTableManager::getNewRowNames(const QModelIndex& proxyIndex)
{
    const QAbstractItemModel* proxyModel = proxyIndex.model();
    KVX4_CHECK(kModule, proxyModel != NULL);
    // rows() and the rule lists are indexed by source row, which can differ from the row in a
    // sorted or filtered view.
    const QModelIndex source = ValueText::sourceIndex(proxyIndex);
    const auto* dprsTableModel = qobject_cast<const RuleTableModel*>(source.model());
    KVX4_CHECK(kModule, dprsTableModel != NULL);

    // A line of the table without a condition of its own gives no new row.
    const ConditionPtr condition = getConditionAt(source, rows());
    KVX4_CHECK(kModule, condition != NULL);
    const QString newName = makeUniqueName(mRuleSet->conditionNames(), condition->getName());

    QString firstRuleValue;
    const LeadRuleConditionPtr lrCondition = rowLeadRuleCondition(source.row(), tableName());
    // A missing list, an empty one or a null first rule leaves the value empty here, whereas
    // getCellText fails its check without a list. The result keeps two entries either way.
    if (lrCondition && !lrCondition->getListOfRules().isEmpty() && lrCondition->getListOfRules().first())
        firstRuleValue = lrCondition->getListOfRules().first()->getStrValue();
    return QStringList{firstRuleValue, newName};
}

} // namespace KVX4RuleTable
