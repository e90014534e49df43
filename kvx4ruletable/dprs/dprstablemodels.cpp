/*
 * Picks the table model class for a rule type and gives the model its rule data. A model starts
 * without a manager; createManager fetches the supplier's rule set for the model's ruleType() and
 * stores a loaded DprsTableManager in mRuleTableManager.
 */
#include "dprstablemodels.h"
#include "dprstablemanager.h"
#include "error_reports.h"
#include "kvx4_modules.h"

#include <gen_services.h>

#include <singletone_manager.h>

namespace KVX4RuleTable {

DprsTableModel* DprsTableModel::create(KVX4DataDef::RuleType ruleType, RuleTableEditor* editor)
{
    switch (ruleType) {
    case KVX4DataDef::ComponentRules:
        return new ComponentsTableModel(editor);
    case KVX4DataDef::FiducialRules:
        return new FiducialsTableModel(editor);
    case KVX4DataDef::RestrictionRules:
        return new RestrictionsTableModel(editor);
    case KVX4DataDef::TestpointRules:
        return new TestPointsTableModel(editor);
    case KVX4DataDef::HoleRules:
        return new HolesTableModel(editor);
    case KVX4DataDef::IgnoreRules:
        return new IgnoreTableModel(editor);
    case KVX4DataDef::LabelRules:
        return new LabelsTableModel(editor);
    // Unlike the manager's column choice, which falls back to Component, an unknown type gives no
    // model here, so callers must test for null.
    default:
        return nullptr;
    }
}

DprsTableModel::DprsTableModel(RuleTableEditor* editor)
    : RuleTableModel(editor)
{
    // Its cells change only through this model's own announced edits and row operations.
    setCellTextCaching(true);
}

DprsTableModel::~DprsTableModel() = default;

bool DprsTableModel::createManager(const QString& supplier)
{
    if (mRuleTableManager)
        return true;
    return runInErrorHandler(
        [&]() {
            const BrimelGenerics::LeadRulesSet* ruleSet =
                KVX4DataDef::SingleToneManager::GetInstance()->getDprsRuleSet(ruleType(), supplier);
            if (!ruleSet) {
                // A missing file gives no model quietly (the editor says so); a broken one is reported once.
                reportLoadError(supplier, ruleType(),
                                gen__nls_message(Module::DprsTableWidgets, 1098,
                                                 "The DPRS rules of supplier \"%1\" could not be loaded: %2"));
                return false;
            }
            // Assigned only once create has returned: if loading throws, the member stays empty
            // and a later call tries again.
            mRuleTableManager = DprsTableManager::create(*ruleSet, ruleType());
            return true;
        },
        false);
}

Qt::ItemFlags DprsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Replaces the base class's flags instead of adding to them, so a valid cell has exactly these
    // three, whatever its column or condition.
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

// The seven constructors only pass the editor on. The type comes from the virtual ruleType(),
// which is pure in the base, so the DprsTableModel constructor must not call it; createManager
// can, as it runs on the finished object.
ComponentsTableModel::ComponentsTableModel(RuleTableEditor* editor) : DprsTableModel(editor) {}
FiducialsTableModel::FiducialsTableModel(RuleTableEditor* editor) : DprsTableModel(editor) {}
RestrictionsTableModel::RestrictionsTableModel(RuleTableEditor* editor) : DprsTableModel(editor) {}
TestPointsTableModel::TestPointsTableModel(RuleTableEditor* editor) : DprsTableModel(editor) {}
HolesTableModel::HolesTableModel(RuleTableEditor* editor) : DprsTableModel(editor) {}
IgnoreTableModel::IgnoreTableModel(RuleTableEditor* editor) : DprsTableModel(editor) {}
LabelsTableModel::LabelsTableModel(RuleTableEditor* editor) : DprsTableModel(editor) {}

} // namespace KVX4RuleTable
