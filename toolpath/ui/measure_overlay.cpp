/*
 * Draws the screen-measure marks in immediate mode. One GL_LINES batch draws, in model space, the
 * segment between the two points and the rubber band. Then, with an identity model-view, a
 * fixed-size cross is drawn around each point's eye position. The enable, colour and line state
 * and the model-view matrix are pushed first and restored at the end.
 */
#include "toolpath/ui/measure_overlay.h"

#include <GL/gl.h>

namespace toolpath {

namespace {

void drawLine(const Point3& p, const Point3& q)
{
    glVertex3f(p[0], p[1], p[2]);
    glVertex3f(q[0], q[1], q[2]);
}

// The cross in eye pixels around the point's place on the screen (depth 0, inside every
// projection the view uses).
void drawCross(const Point3& p, const simulate::Matrix4& modelView)
{
    // Only x and y of the eye position are needed: the column-major model-view applied to the
    // point, with the translation in elements 12 and 13.
    const float x = modelView[0] * p[0] + modelView[4] * p[1] + modelView[8] * p[2] + modelView[12];
    const float y = modelView[1] * p[0] + modelView[5] * p[1] + modelView[9] * p[2] + modelView[13];
    const float h = kMeasureCrossHalfSide;
    drawLine({x - h, y + h, 0.0f}, {x + h, y - h, 0.0f});
    drawLine({x + h, y + h, 0.0f}, {x - h, y - h, 0.0f});
}

}  // namespace

void DrawMeasureOverlay(const ScreenMeasure& measure, const simulate::Matrix4& modelView, float lineWidth)
{
    if (!measure.MarksShown() && !measure.BandShown()) {
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    // With the depth test off, the marks show over the trace whatever its depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glColor3f(1.0f, 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(modelView.data());
    glLineWidth(lineWidth);
    glBegin(GL_LINES);
    if (measure.MarksShown()) {
        drawLine(measure.First(), measure.Second());
    }
    if (measure.BandShown()) {
        drawLine(measure.BandStart(), measure.BandEnd());
    }
    glEnd();
    if (measure.MarksShown()) {
        // With an identity model-view, the cross corners are eye coordinates around the
        // transformed point. The cross size therefore does not scale with the model-view.
        glLoadIdentity();
        glLineWidth(kMeasureCrossLineWidth);
        glBegin(GL_LINES);
        drawCross(measure.First(), modelView);
        drawCross(measure.Second(), modelView);
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
}

}  // namespace toolpath
