/*
 * Supplies the classification-specific parts of a rule table: cell texts, edits of the base type,
 * and the data that ties an added row to a package family. A row's base type exists twice, as a
 * term of its condition and as a rule in the "STANDARD" list: the "JEDEC" cell reads the term,
 * while getNewRowNames reads the rule. Row insertion is therefore spread over several methods:
 * getNewRowNames delivers the names, onRowInserted copies the term, and afterRowInserted hands the
 * base type to the rule set. A table's first row has no row to copy from, so onFirstRowMade writes
 * both term and rule.
 */
#include "cmpclassmanager.h"
#include "cmppermittedoptions.h"
#include "kvx4_modules.h"
#include "valuetext.h"

#include <datadef_proxybase.h>
#include <gen_services.h>

#include <QAbstractProxyModel>

namespace KVX4RuleTable {

namespace {

const QString kBaseType = QStringLiteral("BaseType");
const QString kAlias = QStringLiteral("Alias");
const QString kJedec = QStringLiteral("JEDEC");

// The classification table, in display order; the first three are rule columns.
const ColumnDefinition kColumns[] = {
    {"Package Type", 5, TermData::RuleColumn},
    {"Title", 5, TermData::RuleColumn},
    {"SYMMETRICAL", 1, TermData::RuleColumn},
    {"JEDEC", 1, TermData::TermColumn},
    {"Length", 3, TermData::TermColumn},
    {"Width", 3, TermData::TermColumn},
    {"Thickness", 3, TermData::TermColumn},
    {"LeadForm", 1, TermData::TermColumn},
    {"LeadPosition", 1, TermData::TermColumn},
    {"Pitch", 3, TermData::TermColumn},
    {"#Leads", 2, TermData::TermColumn},
    {"Leaded Sides", 2, TermData::TermColumn},
    {"EDA Name", 5, TermData::TermColumn},
    {"ZVQ Name", 5, TermData::TermColumn},
    {"SubType", 1, TermData::TermColumn},
    {"Mount Type", 1, TermData::TermColumn},
    {"Polarity", 1, TermData::TermColumn},
};

// Positions 0 to 2 are the columns marked RuleColumn above. getCellText uses this bound to choose
// between rules and terms, so it has to change together with the table.
constexpr int kRuleColumnCount = 3;

} // namespace

const QString& CmpClassManager::tableName()
{
    static const QString name = QStringLiteral("STANDARD");
    return name;
}

CmpClassManager::CmpClassManager(const LeadRulesSet& ruleSet)
    : RuleTableManager(ruleSet)
{
    loadRuleSet();
    mPermittedOptions = std::make_unique<CmpPermittedOptions>();
}

CmpClassManager::~CmpClassManager() = default;

void CmpClassManager::initColumns()
{
    // The array order must match the Column enum in the header: getCellText tests positions
    // (JedecColumn is 3), whereas isJedecColumn tests the column's name.
    setColumns(kColumns);
}

bool CmpClassManager::isJedecColumn(const QModelIndex& index)
{
    return getColumnName(index) == kJedec;
}

QString CmpClassManager::getTermValueText(const QModelIndex& index)
{
    // The value of a "JEDEC" cell is stored under a name other than the column's, so it is looked
    // up here by that name. A row without the term gives an empty text.
    if (!isJedecColumn(index))
        return RuleTableManager::getTermValueText(index);
    const ConditionPtr condition = checkedRowCondition(index);
    const Term* term = qAsConst(*condition).getTerm(kBaseType);
    return term ? term->getValueAsString(false) : QString();
}

void CmpClassManager::setTermStringValue(const QModelIndex& index, const QString& value)
{
    // getTermValueText redirects reading in the same way. Both must name the same term, or an
    // edited cell would go on showing its old value.
    if (!isJedecColumn(index)) {
        RuleTableManager::setTermStringValue(index, value);
        return;
    }
    // The base-type term behind the "JEDEC" cells, edited the way the base edits a column's term.
    storeTermStringValue(*checkedRowCondition(index), kBaseType, value, mRuleSet->getTermDefaultByName(kBaseType));
}

// The column position selects the source: 0 and 2 show a rule, 1 a looked-up description, 3 the
// base-type term, and 4 upwards the term named like the column. A missing rule or term leaves the
// text empty.
QString CmpClassManager::getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions)
{
    const ConditionPtr condition = getConditionAt(index, conditions);
    KVX4_CHECK(Module::ComponentClassification, condition != NULL);
    const QString name = condition->getName();
    // The parameter hides the static function of the same name, hence the qualified call.
    const LeadRuleTable* table = mRuleSet->getLeadRuleTable(CmpClassManager::tableName());
    KVX4_CHECK(Module::ComponentClassification, table != NULL);

    const int column = index.column();
    QString text;
    if (column < kRuleColumnCount && column != TitleColumn) {
        const LeadRulePtr rule = getLeadRule(index, tableName, condition);
        if (rule) {
            // The rule is wrapped in a temporary term so that it passes through the same formatter
            // as the term columns.
            const Term ruleTerm(getColumnName(index), *rule);
            text = formatTermValue(&ruleTerm, true);
        }
    } else if (column == TitleColumn) {
        char description[KVX4_PKG_TYPE_DESCRIPTION_SIZE] = {};
        const QByteArray localName = name.toLocal8Bit();
        kvx4__proxybase_eda_zvq_pkg_type_description(localName.constData(), description);
        const QString found = QString::fromLocal8Bit(description);
        // A description that merely repeats the condition name is left out, so the title cell
        // stays blank.
        if (found != name)
            text = found;
    } else if (column == JedecColumn) {
        // The stored string is shown as it is, without the formatTermValue step the later columns
        // take.
        if (const Term* term = qAsConst(*condition).getTerm(kBaseType))
            text = term->getStrValue();
    } else if (column > JedecColumn) {
        if (const Term* term = qAsConst(*condition).getTerm(getColumnName(index)))
            text = formatTermValue(term, true);
    }
    return text;
}

