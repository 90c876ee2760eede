// The tool-path simulation's benchmarks: the per-move animation (bench_animation.cpp) and
// opening a program into the view up to its fitted picture (bench_open_to_fitted.cpp).

#include "support/fresh_process.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A child that failed fails the run, not only its line of the report.
    return benchsupport::anyChildFailed() ? 1 : 0;
}
