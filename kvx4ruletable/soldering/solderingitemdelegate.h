#pragma once
// SolderingItemDelegate: the cell editors of the soldering level tables.
#include "kvx4ruletable_global.h"
#include "ruletableitemdelegate.h"

class RuleTableView;

namespace KVX4RuleTable {

// The cell editors of the three soldering views: the base's editors by value type, with these
// differences: choices are combo boxes of the cell's options after an empty item ("LeadType" offers
// only the lead type codes), "#Leads" takes counts as every count cell does (comparisons and intervals
// too, at most six digits), fillets keep their sign and take "N/A" to
// empty the cell, "Periphery", "Outer" and "Inner" take a length or a percentage. No editor opens in a
// locked row, nor in a cell the option rules forbid for the row's lead type. Choosing another lead type
// empties the row's other choice cells first; both writes go to the row the edit started in.
class KVX4RULETABLE_EXPORT SolderingItemDelegate : public RuleTableItemDelegate
{
    Q_OBJECT
public:
    SolderingItemDelegate(QObject* parent, RuleTableView* view);
    ~SolderingItemDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Errors are reported in an error box; the cell then keeps its value.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    CellEditorEntry cellEditorEntry(const CellContext& cell) const override;
};

} // namespace KVX4RuleTable
