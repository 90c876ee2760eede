/*
 * Moves a triangle part in place by rewriting its vertex array, and for rotation and mirror its
 * normals too. Rotate and Mirror each build a local frame from a box corner off the axis or a
 * second point in the plane, then invert it. They compose frame × local change × inverse into one
 * matrix, which UpdateTriangles applies to each vertex in double. Frames and inverses are stored
 * as floats, and every pass ends by storing a box rebuilt from the written vertices.
 */
#include "cutting/part/part_transform.h"

#include "modelgate/modelgate.h"
#include "simulate/matrix4.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <utility>

namespace cutting {

namespace {

using Point = CPartTransform::Point;
using Frame = CPartTransform::Frame;
using InverseFrame = CPartTransform::InverseFrame;

struct Vec {
    double x;
    double y;
    double z;
};

Vec toVec(const Point& p) { return {p[0], p[1], p[2]}; }
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, const Vec& v) { return {s * v.x, s * v.y, s * v.z}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(const Vec& v) { return std::sqrt(dot(v, v)); }

// A reference point this close to the axis, relative to its distance from the first axis
// point, lies on the axis within rounding: the direction to it would be noise.
constexpr double kOnAxisRatio = 1e-6;
// A component of a plane normal at or below this counts as zero.
constexpr double kZeroComponent = static_cast<double>(1e-20f);
constexpr double kDegreesPerHalfTurn = 180.0;

// Packs the axes and origin as the four columns of a column-order matrix, narrowed to float, so it
// maps local (a, b, c) to origin + a·x + b·y + c·z.
Frame frameOf(const Vec& x, const Vec& y, const Vec& z, const Vec& origin)
{
    const auto f = [](double v) { return static_cast<float>(v); };
    return {f(x.x), f(x.y), f(x.z), 0.0f, f(y.x), f(y.y), f(y.z), 0.0f,
            f(z.x), f(z.y), f(z.z), 0.0f, f(origin.x), f(origin.y), f(origin.z), 1.0f};
}

// frame times the matrix whose first three rows are given and whose last row is
// (0, 0, 0, 1).
Frame multiplyRows(const Frame& frame, const std::array<std::array<double, 4>, 3>& rows)
{
    // Starting from identity leaves the last row (0, 0, 0, 1); the three given rows are written
    // transposed into column order, at c·4 + r.
    simulate::Matrix4 right = simulate::identityMatrix();
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            right[c * 4 + r] = static_cast<float>(rows[r][c]);
        }
    }
    return simulate::multiply(frame, right);
}

std::array<double, 4> rowOf(const InverseFrame& inverse, int row)
{
    return {inverse[row * 4], inverse[row * 4 + 1], inverse[row * 4 + 2], inverse[row * 4 + 3]};
}

