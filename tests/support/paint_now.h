#pragma once

// A GL widget's paint that a test waits for. repaint() promises none: in a window that
// composes GL content Qt turns a repaint asked for within one screen refresh of the last
// composition into an update for later, so on a quick machine the paint a test counts or
// reads may not have happened yet. Grabbing the framebuffer runs paintGL there and then.

#include <QImage>
#include <QOpenGLWidget>

namespace testsupport {

// Runs the widget's paintGL now and returns what it drew.
inline QImage paintNow(QOpenGLWidget& widget) { return widget.grabFramebuffer(); }

}  // namespace testsupport
