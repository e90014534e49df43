/*
 * Draws a small picture for each lead type, found by its letter: most are side views of a package,
 * its lead and the board, and one is a top view. A table pairs the letter with a name and a
 * drawing function, and drawLeadType() gives that function a fresh Sketch and then takes the
 * finished image. The functions share the board and land heights below, with y growing downwards,
 * so leads meet their lands at the same level. Later shapes cover earlier ones, which makes the
 * order of the calls part of each drawing.
 */
#include "leadprofiles.h"

#include "raster3d.h"
#include "style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>
#include <map>

namespace picgen {

namespace {

const int kSuper = 4;
// The board fills y 44 to 52, and lands are 1.4 thick, from 42.6 to 44. Moving one of these means
// checking the drawings, since many use literal heights.
const double kBoardTop = 44;
const double kBoardBottom = 52;
const double kPadTop = 42.6;

// Drawing in a 60 x 60 unit space, rendered four times larger and filtered down.
class Sketch
{
public:
    // The painter opens on mImage here, so mImage must stay declared before it. The scale lets the
    // drawing functions work in units while pixels are four times finer.
    Sketch() : mImage(60 * kSuper, 60 * kSuper, QImage::Format_ARGB32_Premultiplied), mPainter(&mImage)
    {
        mImage.fill(backgroundColour());
        mPainter.setRenderHint(QPainter::Antialiasing);
        mPainter.scale(kSuper, kSuper);
    }

    QPainter& painter() { return mPainter; }

    // Board cut in side view, with plated holes at the given centres.
    void board(const QList<double>& holes = {}, double holeWidth = 5)
    {
        QPainterPath b;
        // The board runs 1 unit past both sides, so its vertical edges are not seen in the
        // picture.
        b.addRect(QRectF(-1, kBoardTop, 62, kBoardBottom - kBoardTop));
        for (double x : holes) {
            QPainterPath h;
            // The cut reaches 1 unit beyond the top and bottom faces, so that no thin strip of
            // board remains at either end of the hole.
            h.addRect(QRectF(x - holeWidth / 2, kBoardTop - 1, holeWidth, kBoardBottom - kBoardTop + 2));
            b = b.subtracted(h);
        }
        mPainter.setPen(QPen(boardEdgeColour(), 0.6));
        mPainter.setBrush(boardColour());
        mPainter.drawPath(b);
        for (double x : holes) {
            mPainter.setPen(Qt::NoPen);
            mPainter.setBrush(landColour());
            // For a hole at 30 of width 5 the opening is 27.5 to 32.5. The pads lie outside it, at
            // 24.5 to 27.5 and 32.5 to 35.5, and the 0.8 wide barrel walls also lie outside, so
            // the opening keeps its full width.
            const double w = holeWidth / 2;
            mPainter.drawRect(QRectF(x - w - 3, kPadTop, 3, kBoardTop - kPadTop));
            mPainter.drawRect(QRectF(x + w, kPadTop, 3, kBoardTop - kPadTop));
            mPainter.drawRect(QRectF(x - w - 3, kBoardBottom, 3, 1.4));
            mPainter.drawRect(QRectF(x + w, kBoardBottom, 3, 1.4));
            mPainter.drawRect(QRectF(x - w - 0.8, kPadTop, 0.8, kBoardBottom + 1.4 - kPadTop));
            mPainter.drawRect(QRectF(x + w, kPadTop, 0.8, kBoardBottom + 1.4 - kPadTop));
        }
    }

    void land(double x0, double x1)
    {
        mPainter.setPen(QPen(landColour().darker(130), 0.4));
        mPainter.setBrush(landColour());
        mPainter.drawRect(QRectF(x0, kPadTop, x1 - x0, kBoardTop - kPadTop));
    }

    void body(const QRectF& r, double radius = 1.2, const QColor& colour = bodyColour())
    {
        // The shading follows the given colour, but the outline keeps the standard body edge
        // colour for any of them.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, colour.lighter(125));
        g.setColorAt(1, colour.darker(110));
        mPainter.setPen(QPen(bodyEdgeColour(), 0.7));
        mPainter.setBrush(g);
        mPainter.drawRoundedRect(r, radius, radius);
    }

