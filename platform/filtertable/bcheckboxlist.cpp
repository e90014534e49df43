/*
 * Keeps the check marks of a combo box in its model, under Qt::CheckStateRole, and derives the
 * shown text from them. Clicks and Space in the popup reach eventFilter, which has toggle write
 * the new state to the model. The model's change signals then lead to updateDisplayText, which
 * repaints and notifies only if the joined text differs from mDisplayText. The setters take the
 * same route, so no caller has to refresh the text itself.
 */
#include "bcheckboxlist.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QStylePainter>

BCheckBoxList::BCheckBoxList(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    // The combo box's own menu delegate marks the current item, not the checked ones.
    view()->setItemDelegate(new QStyledItemDelegate(view()));
    // Mouse events arrive at the viewport, key and hide events at the view itself, so both need
    // the filter.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);

    QAbstractItemModel* itemModel = model();
    connect(itemModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        // Only top-level rows are items of the combo box. The text is updated as well because a
        // row may arrive already checked.
        if (!parent.isValid())
            makeCheckable(first, last);
        updateDisplayText();
    });
    connect(itemModel, &QAbstractItemModel::rowsRemoved, this, &BCheckBoxList::updateDisplayText);
    connect(itemModel, &QAbstractItemModel::modelReset, this, &BCheckBoxList::updateDisplayText);
    connect(itemModel, &QAbstractItemModel::dataChanged, this, &BCheckBoxList::updateDisplayText);
}

BCheckBoxList::~BCheckBoxList() = default;

QString BCheckBoxList::separator()
{
    return QStringLiteral(";");
}

void BCheckBoxList::makeCheckable(int first, int last)
{
    auto* items = qobject_cast<QStandardItemModel*>(model());
    for (int row = first; row <= last; ++row) {
        if (items) {
            if (QStandardItem* item = items->item(row, modelColumn()))
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
        // A state that came with the item is kept. Without a valid state the delegate would draw
        // no check box at all.
        if (!itemData(row, Qt::CheckStateRole).isValid())
            setItemData(row, Qt::Unchecked, Qt::CheckStateRole);
    }
}

bool BCheckBoxList::isItemChecked(int index) const
{
    // A row without a state reads as 0, which is Qt::Unchecked, and a partially checked one does
    // not count as checked.
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void BCheckBoxList::setItemChecked(int index, bool checked)
{
    if (index < 0 || index >= count() || isItemChecked(index) == checked)
        return;
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void BCheckBoxList::setAllChecked(bool checked)
{
    // Each changed item updates the text on its own. Checking A, B and C from nothing emits
    // displayTextChanged three times, with "A", "A;B" and "A;B;C".
    for (int index = 0; index < count(); ++index)
        setItemChecked(index, checked);
}

QStringList BCheckBoxList::checkedItems() const
{
    QStringList items;
    for (int index = 0; index < count(); ++index) {
        if (isItemChecked(index))
            items.append(itemText(index));
    }
    return items;
}

void BCheckBoxList::setCheckedItems(const QStringList& items)
{
    // Texts that match no item are ignored, and items sharing a listed text are all checked.
    for (int index = 0; index < count(); ++index)
        setItemChecked(index, items.contains(itemText(index), Qt::CaseSensitive));
}

QString BCheckBoxList::getDisplayText() const
{
    return checkedItems().join(separator());
}

void BCheckBoxList::updateDisplayText()
{
    const QString text = getDisplayText();
    if (text == mDisplayText)
        return;
    // Stored before the repaint and the signal, since paintEvent draws this copy.
    mDisplayText = text;
    setToolTip(text);
    update();
    emit displayTextChanged(text);
}

void BCheckBoxList::toggle(const QModelIndex& index)
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool BCheckBoxList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press still goes on to the base class; only the release is swallowed.
            mPressedInList = true;
            break;
        case QEvent::MouseButtonRelease: {
            // Toggle instead of choosing, so the popup stays open. A release without a press in the
            // list ends the click that opened the popup.
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && mPressedInList)
                toggle(view()->indexAt(mouse->pos()));
            mPressedInList = false;
            // Swallowed for every button, so the combo box never sees the release and does not
            // choose the item and close.
            return true;
        }
        default:
            break;
        }
    } else if (watched == view()) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
                toggle(view()->currentIndex());
                return true;
            }
        } else if (event->type() == QEvent::Hide) {
            // Forgets a press whose release never came, so it cannot count for the next time the
            // popup opens.
            mPressedInList = false;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void BCheckBoxList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Replaces the current item's text, which the stock painting would show, with the checked
    // items cut to the edit field's width.
    option.currentText = fontMetrics().elidedText(mDisplayText, Qt::ElideRight, field.width());
    option.currentIcon = QIcon();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
