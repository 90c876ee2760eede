#pragma once

// The drawn path kept between frames: a framebuffer object with colour and depth that
// stands for the scene image of the back buffer. It is redrawn only when the view marks
// it dirty (a load, a resize, a view change) and copied into the view in every frame,
// so an animation frame draws only the moving part, the tool and the overlays over it.
// GL only: the owner calls it in paintGL, its context current.

#include <QImage>
#include <QSize>
#include <qopengl.h>

#include <memory>

class QOpenGLFramebufferObject;

namespace toolpath {

class TraceBuffer {
public:
    TraceBuffer();
    ~TraceBuffer();
    TraceBuffer(const TraceBuffer&) = delete;
    TraceBuffer& operator=(const TraceBuffer&) = delete;

    // A buffer of the size (device pixels); true when it was made anew, so its content
    // must be drawn. False also when none could be made (IsValid tells).
    bool Prepare(QSize pixels);
    bool IsValid() const { return m_fbo != nullptr; }
    QSize Size() const { return m_size; }
    // Draws go into the buffer until EndDraw binds the owner's framebuffer again.
    void BeginDraw();
    void EndDraw(GLuint ownerFramebuffer);
    // Copies colour and depth into the owner's framebuffer, which stays bound.
    void CopyTo(GLuint ownerFramebuffer);
    // With the context current: the buffer's pixels (null without a buffer).
    QImage ToImage() const;
    // With the context current: frees the GL objects.
    void Release();

private:
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    QSize m_size;
};

}  // namespace toolpath
