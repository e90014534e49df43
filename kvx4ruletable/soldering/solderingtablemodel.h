#pragma once
// SolderingTableModel: the table model of the soldering rules.
#include "kvx4ruletable_global.h"
#include "ruletablemodel.h"

namespace KVX4RuleTable {

class RuleTableEditor;

// The soldering rules of one supplier as a Qt model, bound at any time to the rule table of one level
// ("LevelA", "LevelB" or "LevelC", setSupplier). It creates the supplier's SolderingManager, makes every
// cell editable (the delegate refuses editors the option rules forbid), and empties the choice cells
// of a row whose lead type changes (resetDependentCells). A fillet cleared or set to "N/A" loses its
// rule.
class KVX4RULETABLE_EXPORT SolderingTableModel : public RuleTableModel
{
    Q_OBJECT
public:
    explicit SolderingTableModel(RuleTableEditor* editor);
    ~SolderingTableModel() override;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // False, without a message, when the supplier has no soldering rule set; a rule set that cannot be
    // laid out as a table is reported in an error box and gives false.
    bool createManager(const QString& supplier) override;
    bool setTermData(const QModelIndex& index, const QVariant& value, const OpCode& opCode, int role) override;
    bool hasExtraRule(const QModelIndex& index) override;
    // Empties every choice column of the index's row (an index of this model or of a proxy over it).
    void resetDependentCells(const QModelIndex& index) override;
};

} // namespace KVX4RuleTable
