/*
 * Builds triangle meshes from simple solids and renders them with a depth buffer. Each solid is
 * broken into triangles that carry corner normals, a material and an object id; a view supplies
 * the axes, scale and offset that map model points to pixels. Set the view's direction first, then
 * fit it to the mesh, then render. Rendering fills enlarged buffers of depth, id, normal and
 * colour, darkens samples where ids or normals change, and averages the result down. Object id 0
 * stands for the background, so ids handed out by a mesh start at 1.
 */
#include "raster3d.h"

#include <QColor>
#include <algorithm>
#include <limits>

namespace picgen {

namespace {

const double kPi = 3.14159265358979323846;
// Samples per final pixel in each direction: a 60 by 60 picture is computed as 240 by 240, with 16
// samples averaged into each pixel.
const int kSuper = 4;

struct Surface
{
    QColor base;
    // Strength of the highlight as a fraction of full white, added equally to all three channels;
    // shininess is its exponent, so a larger value makes the spot smaller.
    double specular;
    double shininess;
    bool metallic;
};

Surface surfaceOf(Mat m)
{
    switch (m) {
    case Mat::Body: return {QColor(62, 65, 71), 0.10, 10, false};
    case Mat::Metal: return {QColor(196, 201, 209), 0.45, 18, true};
    case Mat::Marking: return {QColor(178, 182, 190), 0.05, 8, false};
    case Mat::Copper: return {QColor(196, 126, 70), 0.35, 16, true};
    case Mat::Land: return {QColor(214, 172, 104), 0.20, 12, true};
    case Mat::Board: return {QColor(138, 176, 146), 0.04, 6, false};
    case Mat::Substrate: return {QColor(74, 104, 80), 0.08, 8, false};
    case Mat::Hole: return {QColor(28, 29, 32), 0.0, 1, false};
    case Mat::Plastic: return {QColor(118, 122, 130), 0.10, 10, false};
    }
    // Reached only for a value outside the enumeration; it gives a plain grey.
    return {QColor(128, 128, 128), 0, 1, false};
}

// Finds two unit vectors perpendicular to the axis and to each other, with a x b pointing along
// the axis. The helper is switched when the axis is nearly parallel to z, since the cross product
// would otherwise shrink towards zero.
void basis(const Vec3& axis, Vec3& a, Vec3& b)
{
    const Vec3 n = axis.normalized();
    const Vec3 helper = std::fabs(n.z) < 0.9 ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    a = n.cross(helper).normalized();
    b = n.cross(a).normalized();
}

} // namespace

// Stores the id as given, so the public solids must resolve a negative id through objectOr()
// before they get here.
void Mesh::tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& na, const Vec3& nb, const Vec3& nc, Mat m,
               int obj)
{
    Tri t;
    t.p[0] = a;
    t.p[1] = b;
    t.p[2] = c;
    t.n[0] = na;
    t.n[1] = nb;
    t.n[2] = nc;
    t.mat = m;
    t.obj = obj;
    mTris.push_back(t);
}

// The corners must be in order around a flat convex face. The normal comes from the first three,
// and the split runs along the diagonal from a to c.
void Mesh::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Mat m, int obj)
{
    Vec3 n = (b - a).cross(c - a).normalized();
    tri(a, b, c, n, n, n, m, obj);
    tri(a, c, d, n, n, n, m, obj);
}

void Mesh::box(const Vec3& c, const Vec3& hu, const Vec3& hv, const Vec3& hw, Mat m, int obj)
{
    // Resolved once, so that all six faces share one id and no outline of a separate solid appears
    // between them.
    obj = objectOr(obj);
    auto corner = [&](int i, int j, int k) { return c + hu * i + hv * j + hw * k; };
    // Each face wound so that its normal points outwards when (hu, hv, hw) is right-handed.
    const bool rightHanded = hu.cross(hv).dot(hw) > 0;
    auto face = [&](Vec3 a, Vec3 b, Vec3 cc, Vec3 d) {
        if (rightHanded)
            quad(a, b, cc, d, m, obj);
        else
            quad(d, cc, b, a, m, obj);
    };
    face(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1));
    face(corner(-1, 1, -1), corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1));
    face(corner(1, 1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1));
    face(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1));
    face(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1));
    face(corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), corner(-1, -1, -1));
}

void Mesh::aabox(const Vec3& lo, const Vec3& hi, Mat m, int obj)
{
    const Vec3 c = (lo + hi) * 0.5;
    const Vec3 h = (hi - lo) * 0.5;
    box(c, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}, m, obj);
}

