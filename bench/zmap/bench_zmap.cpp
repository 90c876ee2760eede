// The kernels at cutting pace: a long generated program (level lines, ramps, arcs, drill
// points) through CutPath over a large grid, without a display, one row per tool, and the
// same tools on a program made mostly of arcs and on one without arcs. The flat
// tool, whose runs share their rows among cores, has a row on every usable core and one held
// to one core; times are wall clock, as the user waits.

#include "support/bench_support.h"
#include "support/cancelling_progress.h"
#include "support/silent_prompt.h"

#include "platform/usable_cores.h"
#include "tests/zmap/grid_hash.h"
#include "tests/zmap/random_path.h"
#include "zmap/ball_cut_kernel.h"
#include "zmap/bull_nose_cut_kernel.h"
#include "zmap/chamfer_cut_kernel.h"
#include "zmap/cutting_model.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/height_rows.h"
#include "zmap/taper_cut_kernel.h"
#include "zmap/tool_footprint.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <functional>
#include <memory>

namespace {

struct Workload {
    zmaptest::ProgramRecords path;
    zmap::ToolFootprint footprint;
    zmap::HeightRows grid;
    zmap::KernelSetup setup;
};

// A tool at 0.25 over columns x rows cells; the path keeps a tool's width off the grid's
// edges.
// The program of a row: the mix below, mostly arcs, or no arcs.
enum Program : int { kMixedProgram = 0, kArcProgram = 1, kLineProgram = 2 };

void prepare(Workload& w, const zmap::ToolShape& tool, int columns, int rows, std::size_t moves, int program)
{
    float cell = 0.25f;
    zmap::buildToolFootprint(tool, cell, w.footprint);
    zmaptest::PathMix mix;  // 60% level lines, 20% ramps, 15% arcs r 2..20, 5% points
    if (program == kArcProgram) {
        // 80% arcs, as a contouring program of fillets and pockets has
        mix.level = 0.10f;
        mix.ramp = 0.05f;
        mix.arc = 0.80f;
    } else if (program == kLineProgram) {
        // the arcs' share to the level lines: what the kernels' line moves alone cut
        mix.level = 0.75f;
        mix.arc = 0.0f;
    }
    mix.low = 10.0f;
    mix.high = static_cast<float>(std::min(columns, rows)) * cell - 10.0f;
    zmaptest::generatePath(w.path, moves, mix, 7);
    w.grid.allocate(columns, rows, 0.0f, zmap::defaultRowAllocator());
    w.setup.footprint = &w.footprint;
    w.setup.path = {w.path.items, w.path.lines, w.path.arcs, {}};
    w.setup.columns = columns;
    w.setup.rows = rows;
    w.setup.grid = w.grid.rows();
    w.setup.cellSize = cell;
    w.setup.blankTop = 0.0f;
    w.setup.blankBottom = -50.0f;
    w.setup.rampZOffset = 0.01f;
    w.setup.batchSize = 1000;
}

zmap::ToolShape shapedTool(int kind, float diameter, float second, float angle = 0.0f)
{
    zmap::ToolShape tool = zmap::flatTool(diameter);
    tool.kind = kind;
    tool.dims[1] = second;
    tool.dims[2] = angle;
    return tool;
}

// One row of BM_KernelCutPath: the tool and the kernel that cuts it.
struct KernelRow {
    const char* name;
    zmap::ToolShape tool;
    bool analyticStamps;
    std::function<std::unique_ptr<zmap::CCutKernel>()> make;
};

const std::vector<KernelRow>& kernelRows()
{
    static const std::vector<KernelRow> rows = {
        {"flatD10", zmap::flatTool(10.0f), false, [] { return std::make_unique<zmap::CFlatCutKernel>(); }},
        {"ballD10Analytic", shapedTool(zmap::kBallTool, 10.0f, 0.0f), true,
         [] { return std::make_unique<zmap::CBallCutKernel>(); }},
        {"ballD10Profile", shapedTool(zmap::kBallTool, 10.0f, 0.0f), false,
         [] { return std::make_unique<zmap::CBallCutKernel>(); }},
        {"bullNoseD10Rc2", shapedTool(zmap::kBullNoseTool, 10.0f, 2.0f), false,
         [] { return std::make_unique<zmap::CBullNoseCutKernel>(); }},
        {"taperD6D10A10", shapedTool(zmap::kTaperTool, 6.0f, 10.0f, 10.0f), false,
         [] { return std::make_unique<zmap::CTaperCutKernel>(); }},
        {"chamferD10A45", shapedTool(zmap::kChamferTool, 10.0f, 0.0f, 45.0f), false,
         [] { return std::make_unique<zmap::CChamferCutKernel>(); }},
    };
    return rows;
}

void BM_KernelCutPath(benchmark::State& state)
{
    const KernelRow& row = kernelRows()[static_cast<std::size_t>(state.range(0))];
    const bool tiny = benchsupport::tiny();
    const int columns = tiny ? 400 : static_cast<int>(state.range(1));
    const int rows = tiny ? 400 : static_cast<int>(state.range(2));
    Workload w;
    prepare(w, row.tool, columns, rows, benchsupport::size(100000, 2000), static_cast<int>(state.range(4)));
    w.setup.analyticStamps = row.analyticStamps;
    w.setup.cutters = static_cast<int>(state.range(3));
    std::uint64_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 0; r < rows; ++r) {
            std::fill_n(w.grid.row(r), columns, 0.0f);
        }
        const std::unique_ptr<zmap::CCutKernel> kernel = row.make();
        kernel->Setup(w.setup);
        state.ResumeTiming();
        const int code = kernel->BeginCut();
        benchmark::DoNotOptimize(code);
        cells += kernel->cellsVisited();
    }
    // The grid the last run left, so that runs of two builds can be compared bit for bit.
    char label[64];
    const auto hash = static_cast<unsigned long long>(zmaptest::gridHash(w.grid, columns, rows));
    std::snprintf(label, sizeof label, "%s grid %016llx", row.name, hash);
    state.SetLabel(label);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * w.path.items.size()));
    state.counters["cell_writes"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
    state.counters["cells_per_move"] =
        static_cast<double>(cells) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1)) /
        static_cast<double>(w.path.items.size());
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / 1048576.0;
    state.counters["usable_cores"] = static_cast<double>(platform::usableCores());
}

