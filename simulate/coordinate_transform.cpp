/*
 * Maps points through the affine part of a column-order matrix, either fully or by rotation alone.
 * The inverse is solved by the adjugate over the determinant in double instead of building an
 * inverse matrix.
 */
#include "simulate/coordinate_transform.h"

#include <cmath>

namespace simulate {

void CalWorldCoordinate(float& x, float& y, float& z, ModelViewMatrix m) {
  // The references are overwritten one after another, so the inputs are copied first; otherwise y
  // would be computed from the new x.
  const float px = x, py = y, pz = z;
  x = m[0] * px + m[4] * py + m[8] * pz + m[12];
  y = m[1] * px + m[5] * py + m[9] * pz + m[13];
  z = m[2] * px + m[6] * py + m[10] * pz + m[14];
}

void CalWorldCoordinateB(float& x, float& y, float& z, ModelViewMatrix m) {
  const float px = x, py = y, pz = z;
  x = m[0] * px + m[4] * py + m[8] * pz;
  y = m[1] * px + m[5] * py + m[9] * pz;
  z = m[2] * px + m[6] * py + m[10] * pz;
}

bool CalLocalCoordinate(float& x, float& y, float& z, ModelViewMatrix m) {
  // Solve A p = q - t with A the rotation part (rows a, b, c below), in double so a
  // point converted there and back lands where it started.
  const double a0 = m[0], a1 = m[4], a2 = m[8];
  const double b0 = m[1], b1 = m[5], b2 = m[9];
  const double c0 = m[2], c1 = m[6], c2 = m[10];
  const double det = a0 * (b1 * c2 - b2 * c1) - a1 * (b0 * c2 - b2 * c0) + a2 * (b0 * c1 - b1 * c0);
  const double scale = std::fabs(a0) + std::fabs(a1) + std::fabs(a2) + std::fabs(b0) + std::fabs(b1) +
                       std::fabs(b2) + std::fabs(c0) + std::fabs(c1) + std::fabs(c2);
  // The determinant grows as the cube of the element size, so the threshold does too and the test
  // does not depend on units. For the identity, scale is 3, the threshold is 2.7e-11 and det is 1.
  // Infinite or NaN elements also return false.
  if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * scale * scale * scale) return false;

  const double qx = static_cast<double>(x) - m[12];
  const double qy = static_cast<double>(y) - m[13];
  const double qz = static_cast<double>(z) - m[14];
  const double px = ((b1 * c2 - b2 * c1) * qx - (a1 * c2 - a2 * c1) * qy + (a1 * b2 - a2 * b1) * qz) / det;
  const double py = (-(b0 * c2 - b2 * c0) * qx + (a0 * c2 - a2 * c0) * qy - (a0 * b2 - a2 * b0) * qz) / det;
  const double pz = ((b0 * c1 - b1 * c0) * qx - (a0 * c1 - a1 * c0) * qy + (a0 * b1 - a1 * b0) * qz) / det;
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  z = static_cast<float>(pz);
  return true;
}

}  // namespace simulate
