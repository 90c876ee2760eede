#include "tools/gl/revolved_solid.h"

#include <GL/gl.h>

#include <utility>

namespace tools {

namespace {

// Outlines a wireframe shows around a turn: every 125th point of the table.
constexpr std::size_t kWireframeOutlines = 8;
constexpr std::size_t kTableStepsPerOutline = (simulate::kUnitCirclePoints - 1) / kWireframeOutlines;
static_assert(kTableStepsPerOutline * kWireframeOutlines == simulate::kUnitCirclePoints - 1);
static_assert(kTableStepsPerSegment * kSegmentsPerTurn == simulate::kUnitCirclePoints - 1);

bool samePlace(const OutlinePoint& a, const OutlinePoint& b) { return a.radius == b.radius && a.z == b.z; }

void vertexAt(const OutlinePoint& p, const simulate::Point3f& direction)
{
    glVertex3f(p.radius * direction.x, p.radius * direction.y, p.z);
}

}  // namespace

void RevolvedSolid::set(Outline outline, bool shaded)
{
    m_outline = std::move(outline);
    m_shaded = shaded;
}

void RevolvedSolid::clear() { m_outline.clear(); }

void RevolvedSolid::draw() const
{
    if (m_outline.empty()) {
        return;
    }
    if (m_shaded) {
        drawShaded();
    } else {
        drawWireframe();
    }
}

void RevolvedSolid::drawShaded() const
{
    // Smooth shading makes the turn look round; the caller's shading model comes back after.
    glPushAttrib(GL_LIGHTING_BIT);
    glShadeModel(GL_SMOOTH);
    for (const OutlineStrip& strip : m_outline) {
        for (std::size_t i = 1; i < strip.size(); ++i) {
            const OutlinePoint& lower = strip[i - 1];
            const OutlinePoint& upper = strip[i];
            // Upper before lower at each angle turns the faces counter-clockwise seen from
            // outside. The last table point is the first, so the band closes exactly.
            glBegin(GL_QUAD_STRIP);
            for (std::size_t t = 0; t < simulate::kUnitCirclePoints; t += kTableStepsPerSegment) {
                const simulate::Point3f& d = (*m_circle)[t];
                glNormal3f(upper.normalRadius * d.x, upper.normalRadius * d.y, upper.normalZ);
                vertexAt(upper, d);
                glNormal3f(lower.normalRadius * d.x, lower.normalRadius * d.y, lower.normalZ);
                vertexAt(lower, d);
            }
            glEnd();
        }
    }
    glPopAttrib();
}

void RevolvedSolid::drawWireframe() const
{
    // Lines in the current colour whatever lighting the caller left on.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    for (std::size_t t = 0; t < simulate::kUnitCirclePoints - 1; t += kTableStepsPerOutline) {
        const simulate::Point3f& d = (*m_circle)[t];
        glBegin(GL_LINE_STRIP);
        const OutlinePoint* previous = nullptr;
        for (const OutlineStrip& strip : m_outline) {
            for (const OutlinePoint& p : strip) {
                if (previous == nullptr || !samePlace(*previous, p)) {
                    vertexAt(p, d);
                }
                previous = &p;
            }
        }
        glEnd();
    }
    // A ring at every edge of the surface (where strips meet), none on the axis.
    const OutlinePoint* lastRing = nullptr;
    const auto ring = [&](const OutlinePoint& p) {
        if (!(p.radius > 0.0f) || (lastRing != nullptr && samePlace(*lastRing, p))) {
            return;
        }
        lastRing = &p;
        // A strip through the table's closing point rather than a loop: Mesa's display
        // lists lose or crash on line loops compiled one after another when they are
        // replayed in feedback or selection mode.
        glBegin(GL_LINE_STRIP);
        for (std::size_t t = 0; t < simulate::kUnitCirclePoints; t += kTableStepsPerSegment) {
            vertexAt(p, (*m_circle)[t]);
        }
        glEnd();
    };
    for (const OutlineStrip& strip : m_outline) {
        ring(strip.front());
        ring(strip.back());
    }
    glPopAttrib();
}

}  // namespace tools
