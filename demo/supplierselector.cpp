/*
 * Lets the user pick a supplier and shows which ones have unsaved changes. Each combo box item
 * keeps the plain supplier name under its own role, because the visible text changes with the
 * mark; lookups go through that role. A pick, by the user or through selectSupplier, ends in
 * onBox_activated, which updates the service before it tells the editors. The marks live in a set
 * of names apart from the items, so they survive a refill of the list. Saving is only requested
 * here; the receivers of the signal do the work.
 */
#include "supplierselector.h"

#include <singletone_manager.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

// Holds the supplier's plain name. The item text cannot serve for this, as it may end in "  *".
const int NameRole = Qt::UserRole + 1;

// Draws a dot 8 pixels wide in the middle of a 16 by 16 transparent pixmap. A fully transparent
// colour gives an empty icon of the same size, which keeps the names aligned whether or not they
// are marked.
QIcon markIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

} // namespace

SupplierSelector::SupplierSelector(KVX4DataDef::SingleToneManager* service, QWidget* parent)
    : QWidget(parent)
    , mService(service)
    , mBox(new QComboBox(this))
    , mMarkLabel(new QLabel(this))
    , mSaveButton(new QPushButton(tr("Save"), this))
{
    setObjectName("supplierSelector");
    mBox->setObjectName("supplierBox");
    mBox->setMinimumContentsLength(18);
    mBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mBox->setToolTip(tr("The supplier whose rules the editors show"));
    mMarkLabel->setObjectName("supplierMarkLabel");
    mSaveButton->setObjectName("saveSupplierButton");
    mSaveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    mSaveButton->setToolTip(tr("Apply the edits of the supplier shown and save them to its files (Ctrl+S)"));

    auto* caption = new QLabel(tr("Supplier"), this);
    caption->setObjectName("supplierCaption");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(caption);
    layout->addWidget(mBox);
    layout->addWidget(mSaveButton);
    layout->addWidget(mMarkLabel);

    // activated comes only from the user's own picks, not from setCurrentIndex, so code that
    // changes the index has to call the slot itself, as selectSupplier does.
    connect(mBox, QOverload<int>::of(&QComboBox::activated), this, &SupplierSelector::onBox_activated);
    connect(mSaveButton, &QPushButton::clicked, this, &SupplierSelector::save);
    reloadSuppliers();
}

void SupplierSelector::reloadSuppliers()
{
    const QSignalBlocker blocker(mBox);
    mBox->clear();
    if (!mService)
        return;
    for (const QString& name : mService->getSupplierNames(1)) {
        mBox->addItem(name);
        mBox->setItemData(mBox->count() - 1, name, NameRole);
        // Puts the mark back on a supplier that was marked before the refill.
        updateItem(mBox->count() - 1);
    }
    const int active = mBox->findData(mService->getActiveSupplierName(), NameRole);
    // An active supplier that is not in the list gives -1, and the first entry is shown instead.
    // The service is not told about this.
    mBox->setCurrentIndex(active < 0 ? 0 : active);
    updateMarkLabel();
}

// Empty when the list is empty; save relies on this to do nothing.
QString SupplierSelector::currentSupplier() const
{
    return mBox->currentData(NameRole).toString();
}

QStringList SupplierSelector::suppliers() const
{
    QStringList names;
    for (int i = 0; i < mBox->count(); ++i)
        names << mBox->itemData(i, NameRole).toString();
    return names;
}

bool SupplierSelector::isMarked(const QString& supplier) const
{
    return mMarked.contains(supplier);
}

// Goes through the list rather than the set, so the names come in the order shown, and a marked
// name that is not in the list is left out.
QStringList SupplierSelector::markedSuppliers() const
{
    QStringList names;
    for (const QString& name : suppliers())
        if (mMarked.contains(name))
            names << name;
    return names;
}

// An unknown name changes nothing. Naming the supplier already shown still sends the request
// again, which UnsavedChanges uses to have the editors rebuild their tables after a reload.
void SupplierSelector::selectSupplier(const QString& supplier)
{
    const int index = mBox->findData(supplier, NameRole);
    if (index < 0)
        return;
    mBox->setCurrentIndex(index);
    onBox_activated(index);
}

void SupplierSelector::onBox_activated(int index)
{
    const QString supplier = mBox->itemData(index, NameRole).toString();
    if (supplier.isEmpty())
        return;
    // The service's active supplier first: edits made from here on are reported under its name.
    if (mService)
        mService->setActiveSupplierName(supplier);
    updateMarkLabel();
    emit setSupplierRequest(supplier);
}

void SupplierSelector::markSupplier(const QString& supplier, bool changed)
{
    // Nothing happens when the mark already has this state, so marksChanged is emitted for real
    // changes only and callers may repeat a mark freely.
    if (changed == mMarked.contains(supplier))
        return;
    if (changed)
        mMarked.insert(supplier);
    else
        mMarked.remove(supplier);
    // A supplier missing from the list is still remembered in the set, and its mark appears once a
    // refill brings it in.
    const int index = mBox->findData(supplier, NameRole);
    if (index >= 0)
        updateItem(index);
    updateMarkLabel();
    emit marksChanged();
}

void SupplierSelector::save()
{
    const QString supplier = currentSupplier();
    if (supplier.isEmpty())
        return;
    emit saveSupplierRequest(supplier);
    emit saveFinished(supplier);
}

// Derives text, icon and tooltip from the set alone: a marked "North" reads "North  *" with an
// orange dot. When the mark goes, the empty QVariant clears the old tooltip.
void SupplierSelector::updateItem(int index)
{
    const QString name = mBox->itemData(index, NameRole).toString();
    const bool marked = mMarked.contains(name);
    mBox->setItemText(index, marked ? name + QStringLiteral("  *") : name);
    mBox->setItemIcon(index, markIcon(marked ? QColor(230, 126, 34) : QColor(0, 0, 0, 0)));
    mBox->setItemData(index, marked ? tr("%1 has changes that are not saved").arg(name) : QVariant(),
                      Qt::ToolTipRole);
}

void SupplierSelector::updateMarkLabel()
{
    const bool marked = mMarked.contains(currentSupplier());
    mMarkLabel->setText(marked ? tr("Unsaved changes") : QString());
    mMarkLabel->setVisible(marked);
}