QStringList CmpClassManager::getNewRowNames(const QModelIndex& proxyIndex)
{
    const QAbstractItemModel* proxyModel = proxyIndex.model();
    if (!KVX4_SOFT_CHECK(Module::ComponentClassification, proxyModel != 0))
        return QStringList(); // nothing to map the index through
    // The source row serves directly as the position in the "STANDARD" list. With a sorted or
    // filtered view, the proxy's row could pick another entry.
    const QModelIndex source = ValueText::sourceIndex(proxyIndex);

    const LeadRuleConditionList list = leadRuleConditions().value(CmpClassManager::tableName());
    const int row = source.row();
    if (row < 0 || row >= list.size() || !list.at(row))
        return QStringList();
    const LeadRulePtr rule = list.at(row)->getRule(kBaseType);
    if (!rule)
        return QStringList();
    const QString baseType = rule->getValueAsString(true);
    // The base type is the stem of the new name, which is made unique against the condition names
    // already in the rule set.
    const QString newName = makeUniqueName(mRuleSet->conditionNames(), baseType);
    return QStringList{baseType, newName};
}

void CmpClassManager::onRowInserted(ConditionPtr source, ConditionPtr inserted)
{
    if (!source || !inserted)
        return;
    const Term* sourceTerm = qAsConst(*source).getTerm(kBaseType);
    if (!sourceTerm)
        return; // a row without a base type passes none on
    // The value and the term type come from the source row, but the operator is set to "EQ"
    // whatever the source term used.
    const Term baseType(kBaseType, sourceTerm->getStrValue(), QStringLiteral("EQ"), QString(),
                        sourceTerm->getTermType());
    inserted->addTerm(baseType);
}

bool CmpClassManager::afterRowInserted(const QString& baseType, const QString& newConditionName,
                                       const QModelIndex& index)
{
    // The position passed is the one just below the given row: for row 4 it is 5.
    mRuleSet.edit().addRule(newConditionName, baseType, index.row() + 1);
    return true;
}

QString CmpClassManager::firstRowBaseName()
{
    const QString baseType = firstTermValue(kBaseType);
    return baseType.isEmpty() ? RuleTableManager::firstRowBaseName() : baseType;
}

void CmpClassManager::onFirstRowMade(Condition& condition, QMap<QString, LeadRuleConditionPtr>& entries)
{
    const QString baseType = firstTermValue(kBaseType);
    condition.addTerm(Term(kBaseType, baseType, QStringLiteral("EQ"), QString(), BrimelGenerics::TermList));
    // operator[] adds a null entry when the table has none yet. Holding it by reference lets the
    // assignment below fill the map itself.
    LeadRuleConditionPtr& entry = entries[tableName()];
    if (!entry)
        entry = std::make_shared<LeadRuleCondition>(condition.getName());
    entry->addRule(std::make_shared<LeadRule>(kBaseType, baseType, condition.getName(), BrimelGenerics::TermList));
}

void CmpClassManager::applyRules(const QString& tableName)
{
    storeTableRules(tableName);
}

// False means that a conflict was found: an entry has the alias but no matching base type ahead of
// it. For the names {"X", "SO"}, an entry with BaseType "SO" followed by Alias "X" passes, while
// one with BaseType "QFP" and Alias "X" gives false.
bool CmpClassManager::hasLeadRuleCondition(const QString& tableName, const QStringList& names)
{
    if (names.size() < 2 || !leadRuleConditions().contains(tableName))
        return true;
    const QString& alias = names.at(0);
    const QString& baseType = names.at(1);
    const LeadRuleConditionList list = leadRuleConditions().value(tableName);
    for (const LeadRuleConditionPtr& lrc : list) {
        if (!lrc)
            continue;
        // Both flags start afresh for each entry, so a base type matched in one row cannot excuse
        // the alias in another.
        bool baseMatches = false;
        bool aliasSeen = false;
        for (const LeadRulePtr& rule : lrc->getListOfRules()) {
            if (!rule)
                continue;
            if (rule->getName() == kBaseType && rule->getStrValue() == baseType)
                baseMatches = true;
            if (rule->getName() == kAlias && rule->getStrValue() == alias)
                aliasSeen = true;
            // Checked after every rule: a matching base type after the alias comes too late.
            if (aliasSeen && !baseMatches)
                return false;
        }
    }
    return true;
}

} // namespace KVX4RuleTable
