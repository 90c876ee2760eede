// The arcs of every kernel: an arc of one height in the XY plane swept along its circle,
// everything else (helices, arcs in the ZX and YZ planes) as the straight moves between
// the points of its steps.

#include "zmap/cut_kernel.h"

#include "nc/path_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zmap {

namespace {

// Arcs shorter than this (radius or length) are cut as the straight move between their
// ends.
constexpr float kShortestArc = 0.005f;
// A straight step of an arc stands off its circle by this share of a cell at most.
constexpr float kStepStandOff = 0.25f;
// ArcStepEntries clamps every step to between 4 and 40 table entries.
constexpr int kFewestStepEntries = 4;
constexpr int kMostStepEntries = 40;

}  // namespace

// Counts the table entries one straight step may span. For cell 1 and radius 100 the stand-off is
// 0.25, acos(0.9975) is about 0.0707 and 0.0707 * 1000 / pi floors to 22. Radius 10 gives 71,
// which is cut to 40, and radius 10000 gives 2, which is raised to 4.
int CCutKernel::ArcStepEntries(float r, float cell)
{
    // A step of angle a stands off the circle by r (1 - cos(a / 2)); one table entry is a
    // thousandth of a turn.
    const double standOff = static_cast<double>(kStepStandOff) * cell;
    const double radius = std::fabs(static_cast<double>(r));
    // A radius not above the stand-off, or a NaN radius, would leave acos without a meaning, so
    // the most entries are used.
    if (!(radius > standOff)) {
        return kMostStepEntries;
    }
    const double halfStep = std::acos(1.0 - standOff / radius);
    const double entries = std::floor(halfStep * 1000.0 / std::numbers::pi);
    if (!(entries < kMostStepEntries)) {
        return kMostStepEntries;
    }
    return std::max(static_cast<int>(entries), kFewestStepEntries);
}

// Shifts X and Y, but not Z, by CornerOffset. The centre's Z argument is ignored and the result is
// always true.
bool CCutKernel::CutArcCcw(float x0, float y0, float z0, float x1, float y1, float z1, float cx, float cy, float,
                           float radius, float a0, float a1)
{
    const float corner = CornerOffset();
    LayArc({x0 + corner, y0 + corner, z0}, {x1 + corner, y1 + corner, z1}, cx + corner, cy + corner, radius, a0, a1,
           false);
    return true;
}

// Takes the end point and angle first. LayArc lays the arc counter-clockwise from end to start
// and, with reversed set, cuts it from the start point.
bool CCutKernel::CutArcCw(float xe, float ye, float ze, float xs, float ys, float zs, float cx, float cy, float,
                          float radius, float ae, float as)
{
    const float corner = CornerOffset();
    LayArc({xe + corner, ye + corner, ze}, {xs + corner, ys + corner, zs}, cx + corner, cy + corner, radius, ae, as,
           true);
    return true;
}

// a and b, with aa and ab, are the ends in counter-clockwise order. reversed only picks which end
// the tool starts from.
void CCutKernel::LayArc(simulate::Point3f a, simulate::Point3f b, float cx, float cy, float radius, float aa,
                        float ab, bool reversed)
{
    // Equal ends with a negative radius go on past this test; if the angles are equal too, they
    // become a full turn.
    if (a == b && radius >= 0.0f) {
        return;  // no move
    }
    const simulate::Point3f& start = reversed ? b : a;
    const simulate::Point3f& end = reversed ? a : b;
    const float r = AbsFloat(radius);
    // Equal angles with the end on the start in the plane: a full turn (see PathArc).
    const bool fullTurn = aa == ab && a.x == b.x && a.y == b.y;
    // With aa 6.109 and ab 0.175 the sweep wraps to 0.175 - 6.109 + 6.283, about 0.349 rad. Equal
    // angles with different ends give 0, which the next test cuts as a straight move.
    const float sweep = fullTurn ? 2.0f * m_pi : aa <= ab ? ab - aa : ab - aa + 2.0f * m_pi;
    // The negated tests also send a NaN radius or sweep to the straight move.
    if (!(r > kShortestArc) || !(sweep * r > kShortestArc)) {
        CutSegment(start.x, start.y, start.z, end.x, end.y, end.z);
        return;
    }
    // A level arc is swept as a band, with its ends in cutting order and its angles
    // counter-clockwise from aa.
    if (a.z == b.z) {
        LevelArc arc{start.x, start.y, end.x, end.y, a.z, {}};
        arc.band = {cx, cy, r, 0.0f, aa, sweep};
        CutLevelArc(arc);
        return;
    }
    // A helix is cut in straight steps, with the centre placed at the height of a.
    simulate::ArcSpan span;
    span.start = a;
    span.end = b;
    span.centre = {cx, cy, a.z};
    span.radius = r;
    span.startAngle = aa;
    span.endAngle = ab;
    span.plane = simulate::kPlaneXY;
    CutArcSteps(span, reversed);
}

