// Test main for documents and frames whose views draw with OpenGL: the program's own
// application object on the X display that make test starts (Xvfb), like the GL tests,
// failing (never skipping) when no GL context can be made.
#include "app/quorel_app.h"

#include "platform/ui/gl_format.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // Keep Mesa's driver loaded until exit so that leak reports can name its frames.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    platform::ui::setDefaultGlFormat();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "GL tests need an X display (make test starts Xvfb)\n");
        return 1;
    }
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    quorel::CQuorelApp app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QOpenGLContext probe;
    if (!probe.create()) {
        std::fprintf(stderr, "no OpenGL context could be made\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