// Starts inverted, max at -FLT_MAX and min at FLT_MAX, so the first vertex sets both bounds;
// std::fmax and std::fmin return the other argument when one is NaN, so a NaN coordinate never
// enters the box.
class BoxTracker {
public:
    void add(const float* v)
    {
        for (int axis = 0; axis < 3; ++axis) {
            m_max[axis] = std::fmax(m_max[axis], v[axis]);
            m_min[axis] = std::fmin(m_min[axis], v[axis]);
        }
    }
    void storeIn(QLTriangles& part) const
    {
        part.SetBoundingBox(m_max[0], m_min[0], m_max[1], m_min[1], m_max[2], m_min[2]);
    }

private:
    float m_max[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    float m_min[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
};

}  // namespace

CPartTransform::CPartTransform(QLTriangles* part) : m_pPart(part), m_fPi(static_cast<float>(std::acos(-1.0))) {}

void CPartTransform::Translate(float dx, float dy, float dz)
{
    if (m_pPart == nullptr) {
        return;
    }
    const unsigned count = m_pPart->GetVertexCount();
    float* vertices = m_pPart->GetVertices();
    // The count is of vertices of three floats each; one that is not a multiple of three is not
    // whole triangles, and the part, box included, is left untouched. Normals are not touched,
    // since a translation does not change them.
    if (count == 0 || vertices == nullptr || count % 3 != 0) {
        return;
    }
    BoxTracker box;
    for (unsigned i = 0; i < count; ++i) {
        float* v = vertices + std::size_t{i} * 3;
        v[0] += dx;
        v[1] += dy;
        v[2] += dz;
        box.add(v);
    }
    box.storeIn(*m_pPart);
}

bool CPartTransform::Rotate(float x1, float y1, float z1, float x2, float y2, float z2, float angle, float tolerance)
{
    if (m_pPart == nullptr) {
        return false;
    }
    const Point a{x1, y1, z1};
    const Point b{x2, y2, z2};
    Point reference{};
    Frame frame{};
    InverseFrame inverse{};
    // Every step runs before UpdateTriangles writes anything, so a failure leaves the part as it
    // was: all eight corners on the axis, a corner within rounding of it, or a singular frame.
    if (!FindCornerOffAxis(a, b, tolerance, reference) || !FrameFromAxis(a, b, reference, frame)
        || !InvertFrame(frame, inverse)) {
        return false;
    }
    return UpdateTriangles(ComposeRotation(frame, inverse, angle), false);
}

bool CPartTransform::Mirror(float i, float j, float k, float x, float y, float z)
{
    if (m_pPart == nullptr) {
        return false;
    }
    const Point normal{i, j, k};
    const Point p{x, y, z};
    Point q{};
    Frame frame{};
    InverseFrame inverse{};
    if (!SecondPlanePoint(normal, p, q) || !FrameFromPlane(normal, p, q, frame) || !InvertFrame(frame, inverse)) {
        return false;
    }
    // A reflection reverses orientation, so the winding is swapped back in UpdateTriangles.
    return UpdateTriangles(ComposeMirror(frame, inverse), true);
}

// Compares the parameter t = (r − a) / (b − a) on each axis where a and b differ; on an axis where
// they agree, r must agree exactly. tolerance bounds the spread of t, not a distance. Example: a
// (0, 0, 0), b (1, 1, 0), r (2, 2.0001, 0) gives t 2 and 2.0001 with an equal z, so with tolerance
// 0.001 r lies on the line.
bool CPartTransform::IsPointOnLine(const Point& a, const Point& b, const Point& r, float tolerance)
{
    float parameters[3];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        if (a[k] != b[k]) {
            parameters[count++] = (r[k] - a[k]) / (b[k] - a[k]);
        } else if (r[k] != a[k]) {
            return false;
        }
    }
    switch (count) {
    case 1:
        return true;
    case 2:
        return std::fabs(parameters[0] - parameters[1]) < tolerance;
    case 3:
        return std::fabs(parameters[0] - parameters[1]) < tolerance
               && std::fabs(parameters[1] - parameters[2]) < tolerance;
    default:
        return false;  // the two line points coincide
    }
}

// Takes the first corner of the stored box, in the listed order, off the axis. Any off-axis point
// would do: it only fixes the frame's x direction, and the composed rotation about the axis does
// not depend on it.
bool CPartTransform::FindCornerOffAxis(const Point& a, const Point& b, float tolerance, Point& corner) const
{
    float maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
    m_pPart->GetBoundingBox(&maxX, &minX, &maxY, &minY, &maxZ, &minZ);
    const Point corners[8] = {{maxX, maxY, maxZ}, {minX, maxY, maxZ}, {minX, minY, maxZ}, {maxX, minY, maxZ},
                              {maxX, maxY, minZ}, {minX, maxY, minZ}, {minX, minY, minZ}, {maxX, minY, minZ}};
    for (const Point& candidate : corners) {
        if (!IsPointOnLine(a, b, candidate, tolerance)) {
            corner = candidate;
            return true;
        }
    }
    return false;
}

