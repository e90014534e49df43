/*
 * Draws the host's small icons in code and finds them by file name. One table pairs each name with
 * a drawing function, and both public functions read it, so the list of names and the pictures
 * cannot drift apart. Each drawing function starts from a transparent square canvas and paints
 * back to front, so the order of the calls decides what covers what. Coordinates are pixels of the
 * final picture; many end in .5 so that a pen one pixel wide fills whole pixels instead of
 * smearing over two.
 */
#include "hosticons.h"

#include "style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace picgen {

namespace {

const QColor kOutline(74, 79, 87);
const QColor kPaper(252, 252, 253);
const QColor kRed(214, 57, 57);
const QColor kGreen(46, 150, 76);

// The fill is needed because a new QImage has undefined pixels; without it the unpainted parts
// would show leftover memory.
QImage canvas(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void beginPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

// A sheet of paper with a folded corner, its outline on pixel centres.
void sheet(QPainter& p, const QRectF& r, bool lines)
{
    // The top right corner is cut off by this many pixels, and the flap drawn later fills the same
    // square.
    const double fold = 3;
    QPainterPath path(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    // The flap path is left open: the fill closes it by itself, while the pen skips the diagonal
    // that the sheet's outline has already drawn.
    QPainterPath corner(QPointF(r.right() - fold, r.top()));
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(214, 218, 224));
    p.drawPath(corner);
    if (lines) {
        p.setPen(QPen(QColor(150, 160, 175), 1));
        // The first line starts below the 3 pixel fold. For the sheet at y 1.5 with height 10 the
        // limit is 10, so lines fall at 5.5, 7.5 and 9.5.
        for (double y = r.top() + 4; y < r.bottom() - 1.5; y += 2)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

QImage clearFilter()
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    QPainterPath funnel;
    funnel.moveTo(1.5, 2.5);
    funnel.lineTo(12.5, 2.5);
    funnel.lineTo(8.5, 7.5);
    funnel.lineTo(8.5, 12.5);
    funnel.lineTo(5.5, 14.0);
    funnel.lineTo(5.5, 7.5);
    funnel.closeSubpath();
    // The gradient is given in canvas coordinates and not relative to the shape, so its ends must
    // roughly match the funnel's top and bottom.
    QLinearGradient g(0, 2, 0, 14);
    g.setColorAt(0, QColor(126, 178, 232));
    g.setColorAt(1, QColor(52, 110, 190));
    p.setPen(QPen(QColor(36, 72, 128), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(funnel);
    // The cross is drawn twice: white at 3.6, then red at 1.8. This leaves a white border of 0.9
    // that separates the red from the blue funnel.
    p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 9.5), QPointF(14, 13));
    p.drawLine(QPointF(14, 9.5), QPointF(10.5, 13));
    p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 9.5), QPointF(14, 13));
    p.drawLine(QPointF(14, 9.5), QPointF(10.5, 13));
    return img;
}

QImage testConstraint()
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    QLinearGradient g(0, 1, 0, 15);
    g.setColorAt(0, QColor(98, 196, 120));
    g.setColorAt(1, QColor(30, 124, 58));
    p.setPen(QPen(QColor(22, 92, 44), 1));
    p.setBrush(g);
    // Centre 8 with radius 6.5 puts the edge at 1.5 and 14.5, leaving room for the pen inside the
    // 16 pixel canvas.
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(QPen(Qt::white, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(4.8, 8.2) << QPointF(7.1, 10.6) << QPointF(11.4, 5.6));
    return img;
}

QImage newEntry()
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    sheet(p, QRectF(2.5, 1.5, 10, 13), false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white disc clears the sheet behind the plus. Its radius of 4.2 exceeds the plus's arms
    // of 3.5, so a white margin remains around them.
    p.drawEllipse(QPointF(11.5, 11.5), 4.2, 4.2);
    // Flat caps end the arms exactly at 8 and 15; round caps would add 1.1 at each end.
    p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(11.5, 8), QPointF(11.5, 15));
    p.drawLine(QPointF(8, 11.5), QPointF(15, 11.5));
    return img;
}

