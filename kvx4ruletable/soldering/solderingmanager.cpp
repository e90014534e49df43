/*
 * Three level tables share one list of conditions as their rows: the fillet columns are read from
 * the level named by the table, while the name and the term columns come from the condition itself
 * and so are the same at every level. Loading sets up the columns and then makes a row of every
 * condition. Edits pass through setTermValue, which also marks the row's condition as changed.
 * Applying strips stray "Name" terms before the table's rules are stored. The lead type ties the
 * row together: the option rules read it to permit or hide other cells, and new rows must carry
 * one.
 */
#include "solderingmanager.h"
#include "valuetext.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "ruletablemodel.h"
#include "solderingpermittedoptions.h"

#include <gen_services.h>

#include <QAbstractProxyModel>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>

namespace KVX4RuleTable {

namespace {

constexpr const char* kModule = Module::Soldering;

const QString kName = QStringLiteral("Name");
const QString kLeadType = QStringLiteral("LeadType");

// The soldering table, in display order; the six fillets are rule columns.
const ColumnDefinition kColumns[] = {
    {"Toe", 3, TermData::RuleColumn},
    {"Heel", 3, TermData::RuleColumn},
    {"Side", 3, TermData::RuleColumn},
    {"Periphery", 8, TermData::RuleColumn},
    {"Outer", 8, TermData::RuleColumn},
    {"Inner", 8, TermData::RuleColumn},
    {"Name", 5, TermData::TermColumn},
    {"LeadType", 1, TermData::TermColumn},
    {"ExtLeadForm", 1, TermData::TermColumn},
    {"FlatLug", 1, TermData::TermColumn},
    {"#Leads", 2, TermData::TermColumn},
    {"SubType", 1, TermData::TermColumn},
    {"Length", 3, TermData::TermColumn},
    {"Width", 3, TermData::TermColumn},
    {"Height", 3, TermData::TermColumn},
    {"Pitch", 3, TermData::TermColumn},
    {"LeadFormation", 1, TermData::TermColumn},
    {"PackageType", 1, TermData::TermColumn},
    {"PullBack", 1, TermData::TermColumn},
};

// Must equal the number of RuleColumn entries at the head of kColumns. Columns 0 to 5 are looked
// up as rules of the level; "Name" follows at 6. A seventh fillet added without raising this would
// be looked up as a term of the condition.
constexpr int kRuleColumnCount = 6;

bool userConfirmsDelete()
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Warning"));
    box.setText(QStringLiteral("The entry will be deleted for all the levels"));
    box.setInformativeText(QStringLiteral("Do you want to continue?"));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Enter on the freshly opened box cancels, so a deletion across all levels takes a deliberate
    // choice.
    box.setDefaultButton(QMessageBox::Cancel);
    // The arrow while the question is open, whatever the caller had set.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int answer = box.exec();
    // Override cursors form a stack: this pops only the arrow pushed above and brings the caller's
    // cursor back.
    QGuiApplication::restoreOverrideCursor();
    return answer == QMessageBox::Ok;
}

} // namespace

// The order matches IPCLevel, so a level's value is also its index here: LevelB is 1 and
// names.at(1) is "LevelB".
const QStringList& SolderingManager::levelTableNames()
{
    static const QStringList names{QStringLiteral("LevelA"), QStringLiteral("LevelB"), QStringLiteral("LevelC")};
    return names;
}

SolderingManager::SolderingManager(const LeadRulesSet& ruleSet)
    : RuleTableManager(ruleSet)
{
    loadRuleSet();
    mPermittedOptions = std::make_unique<SolderingPermittedOptions>();
}

SolderingManager::~SolderingManager() = default;

void SolderingManager::initColumns()
{
    setColumns(kColumns);
}

void SolderingManager::loadRuleSet()
{
    initColumns();
    // A row is a row also when no level gives it a fillet; a level the file lacks shows every row with
    // empty fillets.
    loadEveryConditionAsRow(levelTableNames());
}

QString SolderingManager::getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions)
{
    return runInErrorHandler([&] { return cellText(index, tableName, conditions); }, QString());
}

