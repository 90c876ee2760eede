#pragma once

// The flat end mill: a cylinder from its tip at the local origin along +z.

#include "tools/gl/revolved_solid.h"

namespace tools {

class CylinderToolB {
public:
    // The table must outlive the solid.
    explicit CylinderToolB(const simulate::UnitCircleTable& circle) : m_solid(circle) {}

    void Initial(float radius, float length, bool shaded);
    void Draw() const { m_solid.draw(); }

private:
    RevolvedSolid m_solid;
};

}  // namespace tools
