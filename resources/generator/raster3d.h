#pragma once
// A tiny z-buffer renderer for the package pictures: triangle meshes built from a few
// solids, orthographic views, flat colours with simple lighting and drawn outlines.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QVector>
#include <cmath>
#include <vector>

namespace picgen {

struct Vec3
{
    double x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const
    {
        const double l = length();
        return l > 0 ? *this * (1.0 / l) : Vec3();
    }
};

// Surface kinds; each has one colour and shininess in the renderer.
enum class Mat { Body, Metal, Marking, Copper, Land, Board, Substrate, Hole, Plastic };

struct Tri
{
    Vec3 p[3];
    Vec3 n[3];
    Mat mat;
    int obj;
};

// A list of triangles. Every solid gets its own object id unless one is given, so that
// outlines are drawn where one solid meets another.
class Mesh
{
public:
    int newObject() { return mNextObject++; }

    // Box from its centre and three half-extent vectors (pairwise perpendicular).
    void box(const Vec3& c, const Vec3& hu, const Vec3& hv, const Vec3& hw, Mat m, int obj = -1);
    void aabox(const Vec3& lo, const Vec3& hi, Mat m, int obj = -1);
    void cylinder(const Vec3& a, const Vec3& b, double r, Mat m, int segments = 28, int obj = -1);
    void sphere(const Vec3& c, double r, Mat m, int obj = -1);
    void torus(const Vec3& c, const Vec3& axis, double majorR, double minorR, Mat m, int obj = -1);
    // A flat lead of rectangular section following a path; widthDir is across the lead.
    void ribbon(const std::vector<Vec3>& path, const Vec3& widthDir, double width, double thickness, Mat m,
                int obj = -1);
    // A round wire following a path.
    void wire(const std::vector<Vec3>& path, double r, Mat m, int obj = -1);
    void append(const Mesh& other);

    const std::vector<Tri>& tris() const { return mTris; }
    void bounds(Vec3& lo, Vec3& hi) const;

private:
    void tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& na, const Vec3& nb, const Vec3& nc, Mat m,
             int obj);
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Mat m, int obj);
    int objectOr(int obj) { return obj >= 0 ? obj : newObject(); }

    std::vector<Tri> mTris;
    int mNextObject = 1;
};

// Points of a polyline in a profile plane (s outward, z up) with its corners rounded.
std::vector<QPointF> roundedPolyline(const std::vector<QPointF>& pts, double radius, int stepsPerCorner = 6);
// Maps profile points to 3D: origin + outward * s + (0, 0, z).
std::vector<Vec3> profileTo3D(const std::vector<QPointF>& profile, const Vec3& origin, const Vec3& outward);

// Orthographic view from an azimuth and elevation (degrees); azimuth 0 looks from the front (-y).
struct View
{
    Vec3 right, up, fwd;
    double scale = 1;   // final image pixels per model unit
    QPointF offset;     // final image position of the model origin
    QPointF project(const Vec3& p) const
    {
        return {p.dot(right) * scale + offset.x(), -p.dot(up) * scale + offset.y()};
    }
};

View makeView(double azimuthDeg, double elevationDeg);
// Fits the mesh into an image of the given size with a margin in pixels; points below minZ
// are left out of the fit. A positive fixedScale keeps that scale and only centres.
void fitView(View& view, const Mesh& mesh, const QSize& size, double margin, double minZ = -1e9,
             double fixedScale = 0);
double fittedScale(const View& view, const Mesh& mesh, const QSize& size, double margin, double minZ = -1e9);

// Renders at four times the size and filters down; the background stays where nothing is drawn.
QImage render(const Mesh& mesh, const View& view, const QSize& size, const QColor& background);
// Averages factor x factor blocks (alpha included) into one pixel.
QImage boxFilter(const QImage& src, int factor);

} // namespace picgen
