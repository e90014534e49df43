/*
 * Provides a small working manager and model over a supplier's classification rule set, plus
 * helpers that turn their contents into string lists for comparison. EditableModel makes its
 * manager on the first createManager call through the virtual makeManager, so a subclass can swap
 * the manager and keep the rest. AliasTermsManager defines the columns, and TermCellManager turns
 * a cell into text by asking whether its column is a rule or a term column.
 */
#include "testmanagers.h"

#include <kvx4_datadef.h>
#include <valuetext.h>

#include <QAbstractProxyModel>
#include <QTest>

namespace TestSupport {

using namespace KVX4RuleTable;

TermCellManager::TermCellManager(const BrimelGenerics::LeadRulesSet& ruleSet) : RuleTableManager(ruleSet) {}

// The row's condition is looked up first, since both kinds of cell depend on it. A missing
// condition, rule or term gives an empty text.
QString TermCellManager::getCellText(const QModelIndex& index, const QString& tableName, ConditionList conditions)
{
    const ConditionPtr condition = getConditionAt(index, conditions);
    if (!condition)
        return QString();
    if (isRuleColumn(index)) {
        const LeadRulePtr rule = getLeadRule(index, tableName, condition);
        return rule ? rule->getValueAsString(true) : QString();
    }
    const BrimelGenerics::Term* term = qAsConst(*condition).getTerm(getColumnName(index));
    return term ? formatTermValue(term, true) : QString();
}

void TermCellManager::setPermittedOptions(std::unique_ptr<BrimelGenerics::PermittedOptions> options)
{
    mPermittedOptions = std::move(options);
}

// With base type "QFP" and suffix "_A" the result is "QFP" and a name made from "QFP_A" that is
// unique among the rule set's condition names.
QStringList TermCellManager::baseTypeRowNames(const QModelIndex& proxyIndex, const QString& suffix)
{
    const ConditionPtr condition = getConditionAt(ValueText::sourceIndex(proxyIndex), rows());
    if (!condition || !condition->getTerm(QStringLiteral("BaseType")))
        return QStringList();
    const QString baseType = condition->getTerm(QStringLiteral("BaseType"))->getStrValue();
    return {baseType, makeUniqueName(mRuleSet->conditionNames(), baseType + suffix)};
}

// Loading starts in this body and not in the base constructor, because a virtual call made from
// there would not reach this class's initColumns.
AliasTermsManager::AliasTermsManager(const BrimelGenerics::LeadRulesSet& ruleSet) : TermCellManager(ruleSet)
{
    loadRuleSet();
}

void AliasTermsManager::initColumns()
{
    // Clearing first keeps a repeated call from appending the columns twice. The order of the
    // entries below must match AliasTermsColumns, whose values serve as column indexes.
    mTermData.clear();
    mTermData << std::make_shared<TermData>(QStringLiteral("Alias"), 5, TermData::RuleColumn)
              << std::make_shared<TermData>(QStringLiteral("BaseType"), 1, TermData::TermColumn)
              << std::make_shared<TermData>(QStringLiteral("Pitch"), 3, TermData::TermColumn)
              << std::make_shared<TermData>(QStringLiteral("#Leads"), 2, TermData::TermColumn);
    // Must equal the number of RuleColumn entries above, here Alias alone.
    mRuleColumnCount = 1;
}

EditableModel::EditableModel(RuleTableEditor* editor) : RuleTableModel(editor) {}

// An existing manager is kept whatever supplier is passed: after a successful call for "A", a call
// for "B" returns true and the manager still belongs to "A". When the supplier has no rule set
// nothing is stored, so a later call can try again.
bool EditableModel::createManager(const QString& supplier)
{
    if (!mRuleTableManager) {
        const BrimelGenerics::LeadRulesSet* ruleSet =
            KVX4DataDef::SingleToneManager::GetInstance()->getClassificationRuleSet(supplier);
        if (!ruleSet)
            return false;
        mRuleTableManager = makeManager(*ruleSet);
        mRuleTableManager->setSupplierName(supplier);
    }
    return true;
}

Qt::ItemFlags EditableModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = RuleTableModel::flags(index);
    // An invalid index keeps the base flags, so the area outside the cells does not become
    // editable.
    return index.isValid() ? base | Qt::ItemIsEditable : base;
}

std::shared_ptr<RuleTableManager> EditableModel::makeManager(const BrimelGenerics::LeadRulesSet& ruleSet)
{
    return std::make_shared<AliasTermsManager>(ruleSet);
}

QStringList rowNames(RuleTableManager& manager)
{
    QStringList names;
    // A null condition yields a placeholder instead of being skipped, so a name's position in the
    // list stays its row number.
    for (const ConditionPtr& condition : manager.getConditions())
        names << (condition ? condition->getName() : QStringLiteral("<null>"));
    return names;
}

QStringList listNames(RuleTableManager& manager, const QString& table)
{
    QStringList names;
    for (const LeadRuleConditionPtr& lrc : manager.getLeadRuleConditions(table))
        names << (lrc ? lrc->getName() : QStringLiteral("<null>"));
    return names;
}

// A null argument gives an empty list, while a null rule inside the list gives an empty string and
// keeps its place.
QStringList ruleTexts(const BrimelGenerics::LeadRuleCondition* lrc)
{
    QStringList texts;
    if (lrc) {
        for (const auto& rule : lrc->getListOfRules())
            texts << (rule ? rule->getName() + QLatin1Char('=') + rule->getStrValue() : QString());
    }
    return texts;
}

// The values streamed into each row must follow the order and types of the addColumn calls. Column
// numbers come from the position in the list, starting at 0, so reordering the list changes what
// is expected.
void addColumnRows(std::initializer_list<ExpectedColumn> columns)
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("termType");
    QTest::addColumn<int>("kind");
    int column = 0;
    for (const ExpectedColumn& expected : columns)
        QTest::newRow(expected.name) << column++ << QString::fromLatin1(expected.name) << expected.termType
                                     << expected.kind;
}

} // namespace TestSupport