    // A lead along a path: dark rim, metal core and a thin shine.
    void lead(const QPainterPath& path, double width, Qt::PenCapStyle cap = Qt::FlatCap)
    {
        // Without this the brush left by an earlier part would fill the inside of a bent path.
        mPainter.setBrush(Qt::NoBrush);
        // One path is stroked three times, widest first. A lead of 2.8 gets a rim of 3.8, a core
        // of 2.8 and a shine of 0.84. With a flat cap the rim and core stop together, so the ends
        // have no dark edge.
        mPainter.setPen(QPen(metalEdgeColour(), width + 1.0, Qt::SolidLine, cap, Qt::RoundJoin));
        mPainter.drawPath(path);
        mPainter.setPen(QPen(metalColour(), width, Qt::SolidLine, cap, Qt::RoundJoin));
        mPainter.drawPath(path);
        mPainter.setPen(QPen(metalShineColour(), width * 0.3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        mPainter.drawPath(path);
    }

    // A metal part with a horizontal or vertical sheen.
    void metal(const QPainterPath& shape, bool vertical)
    {
        const QRectF r = shape.boundingRect();
        // The shading runs across the part: left to right for an upright one, top to bottom for a
        // lying one.
        QLinearGradient g(r.topLeft(), vertical ? r.topRight() : r.bottomLeft());
        g.setColorAt(0, metalColour().darker(118));
        g.setColorAt(0.4, metalShineColour());
        g.setColorAt(1, metalColour().darker(125));
        mPainter.setPen(QPen(metalEdgeColour(), 0.7));
        mPainter.setBrush(g);
        mPainter.drawPath(shape);
    }

    void metalRect(const QRectF& r, bool vertical)
    {
        QPainterPath p;
        p.addRect(r);
        metal(p, vertical);
    }

    void ball(const QPointF& c, double r)
    {
        // The highlight sits up and to the left of the centre. The far edge lies beyond the
        // gradient's radius and keeps its last, darkest colour.
        QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.35), r * 1.3);
        g.setColorAt(0, metalShineColour());
        g.setColorAt(0.6, metalColour());
        g.setColorAt(1, metalColour().darker(140));
        mPainter.setPen(QPen(metalEdgeColour(), 0.7));
        mPainter.setBrush(g);
        mPainter.drawEllipse(c, r, r);
    }

