/*
 * Draws a horizontal table header with a filter button in each section that is wide enough.
 * mButtons holds one button per logical column and mFiltered the columns marked as filtered;
 * updateFilterButtons brings number, marks and places of the buttons in line with the header.
 * Resizes, moves and model changes all lead there, some of them a second time through the event
 * queue. A click only emits filterButtonClicked, and the marks change only through
 * setColumnFiltered. paintSection leaves room for the button and draws its own sort arrow beside
 * it.
 */
#include "filterheaderview.h"

#include "isupportfilterheader.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include <exception>

namespace {

// The funnel glyph inside a square.
QPainterPath funnelPath(const QRectF& box)
{
    // The points are fractions of the box. In a 10 by 10 box the rim lies at y 0.8, the sides meet
    // the neck at y 5.2 between x 4 and 6, and the slanted end runs from y 9.6 on the right to 8.2
    // on the left.
    const qreal x = box.x();
    const qreal y = box.y();
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath path;
    path.moveTo(x, y + 0.08 * h);
    path.lineTo(x + w, y + 0.08 * h);
    path.lineTo(x + 0.60 * w, y + 0.52 * h);
    path.lineTo(x + 0.60 * w, y + 0.96 * h);
    path.lineTo(x + 0.40 * w, y + 0.82 * h);
    path.lineTo(x + 0.40 * w, y + 0.52 * h);
    path.closeSubpath();
    return path;
}

// paintSection uses these both to reserve room beside the label and to draw the arrow, so the two
// stay in step.
const int kArrowWidth = 8;
const int kArrowHeight = 5;

} // namespace

FilterButton::FilterButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Without focus of its own, a clicked button leaves the keyboard focus where it was. WA_Hover
    // makes the button repaint when the mouse enters or leaves, which paintEvent relies on through
    // underMouse.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void FilterButton::setFiltered(bool filtered)
{
    if (mFiltered == filtered)
        return;
    mFiltered = filtered;
    update();
}

QSize FilterButton::sizeHint() const
{
    return QSize(18, 18);
}

void FilterButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette& pal = palette();
    QColor glyph = pal.color(QPalette::ButtonText);
    if (mFiltered) {
        const QColor highlight = pal.color(QPalette::Highlight);
        painter.setPen(highlight.darker(isDown() ? 140 : 120));
        painter.setBrush(isDown() || underMouse() ? highlight.darker(110) : highlight);
        painter.drawRoundedRect(frame, 3, 3);
        glyph = pal.color(QPalette::HighlightedText);
    } else if (isDown() || underMouse()) {
        painter.setPen(pal.color(QPalette::Mid));
        painter.setBrush(pal.color(QPalette::Button).darker(isDown() ? 120 : 106));
        painter.drawRoundedRect(frame, 3, 3);
    } else {
        // An idle button without a filter has no frame and a faded glyph, so filtered columns
        // stand out.
        glyph.setAlphaF(0.55);
    }
    // At a width of 18 the inset is 3.96, leaving a glyph about 10 wide. The lower bound of 3
    // applies below a width of about 13.6.
    const qreal inset = qMax<qreal>(3.0, width() * 0.22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyph);
    painter.drawPath(funnelPath(QRectF(rect()).adjusted(inset, inset, -inset, -inset)));
}

FilterHeaderView::FilterHeaderView(ISupportFilterHeader* support, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , mSupport(support)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    // Section -1 means that no column shows as sorted at first.
    setSortIndicator(-1, Qt::AscendingOrder);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Leaves more than the side + 8 below which updateFilterButtons hides a button: with a side of
    // 18 the minimum is 34 and the limit 26.
    setMinimumSectionSize(filterButtonSide() + 16);
    connect(this, &QHeaderView::sectionResized, this, &FilterHeaderView::updateFilterButtons);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeaderView::updateFilterButtons);
    connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeaderView::updateFilterButtons);
    connect(this, &QHeaderView::geometriesChanged, this, &FilterHeaderView::updateFilterButtons);
}

FilterHeaderView::~FilterHeaderView() = default;