QImage copyEntry()
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    sheet(p, QRectF(1.5, 1.5, 8, 10), true);
    // Drawn second, so this sheet hides the overlapping part of the first and looks as if it lay
    // in front.
    sheet(p, QRectF(6.5, 4.5, 8, 10), true);
    return img;
}

QImage deleteEntry()
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    // Both dark strokes come before the red ones. Finishing one diagonal at a time would let the
    // second dark stroke cut through the first red one at the crossing.
    p.setPen(QPen(QColor(140, 26, 26), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return img;
}

// A curved arrow turning back to the left (undo) or, mirrored, on to the right (redo).
QImage turnArrow(bool forward)
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    if (forward) {
        // Together these map x to 16 - x, so the arrow tip at 0.8 lands at 15.2. In the opposite
        // order the drawing would fall outside the canvas.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    bend.moveTo(4.5, 6.5);
    bend.lineTo(9.5, 6.5);
    bend.cubicTo(15.0, 6.5, 15.0, 13.5, 9.5, 13.5);
    bend.lineTo(6.0, 13.5);
    p.setBrush(Qt::NoBrush);
    // The wide dark stroke under the narrower light one leaves a rim of 0.9 on each side of the
    // shaft.
    p.setPen(QPen(QColor(24, 72, 140), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(bend);
    p.setPen(QPen(QColor(86, 150, 226), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(bend);
    // The head is drawn after the shaft to cover its round start at 4.5, and its tip lies on the
    // shaft's height of 6.5.
    QPolygonF head;
    head << QPointF(0.8, 6.5) << QPointF(6.2, 1.6) << QPointF(6.2, 11.4);
    p.setPen(QPen(QColor(24, 72, 140), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(86, 150, 226));
    p.drawPolygon(head);
    return img;
}

QImage undoEntry()
{
    return turnArrow(false);
}

QImage redoEntry()
{
    return turnArrow(true);
}

// A block of table cells, one of them picked out, over a second sheet (copy cells).
QImage copyCells()
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    sheet(p, QRectF(5.5, 5.5, 9, 9), false);
    const QRectF r(1.5, 1.5, 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(QColor(86, 140, 210));
    // Half of the 9 pixel block, so the cell ends at 6, just where the grid lines below divide it.
    // The fills need no pen, as the lines and frame come afterwards.
    p.drawRect(QRectF(r.left(), r.top(), 4.5, 4.5));
    p.setPen(QPen(QColor(150, 160, 175), 1));
    p.drawLine(QPointF(r.left(), 6), QPointF(r.right(), 6));
    p.drawLine(QPointF(6, r.top()), QPointF(6, r.bottom()));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    return img;
}

// A clipboard holding a sheet (paste).
QImage pasteEntry()
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    p.setPen(QPen(QColor(120, 78, 20), 1));
    p.setBrush(QColor(196, 146, 82));
    p.drawRoundedRect(QRectF(2.5, 2.5, 10, 12.5), 1, 1);
    p.setBrush(QColor(170, 176, 186));
    p.setPen(QPen(kOutline, 1));
    // The clip overlaps the board's top edge, so it must follow the board.
    p.drawRect(QRectF(5.5, 1.5, 4, 2.5));
    sheet(p, QRectF(6.5, 6.5, 8, 8.5), true);
    return img;
}

QImage editTable()
{
    QImage img = canvas(16);
    QPainter p(&img);
    beginPainter(p);
    const QRectF r(1.5, 2.5, 12, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(QColor(86, 140, 210));
    // A header band 3 high, ending at 5.5. The lines below split the rest into two rows and the 12
    // pixel width into three columns of 4.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
    p.setPen(QPen(QColor(150, 160, 175), 1));
    p.drawLine(QPointF(r.left(), 8.5), QPointF(r.right(), 8.5));
    p.drawLine(QPointF(5.5, r.top()), QPointF(5.5, r.bottom()));
    p.drawLine(QPointF(9.5, r.top()), QPointF(9.5, r.bottom()));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    // Pencil across the lower right corner.
    p.save();
    // The pencil is drawn upright around its own origin and then turned. The tip at (0, 4.5) lands
    // near (14.7, 14.7) and the other end at (0, -7.5) near (6.2, 6.2).
    p.translate(11.5, 11.5);
    p.rotate(-45);
    p.setPen(QPen(QColor(120, 78, 20), 1));
    p.setBrush(QColor(246, 190, 60));
    p.drawRect(QRectF(-1.5, -6.5, 3, 8));
    p.setBrush(QColor(240, 214, 170));
    p.drawPolygon(QPolygonF() << QPointF(-1.5, 1.5) << QPointF(1.5, 1.5) << QPointF(0, 4.5));
    p.setBrush(QColor(222, 120, 120));
    p.drawRect(QRectF(-1.5, -7.5, 3, 1.5));
    p.restore();
    return img;
}

QImage applicationIcon()
{
    QImage img = canvas(32);
    QPainter p(&img);
    beginPainter(p);
    // Leads on four sides of a flat pack.
    p.setPen(QPen(metalEdgeColour(), 1));
    p.setBrush(metalColour());
    for (int i = 0; i < 5; ++i) {
        // The five positions are 8.5, 12.25, 16, 19.75 and 23.5, symmetric about the centre of the
        // 32 pixel canvas, so the same value serves all four sides.
        const double a = 8.5 + i * 3.75;
        p.drawRect(QRectF(a - 1, 1.5, 2, 5));
        p.drawRect(QRectF(a - 1, 25.5, 2, 5));
        p.drawRect(QRectF(1.5, a - 1, 5, 2));
        p.drawRect(QRectF(25.5, a - 1, 5, 2));
    }
    QLinearGradient g(0, 5, 0, 27);
    g.setColorAt(0, bodyColour().lighter(135));
    g.setColorAt(1, bodyColour().darker(115));
    p.setPen(QPen(bodyEdgeColour(), 1));
    p.setBrush(g);
    // Painted over the leads, whose inner ends reach 1 pixel under the edge at 5.5, so no gap
    // shows between lead and body.
    p.drawRoundedRect(QRectF(5.5, 5.5, 21, 21), 1.5, 1.5);
    // A small rule table on the chip.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(86, 140, 210));
    p.drawRect(QRectF(9, 10, 14, 3));
    p.setBrush(QColor(232, 236, 242));
    p.drawRect(QRectF(9, 13, 14, 9));
    p.setPen(QPen(QColor(130, 140, 156), 1));
    p.drawLine(QPointF(9, 16.5), QPointF(23, 16.5));
    p.drawLine(QPointF(9, 19.5), QPointF(23, 19.5));
    p.drawLine(QPointF(14.5, 13), QPointF(14.5, 22));
    return img;
}

const std::map<QString, std::function<QImage()>>& icons()
{
    // Built on the first call and kept. A new icon needs only its function and an entry here; the
    // map sorts by name, which sets the order of hostIconNames().
    static const std::map<QString, std::function<QImage()>> map = {
        {"Clear Filter.png", clearFilter}, {"test_constraint.png", testConstraint},
        {"New.png", newEntry},             {"copy.png", copyEntry},
        {"Delete.png", deleteEntry},       {"editTable.png", editTable},
        {"undo.png", undoEntry},           {"redo.png", redoEntry},
        {"copyCells.png", copyCells},      {"paste.png", pasteEntry},
        {"kvx4-demo.png", applicationIcon},
    };
    return map;
}

} // namespace

QStringList hostIconNames()
{
    QStringList names;
    for (const auto& entry : icons())
        names << entry.first;
    return names;
}

QImage drawHostIcon(const QString& fileName)
{
    // The match is exact, including case and extension. A found icon is drawn afresh on each call,
    // not cached.
    const auto it = icons().find(fileName);
    return it == icons().end() ? QImage() : it->second();
}

} // namespace picgen
