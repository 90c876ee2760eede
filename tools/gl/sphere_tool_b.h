#pragma once

// The ball end mill: a half ball of the tool's radius at the tip (the local origin), then
// a cylinder up to the length along +z.

#include "tools/gl/revolved_solid.h"

namespace tools {

class CSphereToolB {
public:
    // The table must outlive the solid.
    explicit CSphereToolB(const simulate::UnitCircleTable& circle) : m_solid(circle) {}

    // The length must exceed the radius.
    void Initial(float radius, float length, bool shaded);
    void Draw() const { m_solid.draw(); }

private:
    RevolvedSolid m_solid;
};

}  // namespace tools
