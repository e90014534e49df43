/*
 * Presents a column's values as a searchable check list and reports the chosen ones through a
 * single signal. The constructor fills a standard item model, a proxy narrows it to the search
 * text and the list view shows the proxy, so a view index has to be mapped back before its item is
 * changed. Check states live in the items and therefore survive a change of the search. Each
 * change of an item leads to updateSummary, which sets the select-all box and the count line. The
 * popup deletes itself once closed: a caller shows it with showAt and waits for accepted, while
 * cancelling emits nothing.
 */
#include "filterpopup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Holds the value itself, because the display text of an empty value is a label and not the value.
const int kValueRole = Qt::UserRole + 1;
const int kMaxVisibleRows = 14;
const int kMinWidth = 240;
const int kMaxWidth = 480;

// Folds like FilterProxyModel::filterKey, so with the same case sensitivity the boxes checked at
// the start agree with what the column filter lets through: "Red" and "RED" both become "red".
QString matchKey(const QString& text, Qt::CaseSensitivity matchCase)
{
    return matchCase == Qt::CaseSensitive ? text : text.toCaseFolded();
}

} // namespace

FilterPopup::FilterPopup(const QString& title, const QStringList& items, const QStringList& selected,
                         Qt::CaseSensitivity matchCase, QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    setObjectName(QStringLiteral("filterPopup"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    if (!title.isEmpty()) {
        auto* heading = new QLabel(this);
        heading->setText(QStringLiteral("Filter: %1").arg(title.simplified()));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        // A column title may contain markup characters; as plain text they are shown literally
        // instead of being taken for rich text.
        heading->setTextFormat(Qt::PlainText);
        layout->addWidget(heading);
    }

    mSearch = new QLineEdit(this);
    mSearch->setPlaceholderText(QStringLiteral("Search"));
    mSearch->setClearButtonEnabled(true);
    mSearch->installEventFilter(this);
    layout->addWidget(mSearch);

    mSelectAll = new QCheckBox(QStringLiteral("(Select all)"), this);
    layout->addWidget(mSelectAll);

    mModel = new QStandardItemModel(this);
    QSet<QString> selectedKeys;
    for (const QString& item : selected)
        selectedKeys.insert(matchKey(item, matchCase));
    QList<QStandardItem*> rows;
    rows.reserve(items.size());
    for (const QString& value : items) {
        auto* item = new QStandardItem(value.isEmpty() ? emptyItemText() : value);
        item->setData(value, kValueRole);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An empty selection stands for no restriction, so the popup then opens with everything
        // checked.
        const bool checked = selected.isEmpty() || selectedKeys.contains(matchKey(value, matchCase));
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        if (value.isEmpty()) {
            QFont italic = item->font();
            italic.setItalic(true);
            item->setFont(italic);
        }
        rows.append(item);
    }
    mModel->invisibleRootItem()->appendRows(rows);

    mSearchProxy = new QSortFilterProxyModel(this);
    mSearchProxy->setSourceModel(mModel);
    // The search looks at the display text, so "emp" finds the "(Empty)" entry; it ignores case
    // even when matchCase is case sensitive.
    mSearchProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    mList = new QListView(this);
    mList->setModel(mSearchProxy);
    mList->setUniformItemSizes(true);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->setTextElideMode(Qt::ElideRight);
    // Mouse events go to the viewport and key events to the list itself, so eventFilter has to
    // watch both objects.
    mList->viewport()->installEventFilter(this);
    mList->installEventFilter(this);
    layout->addWidget(mList, 1);

    mSummary = new QLabel(this);
    mSummary->setEnabled(false);
    layout->addWidget(mSummary);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mOk = buttons->button(QDialogButtonBox::Ok);
    mCancel = buttons->button(QDialogButtonBox::Cancel);
    mOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterPopup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FilterPopup::reject);
    layout->addWidget(buttons);

    connect(mSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        mSearchProxy->setFilterFixedString(text);
        // The first match becomes the current row, giving Space and the arrow keys a starting
        // point in the narrowed list.
        if (mSearchProxy->rowCount() > 0)
            mList->setCurrentIndex(mSearchProxy->index(0, 0));
        mList->scrollToTop();
        updateSummary();
    });
    // clicked is not emitted by setCheckState, so updateSummary can set the box without starting
    // another round of changes.
    connect(mSelectAll, &QCheckBox::clicked, this, &FilterPopup::onSelectAllClicked);
    connect(mModel, &QStandardItemModel::itemChanged, this, &FilterPopup::updateSummary);

    setTabOrder(mSearch, mSelectAll);
    setTabOrder(mSelectAll, mList);
    setTabOrder(mList, mOk);
    setTabOrder(mOk, mCancel);
    updateSummary();
}

