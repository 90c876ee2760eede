#pragma once

// The plane of an arc as the move records store it. Angles in a plane are measured about
// the centre from the plane's first axis toward its second, so they grow counter-clockwise:
// XY from X toward Y, ZX from Z toward X, YZ from Y toward Z.

#include "simulate/point3f.h"

namespace simulate {

enum ArcPlane : int { kPlaneXY = 0, kPlaneZX = 1, kPlaneYZ = 2 };

constexpr bool isArcPlane(int plane) { return plane >= kPlaneXY && plane <= kPlaneYZ; }

// A point seen in an arc plane: u along the first axis, v along the second, w along the
// normal. Valid planes only.
struct PlanePoint {
  float u = 0.0f;
  float v = 0.0f;
  float w = 0.0f;
};

constexpr PlanePoint toPlane(const Point3f& p, int plane) {
  switch (plane) {
    case kPlaneZX: return {p.z, p.x, p.y};
    case kPlaneYZ: return {p.y, p.z, p.x};
    default: return {p.x, p.y, p.z};
  }
}

constexpr Point3f fromPlane(const PlanePoint& q, int plane) {
  switch (plane) {
    case kPlaneZX: return {q.v, q.w, q.u};
    case kPlaneYZ: return {q.w, q.u, q.v};
    default: return {q.u, q.v, q.w};
  }
}

}  // namespace simulate
