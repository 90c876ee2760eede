#include "tools/gl/taper_tool_b.h"

#include "tools/gl/solid_sizes.h"

namespace tools {

void CTaperToolB::Initial(float topRadius, float bottomRadius, float angle, float length, bool shaded)
{
    // The tool's own rule, not the holder's: its cone may be as tall as its length.
    const std::optional<float> coneHeight = coneHeightAt(topRadius - bottomRadius, angle);
    if (radiusAccepted(bottomRadius) && lengthAccepted(length) && radiusAccepted(topRadius) && angleAccepted(angle) &&
        bottomRadius < topRadius && coneHeight && *coneHeight > 0.0f && *coneHeight <= length) {
        solid().set(coneOutline(bottomRadius, topRadius, *coneHeight, length), shaded);
    } else {
        solid().clear();
    }
}

}  // namespace tools
