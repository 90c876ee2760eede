/*
 * Each emitter keeps the last normal and colour it sent to GL, with a flag saying whether one was
 * sent at all. Calling a display list clears both flags, so the next normal and colour are always
 * sent again.
 */
#include "cutting/gl/gl_strip_emitter.h"

#include <GL/gl.h>

namespace cuttinggl {

void GlStripEmitter::beginStrip()
{
    glBegin(GL_TRIANGLE_STRIP);
}

void GlStripEmitter::endStrip()
{
    glEnd();
}

void GlStripEmitter::normal(float x, float y, float z)
{
    const std::array<float, 3> n{x, y, z};
    // The first normal is always sent, whatever its value.
    if (!m_hasNormal || n != m_normal) {
        glNormal3f(x, y, z);
        m_normal = n;
        m_hasNormal = true;
    }
}

void GlStripEmitter::colour(const Rgb& rgb)
{
    if (!m_hasColour || rgb != m_colour) {
        glColor3fv(rgb.data());
        m_colour = rgb;
        m_hasColour = true;
    }
}

void GlStripEmitter::vertex(float x, float y, float z)
{
    glVertex3f(x, y, z);
}

void GlStripEmitter::callList(unsigned list)
{
    // A zero id, or an id that names no list, is skipped and the cache is kept.
    if (list != 0 && glIsList(list)) {
        glCallList(list);
        // The list may leave another normal and colour current.
        m_hasNormal = false;
        m_hasColour = false;
    }
}

}  // namespace cuttinggl
