/*
 * Builds the bull-nose outline only when the radius, corner radius and length pass their range
 * checks and fit together; otherwise clears the solid.
 */
#include "tools/gl/bull_tool_b.h"

#include "tools/gl/solid_sizes.h"

namespace tools {

void CBullToolB::Initial(float radius, float cornerRadius, float length, bool shaded)
{
    if (radiusAccepted(radius) && lengthAccepted(length) && radiusAccepted(cornerRadius) && length > cornerRadius &&
        radius >= cornerRadius) {
        m_solid.set(roundedOutline(m_solid.circle(), radius, cornerRadius, length), shaded);
    } else {
        m_solid.clear();
    }
}

}  // namespace tools