FilterPopup::~FilterPopup() = default;

QString FilterPopup::emptyItemText()
{
    return QStringLiteral("(Empty)");
}

void FilterPopup::showAt(const QRect& globalAnchor)
{
    // Wide enough for the longest value (the first few thousand are measured), tall enough for
    // kMaxVisibleRows values.
    const QFontMetrics metrics(mList->font());
    int textWidth = metrics.horizontalAdvance(mSelectAll->text());
    // The cap keeps opening quick for very long lists; a longer text further down is simply elided
    // by the view.
    const int measured = qMin(mModel->rowCount(), 2000);
    for (int row = 0; row < measured; ++row)
        textWidth = qMax(textWidth, metrics.horizontalAdvance(mModel->item(row)->text()));
    const int chrome = style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_ScrollBarExtent)
        + 2 * mList->frameWidth() + layout()->contentsMargins().left() + layout()->contentsMargins().right() + 24;
    // An anchor wider than a limit replaces that limit. With an anchor of 300 and a need of 350
    // the width is 350; with an anchor of 600 both bounds are 600 and so is the width.
    int width = qBound(qMax(kMinWidth, globalAnchor.width()), textWidth + chrome, qMax(kMaxWidth, globalAnchor.width()));

    QScreen* screen = QGuiApplication::screenAt(globalAnchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    // The list gets the height of its rows; the rest of the popup keeps its own.
    const int rowHeight = mModel->rowCount() > 0 ? mList->sizeHintForRow(0) : metrics.height() + 4;
    const int visibleRows = qBound(4, mModel->rowCount(), kMaxVisibleRows);
    // The height of everything but the list, taken before the list's height is fixed below.
    const int others = sizeHint().height() - mList->sizeHint().height();
    // With 50 values, rows of 20 and a frame of 1, the list wants 14 * 20 + 2 + 2 = 284. If the
    // screen leaves only 250 beside the other widgets it gets 250, but it is never made lower than
    // three rows.
    const int listHeight = qMax(3 * rowHeight, qMin(visibleRows * rowHeight + 2 * mList->frameWidth() + 2,
                                                    available.height() - others));
    mList->setFixedHeight(listHeight);
    width = qMin(width, available.width());
    // Asked for after setFixedHeight, so that the hint already contains the list's final height.
    const int height = qMin(sizeHint().height(), available.height());

    // QRect::right and bottom are the last pixels inside the rectangle, hence the + 1 here and
    // below. In a right-to-left layout the right edges are aligned instead of the left ones.
    QPoint position(isRightToLeft() ? globalAnchor.right() + 1 - width : globalAnchor.left(), globalAnchor.bottom() + 1);
    // For a screen from 0 to 1079, an anchor from 900 to 923 and a height of 400, the popup would
    // end at 1324, past 1080, so it moves above the anchor to 500. If neither side has room, it is
    // pushed against the bottom of the screen and may cover the anchor.
    if (position.y() + height > available.bottom() + 1) {
        const int above = globalAnchor.top() - height;
        position.setY(above >= available.top() ? above : available.bottom() + 1 - height);
    }
    position.setX(qBound(available.left(), position.x(), available.right() + 1 - width));
    position.setY(qMax(available.top(), position.y()));
    setGeometry(QRect(position, QSize(width, height)));

    show();
    mList->setFocus(Qt::PopupFocusReason);
    if (mSearchProxy->rowCount() > 0)
        mList->setCurrentIndex(mSearchProxy->index(0, 0));
}

int FilterPopup::itemCount() const
{
    return mModel->rowCount();
}

QStringList FilterPopup::items() const
{
    QStringList values;
    for (int row = 0; row < mModel->rowCount(); ++row)
        values.append(mModel->item(row)->data(kValueRole).toString());
    return values;
}

// Walks the search proxy and not the model: a checked value hidden by the search is left out,
// though its item stays checked.
QStringList FilterPopup::checkedItems() const
{
    QStringList values;
    for (int row = 0; row < mSearchProxy->rowCount(); ++row) {
        const QModelIndex index = mSearchProxy->index(row, 0);
        if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
            values.append(index.data(kValueRole).toString());
    }
    return values;
}