    QImage finish()
    {
        // Painting must be over before the image is read, so this is the last call on a sketch.
        // The result is opaque.
        mPainter.end();
        return boxFilter(mImage, kSuper).convertToFormat(QImage::Format_RGB32);
    }

private:
    QImage mImage;
    QPainter mPainter;
};

QPainterPath polyline(const std::vector<QPointF>& pts, double radius)
{
    const std::vector<QPointF> r = roundedPolyline(pts, radius, 8);
    // The rounded outline must hold at least one point, since the path starts at its front.
    QPainterPath p(r.front());
    for (size_t i = 1; i < r.size(); ++i)
        p.lineTo(r[i]);
    return p;
}

const double kLead = 2.8;           // flat lead thickness
// This gives 42.6 - 1.4 = 41.2. A stroke 2.8 wide along it has its lower edge exactly on the land.
const double kFoot = kPadTop - kLead / 2; // centre line of a lead resting on its land

void postTerminal(Sketch& s)
{
    // The hole is 7 wide for a post of 6, which leaves 0.5 on either side. The collar comes last,
    // to cover the post just under the body.
    s.board({30}, 7);
    s.body(QRectF(6, 8, 48, 20));
    QPainterPath post;
    post.addRect(QRectF(27, 28, 6, 30));
    s.metal(post, true);
    QPainterPath collar;
    collar.addRoundedRect(QRectF(23, 28, 14, 5), 1, 1);
    s.metal(collar, true);
}

void ball(Sketch& s)
{
    s.board();
    for (double x : {12.0, 30.0, 48.0})
        s.land(x - 5, x + 5);
    s.body(QRectF(-2, 26, 64, 6), 0.5, substrateColour());
    s.body(QRectF(4, 14, 52, 12), 1);
    // Centre 37.4 and radius 5.2 place the ball's bottom on the land at 42.6 and its top at 32.2,
    // just under the substrate.
    for (double x : {12.0, 30.0, 48.0})
        s.ball(QPointF(x, 37.4), 5.2);
}

void cBend(Sketch& s)
{
    s.board();
    s.land(24, 46);
    s.body(QRectF(-4, 14, 32, 22));
    QPainterPath p(QPointF(26, 22));
    p.lineTo(QPointF(33, 22));
    // The circle's diameter is 41.2 - 22 = 19.2, so a clockwise half turn from the top, at (33,
    // 22), ends at foot height and the lead can run back under the body.
    p.arcTo(QRectF(33 - (kFoot - 22) / 2, 22, kFoot - 22, kFoot - 22), 90, -180);
    p.lineTo(QPointF(27, kFoot));
    s.lead(p, kLead);
}

void butt(Sketch& s)
{
    s.board();
    s.land(31, 43);
    s.body(QRectF(-4, 12, 32, 22));
    // The path ends at the land's surface and not at kFoot, because the lead stands on its flat
    // cut end.
    s.lead(polyline({{26, 22}, {37, 22}, {37, kPadTop}}, 3), kLead);
}

void flat(Sketch& s)
{
    s.board();
    s.land(32, 54);
    // The height works out at 16.1, so the body ends at 40.1 and overlaps the lead's upper edge at
    // 39.8 by 0.3. No background shows between them.
    s.body(QRectF(-4, 24, 34, kFoot - kLead / 2 - 24 + 0.3));
    QPainterPath p(QPointF(26, kFoot));
    p.lineTo(QPointF(50, kFoot));
    s.lead(p, kLead);
}

void gullWing(Sketch& s)
{
    s.board();
    s.land(36, 56);
    s.body(QRectF(-4, 16, 32, 20));
    // The sloping part reaches foot height at 39.5, so the flat foot lies wholly within the land
    // from 36 to 56.
    s.lead(polyline({{26, 26}, {33, 26}, {39.5, kFoot}, {52, kFoot}}, 3), kLead);
}

void jBend(Sketch& s)
{
    s.board();
    s.land(24, 42);
    s.body(QRectF(-4, 12, 34, 24));
    QPainterPath p = polyline({{28, 18}, {37, 18}, {37, 36}}, 3);
    // With r = 5.2 the circle's centre is (31.8, 36). The arc starts where the straight part ends,
    // at (37, 36), touches foot height at its lowest point and stops 20 degrees short of a half
    // turn, leaving the hook open.
    const double r = kFoot - 36;
    p.arcTo(QRectF(37 - 2 * r, 36 - r, 2 * r, 2 * r), 0, -160);
    s.lead(p, kLead);
}

void lBend(Sketch& s)
{
    s.board();
    s.land(30, 54);
    s.body(QRectF(-4, 14, 34, 22));
    s.lead(polyline({{28, 24}, {33, 24}, {33, kFoot}, {50, kFoot}}, 2), kLead);
}

void column(Sketch& s)
{
    s.board();
    for (double x : {12.0, 30.0, 48.0})
        s.land(x - 4.5, x + 4.5);
    s.body(QRectF(-2, 18, 64, 6), 0.5, QColor(170, 164, 150));
    s.body(QRectF(4, 6, 52, 12), 1);
    for (double x : {12.0, 30.0, 48.0}) {
        QPainterPath c;
        // The column fills the space from the substrate's underside at 24 down to the land.
        c.addRect(QRectF(x - 2.4, 24, 4.8, kPadTop - 24));
        s.metal(c, true);
    }
}

void noLead(Sketch& s)
{
    s.board();
    s.land(26, 44);
    QPainter& p = s.painter();
    // Solder fillet on the exposed end of the terminal.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 216, 220));
    // The fillet starts at x 38, where both the body and the terminal end, and slopes down to the
    // land's edge at 44.
    p.drawPolygon(QPolygonF() << QPointF(38, 36.5) << QPointF(44, kPadTop) << QPointF(38, kPadTop));
    s.body(QRectF(-4, 24, 42, kPadTop - 0.2 - 24), 0.8);
    // Drawn over the body, whose underside is at 42.4, so the terminal shows as a metal strip
    // along the bottom.
    s.metalRect(QRectF(28, kPadTop - 4.6, 10, 4.4), false);
}

void offsetPin(Sketch& s)
{
    s.board({36});
    s.body(QRectF(4, 10, 48, 20));
    // The sideways step from 24 to 36 is finished at y 40, above the board, so the pin enters its
    // hole straight.
    s.lead(polyline({{24, 30}, {24, 34}, {36, 40}, {36, 58}}, 3), 2.8);
}

void pin(Sketch& s)
{
    s.board({30});
    s.body(QRectF(6, 12, 48, 22));
    QPainter& p = s.painter();
    p.setPen(QPen(bodyEdgeColour(), 0.7));
    p.setBrush(bodyColour());
    // This shoulder is 12 wide over a hole of 5, and the lead starts at its lower edge.
    p.drawRect(QRectF(24, 34, 12, 3));
    QPainterPath l(QPointF(30, 37));
    l.lineTo(QPointF(30, 58));
    s.lead(l, 2.8);
}

void pressFit(Sketch& s)
{
    s.board({30}, 6.4);
    s.body(QRectF(6, 6, 48, 18));
    QPainterPath l(QPointF(30, 24));
    l.lineTo(QPointF(30, 58));
    s.lead(l, 2.6);
    QPainterPath eye;
    // The eye is 6.4 wide, the same as the hole, so its sides touch the barrel. It spans 39.5 to
    // 55.5, past both faces of the board.
    eye.addEllipse(QRectF(26.8, 39.5, 6.4, 16));
    s.metal(eye, true);
    QPainter& p = s.painter();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(48, 50, 54));
    p.drawEllipse(QRectF(29, 42.5, 2, 10));
}

void wraparound(Sketch& s)
{
    s.board();
    s.land(0, 16);
    s.land(44, 60);
    s.metalRect(QRectF(5, 26, 10, kPadTop - 26), false);
    s.metalRect(QRectF(45, 26, 10, kPadTop - 26), false);
    // The body goes over the metal ends and leaves them visible for 2 units at the outer side and
    // 2.5 above and below, which makes them look wrapped around it.
    s.body(QRectF(7, 28.5, 46, kPadTop - 26 - 5), 0.4);
}

void sBend(Sketch& s)
{
    s.board();
    s.land(38, 58);
    s.body(QRectF(-4, 12, 32, 20));
    QPainterPath p(QPointF(26, 20));
    p.lineTo(QPointF(30, 20));
    // Each control point has the height of its nearer end, so the curve leaves and arrives level
    // and joins the straight pieces without a kink.
    p.cubicTo(QPointF(45, 20), QPointF(30, kFoot), QPointF(46, kFoot));
    p.lineTo(QPointF(55, kFoot));
    s.lead(p, kLead);
}

void throughHoleBend(Sketch& s)
{
    s.board({34});
    s.body(QRectF(-4, 10, 32, 22));
    s.lead(polyline({{26, 17}, {34, 17}, {34, 37}}, 2.5), 4.4);
    // The thin pin starts at 36, inside the thick part that ends at 37, so the two join without a
    // gap. The thick part stops above the board.
    QPainterPath pin(QPointF(34, 36));
    pin.lineTo(QPointF(34, 58));
    s.lead(pin, 2.4);
}

void jInverted(Sketch& s)
{
    s.board();
    s.land(28, 48);
    s.body(QRectF(-4, 16, 34, 20));
    QPainterPath p = polyline({{28, 31}, {33, 31}, {33, 35}}, 2);
    const double r = (kFoot - 35);
    // Here r is 6.2. The half turn starts at (33, 35), passes foot height at the bottom and ends
    // at x 45.4, from where the lead rises outside the body.
    p.arcTo(QRectF(33, 35 - r, 2 * r, 2 * r), 180, 180);
    p.lineTo(QPointF(33 + 2 * r, 29));
    s.lead(p, kLead);
}

void wire(Sketch& s)
{
    s.board({38}, 4);
    // The body spans y 14 to 30, so the wire leaves it at half height, 22. Its left end lies
    // outside the picture.
    s.body(QRectF(-8, 14, 34, 16), 7);
    QPainter& p = s.painter();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(178, 182, 190));
    p.drawRect(QRectF(14, 14.6, 3, 14.8));
    QPainterPath w = polyline({{25, 22}, {38, 22}, {38, 58}}, 7);
    s.lead(w, 2.0, Qt::RoundCap);
}

