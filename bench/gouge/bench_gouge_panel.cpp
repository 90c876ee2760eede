// The check panel's hit list: SetHits with 10 000 and 100 000 hits, timed until the list
// has painted its first screen (offscreen).

#include "support/bench_support.h"

#include "gouge/ui/gouge_check_dlg.h"

#include "controls/widgets/mark_icon_list.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Builds count hits whose first field steps by three from 1 and whose second field cycles 1 to 7,
// e.g. i = 0 gives {1, 1}, i = 7 gives {22, 1}.
std::vector<gouge::ui::GougeHit> makeHits(std::size_t count)
{
    std::vector<gouge::ui::GougeHit> hits(count);
    for (std::size_t i = 0; i < count; ++i) {
        hits[i] = {static_cast<std::uint32_t>(3 * i + 1), static_cast<std::uint8_t>(1 + i % 7)};
    }
    return hits;
}

void BM_SetHits(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    gouge::ui::CGougeCheckDlg panel({});
    panel.resize(420, 480);
    panel.show();
    for (auto _ : state) {
        // Building the hits and clearing the previous sample's hits stay out of the timing, so
        // every timed SetHits starts from an empty list.
        state.PauseTiming();
        std::vector<gouge::ui::GougeHit> hits = makeHits(count);
        panel.ClearHits();
        state.ResumeTiming();
        panel.SetHits(std::move(hits));
        // Repainting the viewport at once makes the timed span end after the list's first screen
        // is painted.
        panel.HitList()->viewport()->repaint();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SetHits)
    ->Arg(benchsupport::tiny() ? 100 : 10000)
    ->Arg(benchsupport::tiny() ? 1000 : 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
