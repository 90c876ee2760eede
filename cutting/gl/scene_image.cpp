/*
 * Checks and makes the offscreen framebuffer a view's scene is drawn into, with a combined
 * depth-stencil attachment; a change of size or sample count calls for a new one.
 */
#include "cutting/gl/scene_image.h"

namespace cuttinggl {

bool sceneImageFits(const QOpenGLFramebufferObject* image, int pixelWidth, int pixelHeight, int samples)
{
    return image != nullptr && image->width() == pixelWidth && image->height() == pixelHeight &&
           image->format().samples() == samples;
}

std::unique_ptr<QOpenGLFramebufferObject> makeSceneImage(int pixelWidth, int pixelHeight, int samples)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(samples);
    auto image = std::make_unique<QOpenGLFramebufferObject>(pixelWidth, pixelHeight, format);
    // An invalid framebuffer is dropped, so callers get null rather than an unusable object.
    if (!image->isValid()) {
        return nullptr;
    }
    return image;
}

}  // namespace cuttinggl
