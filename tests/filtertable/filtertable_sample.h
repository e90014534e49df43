#pragma once
// Sample data and a concrete filter view for the filter-table tests and the example program.
#include <filter_table_widgets.h>

#include <QSet>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <memory>

namespace FilterTableSample {

enum Column { Ref, Package, Family, Pins, Pitch, Mounting, Tags, Status, ColumnCount };

// The choices of the "Tags" column.
QStringList tagOptions();

// A component list of the given number of rows, the same on every call: references, package
// names, families, pin counts (numbers), pitches (texts, empty for chips), mounting, tags and status.
QStandardItemModel* makeComponentModel(int rows, QObject* parent);

// A model of the given rows of display texts, one column per text.
std::unique_ptr<QStandardItemModel> modelOfRows(const QList<QStringList>& rows);

} // namespace FilterTableSample

// A filter view that answers the two header questions from its fields.
class SampleFilterView : public TableViewWithFilterboxesHeader
{
    Q_OBJECT
public:
    explicit SampleFilterView(QWidget* parent = nullptr)
        : TableViewWithFilterboxesHeader(parent)
    {
    }

    bool isTermColumn(int column) override
    {
        ++mTermQuestions;
        return mTermColumns.contains(column);
    }
    bool appliesFiltersItself() override { return mAppliesFilters; }

    QSet<int> mTermColumns;
    bool mAppliesFilters = true;
    int mTermQuestions = 0;
};

// Edits a column of ";"-joined choices with a BCheckBoxList.
class CheckBoxListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CheckBoxListDelegate(const QStringList& options, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList mOptions;
};
