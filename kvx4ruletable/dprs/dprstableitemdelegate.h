#pragma once
// DprsTableItemDelegate: the cell editors of the seven DPRS tables.
#include "kvx4ruletable_global.h"
#include "ruletableitemdelegate.h"

class RuleTableView;

namespace KVX4RuleTable {

// The cell editors of a DPRS view, by the column's value type: option cells (type 1) open a combo box
// of the cell's options, after an empty item in term columns (choosing it removes the term); counts
// and lengths (types 2 and 3) a value line edit; texts (types 5 and 9) a line edit of up to 255
// characters. Every editor opens on the value of the source row behind the view's row, and a combo
// box opened on a value it does not offer shows that value, so leaving it stores nothing.
class KVX4RULETABLE_EXPORT DprsTableItemDelegate : public RuleTableItemDelegate
{
    Q_OBJECT
public:
    DprsTableItemDelegate(QObject* parent, RuleTableView* view);
    ~DprsTableItemDelegate() override;

    // A failure is reported in the error box and gives no editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // Failures are reported in the error box; the cell keeps its value.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace KVX4RuleTable