// Builds a right-handed orthonormal frame: z runs from a to b, the origin is the foot of r's
// perpendicular on the axis, x points from that foot to r, and y = z × x. With the origin on the
// axis, turning about the frame's z turns about the given axis.
bool CPartTransform::FrameFromAxis(const Point& a, const Point& b, const Point& r, Frame& frame)
{
    const Vec origin = toVec(a);
    Vec z = toVec(b) - origin;
    const double zLength = length(z);
    if (zLength == 0.0) {
        return false;
    }
    z = (1.0 / zLength) * z;
    const Vec fromA = toVec(r) - origin;
    const Vec foot = origin + dot(fromA, z) * z;
    Vec x = toVec(r) - foot;
    const double xLength = length(x);
    // Example: r 100 from a and 5e-5 off the axis gives 5e-5 ≤ 1e-6 × 100 = 1e-4, so the frame is
    // refused.
    if (xLength == 0.0 || xLength <= kOnAxisRatio * length(fromA)) {
        return false;
    }
    x = (1.0 / xLength) * x;
    Vec y = cross(z, x);
    const double yLength = length(y);
    if (yLength == 0.0) {
        return false;
    }
    y = (1.0 / yLength) * y;
    frame = frameOf(x, y, z, foot);
    return true;
}

// Inverts the 3 × 3 part by its adjugate over its determinant, in double, then appends t = −R⁻¹ ·
// origin to each row. Only an exactly zero determinant fails; the axis frames here have
// determinant 1, and the plane frames the normal's length.
bool CPartTransform::InvertFrame(const Frame& frame, InverseFrame& inverse)
{
    const auto m = [&frame](int r, int c) { return static_cast<double>(frame[c * 4 + r]); };
    const double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1))
                       - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0))
                       + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    if (det == 0.0) {
        inverse[0] = FLT_MAX;
        return false;
    }
    const double rows[3][3] = {
        {m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1), m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2),
         m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)},
        {m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2), m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0),
         m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2)},
        {m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0), m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1),
         m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)},
    };
    for (int r = 0; r < 3; ++r) {
        double t = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double value = rows[r][c] / det;
            inverse[r * 4 + c] = static_cast<float>(value);
            // So r · origin + t = 0: the frame's origin maps to local zero.
            t -= value * m(c, 3);
        }
        inverse[r * 4 + 3] = static_cast<float>(t);
    }
    return true;
}

// Returns frame × Rz(θ) × inverse: the local x and y rows are mixed as x' = c·x − s·y, y' = s·x +
// c·y, and the local z row is kept. Example: 90 degrees gives c ≈ 0, s = 1, so x' = −y and y' = x,
// a quarter turn counter-clockwise seen from b towards a.
CPartTransform::Frame CPartTransform::ComposeRotation(const Frame& frame, const InverseFrame& inverse,
                                                      float angle) const
{
    const double theta = angle * static_cast<double>(m_fPi) * (1.0 / kDegreesPerHalfTurn);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const auto r0 = rowOf(inverse, 0);
    const auto r1 = rowOf(inverse, 1);
    std::array<std::array<double, 4>, 3> rows{};
    for (int k = 0; k < 4; ++k) {
        rows[0][k] = c * r0[k] - s * r1[k];
        rows[1][k] = s * r0[k] + c * r1[k];
    }
    rows[2] = rowOf(inverse, 2);
    return multiplyRows(frame, rows);
}

// Finds q = p + offset with offset perpendicular to the normal, so q lies in the plane. Components
// at or below kZeroComponent count as zero, and the rest are solved for a zero dot product.
// Example: normal (1, 2, 4) gives offset (1, 1, −0.75), and 1 + 2 − 3 = 0.
bool CPartTransform::SecondPlanePoint(const Point& normal, const Point& p, Point& q)
{
    const float i = normal[0], j = normal[1], k = normal[2];
    if (i == 0.0f && j == 0.0f && k == 0.0f) {
        return false;
    }
    const bool hasI = std::fabs(static_cast<double>(i)) > kZeroComponent;
    const bool hasJ = std::fabs(static_cast<double>(j)) > kZeroComponent;
    const bool hasK = std::fabs(static_cast<double>(k)) > kZeroComponent;
    Point offset{};
    if (!hasI && !hasJ) {
        offset = {1.0f, 1.0f, 0.0f};
    } else if (!hasI && !hasK) {
        offset = {1.0f, 0.0f, 1.0f};
    } else if (!hasJ && !hasK) {
        offset = {0.0f, 1.0f, 1.0f};
    } else if (!hasI) {
        // The divisor in each of these branches is a component counted as non-zero, since the
        // branches above took every case where it is not.
        offset = {1.0f, 1.0f, -j / k};
    } else if (!hasJ) {
        offset = {1.0f, 1.0f, -i / k};
    } else if (!hasK) {
        offset = {1.0f, -i / j, 1.0f};
    } else {
        offset = {1.0f, 1.0f, -(i + j) / k};
    }
    q = {p[0] + offset[0], p[1] + offset[1], p[2] + offset[2]};
    return true;
}

