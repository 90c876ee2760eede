/*
 * Derives the cone height from the radius and the angle. Builds the chamfer outline only if every
 * size passes and that height lies within the length; otherwise clears the solid.
 */
#include "tools/gl/chamfer_tool_b.h"

#include "tools/gl/solid_sizes.h"

namespace tools {

void ChamferToolB::Initial(float radius, float angle, float length, bool shaded)
{
    const std::optional<float> coneHeight = coneHeightAt(radius, angle);
    if (radiusAccepted(radius) && lengthAccepted(length) && angleAccepted(angle) && coneHeight && *coneHeight > 0.0f &&
        *coneHeight <= length) {
        m_solid.set(coneOutline(0.0f, radius, *coneHeight, length), shaded);
    } else {
        m_solid.clear();
    }
}

}  // namespace tools