// CutStepPoints only reads what ArcStepPoints left in m_arcPoints, so this order is required.
void CCutKernel::CutArcSteps(const simulate::ArcSpan& span, bool reversed)
{
    ArcStepPoints(span);
    CutStepPoints(reversed);
}

void CCutKernel::ArcStepPoints(const simulate::ArcSpan& span)
{
    // The view's steps (one table point every so many entries), as many as the cell needs.
    const int entries = ArcStepEntries(span.radius, m_cell);
    const float radius = AbsFloat(span.radius);
    // For radius 100 and cell 1 (22 entries) the scale is 500 / (pi * 100 * 21.5), about 0.074. A
    // zero radius uses 1.
    const float zoomScale =
        radius > 0.0f ? 500.0f / (m_pi * radius * (static_cast<float>(entries) - 0.5f)) : 1.0f;
    // The capacity stays between arcs, so the reserve is not repeated once it is there.
    if (m_arcPoints.capacity() < simulate::kMaxArcVertices) {
        m_arcPoints.reserve(simulate::kMaxArcVertices);
    }
    simulate::CcwArc(*m_unitCircle, span, zoomScale, m_arcPoints);
}

// When reversed, the walk runs from the last point to the first: three points give the moves 2 to
// 1, then 1 to 0. No points means nothing is cut.
void CCutKernel::CutStepPoints(bool reversed)
{
    const std::size_t count = m_arcPoints.size();
    // A single point is still cut, as a move of zero length.
    if (count == 1) {
        const simulate::Point3f& p = m_arcPoints.front();
        CutSegment(p.x, p.y, p.z, p.x, p.y, p.z);
        return;
    }
    for (std::size_t k = 1; k < count; ++k) {
        const simulate::Point3f& p = m_arcPoints[reversed ? count - k : k - 1];
        const simulate::Point3f& q = m_arcPoints[reversed ? count - k - 1 : k];
        CutSegment(p.x, p.y, p.z, q.x, q.y, q.z);
    }
}

// Works out the steps in the arc's own coordinates. Each point is then mapped into the world and
// shifted by the offsets, in place, and the points are cut in programmed order. The box spans the
// points in X and Y but keeps only their lowest Z. It stays empty when there are no points.
CCutKernel::MoveBox CCutKernel::CutTransformedArc(const nc::PathArc& arc, bool clockwise, const nc::PathMatrix& toWorld,
                                                  float offsetX, float offsetY, float offsetZ)
{
    const simulate::Point3f start{arc.startX, arc.startY, arc.startZ};
    const simulate::Point3f end{arc.endX, arc.endY, arc.endZ};
    const bool inXY = arc.plane != nc::kPlaneZX && arc.plane != nc::kPlaneYZ;
    // Only XY arcs are dropped this way. ZX and YZ arcs with equal ends are still stepped.
    if (inXY && start == end && arc.radius >= 0.0f) {
        return {};  // no move, as for an arc in machine coordinates
    }
    // The steps where the program put them, counter-clockwise from the first point.
    simulate::ArcSpan span;
    span.start = clockwise ? end : start;
    span.end = clockwise ? start : end;
    span.centre = {arc.centreX, arc.centreY, inXY ? span.start.z : arc.centreZ};
    span.radius = arc.radius;
    span.startAngle = clockwise ? arc.endAngle : arc.startAngle;
    span.endAngle = clockwise ? arc.startAngle : arc.endAngle;
    span.plane = inXY ? simulate::kPlaneXY : arc.plane;
    ArcStepPoints(span);
    MoveBox box;
    for (simulate::Point3f& p : m_arcPoints) {
        const nc::WorldPoint w = nc::toWorld(toWorld, p.x, p.y, p.z);
        p = {w.x + offsetX, w.y + offsetY, w.z + offsetZ};
        if (box.empty) {
            box = {p.x, p.x, p.y, p.y, p.z, false};
        } else {
            box.minX = std::min(box.minX, p.x);
            box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxY = std::max(box.maxY, p.y);
            box.lowZ = std::min(box.lowZ, p.z);
        }
    }
    CutStepPoints(clockwise);
    return box;
}

