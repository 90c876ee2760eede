#pragma once

// The envelope layer of the part preview: the part's box or its enclosing cylinder, as
// blue lines or, when translucent, as blue solids compiled into a display list. The list
// is rebuilt at the next draw after a change (context current, in paintGL).

#include "cutting/part/envelope_pick.h"
#include "simulate/arc_vertices.h"
#include "simulate/unit_circle_table.h"

#include <GL/gl.h>

#include <vector>

namespace cutting::dialogs {

class EnvelopeDrawer {
public:
    EnvelopeDrawer();
    EnvelopeDrawer(const EnvelopeDrawer&) = delete;
    EnvelopeDrawer& operator=(const EnvelopeDrawer&) = delete;
    ~EnvelopeDrawer() = default;  // the list dies with its context; Release frees it before

    void SetBox(const PartBox& box);
    // A radius that is not positive draws no cylinder.
    void SetCylinder(const PartBox& box, float cx, float cy, float r);
    void SetTransparent(bool transparent);

    // Context current: rebuilds the list when needed, then draws. zoom sets how finely
    // the circles are stepped.
    void Draw(float zoom);
    // Context current: frees the list.
    void Release();
    bool HasSolidList() const { return m_list != 0; }

private:
    void Compile();
    void DrawWire(float zoom);
    void DrawWireBox() const;
    void DrawWireCylinder(float zoom);
    void DrawSolidBox() const;
    void DrawSolidCylinder() const;

    EnvelopeKind m_kind = EnvelopeKind::Box;
    PartBox m_box{};
    float m_cx = 0.0f;
    float m_cy = 0.0f;
    float m_r = -1.0f;
    bool m_transparent = false;
    bool m_dirty = true;
    GLuint m_list = 0;
    simulate::UnitCircleTable m_circle;
    std::vector<simulate::Point3f> m_arc;
};

}  // namespace cutting::dialogs
