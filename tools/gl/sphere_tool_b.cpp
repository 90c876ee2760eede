#include "tools/gl/sphere_tool_b.h"

#include "tools/gl/solid_sizes.h"

namespace tools {

void CSphereToolB::Initial(float radius, float length, bool shaded)
{
    if (radiusAccepted(radius) && lengthAccepted(length) && length > radius) {
        m_solid.set(roundedOutline(m_solid.circle(), radius, radius, length), shaded);
    } else {
        m_solid.clear();
    }
}

}  // namespace tools