// The offsets move X and Y only. Clockwise XY arcs are passed with their ends and angles swapped
// so they are laid counter-clockwise. ZX and YZ arcs are always cut as steps.
void CCutKernel::CutArc(const nc::PathArc& arc, bool clockwise, float offsetX, float offsetY)
{
    const simulate::Point3f start{arc.startX + offsetX, arc.startY + offsetY, arc.startZ};
    const simulate::Point3f end{arc.endX + offsetX, arc.endY + offsetY, arc.endZ};
    const float cx = arc.centreX + offsetX;
    const float cy = arc.centreY + offsetY;
    if (arc.plane != nc::kPlaneZX && arc.plane != nc::kPlaneYZ) {
        if (clockwise) {
            LayArc(end, start, cx, cy, arc.radius, arc.endAngle, arc.startAngle, true);
        } else {
            LayArc(start, end, cx, cy, arc.radius, arc.startAngle, arc.endAngle, false);
        }
        return;
    }
    simulate::ArcSpan span;
    span.start = clockwise ? end : start;
    span.end = clockwise ? start : end;
    span.centre = {cx, cy, arc.centreZ};
    span.radius = arc.radius;
    span.startAngle = clockwise ? arc.endAngle : arc.startAngle;
    span.endAngle = clockwise ? arc.startAngle : arc.endAngle;
    span.plane = arc.plane;
    CutArcSteps(span, clockwise);
}

// Equal Z gives a level cut, otherwise a ramp. Each takes its along-X form when Y changes by at
// most 0.001, or its along-Y form when X does. Y is tested first, so a move that keeps both within
// 0.001 is cut along X. Z is compared exactly.
void CCutKernel::CutSegment(float x0, float y0, float z0, float x1, float y1, float z1)
{
    if (z0 == z1) {
        if (AbsFloat(y0 - y1) <= 0.001f) {
            CutLevelAlongX(x0, y0, z0, x1, y1);
        } else if (AbsFloat(x0 - x1) <= 0.001f) {
            CutLevelAlongY(x0, y0, z0, x1, y1);
        } else {
            CutLevel(x0, y0, z0, x1, y1);
        }
        return;
    }
    if (AbsFloat(y0 - y1) <= 0.001f) {
        CutRampAlongX(x0, y0, z0, x1, y1, z1);
    } else if (AbsFloat(x0 - x1) <= 0.001f) {
        CutRampAlongY(x0, y0, z0, x1, y1, z1);
    } else {
        CutRamp(x0, y0, z0, x1, y1, z1);
    }
}

// Widens an arc's end bounds (xa and xb in X, ya and yb in Y) by the extremes of the circle that
// the arc passes. If the ends lie on both sides of Y = cy, the arc reaches cx - r when a is above
// and cx + r otherwise; X is handled the same way. Both tests read the saved original values. A
// negative radius with no crossing takes the whole circle in that axis. For centre (0,0), r 5 and
// ends (0,5) and (0,-5), xa becomes 0 and xb becomes -5, the left half.
void CCutKernel::GrowArcBox(float* xa, float* xb, float* ya, float* yb, float cx, float cy, float radius)
{
    const float r = AbsFloat(radius);
    const float xa0 = *xa, xb0 = *xb, ya0 = *ya, yb0 = *yb;
    if ((ya0 > cy) != (yb0 > cy)) {
        if (ya0 > cy) {
            *xa = std::max(xa0, xb0);
            *xb = cx - r;
        } else {
            *xb = std::min(xa0, xb0);
            *xa = cx + r;
        }
    } else if (radius < 0.0f) {
        *xa = cx - radius;
        *xb = cx + radius;
    }
    if ((xa0 > cx) != (xb0 > cx)) {
        if (xa0 > cx) {
            *yb = std::min(ya0, yb0);
            *ya = cy + r;
        } else {
            *ya = std::max(ya0, yb0);
            *yb = cy - r;
        }
    } else if (radius < 0.0f) {
        *ya = cy - radius;
        *yb = cy + radius;
    }
}

}  // namespace zmap
