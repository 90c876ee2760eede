/*
 * Draws the part's envelope, either its box or an upright cylinder, in blue. The setters only
 * store the shape and mark it dirty. Draw then rebuilds on its next call, with the context
 * current: it frees the old display list and compiles a new one only when translucent. It then
 * calls that list, or falls back to immediate-mode wire lines whenever no list exists: when
 * opaque, for a flat cylinder, or when glGenLists fails. The unit circle table and the reused
 * m_arc vector serve only the wire cylinder's rings.
 */
#include "cutting/dialogs/envelope_drawer.h"

#include <GL/glu.h>

#include <algorithm>
#include <memory>

namespace cutting::dialogs {

namespace {

constexpr GLfloat kBlue[3] = {0.0f, 0.0f, 1.0f};
constexpr int kMinSlices = 20;

struct QuadricDeleter {
    void operator()(GLUquadric* quadric) const { gluDeleteQuadric(quadric); }
};

}  // namespace

EnvelopeDrawer::EnvelopeDrawer() : m_circle(simulate::BuildUnitCircleTable())
{
    // The capacity is set once, so the per-frame arc fills start with room for
    // simulate::kMaxArcVertices points.
    m_arc.reserve(simulate::kMaxArcVertices);
}

void EnvelopeDrawer::SetBox(const PartBox& box)
{
    m_kind = EnvelopeKind::Box;
    m_box = box;
    m_dirty = true;
}

void EnvelopeDrawer::SetCylinder(const PartBox& box, float cx, float cy, float r)
{
    m_kind = EnvelopeKind::Cylinder;
    m_box = box;
    m_cx = cx;
    m_cy = cy;
    m_r = r;
    m_dirty = true;
}

void EnvelopeDrawer::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    m_dirty = true;
}

void EnvelopeDrawer::Draw(float zoom)
{
    if (m_dirty) {
        m_dirty = false;
        // Release runs even when opaque, so switching translucency off drops the old list and
        // leaves wire drawing.
        Release();
        if (m_transparent) {
            Compile();
        }
    }
    // A flat part has no translucent cylinder: its outline shows instead.
    if (m_list != 0) {
        glCallList(m_list);
    } else {
        DrawWire(zoom);
    }
}

void EnvelopeDrawer::Release()
{
    if (m_list != 0) {
        glDeleteLists(m_list, 1);
        m_list = 0;
    }
}

void EnvelopeDrawer::Compile()
{
    // A cylinder counts as flat unless both its height (maxZ − minZ) and its radius are above 0.
    // The negated test also treats NaN as flat. Example: a box with z from 10 to 10 gives height
    // 0, so no list is made.
    const bool flatCylinder = m_kind == EnvelopeKind::Cylinder && !(m_box[4] - m_box[5] > 0.0f && m_r > 0.0f);
    if (flatCylinder) {
        return;
    }
    m_list = glGenLists(1);
    // glGenLists returns 0 on failure; m_list stays 0 and Draw falls back to wire.
    if (m_list == 0) {
        return;
    }
    glNewList(m_list, GL_COMPILE);
    // GL_ENABLE_BIT also covers the glEnable(GL_CULL_FACE) in DrawSolidCylinder, so the pop at the
    // end undoes it.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glColor3fv(kBlue);
    glEnable(GL_BLEND);
    // Each channel becomes src·(1−dst)+dst, so the picture below is never darkened. Example: a lit
    // source blue of 0.5 over a destination blue of 0.4 gives 0.5·0.6+0.4 = 0.7, while red and
    // green, where the source has none, stay as they were.
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    if (m_kind == EnvelopeKind::Box) {
        DrawSolidBox();
    } else {
        DrawSolidCylinder();
    }
    glPopAttrib();
    glEndList();
}

void EnvelopeDrawer::DrawWire(float zoom)
{
    // GL_CURRENT_BIT restores the current colour after glColor3fv. Lighting is off, so the lines
    // show a flat blue.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glColor3fv(kBlue);
    if (m_kind == EnvelopeKind::Box) {
        DrawWireBox();
    } else if (m_r > 0.0f) {
        DrawWireCylinder(zoom);
    }
    glPopAttrib();
}