// The stored value is left alone when the option rules hide it; only the returned text is emptied.
// A condition's name is returned before that test and is therefore never hidden.
QString SolderingManager::cellText(const QModelIndex& index, const QString& tableName,
                                   const ConditionList& conditions)
{
    const ConditionPtr condition = getConditionAt(index, conditions);
    KVX4_CHECK(kModule, condition != NULL);
    const LeadRuleConditionList lrConditionsList = getLeadRuleConditions(tableName);
    KVX4_CHECK(kModule, index.row() < lrConditionsList.count());
    const QString& name = condition->getName();
    LeadRuleCondition* lrCondition = lrConditionsList.at(index.row()).get();
    // The level's list is expected to run parallel to the rows, so the entry at the same position
    // is tried first. If it is null or carries another name, the entry is searched by name, and
    // the cell never shows another row's fillet.
    if (!lrCondition || lrCondition->getName() != name)
        lrCondition = findLeadRuleCondition(tableName, name);
    KVX4_CHECK(kModule, lrCondition != NULL);

    const int column = index.column();
    QString text;
    if (column < kRuleColumnCount) {
        const LeadRulePtr rule = lrCondition->getRule(getColumnName(index));
        if (!rule)
            return QString();
        // The rule is wrapped in a temporary term so that fillets and terms go through the same
        // formatting.
        Term term(getColumnName(index), *rule);
        text = formatTermValue(&term, true);
    } else if (column == NameColumn) {
        return name;
    } else {
        const Term* term = qAsConst(*condition).getTerm(getColumnName(index));
        if (!term)
            return QString();
        text = formatTermValue(term, true);
    }
    // A value the option rules forbid for the row's lead type is not shown.
    if (!text.isEmpty() && !isPermitted(index))
        text.clear();
    return text;
}

// Columns the option rules do not govern are permitted at once. For the others, the row's terms
// that the column's rule reads are gathered as name and value pairs and handed to the rules for
// the decision. An index without a model is refused.
bool SolderingManager::isPermitted(const QModelIndex& index)
{
    auto* options = dynamic_cast<SolderingPermittedOptions*>(mPermittedOptions.get());
    if (!options)
        return RuleTableManager::isPermitted(index);
    if (!index.model())
        return false;
    // Sorting and filtering renumber the rows of a view, so the row is taken from the source
    // index.
    const ConditionPtr row = checkedRow(ValueText::sourceIndex(index).row());
    const QString column = getColumnName(index);
    if (!options->governs(column))
        return true;
    RowValuePairs pairs;
    for (int termColumn = mRuleColumnCount; termColumn < mTermData.size(); ++termColumn) {
        const TermDataPtr& data = mTermData.at(termColumn);
        if (!data || !options->reads(column, data->name))
            continue;
        const Term* term = qAsConst(*row).getTerm(data->name);
        // A missing term is passed as an empty value instead of being left out, so the rules get a
        // pair for every column they read.
        pairs.append(qMakePair(data->name, term ? term->getValueAsString(false) : QString()));
    }
    bool handled = false;
    return options->permitted(column, pairs, handled);
}

void SolderingManager::setTermValue(const QString& tableName, const QModelIndex& index, const QString& value,
                                    OpCode opCode)
{
    if (getColumnName(index) == kName) {
        // The name is the condition's, at every level; it never becomes a term of its own.
        const ConditionPtr condition = checkedRowCondition(index);
        // An unchanged name returns early and does not mark the condition as changed.
        if (condition->getName() == value)
            return;
        applyNameEdit(condition, index, value);
        condition->dataChanged(true);
        return;
    }
    RuleTableManager::setTermValue(tableName, index, value, opCode);
    // Without rows there is no condition to mark.
    if (rows().isEmpty())
        return;
    checkedRowCondition(index)->dataChanged(true);
}

// The index must be a source index, because its row is used directly as a position in rows().
// Returns false when the row is locked or the user cancels; the lock is tested first, so no
// question is asked about a row that cannot go.
bool SolderingManager::deleteRow(const QString& tableName, const QModelIndex& index)
{
    const int row = index.row();
    KVX4_CHECK_TEXT(kModule, row >= 0 && row < rows().size(), "index.row() < mConditionOrigData.size()");
    const ConditionPtr currentCondition = rows().at(row);
    KVX4_CHECK(kModule, currentCondition != NULL);
    if (!currentCondition->isEditable())
        return false;
    if (!userConfirmsDelete())
        return false;
    // Every level loses the row.
    removeRowAt(tableName, row);
    return true;
}

bool SolderingManager::confirmRowsDeletion(int)
{
    return userConfirmsDelete();
}

