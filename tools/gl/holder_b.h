#pragma once

// The holder: a truncated cone from the bottom radius at the local origin to the top
// radius at the cone height, then a cylinder of the top radius up to the length along +z.
// The shank and the taper mill are this shape and are drawn by this Draw.

#include "tools/gl/revolved_solid.h"

namespace tools {

class CHolderB {
public:
    // The table must outlive the solid.
    explicit CHolderB(const simulate::UnitCircleTable& circle) : m_solid(circle) {}

    // The cone height may equal the length.
    void Initial(float topRadius, float bottomRadius, float coneHeight, float length, bool shaded);
    void Draw() const { m_solid.draw(); }

protected:
    RevolvedSolid& solid() { return m_solid; }

private:
    RevolvedSolid m_solid;
};

}  // namespace tools
