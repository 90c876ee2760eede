#pragma once

// What the tool solids have in common: an outline revolved about z and drawn into the
// current GL context, lit with outward normals (shaded) or as lines in the current colour
// (wireframe). Holding and setting an outline needs no context; draw issues immediate-mode
// geometry, and puts back the little state it changes (shading model, lighting), so the
// caller may compile it into a display list.

#include "simulate/unit_circle_table.h"
#include "tools/gl/solid_outline.h"

namespace tools {

class RevolvedSolid {
public:
    // The table must outlive the solid.
    explicit RevolvedSolid(const simulate::UnitCircleTable& circle) : m_circle(&circle) {}

    const simulate::UnitCircleTable& circle() const { return *m_circle; }

    void set(Outline outline, bool shaded);
    // Sizes refused: nothing is drawn.
    void clear();

    void draw() const;

private:
    void drawShaded() const;
    void drawWireframe() const;

    const simulate::UnitCircleTable* m_circle;
    Outline m_outline;
    bool m_shaded = false;
};

}  // namespace tools
