#pragma once

// The polyline of an arc, for whoever draws it (the path, the piece of an arc a run has
// drawn, the selection pass, the outline circles of the part preview). Drawing itself
// belongs to the views; this only makes the points, with no allocation once the caller's
// vector has grown to the largest arc (at most kMaxArcVertices points).
//
// The arc always runs counter-clockwise from start to end; a clockwise arc is passed with
// its two points and its two angles exchanged. Points between the ends are points of the
// unit circle table, so no trigonometric function is evaluated per point. The fineness
// follows the zoom scale: one segment covers about 1 / zoomScale length units of arc, with
// 25 to 250 segments per full turn. Along the plane's normal the points move evenly with
// the angle from the start's height to the end's (a helix).
//
// The sweep is endAngle - startAngle, plus a full turn when the end angle is smaller.
// Equal angles make a full circle when start and end coincide and lie on the circle, and
// otherwise the straight chord (how a failed arc computation leaves its angles). A radius
// of 0 also gives the straight chord. Start and end are always the first and last point;
// an arc whose start and end coincide and that is no full circle gives no points.

#include "simulate/point3f.h"
#include "simulate/unit_circle_table.h"

#include <cstddef>
#include <vector>

namespace simulate {

struct ArcSpan {
  Point3f start;
  Point3f end;
  Point3f centre;
  float radius = 0.0f;  // the sign is ignored
  float startAngle = 0.0f;
  float endAngle = 0.0f;
  int plane = 0;  // 0 XY, 1 ZX, 2 YZ
};

inline constexpr std::size_t kMaxArcVertices = 254;

// A whole arc of the path.
void CcwArc(const UnitCircleTable& circle, const ArcSpan& arc, float zoomScale,
            std::vector<Point3f>& out);

// The drawn piece of a partly run arc; the same points as CcwArc gives for that span.
void CcwArcB(const UnitCircleTable& circle, const ArcSpan& arc, float zoomScale,
             std::vector<Point3f>& out);

}  // namespace simulate
