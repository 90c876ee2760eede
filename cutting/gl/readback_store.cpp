// GLEW's header must come before any other GL header, so it stays in this file alone.
#include <GL/glew.h>

#include "cutting/gl/readback_store.h"

namespace cuttinggl {

namespace {

// The framebuffer's own layout: the driver copies rows instead of converting every pixel.
constexpr GLenum kPixelFormat = GL_BGRA;

// What the pixels are drawn back with: no lighting, blending, depth test or texturing.
unsigned makePlainStateList()
{
    // Returns zero when no list id can be had, and the caller then counts creation as failed.
    const GLuint list = glGenLists(1);
    if (list == 0) {
        return 0;
    }
    // The list is compiled, not run: the disables take effect only when restore calls it.
    glNewList(list, GL_COMPILE);
    for (const GLenum cap : {GL_BLEND, GL_LIGHTING, GL_LIGHT0, GL_ALPHA_TEST, GL_AUTO_NORMAL, GL_DEPTH_TEST, GL_FOG,
                             GL_DITHER, GL_LINE_SMOOTH, GL_NORMALIZE, GL_TEXTURE_1D, GL_TEXTURE_2D}) {
        glDisable(cap);
    }
    glEndList();
    return list;
}

}  // namespace

// The result is stored, and save and restore do nothing while it is false. Any new create also
// forgets pixels saved earlier.
bool ReadbackStore::create(ReadbackStrategy strategy, int width, int height)
{
    m_created = makeObjects(strategy, width, height);
    m_strategy = strategy;
    m_width = width;
    m_height = height;
    m_saved = false;
    return m_created;
}

bool ReadbackStore::makeObjects(ReadbackStrategy strategy, int width, int height)
{
    // The size is computed in size_t so that a large width times height does not overflow int.
    const auto bytes = static_cast<std::size_t>(rowBytes(width)) * static_cast<std::size_t>(height);
    switch (strategy) {
    case ReadbackStrategy::SystemMemory:
        // Room for the whole image in system memory, filled by glReadPixels in save.
        m_image.assign(bytes, 0);
        m_plainStateList = makePlainStateList();
        return m_plainStateList != 0;
    case ReadbackStrategy::PixelBuffer:
        // GLEW leaves this pointer null when the driver lacks the entry point.
        if (glGenBuffers == nullptr) {
            return false;
        }
        glGenBuffers(1, &m_pixelBuffer);
        glBindBuffer(GL_PIXEL_PACK_BUFFER_ARB, m_pixelBuffer);
        // This allocates storage only, with no data; save reads the pixels into it on the GPU
        // side.
        glBufferData(GL_PIXEL_PACK_BUFFER_ARB, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_COPY_ARB);
        glBindBuffer(GL_PIXEL_PACK_BUFFER_ARB, 0);
        m_plainStateList = makePlainStateList();
        return m_pixelBuffer != 0 && m_plainStateList != 0;
    case ReadbackStrategy::AuxBuffer:
    case ReadbackStrategy::Intel:
    case ReadbackStrategy::Plain: {
        if (glGenFramebuffers == nullptr || glGenRenderbuffers == nullptr) {
            return false;
        }
        // The caller's framebuffer binding is put back after the completeness check, so creating
        // the store does not redirect drawing.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenRenderbuffers(1, &m_renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffer);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return complete;
    }
    }
    return false;
}

void ReadbackStore::release()
{
    // Each object is deleted only when its id is non-zero and the context still knows it. Every id
    // is zeroed either way, so calling release twice does no harm.
    m_created = m_saved = false;
    if (m_plainStateList != 0 && glIsList(m_plainStateList)) {
        glDeleteLists(m_plainStateList, 1);
    }
    m_plainStateList = 0;
    if (m_pixelBuffer != 0 && glIsBuffer != nullptr && glIsBuffer(m_pixelBuffer)) {
        glDeleteBuffers(1, &m_pixelBuffer);
    }
    m_pixelBuffer = 0;
    if (m_framebuffer != 0 && glIsFramebuffer != nullptr && glIsFramebuffer(m_framebuffer)) {
        glDeleteFramebuffers(1, &m_framebuffer);
    }
    m_framebuffer = 0;
    if (m_renderbuffer != 0 && glIsRenderbuffer != nullptr && glIsRenderbuffer(m_renderbuffer)) {
        glDeleteRenderbuffers(1, &m_renderbuffer);
    }
    m_renderbuffer = 0;
    m_image.clear();
    // clear keeps the capacity; shrink_to_fit asks for the memory back.
    m_image.shrink_to_fit();
}

}  // namespace cuttinggl

namespace cuttinggl {

namespace {

// The draw framebuffer the caller drew into (the widget's own).
GLuint boundFramebuffer()
{
    GLint bound = 0;
    // This framebuffer is the source in save and the destination in restore.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

void blit(GLuint from, GLuint to, int width, int height)
{
    // Both bindings are saved and put back, so the caller sees no change.
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
}

}  // namespace

void ReadbackStore::save()
{
    if (!m_created) {
        return;
    }
    switch (m_strategy) {
    case ReadbackStrategy::SystemMemory:
        // Four-byte row alignment, the same as restore uses when unpacking, so the rows line up.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, m_width, m_height, kPixelFormat, GL_UNSIGNED_BYTE, m_image.data());
        break;
    case ReadbackStrategy::PixelBuffer:
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glBindBuffer(GL_PIXEL_PACK_BUFFER_ARB, m_pixelBuffer);
        // With a pack buffer bound, the pointer argument is an offset (here 0), so the pixels go
        // into the buffer without passing through system memory.
        glReadPixels(0, 0, m_width, m_height, kPixelFormat, GL_UNSIGNED_BYTE, nullptr);
        glBindBuffer(GL_PIXEL_PACK_BUFFER_ARB, 0);
        break;
    case ReadbackStrategy::AuxBuffer:
    case ReadbackStrategy::Intel:
    case ReadbackStrategy::Plain:
        // Copies the framebuffer currently bound for drawing into the store's own renderbuffer.
        blit(boundFramebuffer(), m_framebuffer, m_width, m_height);
        break;
    }
    m_saved = true;
}

void ReadbackStore::restore()
{
    if (!m_created || !m_saved) {
        return;
    }
    // The three framebuffer strategies restore by copying back; only the two pixel strategies draw
    // the pixels again.
    if (m_strategy != ReadbackStrategy::SystemMemory && m_strategy != ReadbackStrategy::PixelBuffer) {
        blit(m_framebuffer, boundFramebuffer(), m_width, m_height);
        return;
    }
    // The pixels as they were: no depth test or writes, lighting, blending or texturing.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glCallList(m_plainStateList);
    glDisable(GL_STENCIL_TEST);
    // Alpha stays as the destination had it; only the colour channels are written.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // This is a window position, so the current matrices do not move the image. Its lower-left
    // corner goes to the window's lower left, where glReadPixels began reading.
    glWindowPos2i(0, 0);
    if (m_strategy == ReadbackStrategy::PixelBuffer) {
        // With an unpack buffer bound, the null pointer means offset 0 into that buffer.
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER_ARB, m_pixelBuffer);
        glDrawPixels(m_width, m_height, kPixelFormat, GL_UNSIGNED_BYTE, nullptr);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER_ARB, 0);
    } else {
        glDrawPixels(m_width, m_height, kPixelFormat, GL_UNSIGNED_BYTE, m_image.data());
    }
    glPopAttrib();
}

}  // namespace cuttinggl
