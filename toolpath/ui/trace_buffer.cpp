/*
 * Keeps one framebuffer object with colour and a combined depth-stencil attachment, sized in
 * device pixels. Prepare makes it anew only when none exists or the size changed. BeginDraw and
 * EndDraw bracket the drawing into it, and CopyTo blits it into the owner's framebuffer.
 */
#include "toolpath/ui/trace_buffer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

namespace toolpath {

TraceBuffer::TraceBuffer() = default;
TraceBuffer::~TraceBuffer() = default;

bool TraceBuffer::Prepare(QSize pixels)
{
    // With a live buffer of the same size the content is kept, so false means no redraw is needed.
    if (m_fbo != nullptr && pixels == m_size) {
        return false;
    }
    // The old buffer goes first, so a failed or empty Prepare leaves IsValid false while Size
    // reports the size asked for.
    m_fbo.reset();
    m_size = pixels;
    if (pixels.isEmpty()) {
        return false;
    }
    auto fbo = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (!fbo->isValid()) {
        return false;
    }
    m_fbo = std::move(fbo);
    return true;
}

void TraceBuffer::BeginDraw()
{
    if (m_fbo != nullptr) {
        m_fbo->bind();
    }
}

void TraceBuffer::EndDraw(GLuint ownerFramebuffer)
{
    // Binds even without a buffer, so the owner's framebuffer is always the target afterwards.
    QOpenGLContext::currentContext()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, ownerFramebuffer);
}

void TraceBuffer::CopyTo(GLuint ownerFramebuffer)
{
    if (m_fbo == nullptr) {
        return;
    }
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo->handle());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ownerFramebuffer);
    const GLint width = m_size.width();
    const GLint height = m_size.height();
    // Same rectangle on both sides, so there is no scaling. A blit that includes depth must use
    // GL_NEAREST.
    gl->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
    // Binding GL_FRAMEBUFFER resets the read target too, so both reads and draws go to the owner
    // afterwards.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, ownerFramebuffer);
}

QImage TraceBuffer::ToImage() const { return m_fbo != nullptr ? m_fbo->toImage() : QImage(); }

void TraceBuffer::Release()
{
    m_fbo.reset();
    m_size = QSize();
}

}  // namespace toolpath