void FilterHeaderView::setModel(QAbstractItemModel* model)
{
    // The old model may live on, and its signals must no longer move this header's buttons.
    for (const QMetaObject::Connection& connection : qAsConst(mModelConnections))
        disconnect(connection);
    mModelConnections.clear();
    // Runs before the connections below, so the base class's own handlers are called first and
    // count() is up to date when follow runs. Filter marks are not touched here; they stay until
    // clearFilterMarks or setColumnFiltered removes them.
    QHeaderView::setModel(model);
    if (model) {
        // The header handles these first; the buttons follow at once and once more when the views
        // have laid themselves out again.
        auto follow = [this] {
            updateFilterButtons();
            scheduleButtonUpdate();
        };
        mModelConnections << connect(model, &QAbstractItemModel::modelReset, this, follow)
                          << connect(model, &QAbstractItemModel::layoutChanged, this, follow)
                          << connect(model, &QAbstractItemModel::columnsInserted, this, follow)
                          << connect(model, &QAbstractItemModel::columnsRemoved, this, follow)
                          << connect(model, &QAbstractItemModel::columnsMoved, this, follow)
                          << connect(model, &QAbstractItemModel::headerDataChanged, this, follow);
    }
    // Also needed for a null model, where the section count drops to zero and the buttons are
    // removed.
    updateFilterButtons();
    scheduleButtonUpdate();
}

void FilterHeaderView::setColumnFiltered(int logicalIndex, bool filtered)
{
    // The index has no upper check: a mark may be set before its section exists, and
    // updateFilterButtons hands it to the button once that is created.
    if (logicalIndex < 0 || filtered == mFiltered.contains(logicalIndex))
        return;
    if (filtered)
        mFiltered.insert(logicalIndex);
    else
        mFiltered.remove(logicalIndex);
    if (FilterButton* button = filterButton(logicalIndex)) {
        button->setFiltered(filtered);
        updateButtonToolTip(logicalIndex);
    }
    updateSection(logicalIndex);
}

bool FilterHeaderView::isColumnFiltered(int logicalIndex) const
{
    return mFiltered.contains(logicalIndex);
}

QList<int> FilterHeaderView::filteredColumns() const
{
    QList<int> columns = mFiltered.values();
    // A set has no defined order, so the columns are sorted to give callers a stable result.
    std::sort(columns.begin(), columns.end());
    return columns;
}

void FilterHeaderView::clearFilterMarks()
{
    // Works on a copy, because setColumnFiltered removes entries from mFiltered during the loop.
    const QList<int> columns = filteredColumns();
    for (int column : columns)
        setColumnFiltered(column, false);
}

FilterButton* FilterHeaderView::filterButton(int logicalIndex) const
{
    return logicalIndex >= 0 && logicalIndex < mButtons.size() ? mButtons.at(logicalIndex) : nullptr;
}

int FilterHeaderView::filterButtonSide() const
{
    // Follows the font within limits: a font height of 10 gives 14, 16 gives 18 and 30 gives 22.
    return qBound(14, fontMetrics().height() + 2, 22);
}

QRect FilterHeaderView::filterButtonRect(int logicalIndex) const
{
    const int side = filterButtonSide();
    const int position = sectionViewportPosition(logicalIndex);
    const int size = sectionSize(logicalIndex);
    // The button sits 3 pixels from the trailing edge. A section at 100 with width 80 and a side
    // of 18 puts it at 159, so it ends 3 pixels before 180. The position is in viewport
    // coordinates and already includes scrolling.
    const int x = isRightToLeft() ? position + 3 : position + size - side - 3;
    const int y = (viewport()->height() - side) / 2;
    return QRect(x, y, side, side);
}

void FilterHeaderView::updateFilterButtons()
{
    // Cleared first, so that a request made from here on can queue a new call.
    mUpdateScheduled = false;
    const int sections = count();
    while (mButtons.size() > sections) {
        // Later: the button may be the sender of the click that is being handled.
        FilterButton* button = mButtons.takeLast();
        button->hide();
        button->deleteLater();
    }
    while (mButtons.size() < sections) {
        // The captured index stays right because buttons are added and removed only at the end of
        // the list. Moving a section changes its visual place, not its logical index.
        const int logicalIndex = mButtons.size();
        auto* button = new FilterButton(viewport());
        connect(button, &QAbstractButton::clicked, this, [this, logicalIndex] { emit filterButtonClicked(logicalIndex); });
        mButtons.append(button);
    }
    const int side = filterButtonSide();
    for (int logicalIndex = 0; logicalIndex < sections; ++logicalIndex) {
        FilterButton* button = mButtons.at(logicalIndex);
        // Set on every pass, since a new button knows nothing of marks made earlier; setFiltered
        // ignores an unchanged value.
        button->setFiltered(mFiltered.contains(logicalIndex));
        updateButtonToolTip(logicalIndex);
        if (isSectionHidden(logicalIndex) || sectionSize(logicalIndex) < side + 8) {
            button->hide();
            continue;
        }
        button->setGeometry(filterButtonRect(logicalIndex));
        button->show();
    }
}

