#pragma once
// CmpClassItemDelegate: the cell editors of the classification table.
#include "kvx4ruletable_global.h"
#include "ruletableitemdelegate.h"

class RuleTableView;

namespace KVX4RuleTable {

// Opens the cell editor of a classification cell by the column's value type (a check-box list of the
// cell's options, a value line edit for counts and lengths, a validated text line edit, a Yes/No
// combo box), shows the entry hint in the editor's information label, fills check-box lists from
// the cell and writes the edited value back through the view's proxy. The "Package Type" cell is
// committed as the row's "Alias" rule. Rows that are locked open editors only in "Package Type" and
// "SYMMETRICAL".
class KVX4RULETABLE_EXPORT CmpClassItemDelegate : public RuleTableItemDelegate
{
    Q_OBJECT
public:
    // Entry pattern of whole-number cells (type 2): a count, a comparison or an interval.
    static const char* countPattern();
    // Entry pattern of the "Package Type" column.
    static const char* packageTypePattern();
    // Entry pattern of the other text columns.
    static const char* textPattern();

    CmpClassItemDelegate(QObject* parent, RuleTableView* view);
    ~CmpClassItemDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Errors are reported in an error box; the cell then keeps its value.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Commit of the "Package Type" column: the entered text becomes the row's "Alias" rule.
    virtual void setPackageTypeModelData(QWidget* editor, const QModelIndex& index);
};

} // namespace KVX4RuleTable
