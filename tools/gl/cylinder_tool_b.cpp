/*
 * Builds the flat-mill outline as a cone of equal radii and zero height, or clears the solid.
 */
#include "tools/gl/cylinder_tool_b.h"

#include "tools/gl/solid_sizes.h"

namespace tools {

void CylinderToolB::Initial(float radius, float length, bool shaded)
{
    if (radiusAccepted(radius) && lengthAccepted(length)) {
        m_solid.set(coneOutline(radius, radius, 0.0f, length), shaded);
    } else {
        m_solid.clear();
    }
}

}  // namespace tools