void castellated(Sketch& s)
{
    // Top view: module edge with half holes over the lands of the board.
    QPainter& p = s.painter();
    p.setPen(Qt::NoPen);
    p.setBrush(boardColour());
    p.drawRect(QRectF(-1, -1, 62, 62));
    const QList<double> xs = {10, 30, 50};
    for (double x : xs) {
        p.setPen(QPen(landColour().darker(130), 0.5));
        p.setBrush(landColour());
        p.drawRect(QRectF(x - 5, 22, 10, 26));
    }
    QPainterPath module;
    // The module's lower edge is at 34, the same height as the notch centres, so each circle
    // removes only a half hole.
    module.addRect(QRectF(-1, -1, 62, 35));
    for (double x : xs) {
        QPainterPath notch;
        notch.addEllipse(QPointF(x, 34), 4.2, 4.2);
        module = module.subtracted(notch);
    }
    p.setPen(QPen(substrateColour().darker(140), 0.7));
    p.setBrush(substrateColour());
    p.drawPath(module);
    // A chip and two small parts on the module.
    for (double x : {17.0, 21.0, 25.0, 29.0, 33.0, 37.0, 41.0})
        for (double y : {3.0, 15.0})
            s.metalRect(QRectF(x - 0.9, y, 1.8, 3), true);
    // The chip covers half a unit of each row of legs, so it must come after them.
    s.body(QRectF(14, 5.5, 30, 10), 0.6);
    for (double x : {4.0, 50.0}) {
        s.body(QRectF(x, 8, 6, 3.4), 0.3);
        s.metalRect(QRectF(x - 1.4, 7.8, 1.6, 3.8), true);
        s.metalRect(QRectF(x + 5.8, 7.8, 1.6, 3.8), true);
    }
    for (double x : xs) {
        QPainterPath ring;
        ring.addEllipse(QPointF(x, 34), 5.8, 5.8);
        QPainterPath inner;
        inner.addEllipse(QPointF(x, 34), 4.2, 4.2);
        QPainterPath cut;
        // Removes the lower half of the ring, leaving plating only along the notch in the module.
        cut.addRect(QRectF(x - 7, 34, 14, 8));
        QPainterPath plating = ring.subtracted(inner).subtracted(cut);
        QPainterPath pad;
        pad.addRect(QRectF(x - 4.5, 24, 9, 10));
        // Pad and ring are joined before painting, so they share one outline and one sheen with no
        // seam.
        plating = plating.united(pad.subtracted(inner));
        s.metal(plating, true);
    }
}

