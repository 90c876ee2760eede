#pragma once

// The bull-nose end mill: a flat tip rounded at its rim by the corner radius, then a
// cylinder up to the length along +z.

#include "tools/gl/revolved_solid.h"

namespace tools {

class CBullToolB {
public:
    // The table must outlive the solid.
    explicit CBullToolB(const simulate::UnitCircleTable& circle) : m_solid(circle) {}

    // The corner radius may equal the radius (a ball) and must be below the length.
    void Initial(float radius, float cornerRadius, float length, bool shaded);
    void Draw() const { m_solid.draw(); }

private:
    RevolvedSolid m_solid;
};

}  // namespace tools
