/*
 * Builds a simple solid model of a package for each two-letter family code. buildPackage looks the
 * code up in a table and runs one builder, which fills the mesh, sets the body envelope and
 * records lands or holes where the part meets the board. The leaded flag picks between two forms
 * in most builders. Terminals are placed by shared helpers from a root point on the body side and
 * a horizontal outward direction. z points up: surface-mount parts rest at about z = 0, and
 * through-hole pins run below it.
 */
#include "packagemodels.h"

#include <cmath>
#include <functional>
#include <map>

namespace picgen {

namespace {

const double kPi = 3.14159265358979323846;

// Body box centred on the z axis, recorded as the package envelope.
void body(PackageModel& pm, double lx, double ly, double z0, double z1, Mat m = Mat::Body)
{
    // Only x and y are centred; z0 and z1 are absolute heights, so z0 = 0.6 lifts the body 0.6 off
    // the board. Leads are not part of the envelope.
    pm.bodyLo = Vec3(-lx / 2, -ly / 2, z0);
    pm.bodyHi = Vec3(lx / 2, ly / 2, z1);
    pm.mesh.aabox(pm.bodyLo, pm.bodyHi, m);
}

// A flat disc lying on a surface at height z (pin-1 dot, dimple, hole mouth).
void disc(Mesh& m, double x, double y, double z, double r, Mat mat = Mat::Marking)
{
    // The disc is 0.02 thick, so its top lies above the surface and not in the same plane. Hole
    // mouths are made this way too; nothing is cut out of the body.
    m.cylinder(Vec3(x, y, z), Vec3(x, y, z + 0.02), r, mat);
}

// Rectangle on the board from distance s0 to s1 along outward, measured from root; negative
// distances lie under the body. The result is axis-aligned, so outward must be along x or y.
QRectF landAlong(const Vec3& root, const Vec3& outward, double s0, double s1, double halfWidth)
{
    const Vec3 across = Vec3(0, 0, 1).cross(outward).normalized();
    // a and b are opposite corners, and which one has the smaller coordinates depends on the side.
    // For root (0, -3.5), outward -y, s 0.74 to 1.61 and half width 0.27, normalized() turns them
    // into x -0.27 to 0.27 and y -5.11 to -4.24.
    const Vec3 a = root + outward * s0 + across * halfWidth;
    const Vec3 b = root + outward * s1 - across * halfWidth;
    return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
}

// Flat lead: a profile (s outward from the body side, z up) swept across its width.
void flatLead(PackageModel& pm, const Vec3& root, const Vec3& outward, double width, double thick,
              const std::vector<QPointF>& profile, double radius)
{
    // across is the horizontal direction along the body side. A vertical outward would make the
    // cross product zero, leaving the lead without a width direction.
    const Vec3 across = Vec3(0, 0, 1).cross(outward).normalized();
    pm.mesh.ribbon(profileTo3D(roundedPolyline(profile, radius), root, outward), across, width, thick, Mat::Metal);
}

// The lead leaves the body at exitZ, runs level to shoulder, slopes down to reach and ends in a
// flat foot. Distances count from the body side.
void gullWing(PackageModel& pm, const Vec3& root, const Vec3& outward, double width, double thick, double exitZ,
              double shoulder, double reach, double foot)
{
    // The profile is the lead's centre line, so the foot runs half a thickness up and its
    // underside touches z = 0.
    const double t2 = thick / 2;
    // Starting 0.3 inside the body hides the lead's end and avoids a gap at the side.
    flatLead(pm, root, outward, width, thick,
             {{-0.3, exitZ}, {shoulder, exitZ}, {reach, t2}, {reach + foot, t2}}, thick * 1.2);
    // The land begins a tenth of the foot before the heel and passes the toe by 35 percent. With
    // reach 0.8 and foot 0.6 it runs from 0.74 to 1.61, at one and a half times the lead width.
    pm.lands.push_back(landAlong(root, outward, reach - 0.1 * foot, reach + foot * 1.35, width * 0.75));
}

// Terminal flush with the bottom edge of a leadless body.
void bottomPad(PackageModel& pm, const Vec3& root, const Vec3& outward, double width, double inward, double height)
{
    const Vec3 across = Vec3(0, 0, 1).cross(outward).normalized();
    // Centre and half length together put the inner end exactly at -inward and the outer end 0.04
    // beyond the body, so the metal shows on the side. For inward 0.45 the pad runs from -0.45 to
    // 0.04.
    const Vec3 c = root + outward * (0.02 - inward / 2) + Vec3(0, 0, height / 2);
    pm.mesh.box(c, outward * (inward / 2 + 0.02), across * (width / 2), Vec3(0, 0, height / 2), Mat::Metal);
    // The land reaches nearly as far outside the body as under it, which keeps it visible in the
    // picture.
    pm.lands.push_back(landAlong(root, outward, -inward, inward * 0.9, width * 0.7));
}

void roundPin(PackageModel& pm, double x, double y, double zTop, double zBottom, double r, Mat m = Mat::Metal)
{
    pm.mesh.cylinder(Vec3(x, y, zTop), Vec3(x, y, zBottom), r, m, 16);
    // The recorded radius is that of the pin itself, without added clearance.
    pm.holes.push_back({QPointF(x, y), r});
}

void squarePin(PackageModel& pm, double x, double y, double zTop, double zBottom, double half)
{
    pm.mesh.aabox(Vec3(x - half, y - half, zBottom), Vec3(x + half, y + half, zTop), Mat::Metal);
    // The hole record is round while the pin is square, so the radius is made larger than the half
    // side: 0.32 gives 0.416.
    pm.holes.push_back({QPointF(x, y), half * 1.3});
}

// Leads spread evenly along one side.
std::vector<double> spread(int count, double pitch)
{
    // Offsets are symmetric about 0: four leads at 2.54 give -3.81, -1.27, 1.27 and 3.81. An odd
    // count puts one lead at 0, and a count of 0 gives an empty list.
    std::vector<double> at;
    // Dividing by 2.0 keeps the half step of even counts; integer division would shift the whole
    // row by half a pitch.
    for (int i = 0; i < count; ++i)
        at.push_back((i - (count - 1) / 2.0) * pitch);
    return at;
}

// ---- the families ---------------------------------------------------------------------

void areaArray(PackageModel& pm, bool leaded)
{
    // The terminals lie under the body, where a view from above would hide them.
    pm.bottomView = true;
    const double s = 10;
    if (leaded) {
        body(pm, s, s, 1.0, 2.6);
        pm.mesh.aabox(Vec3(-2.6, -2.6, 2.6), Vec3(2.6, 2.6, 2.8), Mat::Metal);
        // The grid lines are at 0.75, 2.25 and 3.75 on both sides of the centre. The test drops
        // the four positions with both coordinates at 0.75, leaving 32 pins around an open middle.
        for (double x : spread(6, 1.5))
            for (double y : spread(6, 1.5))
                if (std::fabs(x) > 1.6 || std::fabs(y) > 1.6)
                    roundPin(pm, x, y, 1.0, -1.8, 0.2);
    } else {
        body(pm, s, s, 0.06, 1.5);
        pm.mesh.aabox(Vec3(-2.6, -2.6, 1.5), Vec3(2.6, 2.6, 1.7), Mat::Metal);
        for (double x : spread(6, 1.5))
            for (double y : spread(6, 1.5)) {
                // The pads reach 0.07 while the body starts at 0.06; the small overlap closes the
                // joint. Here the full 6 x 6 grid is filled.
                pm.mesh.aabox(Vec3(x - 0.45, y - 0.45, 0), Vec3(x + 0.45, y + 0.45, 0.07), Mat::Land);
                pm.lands.push_back(QRectF(x - 0.45, y - 0.45, 0.9, 0.9));
            }
    }
}

void chipCarrier(PackageModel& pm)
{
    const double s = 11.5, h = s / 2;
    body(pm, s, s, 0.6, 3.9);
    // The index mark sits in the corner at negative x and y, as in the other builders that have
    // one.
    disc(pm.mesh, -h + 1.6, -h + 1.6, 3.9, 0.55, Mat::Hole);
    const Vec3 dirs[4] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (const Vec3& out : dirs) {
        // Crossing up with the outward direction gives the direction along the side, so one lead
        // description serves all four sides.
        const Vec3 across = Vec3(0, 0, 1).cross(out);
        for (double a : spread(7, 1.27)) {
            const Vec3 root = out * h + across * a;
            // The profile goes out, down and back under the body to -0.7. Its lowest line is at
            // 0.12, half the thickness, so the lead rests on z = 0; the body's 0.6 stand-off
            // leaves room for the fold.
            flatLead(pm, root, out, 0.5, 0.24, {{-0.4, 2.5}, {0.75, 2.5}, {0.75, 0.12}, {-0.7, 0.12}}, 0.45);
            // The land spans the fold under the body and passes the outer bend, which is at 0.75.
            pm.lands.push_back(landAlong(root, out, -0.8, 1.1, 0.35));
        }
    }
}

void cylinder(PackageModel& pm, bool leaded)
{
    if (leaded) {
        // With the axis at 1.35 and radius 0.95, the body hangs 0.4 above the board.
        const double r = 0.95, zc = 1.35;
        pm.bodyLo = Vec3(-2.2, -r, zc - r);
        pm.bodyHi = Vec3(2.2, r, zc + r);
        pm.mesh.cylinder(Vec3(-2.2, 0, zc), Vec3(2.2, 0, zc), r, Mat::Body);
        // The band is slightly thicker than the body so that it covers the surface, and it sits
        // off centre to tell the two ends apart.
        pm.mesh.cylinder(Vec3(1.2, 0, zc), Vec3(1.6, 0, zc), r + 0.02, Mat::Marking);
        for (double sx : {-1.0, 1.0}) {
            // The root is the origin here, so distances count from the middle of the part. The
            // wire starts at 2.0, inside the body end at 2.2, and bends down at 3.4, where the
            // hole is.
            pm.mesh.wire(profileTo3D(roundedPolyline({{2.0, zc}, {3.4, zc}, {3.4, -2.0}}, 0.6), Vec3(0, 0, 0),
                                     Vec3(sx, 0, 0)),
                         0.24, Mat::Metal);
            pm.holes.push_back({QPointF(sx * 3.4, 0), 0.24});
        }
    } else {
        const double r = 0.8;
        pm.bodyLo = Vec3(-2.1, -r, 0);
        pm.bodyHi = Vec3(2.1, r, 2 * r);
        // The axis height equals the radius, so the body lies on the board.
        pm.mesh.cylinder(Vec3(-1.6, 0, r), Vec3(1.6, 0, r), r, Mat::Body);
        pm.mesh.cylinder(Vec3(0.8, 0, r), Vec3(1.15, 0, r), r + 0.01, Mat::Marking);
        for (double sx : {-1.0, 1.0}) {
            pm.mesh.cylinder(Vec3(sx * 1.55, 0, r), Vec3(sx * 2.1, 0, r), r + 0.03, Mat::Metal);
            // QRectF takes its smaller x first, so the two sides need different starts: 1.4 to 2.5
            // on the right and -2.5 to -1.4 on the left.
            pm.lands.push_back(QRectF(sx > 0 ? 1.4 : -2.5, -0.85, 1.1, 1.7));
        }
    }
}

void discButton(PackageModel& pm, bool leaded)
{
    if (leaded) {
        const double r = 2.4, zc = 3.5;
        pm.bodyLo = Vec3(-r, -0.45, zc - r);
        pm.bodyHi = Vec3(r, 0.45, zc + r);
        // The disc stands on edge with its axis along y; its lowest point is 3.5 - 2.4 = 1.1 above
        // the board.
        pm.mesh.cylinder(Vec3(0, -0.45, zc), Vec3(0, 0.45, zc), r, Mat::Body, 40);
        for (double sx : {-1.0, 1.0}) {
            // The wires begin inside the disc and kink outward from 0.9 to 1.27, so the holes end
            // up 2.54 apart.
            pm.mesh.wire({{sx * 0.9, 0, 2.0}, {sx * 0.9, 0, 1.3}, {sx * 1.27, 0, 0.8}, {sx * 1.27, 0, -2.0}}, 0.25,
                         Mat::Metal);
            pm.holes.push_back({QPointF(sx * 1.27, 0), 0.25});
        }
    } else {
        const double r = 2.6;
        pm.bodyLo = Vec3(-r, -r, 0);
        pm.bodyHi = Vec3(r, r, 1.35);
        pm.mesh.cylinder(Vec3(0, 0, 0.05), Vec3(0, 0, 1.2), r, Mat::Body, 48);
        pm.mesh.cylinder(Vec3(0, 0, 1.2), Vec3(0, 0, 1.35), 1.9, Mat::Metal, 48);
        pm.mesh.cylinder(Vec3(0, 0, 0), Vec3(0, 0, 0.06), 1.9, Mat::Metal, 48);
        // There is one land because just the lower contact touches the board; the other contact is
        // on top. The square encloses the round contact of radius 1.9.
        pm.lands.push_back(QRectF(-1.9, -1.9, 3.8, 3.8));
    }
}

void flangeMount(PackageModel& pm, bool leaded)
{
    if (leaded) {
        pm.mesh.aabox(Vec3(-5, 0, 0.5), Vec3(5, 1.3, 14.5), Mat::Metal);
        // The hole is a dark cylinder a little longer than the tab is thick, so its ends show on
        // both faces without cutting the mesh.
        pm.mesh.cylinder(Vec3(0, -0.05, 11.8), Vec3(0, 1.35, 11.8), 1.8, Mat::Hole, 32);
        // The envelope takes in the tab's thickness but stops at the top of the moulded body, 9.5,
        // not at the tab's top, 14.5.
        pm.bodyLo = Vec3(-5, -3.2, 0.5);
        pm.bodyHi = Vec3(5, 1.3, 9.5);
        pm.mesh.aabox(Vec3(-5, -3.2, 0.5), Vec3(5, 0, 9.5), Mat::Body);
        for (double x : spread(3, 2.54)) {
            // The legs start at 1.0, inside the body whose underside is at 0.5, and stand in the
            // middle of its depth at y = -1.6.
            pm.mesh.ribbon({{x, -1.6, 1.0}, {x, -1.6, -3.0}}, Vec3(1, 0, 0), 0.9, 0.5, Mat::Metal);
            pm.holes.push_back({QPointF(x, -1.6), 0.5});
        }
    } else {
        pm.mesh.aabox(Vec3(-8, -3, 0), Vec3(8, 3, 1.0), Mat::Metal);
        for (double sx : {-1.0, 1.0})
            pm.mesh.cylinder(Vec3(sx * 6.3, 0, -0.05), Vec3(sx * 6.3, 0, 1.05), 1.2, Mat::Hole, 28);
        pm.bodyLo = Vec3(-4.5, -3, 1.0);
        pm.bodyHi = Vec3(4.5, 3, 3.6);
        pm.mesh.aabox(pm.bodyLo, pm.bodyHi, Mat::Body);
        // The whole flange is soldered to one land, which is 0.2 larger on every side.
        pm.lands.push_back(QRectF(-8.2, -3.2, 16.4, 6.4));
    }
}

void flatPack(PackageModel& pm, bool leaded)
{
    const Vec3 dirs[4] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    if (leaded) {
        const double s = 7, h = s / 2;
        body(pm, s, s, 0.15, 1.55);
        disc(pm.mesh, -h + 1.0, -h + 1.0, 1.55, 0.4, Mat::Hole);
        for (const Vec3& out : dirs) {
            const Vec3 across = Vec3(0, 0, 1).cross(out);
            // The leads leave at 0.85, the middle of a body that spans 0.15 to 1.55. Their toes
            // end 1.4 from the side.
            for (double a : spread(7, 0.8))
                gullWing(pm, out * h + across * a, out, 0.36, 0.16, 0.85, 0.35, 0.8, 0.6);
        }
    } else {
        const double s = 5, h = s / 2;
        // Without leads there is no stand-off, so the body starts at 0 and the pads show as 0.3
        // high strips on its sides.
        body(pm, s, s, 0.0, 0.9);
        disc(pm.mesh, -h + 0.7, -h + 0.7, 0.9, 0.3, Mat::Hole);
        for (const Vec3& out : dirs) {
            const Vec3 across = Vec3(0, 0, 1).cross(out);
            for (double a : spread(6, 0.65))
                bottomPad(pm, out * h + across * a, out, 0.36, 0.45, 0.3);
        }
    }
}

void gridArray(PackageModel& pm)
{
    pm.bottomView = true;
    pm.mesh.aabox(Vec3(-4, -4, 0.55), Vec3(4, 4, 0.95), Mat::Substrate);
    // The envelope covers the substrate and the smaller moulded cap on it, so it is set by hand
    // and not through body().
    pm.bodyLo = Vec3(-4, -4, 0.55);
    pm.bodyHi = Vec3(4, 4, 1.75);
    pm.mesh.aabox(Vec3(-3.5, -3.5, 0.95), Vec3(3.5, 3.5, 1.75), Mat::Body);
    for (double x : spread(7, 1.0))
        for (double y : spread(7, 1.0)) {
            // A ball with centre and radius both 0.32 touches the board at 0 and reaches 0.64,
            // which sinks it 0.09 into the substrate at 0.55.
            pm.mesh.sphere(Vec3(x, y, 0.32), 0.32, Mat::Metal);
            pm.lands.push_back(QRectF(x - 0.3, y - 0.3, 0.6, 0.6));
        }
}

void inLine(PackageModel& pm, bool leaded)
{
    const double lx = 9.6, ly = 6.4;
    if (leaded) {
        body(pm, lx, ly, 0.6, 3.9);
        disc(pm.mesh, -lx / 2 + 1.0, -ly / 2 + 1.0, 3.9, 0.5, Mat::Hole);
        for (double sy : {-1.0, 1.0})
            for (double x : spread(4, 2.54)) {
                const Vec3 out(0, sy, 0);
                const Vec3 root(x, sy * ly / 2, 0);
                // The wide upper part of the lead goes out 0.6 and then down to just above the
                // board.
                flatLead(pm, root, out, 1.5, 0.3, {{-0.3, 1.9}, {0.6, 1.9}, {0.6, 0.1}}, 0.35);
                // The narrow tip starts at 0.4, above the end of the wide part, so the two
                // overlap. The hole sits under it at 3.2 + 0.6 = 3.8 from the centre line.
                pm.mesh.ribbon({root + out * 0.6 + Vec3(0, 0, 0.4), root + out * 0.6 + Vec3(0, 0, -2.8)},
                               Vec3(1, 0, 0), 0.5, 0.3, Mat::Metal);
                pm.holes.push_back({QPointF(x, sy * (ly / 2 + 0.6)), 0.35});
            }
    } else {
        body(pm, lx, ly, 0.0, 2.4);
        disc(pm.mesh, -lx / 2 + 1.0, -ly / 2 + 1.0, 2.4, 0.5, Mat::Hole);
        for (double sy : {-1.0, 1.0})
            for (double x : spread(4, 2.54)) {
                const double y = sy * ly / 2;
                // min and max keep the lower corner first on both sides. On the negative side y is
                // -3.2 and the outer face is -3.26, so a fixed order would turn the box inside
                // out.
                pm.mesh.aabox(Vec3(x - 0.55, std::min(y, y + sy * 0.06), 0), Vec3(x + 0.55, std::max(y, y + sy * 0.06), 1.4),
                              Mat::Metal);
                // The same terminal continues 0.9 inward under the body; it goes slightly below 0
                // so that it covers the body's underside.
                pm.mesh.aabox(Vec3(x - 0.55, std::min(y, y - sy * 0.9), -0.01), Vec3(x + 0.55, std::max(y, y - sy * 0.9), 0.05),
                              Mat::Metal);
                // The two starts mirror each other: 2.3 to 3.8 on the positive side and -3.8 to
                // -2.3 on the negative.
                pm.lands.push_back(QRectF(x - 0.7, sy > 0 ? y - 0.9 : y - 0.6, 1.4, 1.5));
            }
    }
}

void longForm(PackageModel& pm, bool leaded)
{
    if (leaded) {
        body(pm, 12, 3.2, 0.8, 3.6);
        for (double sx : {-1.0, 1.0}) {
            const Vec3 out(sx, 0, 0);
            // The lead leaves at mid-height, 2.2, and turns down 1.1 beyond the body end at 6,
            // which puts the hole at 7.1.
            flatLead(pm, Vec3(sx * 6, 0, 0), out, 1.3, 0.35, {{-0.4, 2.2}, {1.1, 2.2}, {1.1, -2.4}}, 0.5);
            pm.holes.push_back({QPointF(sx * 7.1, 0), 0.5});
        }
    } else {
        body(pm, 10.8, 3.2, 0.0, 1.3);
        pm.mesh.aabox(Vec3(-1.4, -1.62, 1.3), Vec3(1.4, 1.62, 1.32), Mat::Marking);
        for (double sx : {-1.0, 1.0}) {
            const double a = sx * 5.2, b = sx * 6.3;
            // The end caps start at 5.2, inside the body end at 5.4, and are slightly larger than
            // the body all round, so they cover it.
            pm.mesh.aabox(Vec3(std::min(a, b), -1.64, -0.01), Vec3(std::max(a, b), 1.64, 1.33), Mat::Metal);
            // Adding 0.2 at both ends of the 1.1 long cap gives the 1.5 length, so one formula
            // fits both sides.
            pm.lands.push_back(QRectF(std::min(a, b) - 0.2, -1.8, 1.5, 3.6));
        }
    }
}

// Components on the module board, shared by both forms of microAssembly; top is the height of the
// board's upper face.
void moduleParts(PackageModel& pm, double top)
{
    Mesh& m = pm.mesh;
    m.aabox(Vec3(-4.2, -2.2, top), Vec3(0.2, 2.2, top + 1.0), Mat::Body);
    for (double y : {2.0, -1.0}) {
        m.aabox(Vec3(1.8, y - 0.5, top), Vec3(3.4, y + 0.5, top + 0.6), Mat::Body);
        // Each metal end overlaps its block by 0.1 and is 0.02 larger, so the metal covers the
        // block's surface there.
        m.aabox(Vec3(1.5, y - 0.52, top), Vec3(1.9, y + 0.52, top + 0.62), Mat::Metal);
        m.aabox(Vec3(3.3, y - 0.52, top), Vec3(3.7, y + 0.52, top + 0.62), Mat::Metal);
    }
}

void microAssembly(PackageModel& pm, bool leaded)
{
    if (leaded) {
        pm.bodyLo = Vec3(-6, -4.5, 2.0);
        pm.bodyHi = Vec3(6, 4.5, 2.8);
        pm.mesh.aabox(pm.bodyLo, pm.bodyHi, Mat::Substrate);
        moduleParts(pm, 2.8);
        for (double sy : {-1.0, 1.0}) {
            // Plastic strips from 0 to 2.0 carry the board. The pins stand in the middle of each
            // strip and pass through the board to 3.4.
            pm.mesh.aabox(Vec3(-5.8, sy > 0 ? 3.1 : -4.5, 0), Vec3(5.8, sy > 0 ? 4.5 : -3.1, 2.0), Mat::Plastic);
            for (double x : spread(6, 2.0))
                squarePin(pm, x, sy * 3.8, 3.4, -2.5, 0.3);
        }
    } else {
        pm.bodyLo = Vec3(-6, -4.5, 0);
        pm.bodyHi = Vec3(6, 4.5, 0.8);
        pm.mesh.aabox(pm.bodyLo, pm.bodyHi, Mat::Substrate);
        moduleParts(pm, 0.8);
        for (double sy : {-1.0, 1.0})
            for (double x : spread(8, 1.4)) {
                const double y = sy * 4.5;
                // The metal cylinder is centred on the board edge, so half of it shows as a plated
                // edge contact. The dark one inside is longer at both ends and reads as the
                // opening.
                pm.mesh.cylinder(Vec3(x, y, 0), Vec3(x, y, 0.8), 0.42, Mat::Metal, 20);
                pm.mesh.cylinder(Vec3(x, y, -0.01), Vec3(x, y, 0.83), 0.28, Mat::Hole, 20);
                pm.mesh.aabox(Vec3(x - 0.45, std::min(y, y - sy * 0.9), 0.8), Vec3(x + 0.45, std::max(y, y - sy * 0.9), 0.84),
                              Mat::Metal);
                // Lands straddle the board edge, 0.6 under the board and 0.5 outside it: 3.9 to
                // 5.0 on the positive side.
                pm.lands.push_back(QRectF(x - 0.45, sy > 0 ? y - 0.6 : y - 0.5, 0.9, 1.1));
            }
    }
}

void canTop(Mesh& m, double r, double z)
{
    // The lid is 0.25 smaller in radius than the can, which leaves a rim of the sleeve visible.
    // Two thin crossed bars on it draw the score lines.
    m.cylinder(Vec3(0, 0, z), Vec3(0, 0, z + 0.05), r - 0.25, Mat::Metal, 40);
    m.aabox(Vec3(-1.3, -0.08, z + 0.05), Vec3(1.3, 0.08, z + 0.07), Mat::Hole);
    m.aabox(Vec3(-0.08, -1.3, z + 0.05), Vec3(0.08, 1.3, z + 0.07), Mat::Hole);
}

void postMount(PackageModel& pm, bool leaded)
{
    const double r = 2.5;
    if (leaded) {
        pm.bodyLo = Vec3(-r, -r, 0.4);
        pm.bodyHi = Vec3(r, r, 6.4);
        pm.mesh.cylinder(Vec3(0, 0, 0.4), Vec3(0, 0, 6.4), r, Mat::Body, 48);
        canTop(pm.mesh, r, 6.4);
        // The stripe faces mostly towards -y, turned a little to -x. radial must have unit length,
        // because it is scaled by the can radius below.
        const Vec3 radial = Vec3(-0.25, -1, 0).normalized();
        const Vec3 tangent = Vec3(0, 0, 1).cross(radial);
        // The box is centred 0.05 inside the can surface with a half depth of 0.1, so it stands
        // 0.05 proud of the can. In height it runs from 0.8 to 6.0.
        pm.mesh.box(radial * (r - 0.05) + Vec3(0, 0, 3.4), tangent * 0.5, radial * 0.1, Vec3(0, 0, 2.6),
                    Mat::Marking);
        for (double sx : {-1.0, 1.0})
            roundPin(pm, sx * 1.0, 0, 0.6, -2.2, 0.25);
    } else {
        pm.bodyLo = Vec3(-2.7, -2.7, 0.1);
        pm.bodyHi = Vec3(2.7, 2.7, 5.6);
        pm.mesh.aabox(Vec3(-2.7, -2.7, 0.1), Vec3(2.7, 2.7, 0.65), Mat::Plastic);
        pm.mesh.cylinder(Vec3(0, 0, 0.65), Vec3(0, 0, 5.6), r, Mat::Body, 48);
        canTop(pm.mesh, r, 5.6);
        for (double sy : {-1.0, 1.0}) {
            // The terminals go down to 0 while the base starts at 0.1, and they stick out 0.03
            // past the base edge so that they show from the side.
            pm.mesh.aabox(Vec3(-0.6, sy > 0 ? 1.6 : -2.73, 0), Vec3(0.6, sy > 0 ? 2.73 : -1.6, 0.22), Mat::Metal);
            pm.lands.push_back(QRectF(-0.8, sy > 0 ? 1.4 : -3.0, 1.6, 1.6));
        }
    }
}

void smallOutline(PackageModel& pm, bool leaded)
{
    if (leaded) {
        const double lx = 4.9, ly = 3.9;
        body(pm, lx, ly, 0.15, 1.65);
        disc(pm.mesh, -lx / 2 + 0.6, -ly / 2 + 0.6, 1.65, 0.3, Mat::Hole);
        // Both sides use the same x positions; the sign sy sets both the body side and the outward
        // direction.
        for (double sy : {-1.0, 1.0})
            for (double x : spread(4, 1.27))
                gullWing(pm, Vec3(x, sy * ly / 2, 0), Vec3(0, sy, 0), 0.44, 0.2, 0.9, 0.3, 0.75, 0.45);
    } else {
        const double lx = 3.0, ly = 2.0;
        body(pm, lx, ly, 0.0, 0.85);
        disc(pm.mesh, -lx / 2 + 0.45, -ly / 2 + 0.4, 0.85, 0.2, Mat::Hole);
        for (double sy : {-1.0, 1.0})
            for (double x : spread(4, 0.65))
                bottomPad(pm, Vec3(x, sy * ly / 2, 0), Vec3(0, sy, 0), 0.36, 0.45, 0.28);
    }
}

void connector(PackageModel& pm, bool leaded)
{
    const double lx = 12.7, ly = 5.08;
    if (leaded) {
        body(pm, lx, ly, 0.0, 2.5);
        // The pins run right through the body, from 8.5 above the board to 3.0 below it.
        for (double x : spread(5, 2.54))
            for (double y : {-1.27, 1.27})
                squarePin(pm, x, y, 8.5, -3.0, 0.32);
    } else {
        body(pm, lx, ly, 0.0, 4.2);
        for (double x : spread(5, 2.54)) {
            // Thin dark plates on the top face stand for the socket openings; the terminals are
            // separate pads along the two long sides.
            for (double y : {-1.27, 1.27})
                pm.mesh.aabox(Vec3(x - 0.5, y - 0.5, 4.2), Vec3(x + 0.5, y + 0.5, 4.22), Mat::Hole);
            for (double sy : {-1.0, 1.0})
                bottomPad(pm, Vec3(x, sy * ly / 2, 0), Vec3(0, sy, 0), 0.8, 0.6, 0.4);
        }
    }
}

void discrete(PackageModel& pm, bool leaded)
{
    if (leaded) {
        body(pm, 2.9, 1.3, 0.1, 1.0);
        // The two arrays are read together: two leads on the negative y side and one in the middle
        // of the other. ys also serves as the outward direction, and ys * 0.65 is the body side.
        const double xs[3] = {-0.95, 0.95, 0};
        const double ys[3] = {-1, -1, 1};
        for (int i = 0; i < 3; ++i)
            gullWing(pm, Vec3(xs[i], ys[i] * 0.65, 0), Vec3(0, ys[i], 0), 0.42, 0.13, 0.5, 0.15, 0.4, 0.22);
    } else {
        // The envelope includes the metal ends out to 1.0, while the body block itself stops at
        // 0.75, so body() does not fit here.
        pm.bodyLo = Vec3(-1.0, -0.62, 0);
        pm.bodyHi = Vec3(1.0, 0.62, 0.6);
        pm.mesh.aabox(Vec3(-0.75, -0.62, 0.0), Vec3(0.75, 0.62, 0.6), Mat::Body);
        for (double sx : {-1.0, 1.0}) {
            const double a = sx * 0.72, b = sx * 1.0;
            // The ends begin at 0.72, inside the block, and exceed it by 0.02 in y so that no
            // surfaces coincide.
            pm.mesh.aabox(Vec3(std::min(a, b), -0.64, -0.01), Vec3(std::max(a, b), 0.64, 0.615), Mat::Metal);
            pm.lands.push_back(QRectF(sx > 0 ? 0.55 : -1.3, -0.75, 0.75, 1.5));
        }
    }
}

void hardware(PackageModel& pm, bool leaded)
{
    if (leaded) {
        const double r = 2.6;
        pm.bodyLo = Vec3(-r, -r, 0);
        pm.bodyHi = Vec3(r, r, 7);
        pm.mesh.cylinder(Vec3(0, 0, 0), Vec3(0, 0, 7), r, Mat::Metal, 6);
        disc(pm.mesh, 0, 0, 7, 1.1, Mat::Hole);
        roundPin(pm, 0, 0, 0, -3.0, 1.1);
        // Three rings stand 0.15 out from the pin to suggest a thread.
        for (double z : {-0.7, -1.4, -2.1})
            pm.mesh.cylinder(Vec3(0, 0, z - 0.14), Vec3(0, 0, z + 0.14), 1.25, Mat::Metal, 20);
    } else {
        // This form records neither lands nor holes.
        pm.bodyLo = Vec3(-5, -5, 0);
        pm.bodyHi = Vec3(5, 5, 8);
        pm.mesh.aabox(Vec3(-5, -5, 0), Vec3(5, 5, 1.2), Mat::Body);
        // The outer fins are centred at 4.625 and end at 4.945, just inside the 5.0 edge of the
        // base.
        for (double y : spread(6, 1.85))
            pm.mesh.aabox(Vec3(-5, y - 0.32, 1.2), Vec3(5, y + 0.32, 8), Mat::Body);
    }
}

void switchPart(PackageModel& pm, bool leaded)
{
    if (leaded) {
        body(pm, 6, 6, 0.3, 3.3);
        pm.mesh.aabox(Vec3(-3.02, -3.02, 3.3), Vec3(3.02, 3.02, 3.5), Mat::Metal);
        pm.mesh.cylinder(Vec3(0, 0, 3.5), Vec3(0, 0, 5.0), 1.75, Mat::Plastic, 36);
        for (double sx : {-1.0, 1.0})
            for (double y : {-2.25, 2.25}) {
                // The lead drops 0.3 outside the body side at 3.0, so the hole is at 3.3.
                flatLead(pm, Vec3(sx * 3.0, y, 0), Vec3(sx, 0, 0), 0.7, 0.3, {{-0.2, 1.2}, {0.3, 1.2}, {0.3, -3.0}}, 0.2);
                pm.holes.push_back({QPointF(sx * 3.3, y), 0.4});
            }
    } else {
        body(pm, 5.2, 5.2, 0.0, 1.3);
        pm.mesh.aabox(Vec3(-2.62, -2.62, 1.3), Vec3(2.62, 2.62, 1.45), Mat::Metal);
        pm.mesh.cylinder(Vec3(0, 0, 1.45), Vec3(0, 0, 1.95), 1.2, Mat::Plastic, 32);
        for (double sx : {-1.0, 1.0})
            for (double y : {-1.7, 1.7}) {
                const double a = sx * 2.0, b = sx * 2.63;
                // The terminals reach 2.63 against a body side of 2.6, so a thin edge of metal
                // shows beside the body.
                pm.mesh.aabox(Vec3(std::min(a, b), y - 0.4, -0.01), Vec3(std::max(a, b), y + 0.4, 0.35), Mat::Metal);
                pm.lands.push_back(QRectF(sx > 0 ? 1.9 : -3.1, y - 0.55, 1.2, 1.1));
            }
    }
}

void other(PackageModel& pm, bool leaded)
{
    if (leaded) {
        // Toroidal inductor standing on its rim, wound with copper wire.
        const Vec3 c(0, 0, 4.3), ex(1, 0, 0), ez(0, 0, 1);
        // R is the radius of the ring's centre line and r that of its cross-section. The lowest
        // point is 4.3 - 4.1 = 0.2 above the board.
        const double R = 3.0, r = 1.1;
        pm.bodyLo = Vec3(-R - r, -r, c.z - R - r);
        pm.bodyHi = Vec3(R + r, r, c.z + R + r);
        pm.mesh.torus(c, Vec3(0, 1, 0), R, r, Mat::Body);
        const int turns = 14;
        for (int i = 0; i < turns; ++i) {
            // Angles run from -60 to 240 degrees, with 0 at +x and 90 at the top, so the 14 turns
            // leave a 60-degree gap at the bottom. Dividing by turns - 1 puts the last turn
            // exactly at 240.
            const double a = (-60 + 300.0 * i / (turns - 1)) * kPi / 180;
            const Vec3 at = c + (ex * std::cos(a) + ez * std::sin(a)) * R;
            // The tangent along the core is the axis of each small ring, which makes the ring
            // encircle the core's cross-section.
            const Vec3 tangent = ex * -std::sin(a) + ez * std::cos(a);
            pm.mesh.torus(at, tangent, r + 0.12, 0.15, Mat::Copper);
        }
        for (double sx : {-1.0, 1.0}) {
            // The same two angles as the first and last turn, so each wire end appears to come out
            // of the winding.
            const double a = (sx > 0 ? -60 : 240) * kPi / 180;
            const Vec3 at = c + (ex * std::cos(a) + ez * std::sin(a)) * (R + r * 0.6);
            pm.mesh.wire({at, Vec3(sx * 1.9, 0, 0.6), Vec3(sx * 1.9, 0, -2.0)}, 0.18, Mat::Copper);
            pm.holes.push_back({QPointF(sx * 1.9, 0), 0.2});
        }
    } else {
        // Drum-core power inductor with its terminals under the base.
        pm.bodyLo = Vec3(-3, -3, 0.2);
        pm.bodyHi = Vec3(3, 3, 4.0);
        pm.mesh.aabox(Vec3(-3, -3, 0.2), Vec3(3, 3, 1.1), Mat::Body);
        pm.mesh.cylinder(Vec3(0, 0, 1.1), Vec3(0, 0, 3.2), 2.1, Mat::Copper, 40);
        // The rings are 0.5 apart and 0.44 thick, so they bulge from the copper cylinder with a
        // narrow groove between them.
        for (double z : {1.4, 1.9, 2.4, 2.9})
            pm.mesh.torus(Vec3(0, 0, z), Vec3(0, 0, 1), 2.1, 0.22, Mat::Copper);
        pm.mesh.cylinder(Vec3(0, 0, 3.2), Vec3(0, 0, 4.0), 2.9, Mat::Body, 48);
        for (double sx : {-1.0, 1.0}) {
            const double a = sx * 2.4, b = sx * 3.05;
            // The base starts at 0.2, and the terminals fill the space below it down to the board.
            pm.mesh.aabox(Vec3(std::min(a, b), -1.5, 0), Vec3(std::max(a, b), 1.5, 0.5), Mat::Metal);
            pm.lands.push_back(QRectF(sx > 0 ? 2.2 : -3.4, -1.7, 1.2, 3.4));
        }
    }
}

} // namespace

QStringList packageFamilyCodes()
{
    // This list and the builder table in buildPackage must hold the same codes: a code listed here
    // without a builder would yield an empty model.
    return {"at", "cc", "cy", "db", "fm", "fp", "ga", "ip", "lf", "ma", "pm", "so", "xc", "xd", "xh", "xs", "xx"};
}

bool familyHasMember(const QString& code, bool leaded)
{
    // The two families with a single form are handled first; any other listed code has both, and
    // an unknown code has none.
    if (code == "ga")
        return !leaded;
    if (code == "cc")
        return leaded;
    return packageFamilyCodes().contains(code);
}

PackageModel buildPackage(const QString& code, bool leaded)
{
    using Builder = std::function<void(PackageModel&, bool)>;
    // The table is built once, on the first call. The two lambdas adapt builders that have one
    // form and drop the flag, so asking for the other form gives the same model.
    static const std::map<QString, Builder> builders = {
        {"at", areaArray},
        {"cc", [](PackageModel& pm, bool) { chipCarrier(pm); }},
        {"cy", cylinder},
        {"db", discButton},
        {"fm", flangeMount},
        {"fp", flatPack},
        {"ga", [](PackageModel& pm, bool) { gridArray(pm); }},
        {"ip", inLine},
        {"lf", longForm},
        {"ma", microAssembly},
        {"pm", postMount},
        {"so", smallOutline},
        {"xc", connector},
        {"xd", discrete},
        {"xh", hardware},
        {"xs", switchPart},
        {"xx", other},
    };
    PackageModel pm;
    const auto it = builders.find(code);
    // An unknown code is not reported; the caller receives the model as constructed, with no parts
    // added.
    if (it != builders.end())
        it->second(pm, leaded);
    return pm;
}

} // namespace picgen
