#pragma once

// The chamfer mill: a cone from a point at the tip (the local origin) out to the radius,
// its side leaning the angle off the axis, then a cylinder up to the length along +z.

#include "tools/gl/revolved_solid.h"

namespace tools {

class ChamferToolB {
public:
    // The table must outlive the solid.
    explicit ChamferToolB(const simulate::UnitCircleTable& circle) : m_solid(circle) {}

    // The cone's height, radius / tan(angle), may equal the length.
    void Initial(float radius, float angle, float length, bool shaded);
    void Draw() const { m_solid.draw(); }

private:
    RevolvedSolid m_solid;
};

}  // namespace tools