// Compares the exact value, case included, and also finds values hidden by the search; an unknown
// value counts as unchecked.
bool FilterPopup::isItemChecked(const QString& item) const
{
    for (int row = 0; row < mModel->rowCount(); ++row) {
        if (mModel->item(row)->data(kValueRole).toString() == item)
            return mModel->item(row)->checkState() == Qt::Checked;
    }
    return false;
}

void FilterPopup::setItemChecked(const QString& item, bool checked)
{
    for (int row = 0; row < mModel->rowCount(); ++row) {
        if (mModel->item(row)->data(kValueRole).toString() == item)
            mModel->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void FilterPopup::setAllChecked(bool checked)
{
    // Only the values the search shows; the summary is brought up to date once at the end.
    mBulkChange = true;
    for (int row = 0; row < mSearchProxy->rowCount(); ++row) {
        const QModelIndex source = mSearchProxy->mapToSource(mSearchProxy->index(row, 0));
        mModel->itemFromIndex(source)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    mBulkChange = false;
    updateSummary();
}

void FilterPopup::onSelectAllClicked()
{
    // The box has already changed its own state when clicked arrives, so the decision rests on the
    // rows: if 3 of 5 shown values are checked, a click checks all 5 and the next one clears them.
    bool allChecked = true;
    for (int row = 0; row < mSearchProxy->rowCount() && allChecked; ++row)
        allChecked = mSearchProxy->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    setAllChecked(!allChecked);
}

void FilterPopup::toggle(const QModelIndex& viewIndex)
{
    // A click below the last row gives an invalid index.
    if (!viewIndex.isValid())
        return;
    QStandardItem* item = mModel->itemFromIndex(mSearchProxy->mapToSource(viewIndex));
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void FilterPopup::updateSummary()
{
    if (mBulkChange)
        return;
    const int shown = mSearchProxy->rowCount();
    int checked = 0;
    for (int row = 0; row < shown; ++row) {
        if (mSearchProxy->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ++checked;
    }
    // Zero is tested first, so a search without matches gives an unchecked box and not a checked
    // one from 0 == 0.
    mSelectAll->setCheckState(checked == 0 ? Qt::Unchecked : (checked == shown ? Qt::Checked : Qt::PartiallyChecked));
    mSelectAll->setEnabled(shown > 0);
    if (mSearch->text().isEmpty())
        mSummary->setText(QStringLiteral("%1 of %2 values selected").arg(checked).arg(shown));
    else
        mSummary->setText(QStringLiteral("%1 of %2 matching values selected").arg(checked).arg(shown));
}

void FilterPopup::accept()
{
    if (mDone)
        return;
    // Set before close, so that a second call cannot emit accepted again; reject sets it too,
    // which makes a later accept do nothing.
    mDone = true;
    // Both results are read before closing. The deletion that close brings about is deferred to
    // the event loop, so emitting afterwards still works on a live object.
    const QStringList checked = checkedItems();
    const bool all = mSearch->text().isEmpty() && checked.size() == mModel->rowCount();
    close();
    emit accepted(checked, all);
}

void FilterPopup::reject()
{
    mDone = true;
    close();
}

bool FilterPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mList->viewport()) {
        // A click anywhere on a value toggles it; the popup stays open.
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                toggle(mList->indexAt(mouse->pos()));
                // Consumed, because the view's own handling of a release on the check box would
                // toggle the value a second time.
                return true;
            }
        }
    } else if (watched == mList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Space is taken before the printable test below, which would otherwise send it to the
        // search field.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            toggle(mList->currentIndex());
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The focus moves first, then the same key event is passed on, so the first character
            // typed is not lost. Control and Alt combinations stay with the list.
            mSearch->setFocus(Qt::OtherFocusReason);
            QApplication::sendEvent(mSearch, event);
            return true;
        }
    } else if (watched == mSearch && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && mSearchProxy->rowCount() > 0) {
            mList->setFocus(Qt::OtherFocusReason);
            if (!mList->currentIndex().isValid())
                mList->setCurrentIndex(mSearchProxy->index(0, 0));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FilterPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return confirms from wherever the focus is, except on the Cancel button, where it has to
        // cancel.
        if (focusWidget() == mCancel)
            reject();
        else
            accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}
