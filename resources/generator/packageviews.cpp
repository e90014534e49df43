/*
 * Turns a picture file name into a finished image of a package family. A name is a two-character
 * family code followed by a suffix, and the suffix table decides the kind of view and which member
 * it shows. Listing, size query and drawing share that table and one existence test, so they agree
 * on which names are valid. Drawing builds a model, fits an orthographic view to it and renders
 * it. The dimensioned views then paint lines, arrows and letters over the render, placed by
 * projecting model points through the same view.
 */
#include "packageviews.h"

#include "packagemodels.h"
#include "style.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace picgen {

namespace {

const QSize kSquare(60, 60);
const QSize kWide(120, 60);

enum class Kind { Symbol, Wide, Mounted, Body, Envelope, Thickness };

struct Variant
{
    QString suffix;
    Kind kind;
    // Not read for Symbol and Wide, whose drawing code chooses the member from what the family
    // has.
    bool leaded;
};

const QList<Variant>& variants()
{
    static const QList<Variant> list = {
        {".jpg", Kind::Symbol, true},
        {"_wide.jpg", Kind::Wide, true},
        {"_leaded.jpg", Kind::Mounted, true},
        {"_non-leaded.jpg", Kind::Mounted, false},
        {"_body_leaded.jpg", Kind::Body, true},
        {"_body_non-leaded.jpg", Kind::Body, false},
        {"_body_leaded_envelope.jpg", Kind::Envelope, true},
        {"_body_leaded_t_envelope.jpg", Kind::Thickness, true},
        {"_body_non-leaded_envelope.jpg", Kind::Envelope, false},
        {"_body_non-leaded_t_envelope.jpg", Kind::Thickness, false},
    };
    return list;
}

bool variantExists(const QString& code, const Variant& v)
{
    // These two kinds fall back to whichever member exists, so every family code has them.
    if (v.kind == Kind::Symbol || v.kind == Kind::Wide)
        return true;
    return familyHasMember(code, v.leaded);
}

// Splits the name after its second character and needs an exact suffix match: "ga_wide.jpg" gives
// "ga" and "_wide.jpg". On failure code may already be overwritten while variant is untouched, so
// variant may be read only after a true result.
bool parseName(const QString& fileName, QString& code, Variant& variant)
{
    code = fileName.left(2);
    if (!packageFamilyCodes().contains(code))
        return false;
    const QString rest = fileName.mid(2);
    for (const Variant& v : variants())
        if (v.suffix == rest && variantExists(code, v)) {
            variant = v;
            return true;
        }
    return false;
}

void fitInto(View& view, const Mesh& mesh, const QRectF& rect, double minZ = -1e9)
{
    // The fit centres the mesh in an image of the rectangle's size at the origin, so the offset
    // must be moved afterwards; fitting again would discard the move.
    fitView(view, mesh, rect.size().toSize(), 0, minZ);
    view.offset += rect.topLeft();
}

QImage renderBody(const PackageModel& pm, const QSize& size, double azimuth = 30, double elevation = 30)
{
    // A negative elevation puts the eye under the model, which brings the terminals of a grid
    // array into sight.
    View view = makeView(azimuth, pm.bottomView ? -elevation : elevation);
    fitView(view, pm.mesh, size, 3);
    return render(pm.mesh, view, size, backgroundColour());
}

QImage renderMounted(const PackageModel& pm, const QSize& size)
{
    Vec3 lo, hi;
    pm.mesh.bounds(lo, hi);
    // The board extends past the terminals in proportion to the part, plus a fixed rim: a 10 by 6
    // outline gets 0.12 * 10 + 0.4 = 1.6 on each side.
    const double margin = 0.12 * std::max(hi.x - lo.x, hi.y - lo.y) + 0.4;
    const double boardThickness = 1.0;
    Mesh scene;
    scene.append(pm.mesh);
    scene.aabox(Vec3(lo.x - margin, lo.y - margin, -boardThickness), Vec3(hi.x + margin, hi.y + margin, 0),
                Mat::Board);
    // Lands rise slightly above the board top at z = 0, because surfaces at equal depth would
    // compete in the depth test.
    for (const QRectF& r : pm.lands)
        scene.aabox(Vec3(r.left(), r.top(), 0), Vec3(r.right(), r.bottom(), 0.035), Mat::Land);
    for (const BoardHole& h : pm.holes) {
        const Vec3 c(h.at.x(), h.at.y(), 0);
        scene.cylinder(c, c + Vec3(0, 0, 0.035), h.radius + 0.45, Mat::Land, 24);
        // The hole is not cut out but drawn as a dark disc. It ends 0.01 higher than its land so
        // that it covers the middle and leaves a ring 0.33 wide.
        scene.cylinder(c, c + Vec3(0, 0, 0.045), h.radius + 0.12, Mat::Hole, 24);
    }
    View view = makeView(30, 38);
    // The limit lies just under the board's lower face, so the board counts in the fit while
    // terminal ends reaching further down do not shrink the picture.
    fitView(view, scene, size, 2, -boardThickness - 0.01);
    return render(scene, view, size, backgroundColour());
}

// Stroked capital letters, so that no font is needed: L, W and T.
void drawLetter(QPainter& p, QChar letter, const QPointF& centre)
{
    QPolygonF shape;
    QPolygonF second;
    if (letter == 'L') {
        shape << QPointF(0, 0) << QPointF(0, 5) << QPointF(3.4, 5);
    } else if (letter == 'T') {
        shape << QPointF(0, 0) << QPointF(4, 0);
        second << QPointF(2, 0) << QPointF(2, 5);
    } else {
        shape << QPointF(0, 0) << QPointF(1, 5) << QPointF(2, 1.6) << QPointF(3, 5) << QPointF(4, 0);
    }
    // Shifts by half the letter's size, 3.4 by 5 for L and 4 by 5 for the others, so that centre
    // is the middle of the strokes.
    const QPointF shift = centre - QPointF(letter == 'L' ? 1.7 : 2, 2.5);
    p.save();
    p.setPen(QPen(dimensionColour(), 1.1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(shape.translated(shift));
    if (!second.isEmpty())
        p.drawPolyline(second.translated(shift));
    p.restore();
}

void drawArrow(QPainter& p, const QPointF& a, const QPointF& b)
{
    p.save();
    p.setPen(QPen(dimensionColour(), 0.9));
    p.drawLine(a, b);
    QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    // Coinciding ends have no direction, and dividing by the length would give invalid points.
    if (len > 0) {
        d /= len;
        const QPointF n(-d.y(), d.x());
        p.setPen(Qt::NoPen);
        p.setBrush(dimensionColour());
        // Each head has its tip on an end point and reaches 2.8 pixels inwards, so the arrow never
        // goes beyond the measured distance.
        p.drawPolygon(QPolygonF() << a << a + d * 2.8 + n * 1.5 << a + d * 2.8 - n * 1.5);
        p.drawPolygon(QPolygonF() << b << b - d * 2.8 + n * 1.5 << b - d * 2.8 - n * 1.5);
    }
    p.restore();
}

QPen extensionPen()
{
    QPen pen(dimensionColour(), 0.8, Qt::DashLine);
    // Qt counts dash lengths in pen widths, so at width 0.8 this is 2 pixels drawn and 1.2 left
    // open.
    pen.setDashPattern({2.5, 1.5});
    return pen;
}

QImage renderEnvelope(const PackageModel& pm)
{
    View view = makeView(0, pm.bottomView ? -90 : 90);
    // The part with its terminals is fitted into pixels 3 to 44, which keeps the strips on the
    // right and at the bottom free for the dimensions.
    fitInto(view, pm.mesh, QRectF(3, 3, 41, 41));
    QImage img = render(pm.mesh, view, kSquare, backgroundColour());

    QPolygonF corners;
    for (double x : {pm.bodyLo.x, pm.bodyHi.x})
        for (double y : {pm.bodyLo.y, pm.bodyHi.y})
            corners << view.project(Vec3(x, y, pm.bodyHi.z));
    // Seen from below, the model's y axis runs the other way in the image; the bounding rectangle
    // gives ordered edges in both cases.
    const QRectF env = corners.boundingRect();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(extensionPen());
    p.setBrush(Qt::NoBrush);
    p.drawRect(env);
    p.drawLine(QPointF(env.left(), env.bottom()), QPointF(env.left(), 51));
    p.drawLine(QPointF(env.right(), env.bottom()), QPointF(env.right(), 51));
    p.drawLine(QPointF(env.right(), env.top()), QPointF(51, env.top()));
    p.drawLine(QPointF(env.right(), env.bottom()), QPointF(51, env.bottom()));
    drawArrow(p, QPointF(env.left(), 49), QPointF(env.right(), 49));
    drawArrow(p, QPointF(49, env.top()), QPointF(49, env.bottom()));
    drawLetter(p, 'L', QPointF(env.center().x(), 55));
    drawLetter(p, 'W', QPointF(55, env.center().y()));
    return img;
}

QImage renderThickness(const PackageModel& pm)
{
    Vec3 lo, hi;
    pm.mesh.bounds(lo, hi);
    View view = makeView(0, 0);
    fitInto(view, pm.mesh, QRectF(3, 6, 40, 48));
    QImage img = render(pm.mesh, view, kSquare, backgroundColour());

    const double seat = view.project(Vec3(0, 0, 0)).y();
    // The height runs from the seating plane z = 0 to the highest point of the whole mesh, so a
    // gap under the body is included and anything below the plane is not.
    const double top = view.project(Vec3(0, 0, hi.z)).y();
    const double right = view.project(Vec3(hi.x, 0, 0)).x();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(boardEdgeColour(), 1.0));
    p.drawLine(QPointF(1, seat + 0.5), QPointF(53, seat + 0.5));
    p.setPen(extensionPen());
    p.drawLine(QPointF(right + 1, top), QPointF(52, top));
    drawArrow(p, QPointF(48.5, top), QPointF(48.5, seat));
    drawLetter(p, 'T', QPointF(55, (top + seat) / 2));
    return img;
}

QImage renderWide(const QString& code)
{
    QImage img(kWide, QImage::Format_RGB32);
    img.fill(backgroundColour());
    QPainter p(&img);
    const bool both = familyHasMember(code, true) && familyHasMember(code, false);
    if (both) {
        p.drawImage(0, 0, renderBody(buildPackage(code, true), kSquare));
        p.drawImage(60, 0, renderBody(buildPackage(code, false), kSquare));
    } else {
        // With one member only, the left half shows it at an angle and the right half shows it
        // straight from above, or from below for a grid array.
        const PackageModel pm = buildPackage(code, familyHasMember(code, true));
        p.drawImage(0, 0, renderBody(pm, kSquare));
        View view = makeView(0, pm.bottomView ? -90 : 90);
        fitView(view, pm.mesh, kSquare, 5);
        p.drawImage(60, 0, render(pm.mesh, view, kSquare, backgroundColour()));
    }
    return img;
}

} // namespace

QStringList packagePictureNames()
{
    QStringList names;
    for (const QString& code : packageFamilyCodes())
        for (const Variant& v : variants())
            if (variantExists(code, v))
                names << code + v.suffix;
    return names;
}

QSize packagePictureSize(const QString& fileName)
{
    QString code;
    Variant v;
    // An unknown name gives an invalid size, matching the null image from drawPackagePicture().
    if (!parseName(fileName, code, v))
        return QSize();
    return v.kind == Kind::Wide ? kWide : kSquare;
}

QImage drawPackagePicture(const QString& fileName)
{
    QString code;
    Variant v;
    if (!parseName(fileName, code, v))
        return QImage();
    switch (v.kind) {
    case Kind::Symbol: {
        const PackageModel pm = buildPackage(code, familyHasMember(code, true));
        // The negative azimuth looks from the left of the front, unlike the bare body view, which
        // looks from the right.
        return renderBody(pm, kSquare, -35, 40);
    }
    case Kind::Wide: return renderWide(code);
    case Kind::Mounted: return renderMounted(buildPackage(code, v.leaded), kSquare);
    case Kind::Body: return renderBody(buildPackage(code, v.leaded), kSquare);
    case Kind::Envelope: return renderEnvelope(buildPackage(code, v.leaded));
    case Kind::Thickness: return renderThickness(buildPackage(code, v.leaded));
    }
    return QImage();
}

} // namespace picgen
