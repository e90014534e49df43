/*
 * Adapts the general rule table model to soldering rules by creating the supplier's manager and
 * treating cleared fillets as removed rules. createManager has to succeed before setTermData
 * handles an edit or resetDependentCells runs, as both check for the manager. Edits end in the
 * base class, which receives either the value as given or an empty text that removes a fillet.
 */
#include "solderingtablemodel.h"
#include "valuetext.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "solderingmanager.h"

#include <gen_services.h>
#include <singletone_manager.h>

#include <QAbstractProxyModel>

namespace KVX4RuleTable {

namespace {

constexpr const char* kModule = Module::SolderingWidgets;

// Case and outer spaces do not count, so " n/a " matches, but "NA" without the slash does not.
bool isNotApplicable(const QString& text)
{
    return text.trimmed().compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
}

} // namespace

SolderingTableModel::SolderingTableModel(RuleTableEditor* editor)
    : RuleTableModel(editor)
{
    // Its cells change only through this model's own announced edits and row operations.
    setCellTextCaching(true);
}

SolderingTableModel::~SolderingTableModel() = default;

Qt::ItemFlags SolderingTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

bool SolderingTableModel::createManager(const QString& supplier)
{
    const BrimelGenerics::LeadRulesSet* ruleSet =
        KVX4DataDef::SingleToneManager::GetInstance()->getSolderingRuleSet(supplier);
    if (!ruleSet) {
        reportLoadError(supplier, KVX4DataDef::SolderingRules,
                        gen__nls_message(kModule, 2230,
                                         "The soldering rules of supplier \"%1\" could not be loaded: %2"));
        return false;
    }
    // A manager made earlier is kept; a repeated call just looks up the rule set again.
    if (mRuleTableManager)
        return true;
    // If the manager's constructor throws, the assignment does not take place and the pointer
    // stays null; the final argument is then the result.
    return runInErrorHandler(
        [&]() {
            mRuleTableManager = std::make_shared<SolderingManager>(*ruleSet);
            return true;
        },
        false);
}

bool SolderingTableModel::setTermData(const QModelIndex& index, const QVariant& value, const OpCode& opCode, int role)
{
    if (role != Qt::EditRole)
        return false;
    KVX4_CHECK(kModule, mRuleTableManager != NULL);
    if (index.isValid() && index.column() < mRuleTableManager->getRuleColumnCount()) {
        // A fillet without a value has no rule: an emptied cell or "N/A" removes it, never stores 0.
        const QString text = value.toString();
        // Three inputs mean removal: the NA operator, an empty text and a typed "N/A". Term
        // columns do not come here, so "N/A" in one of them goes to the base class as typed.
        if (opCode == BrimelGenerics::NA || text.isEmpty() || isNotApplicable(text)) {
            // Nothing to remove: the cell stays empty and the row unchanged.
            if (mRuleTableManager->getRuleValueText(getTableName(), index).isEmpty())
                return true;
            return RuleTableModel::setTermData(index, QVariant(QString(QLatin1String(""))), opCode, role);
        }
    }
    return RuleTableModel::setTermData(index, value, opCode, role);
}

bool SolderingTableModel::hasExtraRule(const QModelIndex& index)
{
    // Without a manager the answer is false, so this may be asked before createManager.
    return mRuleTableManager ? mRuleTableManager->hasExtraRule(index) : false;
}

void SolderingTableModel::resetDependentCells(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The local shared pointer keeps the manager alive through the loop, even if an edit made
    // there replaces the member.
    std::shared_ptr<RuleTableManager> solderingMngr = mRuleTableManager;
    KVX4_CHECK(kModule, solderingMngr != NULL);
    // A sorting or filtering proxy numbers its rows differently, so the row is read after mapping
    // back to this model.
    const QModelIndex source = ValueText::sourceIndex(index);
    KVX4_CHECK(kModule, source.model() == this);
    const int row = source.row();
    const int last = solderingMngr->getColumnCount();
    // Starting after the rule columns leaves the fillets alone, and the type test below spares
    // terms such as dimensions that are not lists.
    for (int column = solderingMngr->getRuleColumnCount(); column < last; ++column) {
        const QModelIndex cell = this->index(row, column);
        if (!cell.isValid())
            break;
        if (solderingMngr->getColumnTermType(cell) != BrimelGenerics::TermList)
            continue;
        // An empty cell is left as it is.
        if (solderingMngr->getTermValueText(cell).isEmpty())
            continue;
        setStringData(cell, QString(), Qt::EditRole);
    }
}

} // namespace KVX4RuleTable
