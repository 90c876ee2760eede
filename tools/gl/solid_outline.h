#pragma once

// The outline of a tool solid: its radius as a function of height, from the tip on the
// axis (z 0) up to the top on the axis, with the outward normal at each point. The solids
// revolve it about z. Plain numbers, no GL.
//
// An outline is a list of strips; a strip is smooth inside (normals shared by the faces on
// both sides of a point), and where two strips meet the surface has an edge (the point
// appears in both, with each strip's own normal). Round parts are stepped through the
// points of the unit circle table, the same step as the revolution, so no trigonometric
// function is evaluated per point.

#include "simulate/unit_circle_table.h"

#include <cstddef>
#include <vector>

namespace tools {

// Every tenth point of the unit circle table: 100 segments per turn, 25 per quarter.
inline constexpr std::size_t kTableStepsPerSegment = 10;
inline constexpr std::size_t kSegmentsPerTurn = (simulate::kUnitCirclePoints - 1) / kTableStepsPerSegment;

struct OutlinePoint {
    float radius = 0.0f;
    float z = 0.0f;
    // The outward unit normal in the (radius, z) half-plane.
    float normalRadius = 0.0f;
    float normalZ = 0.0f;
};

using OutlineStrip = std::vector<OutlinePoint>;
using Outline = std::vector<OutlineStrip>;

// A flat bottom of the bottom radius at z 0, a truncated cone up to the top radius at the
// cone height, a cylinder of the top radius up to the length, a flat top. The flat mill is
// the cone of equal radii, the chamfer the cone from a bottom radius of 0; a cone height
// equal to the length leaves no cylinder. Sizes are taken as given (the solids check them).
Outline coneOutline(float bottomRadius, float topRadius, float coneHeight, float length);

// A flat bottom of radius - corner radius, a quarter circle of the corner radius up to the
// full radius, a cylinder up to the length, a flat top. The ball is the corner radius equal
// to the radius (no flat bottom).
Outline roundedOutline(const simulate::UnitCircleTable& circle, float radius, float cornerRadius, float length);

}  // namespace tools