// Each segment adds two wall triangles and one slice of each end cap. Above 8 segments the corner
// normals are radial and the wall looks round; otherwise each side gets one normal and looks flat.
// With 8 sides neighbouring normals are 45 degrees apart, their product 0.71 is below the crease
// limit of 0.80 in render(), and the edges are drawn.
void Mesh::cylinder(const Vec3& a, const Vec3& b, double r, Mat m, int segments, int obj)
{
    obj = objectOr(obj);
    const Vec3 axis = (b - a).normalized();
    Vec3 u, v;
    basis(axis, u, v);
    const bool smooth = segments > 8;
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const Vec3 d0 = u * std::cos(a0) + v * std::sin(a0);
        const Vec3 d1 = u * std::cos(a1) + v * std::sin(a1);
        const Vec3 p0 = a + d0 * r, p1 = a + d1 * r, q0 = b + d0 * r, q1 = b + d1 * r;
        Vec3 n0 = d0, n1 = d1;
        if (!smooth)
            n0 = n1 = (d0 + d1).normalized();
        tri(p0, p1, q1, n0, n1, n1, m, obj);
        tri(p0, q1, q0, n0, n1, n0, m, obj);
        tri(b, q0, q1, axis, axis, axis, m, obj);
        tri(a, p1, p0, -axis, -axis, -axis, m, obj);
    }
}

void Mesh::sphere(const Vec3& c, double r, Mat m, int obj)
{
    obj = objectOr(obj);
    const int rings = 12, segs = 20;
    // Returns a point on the unit sphere, which serves both as the direction to scale by r and as
    // the normal. At the poles one triangle of each pair collapses and adds no visible area.
    auto pt = [&](int i, int j) {
        const double th = kPi * i / rings, ph = 2 * kPi * j / segs;
        return Vec3(std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segs; ++j) {
            const Vec3 a = pt(i, j), b = pt(i + 1, j), cc = pt(i + 1, j + 1), d = pt(i, j + 1);
            tri(c + a * r, c + b * r, c + cc * r, a, b, cc, m, obj);
            tri(c + a * r, c + cc * r, c + d * r, a, cc, d, m, obj);
        }
}

void Mesh::torus(const Vec3& c, const Vec3& axis, double majorR, double minorR, Mat m, int obj)
{
    obj = objectOr(obj);
    Vec3 u, v;
    basis(axis, u, v);
    const Vec3 n = axis.normalized();
    const int segs = 36, sides = 14;
    // The normal turns from the radial direction towards the axis as b grows, and the surface
    // point lies minorR along it from the ring's centre line.
    auto at = [&](int i, int j, Vec3& normal) {
        const double a = 2 * kPi * i / segs, b = 2 * kPi * j / sides;
        const Vec3 radial = u * std::cos(a) + v * std::sin(a);
        normal = radial * std::cos(b) + n * std::sin(b);
        return c + radial * majorR + normal * minorR;
    };
    for (int i = 0; i < segs; ++i)
        for (int j = 0; j < sides; ++j) {
            Vec3 na, nb, nc, nd;
            const Vec3 a = at(i, j, na), b = at(i + 1, j, nb), cc = at(i + 1, j + 1, nc), d = at(i, j + 1, nd);
            tri(a, b, cc, na, nb, nc, m, obj);
            tri(a, cc, d, na, nc, nd, m, obj);
        }
}

void Mesh::ribbon(const std::vector<Vec3>& path, const Vec3& widthDir, double width, double thickness, Mat m,
                  int obj)
{
    obj = objectOr(obj);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec3 seg = path[i + 1] - path[i];
        const double len = seg.length();
        // Repeated path points have no direction. The joint belonging to such a step is left out
        // too, and the next usable segment sets one at practically the same place.
        if (len <= 1e-9)
            continue;
        const Vec3 d = seg * (1.0 / len);
        // Removing the part of widthDir that runs along the segment makes the box axes
        // perpendicular, as box() requires. widthDir must not be parallel to a segment, or the
        // width collapses to zero.
        const Vec3 w = (widthDir - d * widthDir.dot(d)).normalized();
        const Vec3 t = d.cross(w).normalized();
        box((path[i] + path[i + 1]) * 0.5, d * (len * 0.5), w * (width * 0.5), t * (thickness * 0.5), m, obj);
        // Two boxes meeting at an angle leave a wedge open on the outside of the bend; a cylinder
        // as thick as the lead fills it. Sharing the id keeps the joint free of full outlines.
        if (i > 0)
            cylinder(path[i] - w * (width * 0.5), path[i] + w * (width * 0.5), thickness * 0.5, m, 12, obj);
    }
}

