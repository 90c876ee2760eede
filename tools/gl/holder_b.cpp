/*
 * Builds the holder's cone-then-cylinder outline when both radii, the cone height and the length
 * are in range and the cone fits the length; otherwise clears the solid.
 */
#include "tools/gl/holder_b.h"

#include "tools/gl/solid_sizes.h"

namespace tools {

void CHolderB::Initial(float topRadius, float bottomRadius, float coneHeight, float length, bool shaded)
{
    if (radiusAccepted(topRadius) && lengthAccepted(length) && radiusAccepted(bottomRadius) &&
        coneHeightAccepted(coneHeight) && coneHeight <= length) {
        m_solid.set(coneOutline(bottomRadius, topRadius, coneHeight, length), shaded);
    } else {
        m_solid.clear();
    }
}

}  // namespace tools
