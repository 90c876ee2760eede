#pragma once

// Points between a local frame and the world (or model and eye) through a 4x4 model-view
// matrix in the graphics library's column order: m[0..3] is the first column, m[12..14]
// the translation. Only the affine part is used; the bottom row is taken as 0, 0, 0, 1.

#include <span>

namespace simulate {

using ModelViewMatrix = std::span<const float, 16>;

// Replaces the point by m (x, y, z, 1): local to world, translation included.
void CalWorldCoordinate(float& x, float& y, float& z, ModelViewMatrix m);

// Replaces the point by the point that m maps onto it: world to local. A matrix whose
// rotation part cannot be inverted leaves the point unchanged and gives false.
bool CalLocalCoordinate(float& x, float& y, float& z, ModelViewMatrix m);

// Replaces the point by the rotation part of m applied to it, without the translation
// (for directions and for offsets from a point already converted).
void CalWorldCoordinateB(float& x, float& y, float& z, ModelViewMatrix m);

}  // namespace simulate
