// bench_cutting's main: the stock drawings need an application and a GL context, which
// they get under the one Xvfb of make test (or the display run-bench.sh starts), prepared
// as the GL tests are.
#include "tests/support/gl_test_process.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (!testsupport::prepareGlTestProcess()) {
        return 1;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
