// The tool-path simulation's benchmarks: the per-move animation (bench_animation.cpp),
// opening a program into the view up to its fitted picture (bench_open_to_fitted.cpp), the
// view's drawing (bench_drawing.cpp), and the report and machining-time estimates over a
// large path (bench_path_report.cpp), colour-id picking (bench_picking.cpp), a forward run
// at full speed with its frames (bench_runs.cpp), the refresh and the picture of the view
// (bench_screen.cpp).

#include "gl_target.h"

#include "support/fresh_process.h"

#include <benchmark/benchmark.h>

namespace benchtoolpath {
namespace {
GlTarget* g_target = nullptr;
}  // namespace
GlTarget* glTarget() { return g_target; }
void setGlTarget(GlTarget* target) { g_target = target; }
}  // namespace benchtoolpath

int main(int argc, char** argv)
{
    benchtoolpath::prepareGlProcess();
    QGuiApplication app(argc, argv);
    benchtoolpath::GlTarget target;
    benchtoolpath::setGlTarget(target.make() ? &target : nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A child that failed fails the run, not only its line of the report.
    return benchsupport::anyChildFailed() ? 1 : 0;
}