void Mesh::wire(const std::vector<Vec3>& path, double r, Mat m, int obj)
{
    obj = objectOr(obj);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        cylinder(path[i], path[i + 1], r, m, 18, obj);
        // A sphere of the wire's radius closes the gap at each inner bend; the two ends of the
        // path keep the flat caps of their cylinders.
        if (i > 0)
            sphere(path[i], r, m, obj);
    }
}

void Mesh::append(const Mesh& other)
{
    // Shifting the ids by this mesh's next free one keeps the two sets apart. If the next id here
    // is 4, the other mesh's id 1 becomes 5, and the counter then moves past the highest shifted
    // id.
    const int shift = mNextObject;
    for (Tri t : other.mTris) {
        t.obj += shift;
        mTris.push_back(t);
    }
    mNextObject += other.mNextObject;
}

void Mesh::bounds(Vec3& lo, Vec3& hi) const
{
    // Starting from inverted extremes lets the first point set both limits. An empty mesh leaves
    // lo above hi.
    const double big = std::numeric_limits<double>::max();
    lo = {big, big, big};
    hi = {-big, -big, -big};
    for (const Tri& t : mTris)
        for (const Vec3& p : t.p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
}

std::vector<QPointF> roundedPolyline(const std::vector<QPointF>& pts, double radius, int stepsPerCorner)
{
    if (pts.size() < 3 || radius <= 0)
        return pts;
    std::vector<QPointF> out;
    out.push_back(pts.front());
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const QPointF a = pts[i - 1], b = pts[i], c = pts[i + 1];
        QPointF d0 = a - b, d1 = c - b;
        const double l0 = std::hypot(d0.x(), d0.y()), l1 = std::hypot(d1.x(), d1.y());
        if (l0 < 1e-9 || l1 < 1e-9) {
            out.push_back(b);
            continue;
        }
        d0 /= l0;
        d1 /= l1;
        const double cosA = d0.x() * d1.x() + d0.y() * d1.y();
        // Rounding can push the cosine slightly outside -1 to 1, where acos would return NaN.
        const double angle = std::acos(std::max(-1.0, std::min(1.0, cosA)));
        // The sides run almost straight on, so there is no corner to round and the point is kept.
        if (angle > kPi - 1e-3) {
            out.push_back(b);
            continue;
        }
        // Tangent distance from the corner, limited to half of each side.
        double t = radius / std::tan(angle / 2);
        // For a right angle and radius 1 the distance is 1 / tan(45 degrees) = 1; if the shorter
        // side is 1.2 long it is cut to 0.6. The limit keeps neighbouring curves from overlapping,
        // though they may then meet in a repeated point, which ribbon() skips.
        t = std::min({t, l0 / 2, l1 / 2});
        const QPointF p0 = b + d0 * t, p1 = b + d1 * t;
        // Quadratic Bezier from p0 over b to p1 is close enough to the arc at these sizes.
        for (int k = 0; k <= stepsPerCorner; ++k) {
            const double s = double(k) / stepsPerCorner;
            out.push_back(p0 * ((1 - s) * (1 - s)) + b * (2 * s * (1 - s)) + p1 * (s * s));
        }
    }
    out.push_back(pts.back());
    return out;
}

// A horizontal outward vector of unit length keeps the profile's distances; any other length
// stretches its first coordinate.
std::vector<Vec3> profileTo3D(const std::vector<QPointF>& profile, const Vec3& origin, const Vec3& outward)
{
    std::vector<Vec3> out;
    out.reserve(profile.size());
    for (const QPointF& p : profile)
        out.push_back(origin + outward * p.x() + Vec3(0, 0, p.y()));
    return out;
}

View makeView(double azimuthDeg, double elevationDeg)
{
    const double az = azimuthDeg * kPi / 180, el = elevationDeg * kPi / 180;
    const Vec3 eye(std::cos(el) * std::sin(az), -std::cos(el) * std::cos(az), std::sin(el));
    View v;
    v.fwd = -eye;
    // Taken from the azimuth alone, so it stays valid when looking straight down or up, where a
    // cross product of the view direction with the z axis would vanish.
    v.right = Vec3(std::cos(az), std::sin(az), 0);
    v.up = v.right.cross(v.fwd).normalized();
    return v;
}

