#pragma once
#include <QAbstractButton>
#include <QHeaderView>
#include <QSet>
#include <QVector>

#include "filtertable_export.h"

class ISupportFilterHeader;

// The small funnel button in a header section; drawn highlighted while its column is filtered.
class FILTERTABLE_EXPORT FilterButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FilterButton(QWidget* parent = nullptr);

    void setFiltered(bool filtered);
    bool isFiltered() const { return mFiltered; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mFiltered = false;
};

// Horizontal header whose every section shows its title, the sort arrow of the sorted column and a
// filter button at its trailing edge. The buttons are children of the header's viewport and are put
// back in place on every change of the sections' geometry, of the model's columns and on scrolling.
class FILTERTABLE_EXPORT FilterHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    FilterHeaderView(ISupportFilterHeader* support, QWidget* parent);
    ~FilterHeaderView() override;

    void setModel(QAbstractItemModel* model) override;

    void setColumnFiltered(int logicalIndex, bool filtered);
    bool isColumnFiltered(int logicalIndex) const;
    QList<int> filteredColumns() const;
    void clearFilterMarks();

    // The button of a section (null when there is no such section).
    FilterButton* filterButton(int logicalIndex) const;
    // Where that button belongs, in viewport coordinates.
    QRect filterButtonRect(int logicalIndex) const;
    int filterButtonSide() const;

public slots:
    // Creates, removes, moves and hides the buttons so that they match the sections.
    void updateFilterButtons();

signals:
    void filterButtonClicked(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleButtonUpdate();
    void updateButtonToolTip(int logicalIndex);
    bool termColumn(int logicalIndex) const;

    ISupportFilterHeader* mSupport;
    QVector<FilterButton*> mButtons;
    QSet<int> mFiltered;
    QVector<QMetaObject::Connection> mModelConnections;
    bool mUpdateScheduled = false;
};
