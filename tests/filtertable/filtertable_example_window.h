#pragma once
// The filter-table example: a component list with filters, sorting, a check-box list cell editor
// and a check-box list that picks the shown columns.
#include "filtertable_sample.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

class FilterTableExampleWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FilterTableExampleWindow(int rows, QWidget* parent = nullptr);

    SampleFilterView* view() const { return mView; }
    FilterProxyModel* proxy() const { return mProxy; }
    QStandardItemModel* sourceModel() const { return mModel; }
    BCheckBoxList* columnChooser() const { return mColumns; }
    QLabel* countLabel() const { return mCount; }

    // The window with every visible popup painted where it is on the screen.
    QImage screenshot();

private:
    void updateCount();
    void applyColumnChoice();

    QStandardItemModel* mModel = nullptr;
    FilterProxyModel* mProxy = nullptr;
    SampleFilterView* mView = nullptr;
    BCheckBoxList* mColumns = nullptr;
    QLabel* mCount = nullptr;
    QPushButton* mClear = nullptr;
};
