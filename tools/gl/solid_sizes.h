#pragma once

// The sizes a tool solid accepts: those the tool, shank and holder checks of the views
// and the cutting model let through. Anything else (not a number, infinite, out of range)
// draws nothing, so no such value ever reaches a vertex. Radii are bounded by the number
// the dialogs bound diameters by, as those checks do.

#include <optional>

namespace tools {

// 0 < radius < 10000
bool radiusAccepted(float radius);
// 0 < length < 50000
bool lengthAccepted(float length);
// 0 < cone height < 10000 (shank and holder)
bool coneHeightAccepted(float coneHeight);
// 0 < angle < 90 (degrees)
bool angleAccepted(float angle);

// The height over which a cone whose side leans the angle (degrees) off the axis widens by
// the radius change: change / tan(angle),
// worked in single precision with the checks' pi so that a height the checks find equal
// to the length is equal here too. Nothing for an angle whose tangent is 0.
std::optional<float> coneHeightAt(float radiusChange, float angle);

}  // namespace tools
