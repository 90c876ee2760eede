// The stock painter on software GL in a 1280 x 1024 window: the rebuild of the stock
// lists after a cut (all pieces, the longest one reported), a frame of the level-of-detail
// drawing and a frame of the lists while the view turns, the culling blocks' build after a
// cut and a frame of the culled drawing at rest, the tiled renderer's set-up for a cut and
// its whole stock (DrawWalls, every repaint and full frame during a cut), and the cut's pace
// with DrawWalls reading the grid meanwhile; the allowance map at rest (by culling blocks)
// and while the view turns (decimated). The grids are cut by the kernel benchmark's move mix
// (cell 0.25) with a flat D10.

#include "support/bench_support.h"
#include "cut_stock.h"
#include "support/silent_prompt.h"

#include "cutting/gl/allowance_renderer.h"
#include "cutting/gl/gl_strip_emitter.h"
#include "cutting/gl/lod_sampling.h"
#include "cutting/gl/stock_painter.h"
#include "cutting/gl/stock_renderer.h"
#include "tests/controls/viewport_fixture.h"
#include "platform/progress.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/stock_grid.h"
#include "zmap/tool_footprint.h"

#include <QCoreApplication>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 1024;
using benchcut::kCell;

std::size_t residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A stock of side x side cells, cut once and kept for every benchmark of that size.
struct CutStock {
    zmap::CStockGrid grid;
    explicit CutStock(int side) { benchcut::cutBenchmarkStock(grid, side); }
};

CutStock& stockOf(int side)
{
    static std::map<int, std::unique_ptr<CutStock>> stocks;
    auto& stock = stocks[side];
    if (!stock) {
        stocks.clear();  // one large grid at a time
        stocks[side] = std::make_unique<CutStock>(side);
        return *stocks[side];
    }
    return *stock;
}

std::unique_ptr<controlstest::ViewportWindow>& windowSlot()
{
    static std::unique_ptr<controlstest::ViewportWindow> window;
    return window;
}

// One window for every benchmark, gone with the application (its context cannot outlive it).
controlstest::ViewportWindow& windowOf()
{
    auto& window = windowSlot();
    if (!window) {
        window = std::make_unique<controlstest::ViewportWindow>(kWindowWidth, kWindowHeight);
        qAddPostRoutine([] { windowSlot().reset(); });
    }
    return *window;
}

int sideOf(const benchmark::State& state)
{
    return benchsupport::tiny() ? 300 : static_cast<int>(state.range(0));
}

void fitIso(controlstest::ViewportWindow& window, const zmap::CStockGrid& g)
{
    window.viewport().SetSceneBox(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY, g.m_BlankMinZ,
                                  g.m_BlankMaxZ);
    window.viewport().ViewIso();
    window.viewport().ZoomToFit();
}

// One frame as paintGL draws it, finished before the clock stops.
template <class Draw>
void frame(controlstest::ViewportWindow& window, Draw&& draw)
{
    window.viewport().BeginGL();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    window.viewport().EndGL();
}

