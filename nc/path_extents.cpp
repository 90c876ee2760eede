/*
 * Grows a run's bounding box by an arc in its own plane and resets the box to its inverted start.
 * MergeArc turns a clockwise arc into the counter-clockwise one with the same points. It then
 * finds which axis extremes of the circle the arc passes, judged by the sides of the centre its
 * endpoints lie on, and merges the two opposite corners of the resulting box.
 */
#include "nc/path_extents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nc {
namespace {

constexpr float kSideTolerance = 0.005f;

// In-plane axes u, v and the normal w of the arc's plane, as indexes of X, Y, Z.
struct PlaneAxes {
    int u, v, w;
};

PlaneAxes axesOf(int plane)
{
    switch (plane) {
    // ZX puts Z on u and X on v; any plane value other than ZX or YZ is taken as XY.
    case kPlaneZX: return {2, 0, 1};
    case kPlaneYZ: return {1, 2, 0};
    default: return {0, 1, 2};
    }
}

}  // namespace

void PathExtents::Reset()
{
    constexpr float big = std::numeric_limits<float>::max();
    maxX = maxY = maxZ = -big;
    minX = minY = minZ = big;
}

void PathExtents::MergeArc(const PathArc& arc, bool clockwise)
{
    // A clockwise arc covers what the counter-clockwise arc from its end to its start does.
    const float start[3] = {arc.startX, arc.startY, arc.startZ};
    const float end[3] = {arc.endX, arc.endY, arc.endZ};
    const float centre[3] = {arc.centreX, arc.centreY, arc.centreZ};
    const float* p1 = clockwise ? end : start;
    const float* p2 = clockwise ? start : end;
    const PlaneAxes a = axesOf(arc.plane);
    const float r = std::fabs(arc.radius);
    const bool longArc = arc.radius < 0;

    auto positive = [&](const float* p, int axis) { return p[axis] - centre[axis] >= kSideTolerance; };
    const bool p1u = positive(p1, a.u), p2u = positive(p2, a.u);
    const bool p1v = positive(p1, a.v), p2v = positive(p2, a.v);
    const bool sameSideV = p1v == p2v;
    const bool sameSideU = p1u == p2u;

    float greatest[3];
    float least[3];
    // Going counter-clockwise, the arc reaches centre+r on u when it passes from the v-negative to
    // the v-positive side, and it reaches every extreme when both ends of a long arc share a side.
    // Example: centre (0,0), r 10, from (0,-10) to (0,10) gives u 0..10 and v -10..10.
    greatest[a.u] = ((!p1v && p2v) || (sameSideV && longArc)) ? centre[a.u] + r : std::max(p1[a.u], p2[a.u]);
    greatest[a.v] = ((p1u && !p2u) || (sameSideU && longArc)) ? centre[a.v] + r : std::max(p1[a.v], p2[a.v]);
    least[a.u] = ((p1v && !p2v) || (sameSideV && longArc)) ? centre[a.u] - r : std::min(p1[a.u], p2[a.u]);
    least[a.v] = ((!p1u && p2u) || (sameSideU && longArc)) ? centre[a.v] - r : std::min(p1[a.v], p2[a.v]);
    greatest[a.w] = std::max(p1[a.w], p2[a.w]);
    least[a.w] = std::min(p1[a.w], p2[a.w]);

    Merge(greatest[0], greatest[1], greatest[2]);
    Merge(least[0], least[1], least[2]);
}

}  // namespace nc
