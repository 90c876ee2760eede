// Test main for the application shell, documents and frames: the one application object
// of the process is the program's own, created after GoogleTest has looked at the
// arguments (test discovery needs no display) on the offscreen platform.
#include "app/quorel_app.h"

#include "support/qt_pool_threads.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The recent-file list of each test process goes to a folder of its own, never the
    // user's, so tests that run at the same time do not see each other's lists.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    quorel::CQuorelApp app(argc, argv);
    // Tests close the main frame many times; the process ends with the tests.
    app.setQuitOnLastWindowClosed(false);
    testsupport::startQtPoolThreads();
    return RUN_ALL_TESTS();
}