void EnvelopeDrawer::DrawWireBox() const
{
    // The layout of PartBox as read here: max then min for each of x, y and z.
    const float maxX = m_box[0], minX = m_box[1], maxY = m_box[2], minY = m_box[3], maxZ = m_box[4], minZ = m_box[5];
    // This draws a rectangle at the top and at the bottom z; the GL_LINES below join their four
    // corners.
    for (const float z : {maxZ, minZ}) {
        glBegin(GL_LINE_LOOP);
        glVertex3f(maxX, maxY, z);
        glVertex3f(minX, maxY, z);
        glVertex3f(minX, minY, z);
        glVertex3f(maxX, minY, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const auto& [x, y] : {std::pair{maxX, maxY}, {minX, maxY}, {minX, minY}, {maxX, minY}}) {
        glVertex3f(x, y, maxZ);
        glVertex3f(x, y, minZ);
    }
    glEnd();
}

void EnvelopeDrawer::DrawWireCylinder(float zoom)
{
    const float maxZ = m_box[4];
    const float minZ = m_box[5];
    for (const float z : {maxZ, minZ}) {
        simulate::ArcSpan arc;
        arc.start = {m_cx + m_r, m_cy, z};
        arc.end = arc.start;
        arc.centre = {m_cx, m_cy, z};
        arc.radius = m_r;
        // Equal angles with the start on the circle: the full turn.
        arc.startAngle = 0.0f;
        arc.endAngle = 0.0f;
        // The arc is used right after the call, before the next ring refills m_arc.
        simulate::CcwArc(m_circle, arc, zoom, m_arc);
        glBegin(GL_LINE_STRIP);
        for (const simulate::Point3f& p : m_arc) {
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
    glBegin(GL_LINES);
    // These are the four vertical lines at the circle's ±x and ±y points. Example: centre (0,0)
    // and r=5 give (5,0), (−5,0), (0,5) and (0,−5).
    for (const auto& [x, y] : {std::pair{m_cx + m_r, m_cy}, {m_cx - m_r, m_cy}, {m_cx, m_cy + m_r}, {m_cx, m_cy - m_r}}) {
        glVertex3f(x, y, maxZ);
        glVertex3f(x, y, minZ);
    }
    glEnd();
}

void EnvelopeDrawer::DrawSolidBox() const
{
    const float maxX = m_box[0], minX = m_box[1], maxY = m_box[2], minY = m_box[3], maxZ = m_box[4], minZ = m_box[5];
    // Each face is one four-corner strip, which makes two triangles. Its normal is set once, so
    // the whole face is lit flat.
    const auto face = [](const GLfloat normal[3], const std::array<std::array<float, 3>, 4>& strip) {
        glBegin(GL_TRIANGLE_STRIP);
        glNormal3fv(normal);
        for (const auto& v : strip) {
            glVertex3fv(v.data());
        }
        glEnd();
    };
    const GLfloat up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, front[3] = {0, -1, 0}, back[3] = {0, 1, 0},
                  right[3] = {1, 0, 0}, left[3] = {-1, 0, 0};
    // For the top, minX,minY → maxX,minY → minX,maxY turns counterclockwise seen from +z, matching
    // the face's normal.
    face(up, {{{minX, minY, maxZ}, {maxX, minY, maxZ}, {minX, maxY, maxZ}, {maxX, maxY, maxZ}}});
    face(down, {{{minX, minY, minZ}, {minX, maxY, minZ}, {maxX, minY, minZ}, {maxX, maxY, minZ}}});
    face(front, {{{minX, minY, minZ}, {maxX, minY, minZ}, {minX, minY, maxZ}, {maxX, minY, maxZ}}});
    face(back, {{{minX, maxY, minZ}, {minX, maxY, maxZ}, {maxX, maxY, minZ}, {maxX, maxY, maxZ}}});
    face(right, {{{maxX, minY, minZ}, {maxX, maxY, minZ}, {maxX, minY, maxZ}, {maxX, maxY, maxZ}}});
    face(left, {{{minX, minY, minZ}, {minX, minY, maxZ}, {minX, maxY, minZ}, {minX, maxY, maxZ}}});
}

void EnvelopeDrawer::DrawSolidCylinder() const
{
    // The deleter frees the quadric on every return path.
    const std::unique_ptr<GLUquadric, QuadricDeleter> quadric(gluNewQuadric());
    if (!quadric) {
        return;
    }
    const float height = m_box[4] - m_box[5];
    // The slice count grows with the radius but never goes below 20. Example: r=30 gives 60
    // slices, and r=4 gives 20.
    const int slices = std::max(kMinSlices, static_cast<int>(2.0f * m_r));
    // Culling means only the faces turned to the viewer are blended.
    glEnable(GL_CULL_FACE);
    gluQuadricDrawStyle(quadric.get(), GLU_FILL);
    gluQuadricNormals(quadric.get(), GLU_SMOOTH);
    glPushMatrix();
    glTranslatef(m_cx, m_cy, m_box[5]);
    // The bottom disk sits at minZ and is drawn inside-oriented so it faces −z. The walls and the
    // top disk, after moving up by height to maxZ, are drawn outside-oriented.
    gluQuadricOrientation(quadric.get(), GLU_INSIDE);
    gluDisk(quadric.get(), 0.0, m_r, slices, 1);
    gluQuadricOrientation(quadric.get(), GLU_OUTSIDE);
    gluCylinder(quadric.get(), m_r, m_r, height, slices, 1);
    glTranslatef(0.0f, 0.0f, height);
    gluDisk(quadric.get(), 0.0, m_r, slices, 1);
    glPopMatrix();
}

}  // namespace cutting::dialogs
