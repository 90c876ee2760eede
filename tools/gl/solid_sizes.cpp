/*
 * Checks solid sizes against the dialogs' limits and derives a cone's height from its lean angle.
 */
#include "tools/gl/solid_sizes.h"

#include "tools/dimension_ranges.h"

#include <cmath>

namespace tools {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegreesPerHalfTurn = 180.0f;

// 0 < value < limit; false for a value that is not a number.
bool below(float value, double limit) { return value > 0.0f && value < limit; }

}  // namespace

bool radiusAccepted(float radius) { return below(radius, kDiameterLimit); }

bool lengthAccepted(float length) { return below(length, kLengthLimit); }

bool coneHeightAccepted(float coneHeight) { return below(coneHeight, kDiameterLimit); }

bool angleAccepted(float angle) { return below(angle, kAngleLimit); }

std::optional<float> coneHeightAt(float radiusChange, float angle)
{
    // Degrees become radians entirely in float. For example, 45 gives a tangent near 1, so a
    // radius change of 5 gives a height near 5.
    const float tangent = std::tan(angle * kPi / kDegreesPerHalfTurn);
    if (tangent == 0.0f) {
        return std::nullopt;
    }
    return radiusChange / tangent;
}

}  // namespace tools
