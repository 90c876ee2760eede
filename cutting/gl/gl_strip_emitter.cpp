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
    glNormal3f(x, y, z);
}

void GlStripEmitter::colour(const Rgb& rgb)
{
    glColor3fv(rgb.data());
}

void GlStripEmitter::vertex(float x, float y, float z)
{
    glVertex3f(x, y, z);
}

void GlStripEmitter::callList(unsigned list)
{
    if (list != 0 && glIsList(list)) {
        glCallList(list);
    }
}

}  // namespace cuttinggl