void forked(Sketch& s)
{
    s.board({30}, 5);
    QPainterPath stem;
    stem.addRect(QRectF(28, 36, 4, 22));
    s.metal(stem, true);
    QPainterPath collar;
    collar.addRoundedRect(QRectF(21, 38.5, 18, 5.5), 1, 1);
    s.metal(collar, true);
    QPainterPath fork;
    fork.addRoundedRect(QRectF(23, 10, 14, 28.5), 2, 2);
    QPainterPath slot;
    // The slot starts at 6, above the fork's top at 10, so subtracting it opens the top and leaves
    // two prongs 5 wide.
    slot.addRoundedRect(QRectF(28, 6, 4, 18), 2, 2);
    s.metal(fork.subtracted(slot), true);
}

struct LeadType
{
    QString name;
    std::function<void(Sketch&)> draw;
};

const std::map<QString, LeadType>& leadTypes()
{
    // Built on first use and sorted by letter, which is also the order of leadTypeLetters(). A new
    // type needs only a drawing function and an entry here.
    static const std::map<QString, LeadType> types = {
        {"A", {"Post Terminal", postTerminal}},
        {"B", {"Ball", ball}},
        {"C", {"C Bend", cBend}},
        {"D", {"Butt", butt}},
        {"F", {"Flat", flat}},
        {"G", {"Gullwing", gullWing}},
        {"J", {"J Bend", jBend}},
        {"L", {"L Bend", lBend}},
        {"M", {"Column", column}},
        {"N", {"No Lead", noLead}},
        {"O", {"Offset Pin", offsetPin}},
        {"P", {"Pin", pin}},
        {"Q", {"Press-Fit Pin", pressFit}},
        {"R", {"Wraparound", wraparound}},
        {"S", {"S Bend", sBend}},
        {"T", {"Through-Hole Bend", throughHoleBend}},
        {"U", {"J Inverted", jInverted}},
        {"W", {"Wire", wire}},
        {"X", {"Castellated", castellated}},
        {"Y", {"Forked Terminal", forked}},
    };
    return types;
}

} // namespace

QStringList leadTypeLetters()
{
    QStringList letters;
    for (const auto& entry : leadTypes())
        letters << entry.first;
    return letters;
}

QString leadTypeName(const QString& letter)
{
    // The letter must match exactly, so a lower-case "g" finds nothing and gives an empty name.
    const auto it = leadTypes().find(letter);
    return it == leadTypes().end() ? QString() : it->second.name;
}

QImage drawLeadType(const QString& letter)
{
    const auto it = leadTypes().find(letter);
    // An unknown letter returns a null image before a canvas is set up.
    if (it == leadTypes().end())
        return QImage();
    Sketch sketch;
    it->second.draw(sketch);
    return sketch.finish();
}

} // namespace picgen
