#pragma once

// What every OpenGL test main does around making its application: GL tests run under the
// one Xvfb that make test starts and fail (never skip) when no GL context can be made.

#include "platform/ui/gl_format.h"

#include <QOpenGLContext>
#include <QtGlobal>
#include <dlfcn.h>

#include <cstdio>

namespace testsupport {

// Before the application: the driver pinned, the default format set, an X display checked.
inline bool prepareGlTestProcess()
{
    // Keep Mesa's driver loaded until exit so that leak reports can name its frames.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    platform::ui::setDefaultGlFormat();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "GL tests need an X display (make test starts Xvfb)\n");
        return false;
    }
    return true;
}

// After the application: a context can be made.
inline bool glContextAvailable()
{
    QOpenGLContext probe;
    if (!probe.create()) {
        std::fprintf(stderr, "no OpenGL context could be made\n");
        return false;
    }
    return true;
}

}  // namespace testsupport
