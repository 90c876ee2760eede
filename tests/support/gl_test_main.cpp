// Test main for OpenGL tests: they run under the one Xvfb that make test starts and
// fail (never skip) when no GL context can be made.
#include "gl_test_process.h"
#include "qt_pool_threads.h"

#include <QApplication>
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
    QApplication app(argc, argv);
    if (!testsupport::glContextAvailable()) {
        return 1;
    }
    testsupport::startQtPoolThreads();
    return RUN_ALL_TESTS();
}