void kernelRowArgs(benchmark::internal::Benchmark* b)
{
    // cutters 0: as many as pay on this machine; 1: one core. program: see Program.
    b->Args({0, 2000, 2000, 0, kMixedProgram});
    for (std::size_t i = 0; i < kernelRows().size(); ++i) {
        b->Args({static_cast<std::int64_t>(i), 2000, 2000, 1, kMixedProgram});
    }
    b->Args({0, 6000, 4500, 0, kMixedProgram});  // the flat tool on a large grid
    b->Args({0, 6000, 4500, 1, kMixedProgram});
    for (const int program : {kArcProgram, kLineProgram}) {
        for (std::size_t i = 0; i < kernelRows().size(); ++i) {
            b->Args({static_cast<std::int64_t>(i), 2000, 2000, 1, program});
        }
    }
}
BENCHMARK(BM_KernelCutPath)
    ->Apply(kernelRowArgs)
    ->ArgNames({"tool", "columns", "rows", "cutters", "program"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

tools::ToolRecord flatMill(const char* diameter)
{
    tools::ToolRecord tool;
    tool.kind = 0;
    tool.number = diameter;
    tool.toolDims = {diameter, "0", "0", "50"};
    tool.display = 1;
    return tool;
}

// The same workload as three programs cut with D10, D8 and D6 at a tolerance of 0.3: two
// tool changes, each with a finer grid (10/34, 8/28, 6/22) resampled from the last.
void BM_CutThreePrograms(benchmark::State& state)
{
    const std::size_t moves = benchsupport::size(100000, 3000);
    const float side = benchsupport::tiny() ? 100.0f : 500.0f;
    zmaptest::PathMix mix;
    mix.low = 10.0f;
    mix.high = side - 10.0f;
    std::vector<zmaptest::ProgramRecords> parts(3);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        zmaptest::generatePath(parts[p], moves / 3, mix, static_cast<std::uint32_t>(11 + p));
    }
    const char* diameters[] = {"10", "8", "6"};
    std::vector<zmap::ProgramEntry> programs;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        programs.push_back(parts[p].entry(flatMill(diameters[p]), side, 0, side, 0));
    }
    const std::vector<tools::ToolRecord> toolList;
    zmap::NullStockDisplay display;
    platform::NullProgress progress;
    benchsupport::SilentPrompt prompt;
    zmap::CCuttingModel model(display, prompt, 0.001f);
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.3f;
    settings.modelTolerance = 0.01f;
    settings.refreshInterval = 1000;
    std::chrono::nanoseconds cutting{0};
    const auto resampledBefore = model.resampleTime();
    for (auto _ : state) {
        state.PauseTiming();
        model.Reset();
        model.SetBlankBox(0, side, 0, side, 0, -50);
        if (!model.PrepareCut(settings)) {
            state.SkipWithError("the cut could not be prepared");
            break;
        }
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        model.Cut(progress);
        cutting += std::chrono::steady_clock::now() - started;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * moves / 3 * 3));
    const double resampled = static_cast<double>((model.resampleTime() - resampledBefore).count());
    state.counters["resample_share_pct"] = cutting.count() > 0 ? 100.0 * resampled / static_cast<double>(cutting.count()) : 0.0;
    const double runs = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["resample_ms"] = resampled / 1e6 / runs;
    // The reference: the same cut with its resampling taken out.
    state.counters["cut_without_resample_ms"] = (static_cast<double>(cutting.count()) - resampled) / 1e6 / runs;
    // The grid the cut leaves, to compare builds by.
    char label[32];
    const auto hash = static_cast<unsigned long long>(zmaptest::gridHash(model.m_Heights, model.m_Cols, model.m_Rows));
    std::snprintf(label, sizeof label, "grid %016llx", hash);
    state.SetLabel(label);
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / 1048576.0;
}
BENCHMARK(BM_CutThreePrograms)->Unit(benchmark::kMillisecond)->UseRealTime();

