#pragma once

// A window that draws through a COpenGLViewport the way the program's views do: Initial
// in initializeGL, Resize in resizeGL, the scene between BeginGL and EndGL in paintGL.
// Tests read the pixels back with grabFramebuffer.

#include "controls/gl/opengl_viewport.h"

#include <QColor>
#include <QImage>
#include <QOpenGLWidget>

#include <functional>
#include <optional>

namespace controlstest {

class ViewportWindow : public QOpenGLWidget {
public:
    explicit ViewportWindow(int width, int height, bool deferRedraws = false);

    controls::COpenGLViewport& viewport() { return m_viewport; }
    bool initialised() const { return m_initialised; }

    // Drawn after the background is cleared, with the view's matrices loaded.
    std::function<void(controls::COpenGLViewport&)> scene;
    QColor background = Qt::black;

    // Paints a frame and returns its pixels.
    QImage pixels();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    controls::COpenGLViewport m_viewport;
    bool m_deferRedraws = false;
    bool m_initialised = false;
};

// An axis-aligned box drawn as six flat quads in one colour.
void drawBox(const float min[3], const float max[3], const QColor& colour);

// The bounding rectangle of the pixels of exactly that colour; empty when there is none.
QRect areaOf(const QImage& image, const QColor& colour);
// Whether the colour occurs within radius pixels of (x, y).
bool colourNear(const QImage& image, int x, int y, const QColor& colour, int radius = 1);

}  // namespace controlstest
