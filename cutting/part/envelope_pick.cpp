/*
 * Tests a click square against the screen images of envelope edges and circles, and returns a
 * snapped point on the first one hit. Points are projected with the x and y rows of the
 * column-order model-view; depth is dropped. A screen bounding box first accepts or rejects
 * cheaply; only a partial overlap runs the exact test. For a circle, the square's corners are
 * carried back through the inverse frame and slid along the view direction onto the circle's
 * plane, and the sides of that quadrilateral are tested against the circle. EnvelopePicker holds
 * either box edges or cylinder circles and tries segments before circles.
 */
#include "cutting/part/envelope_pick.h"

#include "numtext/read_out.h"

#include <cfloat>
#include <cmath>

namespace cutting {

namespace {

constexpr int kPickedPointDecimals = 4;

struct ScreenPoint {
    float x;
    float y;
};

// Row 0 and row 1 of a column-order matrix, applied to (p, 1).
ScreenPoint project(const simulate::Matrix4& m, const PickPoint& p)
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]};
}

bool within(float value, float low, float high) { return value >= low && value <= high; }

// A segment that neither lies inside nor beside the square: whether it passes through it.
bool crossesSquare(ScreenPoint s, ScreenPoint e, const PickSquare& square)
{
    const float left = square.x - kPickHalfSide;
    const float right = square.x + kPickHalfSide;
    const float bottom = square.y - kPickHalfSide;
    const float top = square.y + kPickHalfSide;
    // Vertical and horizontal segments are handled apart, because the side-line parameters below
    // would divide by zero.
    if (s.x == e.x) {
        return within(s.x, left, right) && std::max(s.y, e.y) >= bottom && std::min(s.y, e.y) <= top;
    }
    if (s.y == e.y) {
        return within(s.y, bottom, top) && std::max(s.x, e.x) >= left && std::min(s.x, e.x) <= right;
    }
    // The side lines top, bottom, right, left in turn.
    for (const float y : {top, bottom}) {
        const float t = (y - s.y) / (e.y - s.y);
        if (within(t, 0.0f, 1.0f) && within(s.x + t * (e.x - s.x), left, right)) {
            return true;
        }
    }
    for (const float x : {right, left}) {
        const float t = (x - s.x) / (e.x - s.x);
        if (within(t, 0.0f, 1.0f) && within(s.y + t * (e.y - s.y), bottom, top)) {
            return true;
        }
    }
    return false;
}

float squaredDistance(ScreenPoint p, const PickSquare& square)
{
    const float dx = p.x - square.x;
    const float dy = p.y - square.y;
    return dx * dx + dy * dy;
}

// The eye point (x, y, 0) in world coordinates.
PickPoint eyeToWorld(const CPartTransform::InverseFrame& inv, float x, float y)
{
    // The frame's third column is skipped, because the eye z is 0.
    return {inv[0] * x + inv[1] * y + inv[3], inv[4] * x + inv[5] * y + inv[7], inv[8] * x + inv[9] * y + inv[11]};
}

// Whether the circle's outline passes through the square, seen along the view direction.
bool outlineCrossesSquare(const CPartTransform::InverseFrame& inv, const PickCircle& circle, const PickSquare& square)
{
    // FLT_MAX in the first element marks a frame that could not be inverted; then only the Inside
    // case of the box test can find the circle.
    if (inv[0] == FLT_MAX) {
        return false;
    }
    // The eye's -z axis in world coordinates.
    double dx = -inv[2];
    double dy = -inv[6];
    double dz = -inv[10];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length == 0.0) {
        return false;
    }
    dx /= length;
    dy /= length;
    dz /= length;
    // A horizontal view never reaches the circle's plane.
    if (dz == 0.0) {
        return false;
    }
    const float h = kPickHalfSide;
    const std::array<ScreenPoint, 4> corners{{{square.x + h, square.y + h},
                                              {square.x - h, square.y + h},
                                              {square.x - h, square.y - h},
                                              {square.x + h, square.y - h}}};
    std::array<ScreenPoint, 4> onPlane{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const PickPoint p = eyeToWorld(inv, corners[i].x, corners[i].y);
        // The distance along the view direction from the corner's world point to the height of the
        // circle.
        const double along = (circle.z - p[2]) / dz;
        onPlane[i] = {static_cast<float>(p[0] + along * dx), static_cast<float>(p[1] + along * dy)};
    }
    for (std::size_t i = 0; i < onPlane.size(); ++i) {
        const ScreenPoint s = onPlane[i];
        const ScreenPoint e = onPlane[(i + 1) % onPlane.size()];
        // Only the outline counts: a square lying wholly inside the circle crosses none of its
        // sides and gives false.
        if (SegmentCrossesCircle(s.x, s.y, e.x, e.y, circle.x, circle.y, circle.r)) {
            return true;
        }
    }
    return false;
}

}  // namespace

