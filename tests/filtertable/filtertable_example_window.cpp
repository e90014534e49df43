/*
 * Builds a window from a source model, a filter proxy over it and a table view on the proxy.
 * Changes of rows or filters come back through the signals of the proxy and the view to
 * updateCount, which rewrites the count line and switches the clear button. The column list only
 * hides columns of the view and leaves models and filters alone. screenshot paints the window and
 * its open popups into one image, as they lie on the screen.
 */
#include "filtertable_example_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

FilterTableExampleWindow::FilterTableExampleWindow(int rows, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Filter table example - components"));
    mModel = FilterTableSample::makeComponentModel(rows, this);
    mProxy = new FilterProxyModel(this);
    mProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    mProxy->setModel(mModel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->setSpacing(8);

    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Components"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    title->setFont(titleFont);
    bar->addWidget(title);
    bar->addStretch(1);
    auto* columnsLabel = new QLabel(QStringLiteral("&Columns:"), this);
    mColumns = new BCheckBoxList(this);
    mColumns->setMinimumWidth(220);
    columnsLabel->setBuddy(mColumns);
    // The column number goes along as user data; applyColumnChoice reads it back instead of
    // relying on the item's position.
    for (int column = 0; column < mModel->columnCount(); ++column)
        mColumns->addItem(mModel->headerData(column, Qt::Horizontal).toString(), column);
    // Done before displayTextChanged is connected: applyColumnChoice uses mView, which does not
    // exist yet.
    mColumns->setAllChecked(true);
    bar->addWidget(columnsLabel);
    bar->addWidget(mColumns);
    mClear = new QPushButton(QStringLiteral("C&lear filters"), this);
    bar->addWidget(mClear);
    layout->addLayout(bar);

    mView = new SampleFilterView(this);
    // Filled before the model is attached, so that a question asked from then on already gets the
    // final answer.
    mView->mTermColumns = {FilterTableSample::Pins, FilterTableSample::Pitch, FilterTableSample::Mounting};
    mView->setModel(mProxy);
    // The view does not take ownership of a column delegate, so the delegate gets the view as its
    // parent.
    mView->setItemDelegateForColumn(FilterTableSample::Tags,
                                    new CheckBoxListDelegate(FilterTableSample::tagOptions(), mView));
    mView->setAlternatingRowColors(true);
    mView->setSelectionBehavior(QAbstractItemView::SelectRows);
    mView->setSelectionMode(QAbstractItemView::SingleSelection);
    mView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    mView->verticalHeader()->hide();
    mView->verticalHeader()->setDefaultSectionSize(mView->fontMetrics().height() + 8);
    mView->setWordWrap(false);
    mView->resizeColumnsToContents();
    // Has to follow resizeColumnsToContents, which would overwrite this width.
    mView->horizontalHeader()->resizeSection(FilterTableSample::Tags, 260);
    mView->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(mView, 1);

    auto* status = new QHBoxLayout;
    mCount = new QLabel(this);
    status->addWidget(mCount);
    status->addStretch(1);
    auto* hint = new QLabel(QStringLiteral("Alt+Down: filter  \u00b7  F2: edit"), this);
    hint->setEnabled(false);
    status->addWidget(hint);
    layout->addLayout(status);

    connect(mClear, &QPushButton::clicked, mView, &TableViewWithFilterboxesHeader::clearAllFilters);
    connect(mColumns, &BCheckBoxList::displayTextChanged, this, &FilterTableExampleWindow::applyColumnChoice);
    connect(mProxy, &QAbstractItemModel::rowsInserted, this, &FilterTableExampleWindow::updateCount);
    connect(mProxy, &QAbstractItemModel::rowsRemoved, this, &FilterTableExampleWindow::updateCount);
    connect(mProxy, &QAbstractItemModel::modelReset, this, &FilterTableExampleWindow::updateCount);
    connect(mProxy, &QAbstractItemModel::layoutChanged, this, &FilterTableExampleWindow::updateCount);
    // A filter that hides no row causes no row signal, yet the "filtered by" text and the clear
    // button still have to change.
    connect(mView, &TableViewWithFilterboxesHeader::filterChangedNotification, this, &FilterTableExampleWindow::updateCount);
    connect(mView, &TableViewWithFilterboxesHeader::filterClearedNotification, this, &FilterTableExampleWindow::updateCount);
    // The proxy was filled before the connections were made, so the first count is written by
    // hand.
    updateCount();
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // Keeps the window inside a small screen: an available area of 800 x 600 gives 780 x 560.
    resize(qMin(980, screen.width() - 20), qMin(580, screen.height() - 40));
}

void FilterTableExampleWindow::updateCount()
{
    QStringList filtered;
    // The proxy's column numbers are used on the source model, which holds only while the proxy
    // keeps the source's columns in place.
    for (int column : mProxy->filteredColumns())
        filtered << mModel->headerData(column, Qt::Horizontal).toString();
    QString text = QStringLiteral("Showing %1 of %2 components").arg(mProxy->rowCount()).arg(mModel->rowCount());
    if (!filtered.isEmpty())
        text += QStringLiteral("  \u00b7  filtered by %1").arg(filtered.join(QStringLiteral(", ")));
    mCount->setText(text);
    mClear->setEnabled(!filtered.isEmpty());
}

void FilterTableExampleWindow::applyColumnChoice()
{
    for (int index = 0; index < mColumns->count(); ++index) {
        const int column = mColumns->itemData(index).toInt();
        mView->setColumnHidden(column, !mColumns->isItemChecked(index));
    }
}

QImage FilterTableExampleWindow::screenshot()
{
    QList<QWidget*> popups;
    // The image covers the union of all rectangles in screen coordinates. With the window at (100,
    // 100), 980 x 580, and a popup at (150, 60) inside its width, the area starts at (100, 60) and
    // is 620 high; the window is painted at (0, 40) and the popup at (50, 0).
    QRect area = geometry();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != this && widget->isVisible() && widget->windowType() == Qt::Popup) {
            popups << widget;
            area = area.united(widget->geometry());
        }
    }
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the union can contain parts that neither window nor
    // popup covers.
    image.fill(QColor(0x6d, 0x72, 0x78));
    QPainter painter(&image);
    painter.drawPixmap(geometry().topLeft() - area.topLeft(), grab());
    for (QWidget* popup : qAsConst(popups)) {
        const QRect place(popup->geometry().topLeft() - area.topLeft(), popup->size());
        // Four faint rectangles shifted by 4 to 1 pixels overlap into a shadow: just beside the
        // popup all four add up, at the outer edge only one is left. The popup is drawn last and
        // covers the rest.
        for (int shadow = 4; shadow > 0; --shadow)
            painter.fillRect(place.translated(shadow, shadow), QColor(0, 0, 0, 18));
        painter.drawPixmap(place.topLeft(), popup->grab());
    }
    return image;
}