void BM_StockListRebuild(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    auto& window = windowOf();
    window.makeCurrent();
    fitIso(window, stock.grid);
    cuttinggl::CStockPainter painter(stock.grid);
    double longestPieceMs = 0.0;
    std::size_t listBytes = 0;
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        painter.Release();
        glFinish();
        const std::size_t before = residentBytes();
        state.ResumeTiming();
        painter.RebuildStockList();
        bool more = true;
        while (more) {
            const auto start = std::chrono::steady_clock::now();
            more = painter.CompileNextPiece();
            glFinish();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longestPieceMs = std::max(longestPieceMs, took.count());
        }
        state.PauseTiming();
        listBytes = residentBytes() - std::min(residentBytes(), before);
        pieces = painter.StockLists().size();
        state.ResumeTiming();
    }
    const std::int64_t cells = static_cast<std::int64_t>(stock.grid.m_Cols) * stock.grid.m_Rows;
    state.SetItemsProcessed(state.iterations() * cells);
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["longest_piece_ms"] = longestPieceMs;
    state.counters["lists_MB"] = static_cast<double>(listBytes) / 1048576.0;
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / 1048576.0;
    painter.Release();
    window.doneCurrent();
}
BENCHMARK(BM_StockListRebuild)->Arg(1000)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LodFrameWhileTurning(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    auto& window = windowOf();
    window.makeCurrent();
    fitIso(window, stock.grid);
    cuttinggl::CStockPainter painter(stock.grid);
    painter.SetSpaceSaving(true);
    painter.RebuildStockList();
    // The driver builds its pipeline for the state at the first frame: not a turning frame.
    frame(window, [&] { painter.Paint(window.viewport().View(), true); });
    for (auto _ : state) {
        window.viewport().ChangeView([](controls::ViewState& view) { view.rotate(7, 3); });
        frame(window, [&] { painter.Paint(window.viewport().View(), true); });  // the view moves
    }
    state.counters["lod_step"] = painter.Lod().step;
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    painter.Release();
    window.doneCurrent();
}
BENCHMARK(BM_LodFrameWhileTurning)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts the triangles a drawing emits (strips of n vertices draw n - 2).
class TriangleCounter final : public cuttinggl::IStripEmitter {
public:
    void beginStrip() override { m_vertices = 0; }
    void endStrip() override { m_triangles += std::max(m_vertices - 2, 0); }
    void normal(float, float, float) override {}
    void colour(const cuttinggl::Rgb&) override {}
    void vertex(float, float, float) override { ++m_vertices; }
    void callList(unsigned) override {}
    std::int64_t triangles() const { return m_triangles; }

private:
    int m_vertices = 0;
    std::int64_t m_triangles = 0;
};

// The triangles the stock lists hold: a rebuild as the painter makes it, into a counter.
std::int64_t listTriangles(const zmap::CStockGrid& grid)
{
    TriangleCounter counter;
    cuttinggl::CStockPainter counting(grid);
    counting.SetEmitter(&counter);
    counting.RebuildStockList();
    while (counting.CompileNextPiece()) {
    }
    counting.Release();
    return counter.triangles();
}