namespace {

void projectedBounds(const View& view, const Mesh& mesh, double minZ, double& x0, double& y0, double& x1,
                     double& y1)
{
    x0 = y0 = std::numeric_limits<double>::max();
    x1 = y1 = -std::numeric_limits<double>::max();
    for (const Tri& t : mesh.tris())
        for (const Vec3& p : t.p) {
            if (p.z < minZ)
                continue;
            // Measured with scale 1 and no offset. The sign of y is turned because image rows
            // count downwards, as in View::project().
            const double sx = p.dot(view.right), sy = -p.dot(view.up);
            x0 = std::min(x0, sx);
            x1 = std::max(x1, sx);
            y0 = std::min(y0, sy);
            y1 = std::max(y1, sy);
        }
}

} // namespace

double fittedScale(const View& view, const Mesh& mesh, const QSize& size, double margin, double minZ)
{
    double x0, y0, x1, y1;
    projectedBounds(view, mesh, minZ, x0, y0, x1, y1);
    // The lower bound prevents division by zero for a mesh seen edge-on and also covers the
    // inverted limits left when no point was counted.
    const double w = std::max(1e-6, x1 - x0), h = std::max(1e-6, y1 - y0);
    // The tighter direction decides: an extent of 10 by 4 in a 60 by 60 image with margin 5 allows
    // 5 or 12.5, so the scale is 5.
    return std::min((size.width() - 2 * margin) / w, (size.height() - 2 * margin) / h);
}

void fitView(View& view, const Mesh& mesh, const QSize& size, double margin, double minZ, double fixedScale)
{
    double x0, y0, x1, y1;
    projectedBounds(view, mesh, minZ, x0, y0, x1, y1);
    view.scale = fixedScale > 0 ? fixedScale : fittedScale(view, mesh, size, margin, minZ);
    // Places the middle of the projected bounds at the middle of the image. With the middle at x =
    // 2, scale 5 and width 60, the offset is 30 - 10 = 20, and 2 projects to 30.
    view.offset = QPointF(size.width() / 2.0 - (x0 + x1) / 2 * view.scale,
                          size.height() / 2.0 - (y0 + y1) / 2 * view.scale);
}