// Origin p, x the unit direction p → q, z the normal unnormalised, y = n × x normalised. The
// normal's length does not matter: the inverse's third row measures along n in units of n, and the
// frame maps back with the same n.
bool CPartTransform::FrameFromPlane(const Point& normal, const Point& p, const Point& q, Frame& frame)
{
    Vec x = toVec(q) - toVec(p);
    const double xLength = length(x);
    if (xLength == 0.0) {
        return false;
    }
    x = (1.0 / xLength) * x;
    const Vec n = toVec(normal);
    Vec y = cross(n, x);
    const double yLength = length(y);
    if (yLength == 0.0) {
        return false;
    }
    y = (1.0 / yLength) * y;
    frame = frameOf(x, y, n, toVec(p));
    return true;
}

// Returns frame × diag(1, 1, −1) × inverse: negating the third row flips the coordinate along the
// normal, so points on the plane, at zero, stay put.
CPartTransform::Frame CPartTransform::ComposeMirror(const Frame& frame, const InverseFrame& inverse)
{
    std::array<std::array<double, 4>, 3> rows{rowOf(inverse, 0), rowOf(inverse, 1), rowOf(inverse, 2)};
    for (double& value : rows[2]) {
        value = -value;
    }
    return multiplyRows(frame, rows);
}

bool CPartTransform::UpdateTriangles(const Frame& matrix, bool reverseWinding)
{
    const unsigned triangles = m_pPart->GetTriangleCount();
    float* vertices = m_pPart->GetVertices();
    float* normals = m_pPart->GetNormals();
    if (triangles == 0 || vertices == nullptr || normals == nullptr) {
        return false;
    }
    const auto m = [&matrix](int r, int c) { return static_cast<double>(matrix[c * 4 + r]); };
    BoxTracker box;
    for (unsigned t = 0; t < triangles; ++t) {
        float* v = vertices + std::size_t{t} * 9;
        Vec moved[3];
        for (int i = 0; i < 3; ++i) {
            const double x = v[3 * i], y = v[3 * i + 1], z = v[3 * i + 2];
            moved[i] = {m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3),
                        m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3),
                        m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3)};
        }
        if (reverseWinding) {
            // Swapping the second and third vertex undoes the winding the reflection reversed.
            std::swap(moved[1], moved[2]);
        }
        for (int i = 0; i < 3; ++i) {
            v[3 * i] = static_cast<float>(moved[i].x);
            v[3 * i + 1] = static_cast<float>(moved[i].y);
            v[3 * i + 2] = static_cast<float>(moved[i].z);
            box.add(v + 3 * i);
        }
        // From the stored floats, so that the normal matches the vertices as kept.
        const Vec a = {v[0], v[1], v[2]};
        const Vec b = {v[3], v[4], v[5]};
        const Vec c = {v[6], v[7], v[8]};
        // (b − a) × (c − b) equals (b − a) × (c − a): it follows the winding by the right-hand
        // rule and is left unnormalised, its length twice the triangle's area.
        const Vec n = cross(b - a, c - b);
        float* normal = normals + std::size_t{t} * 3;
        normal[0] = static_cast<float>(n.x);
        normal[1] = static_cast<float>(n.y);
        normal[2] = static_cast<float>(n.z);
    }
    box.storeIn(*m_pPart);
    return true;
}

}  // namespace cutting