void BM_StockListFrameWhileTurning(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    auto& window = windowOf();
    window.makeCurrent();
    fitIso(window, stock.grid);
    cuttinggl::CStockPainter painter(stock.grid);
    painter.RebuildStockList();
    while (painter.CompileNextPiece()) {
    }
    frame(window, [&] { painter.Paint(window.viewport().View()); });
    for (auto _ : state) {
        window.viewport().ChangeView([](controls::ViewState& view) { view.rotate(7, 3); });
        frame(window, [&] { painter.Paint(window.viewport().View()); });
    }
    state.counters["triangles"] = 2.0 * stock.grid.m_Cols * stock.grid.m_Rows;
    state.counters["list_triangles"] = static_cast<double>(listTriangles(stock.grid));
    painter.Release();
    window.doneCurrent();
}
BENCHMARK(BM_StockListFrameWhileTurning)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CullBlocksBuild(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    cuttinggl::CStockPainter painter(stock.grid);
    std::size_t bytes = 0;
    for (auto _ : state) {
        painter.FreeCullBlocks();
        if (!painter.BuildCullBlocks()) {
            state.SkipWithError("no blocks");
            break;
        }
        bytes = painter.CullBlocks()->bytes();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(stock.grid.m_Cols) * stock.grid.m_Rows);
    state.counters["table_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_CullBlocksBuild)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The space-saving picture at rest: fitted, then zoomed in by the factor about the centre.
void BM_CulledFrame(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    auto& window = windowOf();
    window.makeCurrent();
    fitIso(window, stock.grid);
    const float fitted = window.viewport().Zoom();
    const auto factor = static_cast<float>(state.range(1));
    while (window.viewport().Zoom() < fitted * factor) {
        window.viewport().ChangeView([](controls::ViewState& view) { view.wheelZoom(0.0f, 0.0f, 1.0f); });
    }
    cuttinggl::CStockPainter painter(stock.grid);
    painter.SetSpaceSaving(true);
    painter.RebuildStockList();
    frame(window, [&] { painter.Paint(window.viewport().View()); });
    for (auto _ : state) {
        frame(window, [&] { painter.Paint(window.viewport().View()); });
    }
    state.counters["zoom_factor"] = window.viewport().Zoom() / fitted;
    painter.Release();
    window.doneCurrent();
}
BENCHMARK(BM_CulledFrame)
    ->Args({5000, 4})
    ->Args({5000, 32})
    ->ArgNames({"side", "zoom"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The allowance map's data: a part 2 below the blank top under the whole grid (the cut
// reaches 10 below it), three bands.
const std::vector<cuttinggl::Rgb> kBandColours{{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
const std::vector<float> kBandValues{1.0f, 0.0f, -1.0f};

void withPartHeights(zmap::CStockGrid& g)
{
    if (g.m_PartHeights.empty()) {
        g.m_PartHeights.allocate(g.m_Cols, g.m_Rows, -2.0f, zmap::defaultRowAllocator());
    }
}

void zoomBy(controlstest::ViewportWindow& window, float factor)
{
    const float fitted = window.viewport().Zoom();
    while (window.viewport().Zoom() < fitted * factor) {
        window.viewport().ChangeView([](controls::ViewState& view) { view.wheelZoom(0.0f, 0.0f, 1.0f); });
    }
}

// Render mode 3 at rest: fitted, then zoomed in by the factor about the centre.
void BM_AllowanceCulledFrame(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    withPartHeights(stock.grid);
    auto& window = windowOf();
    window.makeCurrent();
    fitIso(window, stock.grid);
    const float fitted = window.viewport().Zoom();
    zoomBy(window, static_cast<float>(state.range(1)));
    cuttinggl::CStockPainter painter(stock.grid);
    painter.SetSpaceSaving(true);
    painter.RebuildStockList();
    cuttinggl::CAllowanceRenderer allowance(stock.grid, painter);
    allowance.SetLevels(kBandColours, kBandValues);
    frame(window, [&] { allowance.PaintCulled(window.viewport().View()); });
    for (auto _ : state) {
        frame(window, [&] { allowance.PaintCulled(window.viewport().View()); });
    }
    state.counters["zoom_factor"] = window.viewport().Zoom() / fitted;
    state.counters["step"] = allowance.CulledStep();
    // Lists compiled by the last frame (none at rest) and the triangles a frame draws.
    state.counters["lists_compiled"] = allowance.BlockLists().CompiledInFrame();
    TriangleCounter counter;
    allowance.DrawCulled(counter, window.viewport().View());
    state.counters["triangles"] = static_cast<double>(counter.triangles());
    window.viewport().BeginGL();
    allowance.Release();
    window.viewport().EndGL();
    painter.Release();
    window.doneCurrent();
}
BENCHMARK(BM_AllowanceCulledFrame)
    ->Args({5000, 1})
    ->Args({5000, 4})
    ->Args({5000, 32})
    ->ArgNames({"side", "zoom"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Render mode 4 while the view turns: the rotate latency with the allowance map shown.
void BM_AllowanceLodFrameWhileTurning(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    withPartHeights(stock.grid);
    auto& window = windowOf();
    window.makeCurrent();
    fitIso(window, stock.grid);
    cuttinggl::CStockPainter painter(stock.grid);
    cuttinggl::CAllowanceRenderer allowance(stock.grid, painter);
    allowance.SetLevels(kBandColours, kBandValues);
    frame(window, [&] { allowance.PaintLod(window.viewport().View()); });
    for (auto _ : state) {
        window.viewport().ChangeView([](controls::ViewState& view) { view.rotate(7, 3); });
        frame(window, [&] { allowance.PaintLod(window.viewport().View()); });
    }
    state.counters["lod_step"] = allowance.Lod().step;
    painter.Release();
    window.doneCurrent();
}
BENCHMARK(BM_AllowanceLodFrameWhileTurning)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The wait before a cut's first frame: the set-up from cutStarted (tiles, wall choice,
// stencil silhouette, readback objects) as the view runs it, fitted.
void BM_StockRendererSetUp(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    auto& window = windowOf();
    window.makeCurrent();
    fitIso(window, stock.grid);
    cuttinggl::CStockRenderer renderer(stock.grid);
    const controls::ViewState view = window.viewport().View();
    const int step = cuttinggl::lodSampling(stock.grid.m_Cols, stock.grid.m_Rows, stock.grid.m_CellSize, view.zoom()).step;
    int tiles = 0;
    for (auto _ : state) {
        window.viewport().BeginGL();
        if (!renderer.BuildTiles(view, step, window.viewport().HasPixelBufferObject())) {
            state.SkipWithError("no set-up");
        }
        glFinish();
        tiles = renderer.Tiles().tileCols() * renderer.Tiles().tileRows();
        window.viewport().EndGL();
        state.PauseTiming();
        window.viewport().BeginGL();
        renderer.Release();
        window.viewport().EndGL();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
    state.counters["lod_step"] = step;
    window.doneCurrent();
}
BENCHMARK(BM_StockRendererSetUp)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole stock as the view paints it while a cut runs, fitted, after the set-up.
void BM_DrawWalls(benchmark::State& state)
{
    CutStock& stock = stockOf(sideOf(state));
    auto& window = windowOf();
    window.makeCurrent();
    fitIso(window, stock.grid);
    cuttinggl::CStockRenderer renderer(stock.grid);
    const controls::ViewState view = window.viewport().View();
    const int step = cuttinggl::lodSampling(stock.grid.m_Cols, stock.grid.m_Rows, stock.grid.m_CellSize, view.zoom()).step;
    window.viewport().BeginGL();
    const bool built = renderer.BuildTiles(view, step, window.viewport().HasPixelBufferObject());
    window.viewport().EndGL();
    if (!built) {
        state.SkipWithError("no set-up");
        window.doneCurrent();
        return;
    }
    frame(window, [&] { renderer.DrawWalls(); });
    for (auto _ : state) {
        frame(window, [&] { renderer.DrawWalls(); });
    }
    state.counters["lod_step"] = step;
    state.counters["tiles"] = renderer.Tiles().tileCols() * renderer.Tiles().tileRows();
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    window.viewport().BeginGL();
    renderer.Release();
    window.viewport().EndGL();
    window.doneCurrent();
}
BENCHMARK(BM_DrawWalls)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The model's cut of the kernel benchmark's mix on a 2000 x 2000 grid, from a fresh stock
// each time, optionally with the UI thread painting DrawWalls in a loop meanwhile, as it does
// during a cut.
class WallsCutRig {
public:
    struct Cut {
        double seconds = 0.0;           // the cut's own time
        std::int64_t frames = 0;        // frames drawn, the one the cut's end interrupted included
        std::int64_t framesInCut = 0;   // frames finished while the cut still ran
    };

    WallsCutRig()
        : m_extent(static_cast<float>(benchsupport::tiny() ? 300 : 2000) * kCell),
          m_model(m_display, m_prompt, 0.001f),
          m_renderer(m_model)
    {
        zmaptest::PathMix mix;
        mix.low = 10.0f;
        mix.high = m_extent - 10.0f;
        zmaptest::generatePath(m_path, benchsupport::size(100000, 2000), mix, 7);
        m_programs = {m_path.entry(zmaptest::flatToolRecord("10"), m_extent, 0, m_extent, 0)};
        m_settings.programs = &m_programs;
        m_settings.toolList = &m_toolList;
        m_settings.cuttingTolerance = kCell;
        m_settings.modelTolerance = 0.01f;
        m_settings.refreshInterval = 1000;  // no pacing
    }

    std::size_t items() const { return m_path.items.size(); }

    // Empty when the cut or the tiles could not be set up. The window's context is current.
    std::optional<Cut> cut(controlstest::ViewportWindow& window, bool drawing)
    {
        m_model.Reset();
        m_model.SetBlankBox(0, m_extent, 0, m_extent, 0, -50);
        if (!m_model.PrepareCut(m_settings)) {
            return std::nullopt;
        }
        fitIso(window, m_model);
        const controls::ViewState view = window.viewport().View();
        int step = 1;
        {
            std::shared_lock lock(m_model.gridMutex());
            step = cuttinggl::lodSampling(m_model.m_Cols, m_model.m_Rows, m_model.m_CellSize, view.zoom()).step;
        }
        window.viewport().BeginGL();
        const bool built = m_renderer.BuildTiles(view, step, window.viewport().HasPixelBufferObject());
        window.viewport().EndGL();
        if (!built) {
            return std::nullopt;
        }
        Cut result;
        platform::NullProgress progress;
        std::atomic<bool> cutting{true};
        {
            std::jthread worker([&] {
                const auto start = std::chrono::steady_clock::now();
                m_model.Cut(progress);
                result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                cutting = false;
            });
            while (drawing && cutting) {
                frame(window, [&] { m_renderer.DrawWalls(); });
                ++result.frames;
                result.framesInCut += cutting ? 1 : 0;
            }
        }
        window.viewport().BeginGL();
        m_renderer.Release();
        window.viewport().EndGL();
        return result;
    }

private:
    float m_extent;
    zmaptest::ProgramRecords m_path;
    std::vector<zmap::ProgramEntry> m_programs;
    const std::vector<tools::ToolRecord> m_toolList;
    zmap::NullStockDisplay m_display;
    benchsupport::SilentPrompt m_prompt;
    zmap::CCuttingModel m_model;
    zmap::CutSettings m_settings;
    cuttinggl::CStockRenderer m_renderer;
};

// The cut's time alone (readers 0) or while DrawWalls paints in a loop (readers 1).
void BM_CutWhileDrawingWalls(benchmark::State& state)
{
    const bool drawing = state.range(0) != 0;
    auto& window = windowOf();
    window.makeCurrent();
    WallsCutRig rig;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::optional<WallsCutRig::Cut> cut = rig.cut(window, drawing);
        if (!cut) {
            state.SkipWithError("the cut or its tiles could not be set up");
            break;
        }
        state.SetIterationTime(cut->seconds);
        frames += cut->frames;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rig.items()));
    state.counters["frames_during_cuts"] = static_cast<double>(frames);
    window.doneCurrent();
}
BENCHMARK(BM_CutWhileDrawingWalls)->ArgName("readers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same two cuts side by side: each iteration cuts alone and while DrawWalls paints (which
// goes first alternates), so that both see the same moment of a shared machine, whose pace
// drifts by more than the painting costs. "kept" is the median over the pairs of the share of
// its speed the cut keeps while the view paints (its time alone over its time painted over).
void BM_CutWhileDrawingWallsPaired(benchmark::State& state)
{
    auto& window = windowOf();
    window.makeCurrent();
    WallsCutRig rig;
    std::vector<double> alone, painted, kept;
    std::int64_t framesInCuts = 0;
    bool paintedFirst = false;
    for (auto _ : state) {
        std::optional<WallsCutRig::Cut> cuts[2];
        for (int k = 0; k < 2; ++k) {
            const bool drawing = (k == 0) == paintedFirst;
            cuts[drawing ? 1 : 0] = rig.cut(window, drawing);
        }
        paintedFirst = !paintedFirst;
        if (!cuts[0] || !cuts[1]) {
            state.SkipWithError("the cut or its tiles could not be set up");
            break;
        }
        state.SetIterationTime(cuts[0]->seconds + cuts[1]->seconds);
        alone.push_back(cuts[0]->seconds);
        painted.push_back(cuts[1]->seconds);
        kept.push_back(cuts[0]->seconds / cuts[1]->seconds);
        framesInCuts += cuts[1]->framesInCut;
    }
    const auto median = [](std::vector<double> values) {
        if (values.empty()) {
            return 0.0;
        }
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    };
    state.SetItemsProcessed(static_cast<std::int64_t>(2 * state.iterations() * rig.items()));
    state.counters["kept"] = median(kept);
    state.counters["alone_ms"] = 1e3 * median(alone);
    state.counters["painted_ms"] = 1e3 * median(painted);
    state.counters["pairs"] = static_cast<double>(kept.size());
    // Frames the view finished while a cut ran, a second.
    const double paintedSeconds = std::accumulate(painted.begin(), painted.end(), 0.0);
    state.counters["frames_per_s"] = paintedSeconds > 0.0 ? static_cast<double>(framesInCuts) / paintedSeconds : 0.0;
    window.doneCurrent();
}
BENCHMARK(BM_CutWhileDrawingWallsPaired)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
