// Test main for widget tests: a QApplication on the offscreen platform, created only
// after GoogleTest has looked at the arguments so that test discovery needs no display.
#include "qt_pool_threads.h"

#include <QApplication>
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
    QApplication app(argc, argv);
    testsupport::startQtPoolThreads();
    return RUN_ALL_TESTS();
}
