#pragma once
// CmpClassTableModel: the table model of the component classification.
#include "kvx4ruletable_global.h"
#include "ruletablemodel.h"

namespace KVX4RuleTable {

class RuleTableEditor;

// The classification rule table of one supplier as a Qt model: creates its CmpClassManager from the
// supplier's classification rule set, makes every cell but the "Title" column editable, and lets a row
// move only onto an editable row of the same base type.
class KVX4RULETABLE_EXPORT CmpClassTableModel : public RuleTableModel
{
    Q_OBJECT
public:
    explicit CmpClassTableModel(RuleTableEditor* editor);
    ~CmpClassTableModel() override;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Errors are reported in an error box; false when the supplier has no classification rule set (a
    // broken file is reported once per read of it, naming it).
    bool createManager(const QString& supplier) override;
    bool canMoveRow(int from, int to) override;
};

} // namespace KVX4RuleTable
