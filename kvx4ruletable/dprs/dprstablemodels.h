#pragma once
// The table models of the seven DPRS rule tables.
#include "kvx4ruletable_global.h"
#include "ruletablemodel.h"

#include <datadef_types.h>

namespace KVX4RuleTable {

class RuleTableEditor;

// The DPRS rule table of one supplier and rule type as a Qt model: creates its DprsTableManager from
// the supplier's DPRS rule set of the model's type, and makes every cell editable. The seven classes
// below differ only in their rule type.
class KVX4RULETABLE_EXPORT DprsTableModel : public RuleTableModel
{
    Q_OBJECT
public:
    // The model class of a rule type, parented to the editor; null for a type outside 0 to 6.
    static DprsTableModel* create(KVX4DataDef::RuleType ruleType, RuleTableEditor* editor);

    ~DprsTableModel() override;

    // False, with nothing reported, when the supplier has no DPRS rule set of the type; a model that
    // already has a manager keeps it (and its edits) and answers true.
    bool createManager(const QString& supplier) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    virtual KVX4DataDef::RuleType ruleType() const = 0;

protected:
    explicit DprsTableModel(RuleTableEditor* editor);
};

class KVX4RULETABLE_EXPORT ComponentsTableModel : public DprsTableModel
{
    Q_OBJECT
public:
    explicit ComponentsTableModel(RuleTableEditor* editor);
    KVX4DataDef::RuleType ruleType() const override { return KVX4DataDef::ComponentRules; }
};

class KVX4RULETABLE_EXPORT FiducialsTableModel : public DprsTableModel
{
    Q_OBJECT
public:
    explicit FiducialsTableModel(RuleTableEditor* editor);
    KVX4DataDef::RuleType ruleType() const override { return KVX4DataDef::FiducialRules; }
};

class KVX4RULETABLE_EXPORT RestrictionsTableModel : public DprsTableModel
{
    Q_OBJECT
public:
    explicit RestrictionsTableModel(RuleTableEditor* editor);
    KVX4DataDef::RuleType ruleType() const override { return KVX4DataDef::RestrictionRules; }
};

class KVX4RULETABLE_EXPORT TestPointsTableModel : public DprsTableModel
{
    Q_OBJECT
public:
    explicit TestPointsTableModel(RuleTableEditor* editor);
    KVX4DataDef::RuleType ruleType() const override { return KVX4DataDef::TestpointRules; }
};

class KVX4RULETABLE_EXPORT HolesTableModel : public DprsTableModel
{
    Q_OBJECT
public:
    explicit HolesTableModel(RuleTableEditor* editor);
    KVX4DataDef::RuleType ruleType() const override { return KVX4DataDef::HoleRules; }
};

class KVX4RULETABLE_EXPORT IgnoreTableModel : public DprsTableModel
{
    Q_OBJECT
public:
    explicit IgnoreTableModel(RuleTableEditor* editor);
    KVX4DataDef::RuleType ruleType() const override { return KVX4DataDef::IgnoreRules; }
};

class KVX4RULETABLE_EXPORT LabelsTableModel : public DprsTableModel
{
    Q_OBJECT
public:
    explicit LabelsTableModel(RuleTableEditor* editor);
    KVX4DataDef::RuleType ruleType() const override { return KVX4DataDef::LabelRules; }
};

} // namespace KVX4RuleTable
