/*
 * Puts the classification rules behind a Qt model. createManager has to succeed before the table
 * has rules to work on; it fetches the supplier's rule set from the shared data-definition manager
 * and builds a CmpClassManager on it. That manager then answers whether rows are editable and
 * share a base type, which canMoveRow combines into its verdict.
 */
#include "cmpclasstablemodel.h"
#include "cmpclassmanager.h"
#include "error_reports.h"
#include "kvx4_modules.h"

#include <gen_services.h>
#include <singletone_manager.h>

namespace KVX4RuleTable {

CmpClassTableModel::CmpClassTableModel(RuleTableEditor* editor)
    : RuleTableModel(editor)
{
    // Its cells change only through this model's own announced edits and row operations.
    setCellTextCaching(true);
}

CmpClassTableModel::~CmpClassTableModel() = default;

Qt::ItemFlags CmpClassTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The header is compared as well as the position, so column 1 is editable when its header
    // reads "Package Type".
    const bool readOnly = index.column() == CmpClassManager::TitleColumn
        && headerData(index.column(), Qt::Horizontal, Qt::DisplayRole)
                   .toString()
                   .compare(QLatin1String("Package Type"), Qt::CaseInsensitive)
            != 0;
    if (!readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

bool CmpClassTableModel::createManager(const QString& supplier)
{
    return runInErrorHandler(
        [&]() {
            const BrimelGenerics::LeadRulesSet* ruleSet =
                KVX4DataDef::SingleToneManager::GetInstance()->getClassificationRuleSet(supplier);
            // When reportLoadError returns true the load ends with false; otherwise a missing rule
            // set runs into the check that follows.
            if (!ruleSet
                && reportLoadError(supplier, KVX4DataDef::ClassificationRules,
                                   gen__nls_message(Module::ComponentClassificationWidgets, 1553,
                                                    "The classification rules of supplier \"%1\" could not be "
                                                    "loaded: %2")))
                return false;
            KVX4_CHECK(Module::ComponentClassificationWidgets, ruleSet != NULL);
            // A manager that already exists is kept, whichever supplier this call names.
            if (!mRuleTableManager)
                mRuleTableManager = std::make_shared<CmpClassManager>(*ruleSet);
            return true;
        },
        false);
}

bool CmpClassTableModel::canMoveRow(int from, int to)
{
    if (!mRuleTableManager)
        return false;
    // Column 0 stands for the whole row, since these checks concern rows and not cells.
    const QModelIndex source = createIndex(from, 0);
    const QModelIndex destination = createIndex(to, 0);
    if (!mRuleTableManager->isRowEditable(source))
        return false;
    if (!mRuleTableManager->isRowEditable(destination))
        return false;
    return mRuleTableManager->haveSameBaseType(source, destination);
}

} // namespace KVX4RuleTable
