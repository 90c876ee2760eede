#pragma once

// Independent geometry for the arc tests: plane coordinates, angles and sweeps computed
// in double straight from their definitions.

#include "simulate/point3f.h"

#include <cmath>
#include <numbers>

namespace arctest {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Uvw {
  double u, v, w;
};

// XY: (x, y, z); ZX: (z, x, y); YZ: (y, z, x).
inline Uvw inPlane(const simulate::Point3f& p, int plane) {
  switch (plane) {
    case 1: return {p.z, p.x, p.y};
    case 2: return {p.y, p.z, p.x};
    default: return {p.x, p.y, p.z};
  }
}

inline simulate::Point3f fromUvw(double u, double v, double w, int plane) {
  const auto f = [](double d) { return static_cast<float>(d); };
  switch (plane) {
    case 1: return {f(v), f(w), f(u)};
    case 2: return {f(w), f(u), f(v)};
    default: return {f(u), f(v), f(w)};
  }
}

inline double planeDistance(const simulate::Point3f& a, const simulate::Point3f& b, int plane) {
  const Uvw p = inPlane(a, plane), q = inPlane(b, plane);
  return std::hypot(p.u - q.u, p.v - q.v);
}

// Counter-clockwise turn from angle a to angle b, in [0, 2 pi).
inline double ccwTurn(double a, double b) {
  double t = std::fmod(b - a, kTwoPi);
  if (t < 0) t += kTwoPi;
  return t;
}

// The point at an angle on a circle of the plane.
inline simulate::Point3f onCircle(const simulate::Point3f& centre, double r, double angle, int plane) {
  const Uvw c = inPlane(centre, plane);
  return fromUvw(c.u + r * std::cos(angle), c.v + r * std::sin(angle), c.w, plane);
}

}  // namespace arctest
