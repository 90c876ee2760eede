// Test main for documents and frames whose views draw with OpenGL: the program's own
// application object on the X display that make test starts (Xvfb), like the GL tests,
// failing (never skipping) when no GL context can be made.
#include "app/quorel_app.h"

#include "support/gl_test_process.h"
#include "support/qt_pool_threads.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (!testsupport::prepareGlTestProcess()) {
        return 1;
    }
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    quorel::CQuorelApp app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (!testsupport::glContextAvailable()) {
        return 1;
    }
    testsupport::startQtPoolThreads();
    return RUN_ALL_TESTS();
}
