/*
 * Wraps a COpenGLViewport in a QOpenGLWidget so tests can draw through it and read back pixels,
 * and provides helpers that draw boxes and search images by exact colour. The constructor shows
 * the window and waits for it to be exposed, so Qt runs initializeGL, then resizeGL, then paintGL
 * against the viewport. pixels() forces a frame through paintGL, where the optional scene callback
 * runs between BeginGL and EndGL. drawBox uses immediate-mode GL, and areaOf and colourNear
 * compare pixels exactly against QColor::rgb().
 */
#include "viewport_fixture.h"

#include "tests/support/hang_bound.h"

#include <QGuiApplication>
#include <QTest>

#include <GL/gl.h>

namespace controlstest {

// The window is shown and waited for here, so the context exists and initialised() is meaningful
// when construction returns; a failed wait is ignored.
ViewportWindow::ViewportWindow(int width, int height, bool deferRedraws) : m_deferRedraws(deferRedraws)
{
    resize(width, height);
    show();
    (void)QTest::qWaitForWindowExposed(this, testsupport::kHangBoundMs);
}

void ViewportWindow::initializeGL()
{
    // The result is kept so tests can assert on it before reading pixels; deferRedraws is passed
    // straight into the viewport.
    m_initialised = m_viewport.Initial(this, m_deferRedraws);
}

void ViewportWindow::resizeGL(int width, int height)
{
    m_viewport.Resize(width, height);
}

void ViewportWindow::paintGL()
{
    m_viewport.BeginGL();
    // Alpha is fixed at 1 so that the grabbed image compares equal to opaque QColor values.
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // An empty scene leaves only the cleared background.
    if (scene) {
        scene(m_viewport);
    }
    m_viewport.EndGL();
}

QImage ViewportWindow::pixels()
{
    // grabFramebuffer renders a fresh frame through paintGL. RGB32 gives every pixel alpha 0xff,
    // so image.pixel() compares equal to QColor::rgb().
    return grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

void drawBox(const float min[3], const float max[3], const QColor& colour)
{
    glColor3f(colour.redF(), colour.greenF(), colour.blueF());
    const float x[2] = {min[0], max[0]};
    const float y[2] = {min[1], max[1]};
    const float z[2] = {min[2], max[2]};
    glBegin(GL_QUADS);
    // Each pass draws the x, y and z faces at the minimum (side 0) or the maximum (side 1), giving
    // six quads from 24 vertices in total.
    for (int side = 0; side < 2; ++side) {
        glVertex3f(x[side], y[0], z[0]); glVertex3f(x[side], y[1], z[0]);
        glVertex3f(x[side], y[1], z[1]); glVertex3f(x[side], y[0], z[1]);
        glVertex3f(x[0], y[side], z[0]); glVertex3f(x[1], y[side], z[0]);
        glVertex3f(x[1], y[side], z[1]); glVertex3f(x[0], y[side], z[1]);
        glVertex3f(x[0], y[0], z[side]); glVertex3f(x[1], y[0], z[side]);
        glVertex3f(x[1], y[1], z[side]); glVertex3f(x[0], y[1], z[side]);
    }
    glEnd();
}

QRect areaOf(const QImage& image, const QColor& colour)
{
    QRect area;
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == wanted) {
                // Uniting with an empty QRect yields the other rectangle, so the first match seeds
                // the box. For example, matches at (3,4) and (10,2) give QRect(3,2,8,3).
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

bool colourNear(const QImage& image, int x, int y, const QColor& colour, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(x + dx, y + dy);
            // The probe square is clipped to the image, so points near an edge test fewer pixels.
            // A radius of 1 checks at most 9 pixels, each for an exact colour match.
            if (image.rect().contains(p) && image.pixel(p) == colour.rgb()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace controlstest
