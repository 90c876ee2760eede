// The flat kernel at cutting pace: a long generated program (level lines, ramps, arcs,
// drill points) through CutPath over a large grid, without a display.

#include "support/bench_support.h"

#include "tests/zmap/random_path.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/height_rows.h"
#include "zmap/tool_footprint.h"

#include <benchmark/benchmark.h>

namespace {

struct Workload {
    zmaptest::ProgramRecords path;
    zmap::ToolFootprint footprint;
    zmap::HeightRows grid;
    zmap::KernelSetup setup;
};

// A D10 flat tool at 0.25 over columns x rows cells; the path keeps a tool's width off
// the grid's edges.
void prepare(Workload& w, int columns, int rows, std::size_t moves)
{
    float cell = 0.25f;
    zmap::buildToolFootprint(zmap::flatTool(10.0f), cell, w.footprint);
    zmaptest::PathMix mix;  // 60% level lines, 20% ramps, 15% arcs r 2..20, 5% points
    mix.low = 10.0f;
    mix.high = static_cast<float>(std::min(columns, rows)) * cell - 10.0f;
    zmaptest::generatePath(w.path, moves, mix, 7);
    w.grid.allocate(columns, rows, 0.0f, zmap::defaultRowAllocator());
    w.setup.footprint = &w.footprint;
    w.setup.path = {w.path.items.data(), w.path.lines.data(), w.path.arcs.data(), nullptr,
                    static_cast<unsigned>(w.path.items.size()), static_cast<unsigned>(w.path.lines.size()),
                    static_cast<unsigned>(w.path.arcs.size()), 0};
    w.setup.columns = columns;
    w.setup.rows = rows;
    w.setup.grid = w.grid.rows();
    w.setup.cellSize = cell;
    w.setup.blankTop = 0.0f;
    w.setup.blankBottom = -50.0f;
    w.setup.rampZOffset = 0.01f;
    w.setup.batchSize = 1000;
}

void BM_FlatKernelCutPath(benchmark::State& state)
{
    const bool tiny = benchsupport::tiny();
    const int columns = tiny ? 400 : static_cast<int>(state.range(0));
    const int rows = tiny ? 400 : static_cast<int>(state.range(1));
    Workload w;
    prepare(w, columns, rows, benchsupport::size(100000, 2000));
    std::uint64_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 0; r < rows; ++r) {
            std::fill_n(w.grid.row(r), columns, 0.0f);
        }
        zmap::CFlatCutKernel kernel;
        kernel.Setup(w.setup);
        state.ResumeTiming();
        const int code = kernel.BeginCut();
        benchmark::DoNotOptimize(code);
        cells += kernel.cellsVisited();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * w.path.items.size()));
    state.counters["cell_writes"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / 1048576.0;
}
BENCHMARK(BM_FlatKernelCutPath)
    ->Args({2000, 2000})
    ->Args({6000, 4500})
    ->ArgNames({"columns", "rows"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