BoxClass ClassifyBox(float minX, float maxX, float minY, float maxY, const PickSquare& square)
{
    const float left = square.x - kPickHalfSide;
    const float right = square.x + kPickHalfSide;
    const float bottom = square.y - kPickHalfSide;
    const float top = square.y + kPickHalfSide;
    // Inside uses inclusive bounds; Outside uses strict ones, so a box touching an edge is
    // Partial.
    if (minX >= left && maxX <= right && minY >= bottom && maxY <= top) {
        return BoxClass::Inside;
    }
    if (maxX < left || minX > right || maxY < bottom || minY > top) {
        return BoxClass::Outside;
    }
    return BoxClass::Partial;
}

std::optional<PickPoint> HitSegment(const simulate::Matrix4& modelView, const PickSegment& segment,
                                    const PickSquare& square, SnapMode mode)
{
    const ScreenPoint s = project(modelView, segment.a);
    const ScreenPoint e = project(modelView, segment.b);
    const BoxClass place = ClassifyBox(std::min(s.x, e.x), std::max(s.x, e.x), std::min(s.y, e.y), std::max(s.y, e.y), square);
    // A partial box can overlap the square while the segment itself misses it, so only the exact
    // crossing test decides.
    if (place == BoxClass::Outside || (place == BoxClass::Partial && !crossesSquare(s, e, square))) {
        return std::nullopt;
    }
    switch (mode) {
    case SnapMode::EndPoint:
        // On equal screen distances the first end, a, wins.
        return squaredDistance(s, square) <= squaredDistance(e, square) ? segment.a : segment.b;
    case SnapMode::MidPoint:
        return PickPoint{(segment.a[0] + segment.b[0]) / 2.0f, (segment.a[1] + segment.b[1]) / 2.0f,
                         (segment.a[2] + segment.b[2]) / 2.0f};
    case SnapMode::Centre:
        break;
    }
    return std::nullopt;
}

bool SegmentCrossesCircle(float sx, float sy, float ex, float ey, float cx, float cy, float r)
{
    // Points s + t·q with |s + t·q − c|² = r² give qq·t² − 2·uq·t + (|u|² − r²) = 0. Example: s
    // (−2, 0), e (2, 0), centre (0, 0), r 1: qq 16, uq 8, discriminant 64 − 16·3 = 16, so t is
    // 0.25 and 0.75, a hit. A segment wholly inside the circle has both roots outside [0, 1].
    const double qx = double{ex} - sx;
    const double qy = double{ey} - sy;
    const double ux = double{cx} - sx;
    const double uy = double{cy} - sy;
    const double qq = qx * qx + qy * qy;
    // A zero-length segment has no direction to solve along.
    if (qq == 0.0) {
        return false;
    }
    const double uq = ux * qx + uy * qy;
    const double discriminant = uq * uq - qq * (ux * ux + uy * uy - double{r} * r);
    if (discriminant < 0.0) {
        return false;
    }
    const double root = std::sqrt(discriminant);
    const double t1 = (uq - root) / qq;
    const double t2 = (uq + root) / qq;
    return (t1 >= 0.0 && t1 <= 1.0) || (t2 >= 0.0 && t2 <= 1.0);
}

