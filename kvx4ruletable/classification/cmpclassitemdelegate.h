#pragma once
// CmpClassItemDelegate: the cell editors of the classification table.
#include "kvx4ruletable_global.h"
#include "ruletableitemdelegate.h"

#include <memory>

class RuleTableView;

namespace KVX4RuleTable {

// The cell editors of the classification table: the base's editors by value type (check-box lists of
// the cell's options, value line edits for counts and lengths, text line edits) with these exceptions:
// "JEDEC" and "SYMMETRICAL" hold one value, picked in a combo box;
// counts take what every count cell takes (up to five digits, not negative, comparisons and intervals
// from 1), a Yes/No combo box stands for type 6 (storing nothing), "Package
// Type" takes its own pattern and is committed as the row's "Alias" rule, and locked rows open editors
// only in "Package Type" and "SYMMETRICAL".
class KVX4RULETABLE_EXPORT CmpClassItemDelegate : public RuleTableItemDelegate
{
    Q_OBJECT
public:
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
    // The same for a text.
    void storePackageType(const QString& text, const QModelIndex& index);

protected:
    CellEditorEntry cellEditorEntry(const CellContext& cell) const override;

private:
    // The editor of "JEDEC" and "SYMMETRICAL": one value of the cell's options, or none.
    std::unique_ptr<CellEditorEntry> mSingleChoice;
};

} // namespace KVX4RuleTable
