#include "tools/gl/solid_outline.h"

#include <cmath>
#include <utility>

namespace tools {

namespace {

constexpr std::size_t kQuarterTurn = (simulate::kUnitCirclePoints - 1) / 4;

// A straight piece of the outline as a strip of its own (its ends are edges); nothing
// when its ends coincide. The outward side is to the right going from a to b.
void addSegment(Outline& outline, float r1, float z1, float r2, float z2)
{
    const float dr = r2 - r1;
    const float dz = z2 - z1;
    const float length = std::hypot(dr, dz);
    if (!(length > 0.0f)) {
        return;
    }
    const float nr = dz / length;
    const float nz = -dr / length;
    outline.push_back({{r1, z1, nr, nz}, {r2, z2, nr, nz}});
}

}  // namespace

Outline coneOutline(float bottomRadius, float topRadius, float coneHeight, float length)
{
    Outline outline;
    addSegment(outline, 0.0f, 0.0f, bottomRadius, 0.0f);
    addSegment(outline, bottomRadius, 0.0f, topRadius, coneHeight);
    addSegment(outline, topRadius, coneHeight, topRadius, length);
    addSegment(outline, topRadius, length, 0.0f, length);
    return outline;
}

Outline roundedOutline(const simulate::UnitCircleTable& circle, float radius, float cornerRadius, float length)
{
    Outline outline;
    const float flatRadius = radius - cornerRadius;
    addSegment(outline, 0.0f, 0.0f, flatRadius, 0.0f);

    // The corner's centre is at (flatRadius, cornerRadius); its point at table angle a lies
    // at (sin a, -cos a) from there, from straight down (a = 0) to straight out.
    OutlineStrip corner;
    corner.reserve(kQuarterTurn / kTableStepsPerSegment + 1);
    for (std::size_t i = 0; i <= kQuarterTurn; i += kTableStepsPerSegment) {
        const float c = circle[i].x;
        const float s = circle[i].y;
        corner.push_back({flatRadius + cornerRadius * s, cornerRadius - cornerRadius * c, s, -c});
    }
    // The table's quarter falls a little short of a right angle: the corner ends exactly
    // where the cylinder starts, as the table's own last point closes its circle.
    corner.front() = {flatRadius, 0.0f, 0.0f, -1.0f};
    corner.back() = {radius, cornerRadius, 1.0f, 0.0f};
    outline.push_back(std::move(corner));

    addSegment(outline, radius, cornerRadius, radius, length);
    addSegment(outline, radius, length, 0.0f, length);
    return outline;
}

}  // namespace tools
