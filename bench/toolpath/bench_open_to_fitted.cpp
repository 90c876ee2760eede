// What the user waits for when simulating a large program: in a fresh process, the
// program file opened, the simulation started (the text interpreted into the view's
// records, with the progress dialog the factory settings ask for) and the view's first
// frame after it is set to the isometric view fitted to the path. Each sample spawns
// open_toolpath_child on a copy of the factory run-time folders (settings and controller
// definition). Reported: wall time and its phases, the child's processor time, and its
// peak resident set beyond the program's text. Goal: at most 2 s for 5 million lines.
// Both program shapes: the finishing pass (random:0) and long random segments (random:1).

#include "support/open_to_fitted.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ToolpathOpenToFitted(benchmark::State& state)
{
    benchsupport::runOpenToFitted(state, "open_toolpath_child",
                                  state.range(1) != 0 ? benchsupport::ProgramShape::Random
                                                      : benchsupport::ProgramShape::Finishing);
}
BENCHMARK(BM_ToolpathOpenToFitted)
    ->Apply(benchsupport::openToFittedShapes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
