#pragma once

// A GL context of the program's kind (compatibility profile, deprecated functions) current
// on an offscreen surface, drawing into a framebuffer object of the view's size with
// colour and depth, as the tool-path view's trace: what the tool-path benchmarks draw in.
// Needs the xcb platform (an X display); the offscreen platform has no GL.

#include "platform/ui/gl_format.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <dlfcn.h>

#include <memory>

namespace benchtoolpath {

inline constexpr int kViewWidth = 1280;
inline constexpr int kViewHeight = 1024;

// Before the application object: the program's GL format, the X display even where the
// runner asks for the offscreen platform, and Mesa's driver kept loaded until exit so
// that leak reports of a sanitizer build can name its frames.
inline void prepareGlProcess()
{
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    platform::ui::setDefaultGlFormat();
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

class GlTarget {
public:
    bool make()
    {
        m_surface = std::make_unique<QOffscreenSurface>();
        m_surface->create();
        m_context = std::make_unique<QOpenGLContext>();
        if (!m_context->create() || !m_context->makeCurrent(m_surface.get())) {
            return false;
        }
        m_trace = std::make_unique<QOpenGLFramebufferObject>(kViewWidth, kViewHeight,
                                                             QOpenGLFramebufferObject::CombinedDepthStencil);
        m_frame = std::make_unique<QOpenGLFramebufferObject>(kViewWidth, kViewHeight,
                                                             QOpenGLFramebufferObject::CombinedDepthStencil);
        return m_trace->isValid() && m_frame->isValid();
    }
    // The kept trace and the frame the view shows.
    QOpenGLFramebufferObject& trace() { return *m_trace; }
    QOpenGLFramebufferObject& frame() { return *m_frame; }

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_trace;
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
};

// The drawing benchmarks' context, made by main after the application object (null when
// none could be made) and freed before it.
GlTarget* glTarget();
void setGlTarget(GlTarget* target);

}  // namespace benchtoolpath
