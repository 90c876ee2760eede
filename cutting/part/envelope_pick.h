#pragma once

// Picking a point on the part's envelope in the part preview: the box's twelve edges or
// the cylinder's two circles, tried in order against a square of 9 x 9 pixels around the
// click, the first one hit giving its snapped point. Plain maths over the view's
// model-view matrix (column order, one eye unit per pixel, eye origin at the middle of
// the window), so it runs without a rendering context.

#include "cutting/part/part_transform.h"
#include "simulate/matrix4.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace cutting {

using PickPoint = std::array<float, 3>;

// The click's half side in pixels: the pick square is (x +- 4, y +- 4).
inline constexpr float kPickHalfSide = 4.0f;

enum class SnapMode : int { EndPoint = 0, MidPoint = 1, Centre = 2 };
enum class EnvelopeKind : int { Box = 1, Cylinder = 2 };

struct PickSquare {
    float x = 0.0f;  // the click in eye units: x right, y up from the window's middle
    float y = 0.0f;
};

// The six box values in the container's order: max x, min x, max y, min y, max z, min z.
using PartBox = std::array<float, 6>;

struct PickSegment {
    PickPoint a{};
    PickPoint b{};
};

// A horizontal circle: centre (x, y) at height z.
struct PickCircle {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float r = 0.0f;
};

enum class BoxClass { Inside, Outside, Partial };

// How a screen rectangle lies against the pick square (bounds inclusive).
BoxClass ClassifyBox(float minX, float maxX, float minY, float maxY, const PickSquare& square);

// The segment's snapped point when its screen image touches the square: the end nearer
// to the click on screen, or the middle; nothing in centre mode.
std::optional<PickPoint> HitSegment(const simulate::Matrix4& modelView, const PickSegment& segment,
                                    const PickSquare& square, SnapMode mode);

// Whether the segment from s to e (in the plane) crosses the circle's outline.
bool SegmentCrossesCircle(float sx, float sy, float ex, float ey, float cx, float cy, float r);

// The circle's snapped point when its outline passes through the square: (x + r, y, z),
// (x - r, y, z) or the centre by mode. inverse is the model-view's inverse
// (CPartTransform::InvertFrame); a singular one finds only circles that lie wholly inside
// the square, as does a view along a horizontal direction.
std::optional<PickPoint> HitCircle(const simulate::Matrix4& modelView, const CPartTransform::InverseFrame& inverse,
                                   const PickCircle& circle, const PickSquare& square, SnapMode mode);

// The box's edges: corners 0 (max x, max y, max z), 1 (min x, max y, max z), 2 (min x,
// min y, max z), 3 (max x, min y, max z) and 4..7 the same at min z; top 0-1, 1-2, 2-3,
// 3-0, bottom 4-5, 5-6, 6-7, 7-4, then the verticals 0-4, 1-5, 2-6, 3-7.
std::vector<PickSegment> BoxEdges(const PartBox& box);
// The top circle first, then the bottom one; none without a positive radius.
std::vector<PickCircle> CylinderCircles(float cx, float cy, float r, float maxZ, float minZ);

// The pickable entities of the envelope shown.
class EnvelopePicker {
public:
    void SetBox(const PartBox& box);
    void SetCylinder(float cx, float cy, float r, float maxZ, float minZ);
    void Clear();

    // The first entity hit by a click at square, in order.
    std::optional<PickPoint> Pick(const simulate::Matrix4& modelView, const PickSquare& square, SnapMode mode) const;

    const std::vector<PickSegment>& Segments() const { return m_segments; }
    const std::vector<PickCircle>& Circles() const { return m_circles; }

private:
    std::vector<PickSegment> m_segments;
    std::vector<PickCircle> m_circles;
};

// "x,y,z" with four decimals each, as the position field shows a picked point.
std::string PickedPointText(const PickPoint& point);

}  // namespace cutting
