/*
 * Draws the zoom band with fixed-function GL. DrawBand saves the enable and colour state and turns
 * off depth, lighting and blending, so the outline shows over everything. It draws the red loop
 * under an identity model-view, then restores it all.
 */
#include "toolpath/ui/band_overlay.h"

#include <GL/gl.h>

namespace toolpath {

void DrawRectangleOutline(const Point3& p, const Point3& q)
{
    glBegin(GL_LINE_LOOP);
    for (const Point3& corner : rectangleOutline(p, q)) {
        glVertex3f(corner[0], corner[1], corner[2]);
    }
    glEnd();
}

void DrawBand(float x1, float y1, float x2, float y2)
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(1.0f, 0.0f, 0.0f);
    DrawRectangleOutline({x1, y1, 0.0f}, {x2, y2, 0.0f});
    glPopMatrix();
    glPopAttrib();
}

}  // namespace toolpath
