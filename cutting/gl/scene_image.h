#pragma once

// The offscreen image a view's overlay draws its scene into: the widget framebuffer's
// size and samples, with depth and stencil. Only with the GL context current.

#include <QOpenGLFramebufferObject>

#include <memory>

namespace cuttinggl {

// Whether image (if any) has this size and these samples.
bool sceneImageFits(const QOpenGLFramebufferObject* image, int pixelWidth, int pixelHeight, int samples);
// A new image of that size and those samples; null when the driver cannot make one.
std::unique_ptr<QOpenGLFramebufferObject> makeSceneImage(int pixelWidth, int pixelHeight, int samples);

}  // namespace cuttinggl