void FilterHeaderView::scheduleButtonUpdate()
{
    // Drops further requests while one is queued. A direct updateFilterButtons clears the flag,
    // after which another call may be queued besides the first; the extra pass only repeats the
    // layout.
    if (mUpdateScheduled)
        return;
    mUpdateScheduled = true;
    QMetaObject::invokeMethod(this, &FilterHeaderView::updateFilterButtons, Qt::QueuedConnection);
}

void FilterHeaderView::updateButtonToolTip(int logicalIndex)
{
    FilterButton* button = filterButton(logicalIndex);
    if (!button)
        return;
    const QString title = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                  : QString();
    const QString tip = mFiltered.contains(logicalIndex)
        ? QStringLiteral("%1 is filtered: click to change the filter").arg(title)
        : QStringLiteral("Filter %1 (Alt+Down)").arg(title);
    // The tip contains the title and the filter state, so comparing it catches a change of either
    // and skips the setters on the many passes where nothing changed.
    if (button->toolTip() != tip) {
        button->setToolTip(tip);
        button->setAccessibleName(QStringLiteral("Filter %1").arg(title));
    }
}

bool FilterHeaderView::termColumn(int logicalIndex) const
{
    // A failing check in the subclass has already reported itself; painting goes on untinted.
    try {
        return mSupport && mSupport->isTermColumn(logicalIndex);
    } catch (...) {
        return false;
    }
}

void FilterHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    if (window()->isActiveWindow())
        opt.state |= QStyle::State_Active;
    opt.text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    opt.textAlignment = defaultAlignment();
    opt.iconAlignment = Qt::AlignVCenter;
    // The style must not draw its own arrow, which could end up under the filter button; the arrow
    // is drawn further down.
    opt.sortIndicator = QStyleOptionHeader::None;
    // The position describes where the section stands on screen, so it needs the visual index once
    // columns have been moved.
    const int visual = visualIndex(logicalIndex);
    if (count() == 1)
        opt.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        opt.position = QStyleOptionHeader::Beginning;
    else if (visual == count() - 1)
        opt.position = QStyleOptionHeader::End;
    else
        opt.position = QStyleOptionHeader::Middle;

    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    if (termColumn(logicalIndex)) {
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlpha(28);
        // The last pixel column and row are left out, so the section's border keeps its colour.
        painter->fillRect(rect.adjusted(0, 0, -1, -1), tint);
    }

    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, this);
    const bool sorted = sortIndicatorSection() == logicalIndex;
    // With a side of 18 a sorted section reserves 18 + 6 + 8 + 4 = 36 pixels. In a section from 0
    // to 119 the label then ends at 83, the arrow spans 87 to 95 and the button starts at 99.
    const int trailing = filterButtonSide() + 6 + (sorted ? kArrowWidth + 4 : 0);
    const QRect labelRect = isRightToLeft() ? rect.adjusted(trailing, 0, -margin, 0)
                                            : rect.adjusted(margin, 0, -trailing, 0);
    if (labelRect.width() > 0) {
        opt.rect = labelRect;
        opt.text = fontMetrics().elidedText(opt.text, Qt::ElideRight, labelRect.width());
        style()->drawControl(QStyle::CE_HeaderLabel, &opt, painter, this);
    }
    if (sorted) {
        const int x = isRightToLeft() ? labelRect.left() - 3 - kArrowWidth : labelRect.right() + 4;
        const qreal top = rect.center().y() - kArrowHeight / 2.0 + 0.5;
        QPolygonF arrow;
        // Ascending order points the arrow up, with its tip at the top edge; descending order
        // turns it over.
        if (sortIndicatorOrder() == Qt::AscendingOrder)
            arrow << QPointF(x, top + kArrowHeight) << QPointF(x + kArrowWidth, top + kArrowHeight)
                  << QPointF(x + kArrowWidth / 2.0, top);
        else
            arrow << QPointF(x, top) << QPointF(x + kArrowWidth, top)
                  << QPointF(x + kArrowWidth / 2.0, top + kArrowHeight);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(arrow);
    }
    painter->restore();
}

QSize FilterHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Makes room for the button when a column is sized to its contents. A side of 18 adds 28 to
    // the width and asks for a height of at least 24, which leaves 3 pixels above and below the
    // button.
    size.rwidth() += filterButtonSide() + 10;
    size.setHeight(qMax(size.height(), filterButtonSide() + 6));
    return size;
}

void FilterHeaderView::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    // Buttons are centred in the viewport's height, so a new height moves them even when no
    // section changes.
    updateFilterButtons();
}

void FilterHeaderView::showEvent(QShowEvent* event)
{
    QHeaderView::showEvent(event);
    // Places the buttons for the sizes the sections have when the header appears.
    updateFilterButtons();
}