QImage render(const Mesh& mesh, const View& view, const QSize& size, const QColor& background)
{
    const int W = size.width() * kSuper, H = size.height() * kSuper;
    const double inf = std::numeric_limits<double>::max();
    std::vector<double> depth(size_t(W) * H, inf);
    std::vector<int> ids(size_t(W) * H, 0);
    std::vector<QRgb> colour(size_t(W) * H, background.rgb());
    std::vector<Vec3> normals(size_t(W) * H);

    // Light directions are in view coordinates (right, up, towards the viewer), so the lighting
    // stays the same from whichever side the model is seen.
    const Vec3 light = Vec3(-0.45, 0.70, 0.60).normalized();
    const Vec3 fill = Vec3(0.55, -0.25, 0.80).normalized();
    const Vec3 halfway = (light + Vec3(0, 0, 1)).normalized();

    auto shade = [&](Mat m, Vec3 n) -> QRgb {
        const Surface s = surfaceOf(m);
        const double diff = std::max(0.0, n.dot(light));
        const double fl = std::max(0.0, n.dot(fill));
        const double highlight = s.specular * std::pow(std::max(0.0, n.dot(halfway)), s.shininess);
        // Constant light plus main and fill light. A dark body face turned straight to the viewer
        // gets k of about 0.86, and its red value of 62 ends near 61 once the highlight is added.
        double k = 0.42 + 0.50 * diff + 0.18 * fl;
        double sky = 0;
        if (s.metallic) {
            k = 0.52 + 0.40 * diff + 0.12 * fl;
            // Metal is brightened where it faces up in the picture and darkened where it faces
            // down, by at most 22 levels, which suggests a reflection of the surroundings.
            sky = 22 * n.y;
        }
        auto ch = [&](int c) { return std::max(0, std::min(255, int(c * k + sky + 255 * highlight))); };
        return qRgb(ch(s.base.red()), ch(s.base.green()), ch(s.base.blue()));
    };

    for (const Tri& t : mesh.tris()) {
        double sx[3], sy[3], sz[3];
        Vec3 nv[3];
        for (int i = 0; i < 3; ++i) {
            const QPointF q = view.project(t.p[i]);
            sx[i] = q.x() * kSuper;
            sy[i] = q.y() * kSuper;
            // Depth is the distance along the viewing direction, so smaller values are nearer.
            sz[i] = t.p[i].dot(view.fwd);
            nv[i] = Vec3(t.n[i].dot(view.right), t.n[i].dot(view.up), -t.n[i].dot(view.fwd));
        }
        // Twice the signed area. Dividing the weights by it makes them positive inside for either
        // winding, so no triangle is dropped for facing away; one seen edge-on is skipped to avoid
        // dividing by zero.
        const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-12)
            continue;
        const int minX = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        const int maxX = std::min(W - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        const int minY = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        const int maxY = std::min(H - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                const double w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                const double w2 = 1 - w0 - w1;
                // A little slack so that no pixel on an edge shared by two triangles is missed.
                if (w0 < -1e-6 || w1 < -1e-6 || w2 < -1e-6)
                    continue;
                const double z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
                const size_t at = size_t(y) * W + x;
                // At equal depth the triangle drawn first stays, so coincident surfaces depend on
                // their order in the mesh.
                if (z >= depth[at])
                    continue;
                Vec3 n = (nv[0] * w0 + nv[1] * w1 + nv[2] * w2).normalized();
                // A surface seen from its back is lit as if it faced the viewer.
                if (n.z < 0)
                    n = n * -1.0;
                depth[at] = z;
                ids[at] = t.obj;
                normals[at] = n;
                colour[at] = shade(t.mat, n);
            }
    }

    // Outlines: where another solid (or the background) lies behind, and on sharp creases.
    std::vector<QRgb> lined = colour;
    // Looking one and two samples away makes the outline up to two samples wide, half a pixel in
    // the final image.
    static const int offs[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t at = size_t(y) * W + x;
            if (!ids[at])
                continue;
            double edge = 0;
            for (const auto& o : offs) {
                const int qx = x + o[0], qy = y + o[1];
                // A solid cut off by the image border is outlined along the border.
                if (qx < 0 || qy < 0 || qx >= W || qy >= H) {
                    edge = 1;
                    continue;
                }
                const size_t q = size_t(qy) * W + qx;
                if (ids[q] != ids[at]) {
                    // Only the nearer of two solids is darkened, so the line lies on one side of
                    // the boundary and is not doubled.
                    if (!ids[q] || depth[at] <= depth[q])
                        edge = 1;
                } else if (normals[at].dot(normals[q]) < 0.80 && std::abs(o[0]) + std::abs(o[1]) == 1) {
                    edge = std::max(edge, 0.5);
                }
            }
            if (edge > 0) {
                const QColor c = QColor::fromRgb(colour[at]);
                const double f = edge >= 1 ? 0.42 : 0.78;
                // A full outline keeps 42 percent of the colour and a crease 78 percent. On a dark
                // surface a darker crease would hardly show, so it is lightened by 30 instead: 60
                // becomes 90.
                const int lift = c.lightness() < 90 && edge < 1 ? 30 : 0;
                auto ch = [&](int v) { return std::min(255, lift ? v + lift : int(v * f)); };
                lined[at] = qRgb(ch(c.red()), ch(c.green()), ch(c.blue()));
            }
        }

    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < kSuper; ++j)
                for (int i = 0; i < kSuper; ++i) {
                    const QRgb c = lined[size_t(y * kSuper + j) * W + (x * kSuper + i)];
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            const int n = kSuper * kSuper;
            out.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    return out;
}

QImage boxFilter(const QImage& src, int factor)
{
    // With premultiplied colours transparent pixels add nothing to the sums, so their hidden
    // colour cannot tint the average. The conversion also ensures the 32-bit pixels that the row
    // pointer below relies on.
    const QImage in = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Integer division drops an incomplete block at the right or lower edge: a width of 10 with
    // factor 4 gives 2 pixels. The factor must be at least 1.
    QImage out(in.width() / factor, in.height() / factor, QImage::Format_ARGB32_Premultiplied);
    const int n = factor * factor;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < factor; ++j) {
                const QRgb* line = reinterpret_cast<const QRgb*>(in.constScanLine(y * factor + j));
                for (int i = 0; i < factor; ++i) {
                    const QRgb c = line[x * factor + i];
                    a += qAlpha(c);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            out.setPixel(x, y, qRgba(r / n, g / n, b / n, a / n));
        }
    return out;
}

} // namespace picgen