// The name terms are taken out of both the rule set and this manager's rows before storing. The
// rule set is opened for editing here only when some condition really holds such a term.
void SolderingManager::applyRules(const QString& tableName)
{
    // "Name" is the column of the condition name; no condition keeps a term of it.
    if (mRuleSet->conditionsHoldTerm(kName))
        mRuleSet.edit().removeTermFromConditions(kName);
    const QString key = Condition::termKey(kName);
    for (const ConditionPtr& condition : rows()) {
        if (condition)
            condition->removeTermByKey(key);
    }
    storeTableRules(tableName);
}

// SolderingItemDelegate asks this when a choice changes: true makes it empty the row's dependent
// cells before the new value is written.
bool SolderingManager::hasExtraRule(const QModelIndex& index)
{
    return getColumnName(index) == kLeadType;
}

void SolderingManager::onTableSaved(LeadRuleTable* table)
{
    if (!table)
        return;
    table->setRules(tableRules(table->getName()));
}

QStringList SolderingManager::getNewRowNames(const QModelIndex& proxyIndex)
{
    const QAbstractItemModel* proxyModel = proxyIndex.model();
    KVX4_CHECK(kModule, proxyModel != NULL);
    const QModelIndex source = ValueText::sourceIndex(proxyIndex);
    auto* solderingModel = qobject_cast<RuleTableModel*>(const_cast<QAbstractItemModel*>(source.model()));
    KVX4_CHECK(kModule, solderingModel != NULL);

    const QString tableName = solderingModel->getTableName();
    if (!leadRuleConditions().contains(tableName))
        return QStringList();
    const LeadRuleConditionList list = getLeadRuleConditions(tableName);
    const int row = source.row();
    const LeadRuleCondition* lrc = row >= 0 && row < list.size() ? list.at(row).get() : nullptr;
    KVX4_CHECK(kModule, lrc != NULL);
    // The first free name of the row's name and a number: asked of the set's name index, so that no list
    // of every name is made for one row.
    const QString base = lrc->getName();
    // For a row named "QFP" the candidates are "QFP0", "QFP1" and so on; if "QFP0" is taken, the
    // result is "QFP1" twice. The number is appended to the whole name, so a row "QFP1" starts at
    // "QFP10".
    for (qint64 i = 0;; ++i) {
        const QString candidate = base + QString::number(i);
        if (!mRuleSet->hasCondition(candidate))
            return QStringList{candidate, candidate};
    }
}

void SolderingManager::onRowInserted(ConditionPtr source, ConditionPtr inserted)
{
    KVX4_CHECK(kModule, source != NULL && inserted != NULL);
    // The new row inherits the lead type of the row it was made from.
    const Term* term = qAsConst(*source).getTerm(kLeadType);
    // A row can only be made from one that has a lead type.
    KVX4_CHECK(kModule, term != NULL);
    inserted->addTerm(Term(kLeadType, term->getStrValue(), QStringLiteral("EQ"), QString(), term->getTermType()));
}

// The first row has no other row to inherit from, so it takes the first value offered for
// "LeadType". Rows later made from it then find the term that onRowInserted requires.
void SolderingManager::onFirstRowMade(Condition& condition, QMap<QString, LeadRuleConditionPtr>&)
{
    condition.addTerm(
        Term(kLeadType, firstTermValue(kLeadType), QStringLiteral("EQ"), QString(), BrimelGenerics::TermList));
}

bool SolderingManager::afterRowInserted(const QString&, const QString&, const QModelIndex&)
{
    // A soldering row has no base type: its fillets at every level came with it, and nothing else is
    // added to the rule tables.
    return true;
}

// Looks only at the entry in the index's row, without the search by name that cellText falls back
// on. Rule names are compared without regard to case, and null means the level gives this row no
// such rule. The returned pointer stays owned by the rule list; the caller must not delete it.
BrimelGenerics::LeadRule* SolderingManager::getRuleByName(const QModelIndex& index, const QString& tableName,
                                                          const QString& ruleName)
{
    const LeadRuleConditionList list = getLeadRuleConditions(tableName);
    const int row = index.row();
    const LeadRuleCondition* lrCondition = row >= 0 && row < list.size() ? list.at(row).get() : nullptr;
    KVX4_CHECK(kModule, lrCondition != NULL);
    for (const LeadRulePtr& rule : lrCondition->getListOfRules()) {
        KVX4_CHECK(kModule, rule != NULL);
        if (QString::compare(rule->getName(), ruleName, Qt::CaseInsensitive) == 0)
            return rule.get();
    }
    return nullptr;
}

} // namespace KVX4RuleTable
