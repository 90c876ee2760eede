// What the user waits for when cutting a large program: in a fresh process, the program
// file opened, the cutting simulation started (切削仿真/开始: the text interpreted into the
// first program entry, with the progress dialog as the factory settings ask) and the
// cutting view's first frame after it is set to the isometric view fitted to the blank.
// Each sample spawns open_cutting_child on a copy of the factory run-time folders. Reported:
// wall time and its phases (load_ms: the start to the loaded view), the child's processor
// time, and its peak resident set beyond the program's text. Goal: load at most 0.7 s for
// 1 million lines and 3.5 s for 5 million.

#include "support/open_to_fitted.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CuttingOpenToFitted(benchmark::State& state) { benchsupport::runOpenToFitted(state, "open_cutting_child"); }
BENCHMARK(BM_CuttingOpenToFitted)
    ->ArgName("lines")
    ->Apply(benchsupport::openToFittedSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