// How soon a cancel through the progress stops the cut (the promise: within 100 ms), sampled
// once the cut is under way: one long program with a flat D10, its rows shared among the
// usable cores.
void BM_CutCancel(benchmark::State& state)
{
    constexpr float kSide = 500.0f;
    constexpr auto kIntoTheRun = std::chrono::milliseconds(20);
    zmaptest::PathMix mix;
    mix.low = 10.0f;
    mix.high = kSide - 10.0f;
    zmaptest::ProgramRecords path;
    zmaptest::generatePath(path, benchsupport::size(200000, 20000), mix, 21);
    const std::vector<zmap::ProgramEntry> programs = {path.entry(flatMill("10"), kSide, 0, kSide, 0)};
    const std::vector<tools::ToolRecord> toolList;
    zmap::NullStockDisplay display;
    benchsupport::SilentPrompt prompt;
    zmap::CCuttingModel model(display, prompt, 0.001f);
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.3f;
    settings.modelTolerance = 0.01f;
    settings.refreshInterval = 1000;  // no pacing: the cut goes flat out
    benchsupport::CancelLatencies latencies;
    for (auto _ : state) {
        model.Reset();
        model.SetBlankBox(0, kSide, 0, kSide, 0, -50);
        if (!model.PrepareCut(settings)) {
            state.SkipWithError("the cut could not be prepared");
            break;
        }
        benchsupport::CancellingProgress progress;
        // Cancelled a while into the run, with its helpers cutting.
        std::optional<std::chrono::steady_clock::time_point> runningSince;
        const auto underWay = [&] {
            if (!runningSince && model.IsRunning()) {
                runningSince = std::chrono::steady_clock::now();
            }
            return runningSince && std::chrono::steady_clock::now() - *runningSince > kIntoTheRun;
        };
        const auto took = benchsupport::timeCancel([&] { model.Cut(progress); }, underWay, [&] { progress.cancel(); });
        if (!latencies.add(state, took)) {
            break;
        }
    }
    latencies.report(state);
}
BENCHMARK(BM_CutCancel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchsupport::cancelSamples());

}  // namespace

BENCHMARK_MAIN();