std::optional<PickPoint> HitCircle(const simulate::Matrix4& modelView, const CPartTransform::InverseFrame& inverse,
                                   const PickCircle& circle, const PickSquare& square, SnapMode mode)
{
    const float x = circle.x;
    const float y = circle.y;
    const float r = circle.r;
    float minX = FLT_MAX;
    float maxX = -FLT_MAX;
    float minY = FLT_MAX;
    float maxY = -FLT_MAX;
    // The circle lies inside its world bounding square, and projection keeps that containment, so
    // these four corners bound its screen image.
    for (const PickPoint& corner : {PickPoint{x + r, y + r, circle.z}, PickPoint{x - r, y + r, circle.z},
                                    PickPoint{x - r, y - r, circle.z}, PickPoint{x + r, y - r, circle.z}}) {
        const ScreenPoint p = project(modelView, corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const BoxClass place = ClassifyBox(minX, maxX, minY, maxY, square);
    if (place == BoxClass::Outside || (place == BoxClass::Partial && !outlineCrossesSquare(inverse, circle, square))) {
        return std::nullopt;
    }
    switch (mode) {
    case SnapMode::EndPoint:
        // EndPoint and MidPoint give the circle's +x and −x points.
        return PickPoint{x + r, y, circle.z};
    case SnapMode::MidPoint:
        return PickPoint{x - r, y, circle.z};
    case SnapMode::Centre:
        return PickPoint{x, y, circle.z};
    }
    return std::nullopt;
}

std::vector<PickSegment> BoxEdges(const PartBox& box)
{
    const float maxX = box[0], minX = box[1], maxY = box[2], minY = box[3], maxZ = box[4], minZ = box[5];
    const std::array<PickPoint, 8> corners{{{maxX, maxY, maxZ}, {minX, maxY, maxZ}, {minX, minY, maxZ}, {maxX, minY, maxZ},
                                            {maxX, maxY, minZ}, {minX, maxY, minZ}, {minX, minY, minZ}, {maxX, minY, minZ}}};
    static constexpr std::array<std::array<int, 2>, 12> kEdges{
        {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
    std::vector<PickSegment> edges;
    edges.reserve(kEdges.size());
    for (const auto& [from, to] : kEdges) {
        edges.push_back({corners[from], corners[to]});
    }
    return edges;
}

std::vector<PickCircle> CylinderCircles(float cx, float cy, float r, float maxZ, float minZ)
{
    // The negated test also rejects a NaN radius.
    if (!(r > 0.0f)) {
        return {};
    }
    return {{cx, cy, maxZ, r}, {cx, cy, minZ, r}};
}

void EnvelopePicker::SetBox(const PartBox& box)
{
    m_segments = BoxEdges(box);
    // One envelope at a time: setting a box drops the circles, and SetCylinder drops the segments.
    m_circles.clear();
}

void EnvelopePicker::SetCylinder(float cx, float cy, float r, float maxZ, float minZ)
{
    m_segments.clear();
    m_circles = CylinderCircles(cx, cy, r, maxZ, minZ);
}

void EnvelopePicker::Clear()
{
    m_segments.clear();
    m_circles.clear();
}

std::optional<PickPoint> EnvelopePicker::Pick(const simulate::Matrix4& modelView, const PickSquare& square,
                                              SnapMode mode) const
{
    for (const PickSegment& segment : m_segments) {
        if (auto hit = HitSegment(modelView, segment, square, mode)) {
            return hit;
        }
    }
    if (m_circles.empty()) {
        return std::nullopt;
    }
    // The inverse is worked out only when there are circles to test, once per pick.
    CPartTransform::InverseFrame inverse{};
    CPartTransform::InvertFrame(modelView, inverse);
    for (const PickCircle& circle : m_circles) {
        if (auto hit = HitCircle(modelView, inverse, circle, square, mode)) {
            return hit;
        }
    }
    return std::nullopt;
}

std::string PickedPointText(const PickPoint& point)
{
    // The three values are joined by commas with no spaces.
    return app::ReadOut(point[0], kPickedPointDecimals) + ',' + app::ReadOut(point[1], kPickedPointDecimals) + ','
           + app::ReadOut(point[2], kPickedPointDecimals);
}

}  // namespace cutting
