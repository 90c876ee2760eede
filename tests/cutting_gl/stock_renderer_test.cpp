// The tiled renderer's set-up under Xvfb: the stencil silhouette read back, the GL objects
// of each strategy and their release, and the set-up's life through real cuts on a worker.
#include "tests/controls/viewport_fixture.h"
#include "tests/cutting_gl/stock_fixture.h"

#include "cutting/gl/lod_sampling.h"
#include "cutting/gl/stock_renderer.h"
#include "platform/progress.h"
#include "platform/ui/queued_call.h"
#include "tests/support/hang_bound.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;
using cuttinggl::CStockRenderer;
using cuttinggl::ReadbackStrategy;

namespace {

// windowPoint converts to window pixels with these sizes, so every window here must be made with
// them.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The stencil value at a window pixel, in the current context.
int stencilAt(const QPoint& p)
{
    GLubyte value = 0;
    // GL rows count from the bottom, and QPoint rows from the top. Pixel y = 10 is read at GL row
    // 300 - 1 - 10 = 289.
    glReadPixels(p.x(), kHeight - 1 - p.y(), 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
}

bool isBuffer(unsigned name)
{
    // Resolved through Qt's function table, so a context must be current. That is why these checks
    // only run inside scene callbacks.
    return QOpenGLContext::currentContext()->functions()->glIsBuffer(name);
}

bool isFramebuffer(unsigned name)
{
    return QOpenGLContext::currentContext()->functions()->glIsFramebuffer(name);
}

// Eye coordinates are centred, with y up, in window pixels. An eye point at (10, 20) lands at
// window (210, 130).
QPoint windowPoint(COpenGLViewport& viewport, float x, float y, float z)
{
    viewport.ModelToEye(&x, &y, &z);
    return {kWidth / 2 + static_cast<int>(std::lround(x)), kHeight / 2 - static_cast<int>(std::lround(y))};
}

struct StencilCase {
    const char* name;
    void (COpenGLViewport::*view)();
    // grid is the stencil value expected over the stock and margin the value over the band around
    // it, for that view.
    int grid, margin;  // the stencil over the grid region and over a margin
};

TEST(StockRendererSetUp, StencilMarksMarginsOneAndTheGridBottomTwoFromBelow)
{
    const StencilCase cases[] = {
        {"below", &COpenGLViewport::ViewBottom, 2, 1},
        {"above", &COpenGLViewport::ViewTop, 0, 1},
    };
    for (const StencilCase& c : cases) {
        SCOPED_TRACE(c.name);
        zmap::CStockGrid grid;
        // Margins of 10 in x and 8 in y around a 100 x 60 grid of unit cells give the scene box of
        // -10..109 by -8..67 set below.
        cuttingtest::makeStock(grid, 100, 60, 1.0f, 0.0f, -20.0f, {10.0f, 10.0f, 8.0f, 8.0f});
        CStockRenderer renderer(grid);
        ViewportWindow window(kWidth, kHeight);
        ASSERT_TRUE(window.initialised());
        window.viewport().SetSceneBox(-10, 109, -8, 67, -20, 0);
        (window.viewport().*c.view)();
        window.viewport().ZoomToFit();
        int inGrid = -1, inMargin = -1, outside = -1;
        bool built = false;
        // The stencil is read inside the paint, while the set-up's stencil pass is still in the
        // buffer and the context is current, and only then released.
        window.scene = [&](COpenGLViewport& viewport) {
            built = renderer.BuildTiles(viewport.View(), 1, viewport.HasPixelBufferObject());
            // From below the grid's underside at z = -20 is probed. From above the top face at z =
            // 0 is probed.
            const float z = c.grid == 2 ? -20.0f : 0.0f;
            inGrid = stencilAt(windowPoint(viewport, 50.0f, 30.0f, z));
            inMargin = stencilAt(windowPoint(viewport, -5.0f, 30.0f, z));
            // A corner pixel outside both the grid and its margins must keep the cleared stencil
            // of 0.
            outside = stencilAt({2, 2});
            renderer.Release();
        };
        window.pixels();
        EXPECT_TRUE(built);
        EXPECT_EQ(inGrid, c.grid);
        EXPECT_EQ(inMargin, c.margin);
        EXPECT_EQ(outside, 0);
        // Only the view from below marks the bottom face as drawn.
        EXPECT_EQ(renderer.Faces().bottom, c.grid == 2);
    }
}

TEST(StockRendererSetUp, ReleaseWithoutASetUpOrAfterAFailedOneDoesNothing)
{
    zmap::CStockGrid grid;
    // A grid only 2 columns wide, for which BuildTiles is expected to fail below.
    cuttingtest::makeStock(grid, 2, 40, 1.0f, 0.0f, -20.0f);
    CStockRenderer renderer(grid);
    // With nothing set up, Release touches no GL object, so it can be called twice even before any
    // context exists.
    renderer.Release();  // no context needed: nothing to free
    renderer.Release();
    ViewportWindow window(kWidth, kHeight);
    bool built = true;
    window.scene = [&](COpenGLViewport& viewport) { built = renderer.BuildTiles(viewport.View(), 1, true); };
    window.pixels();
    EXPECT_FALSE(built);
    EXPECT_FALSE(renderer.Strategy().has_value());
    // A failed set-up must leave no plain-state list behind, shown by a zero name.
    EXPECT_EQ(renderer.Store().plainStateList(), 0u);
    renderer.Release();
    renderer.Release();
    EXPECT_FALSE(renderer.HasTiles());
}

// Refuses every tile row, noting on the way what the strategy made just before.
class FailingTiles final : public cuttinggl::ITileSource {
public:
    explicit FailingTiles(const CStockRenderer& renderer) : m_renderer(renderer) {}
    std::unique_ptr<cuttinggl::TileRecord[]> allocateRow(std::size_t) override
    {
        lists.push_back(m_renderer.Store().plainStateList());
        buffers.push_back(m_renderer.Store().pixelBuffer());
        framebuffers.push_back(m_renderer.Store().framebuffer());
        return nullptr;
    }
    std::vector<unsigned> lists, buffers, framebuffers;

private:
    const CStockRenderer& m_renderer;
};

TEST(StockRendererSetUp, FailedSetUpsLeaveNoGlObjectBehind)
{
    zmap::CStockGrid grid;
    cuttingtest::makeStock(grid, 200, 150, 1.0f, 0.0f, -20.0f);
    CStockRenderer renderer(grid);
    FailingTiles tiles(renderer);
    renderer.SetTileSource(tiles);
    ViewportWindow window(kWidth, kHeight);
    window.viewport().SetSceneBox(0, 199, 0, 149, -20, 0);
    window.viewport().ViewIso();
    window.viewport().ZoomToFit();
    // Cycle through the strategies Mesa can reach and the one that keeps a framebuffer.
    const cuttinggl::ReadbackProbe probes[] = {{0, true, "Mesa"}, {0, false, "Mesa"}, {0, false, "Intel"}};
    int failed = 0;
    bool gone = true;
    window.scene = [&](COpenGLViewport& viewport) {
        for (int i = 0; i < 20; ++i) {
            const cuttinggl::ReadbackProbe probe = probes[i % 3];
            // The third option is false every fourth build (i = 3, 7, 11, 15, 19), so 5 of the 20
            // builds run without it.
            renderer.SetOptions(false, false, i % 4 != 3);
            renderer.SetProbe([probe] { return probe; });
            failed += renderer.BuildTiles(viewport.View(), 1, viewport.HasPixelBufferObject()) ? 0 : 1;
        }
        // Each recorded name must be zero or no longer a live object of its kind, after all 20
        // failed set-ups.
        for (std::size_t i = 0; i < tiles.lists.size(); ++i) {
            gone = gone && (tiles.lists[i] == 0 || !glIsList(tiles.lists[i]));
            gone = gone && (tiles.buffers[i] == 0 || !isBuffer(tiles.buffers[i]));
            gone = gone && (tiles.framebuffers[i] == 0 || !isFramebuffer(tiles.framebuffers[i]));
        }
    };
    window.pixels();
    EXPECT_EQ(failed, 20);
    // One refused row per set-up gives exactly one record each.
    ASSERT_EQ(tiles.lists.size(), 20u);
    // The strategies did make objects, and none outlived its failed set-up.
    EXPECT_NE(std::count(tiles.buffers.begin(), tiles.buffers.end(), 0u), 20);
    EXPECT_NE(std::count(tiles.framebuffers.begin(), tiles.framebuffers.end(), 0u), 20);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(renderer.Strategy().has_value());
}

TEST(StockRendererSetUp, PixelBufferStrategyKeepsABufferUntilRelease)
{
    zmap::CStockGrid grid;
    cuttingtest::makeStock(grid, 200, 150, 1.0f, 0.0f, -20.0f);
    CStockRenderer renderer(grid);
    // The probe is fixed, so every build takes the same strategy, and it must keep a pixel buffer.
    renderer.SetProbe([] { return cuttinggl::ReadbackProbe{0, true, "Mesa"}; });
    ViewportWindow window(kWidth, kHeight);
    bool built = false, buffered = false, freed = false;
    window.scene = [&](COpenGLViewport& viewport) {
        built = renderer.BuildTiles(viewport.View(), 1, true);
        // The name is read while the set-up is alive, so the same name can be checked again once
        // Release has run.
        const unsigned buffer = renderer.Store().pixelBuffer();
        buffered = isBuffer(buffer);
        renderer.Release();
        freed = !isBuffer(buffer);
    };
    window.pixels();
    EXPECT_TRUE(built);
    EXPECT_TRUE(buffered);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(renderer.HasTiles());
}

}  // namespace

namespace {

// Passes the cut's events to the UI thread, where the view's set-up and release run.
class RendererDisplay final : public zmap::NullStockDisplay {
public:
    RendererDisplay(ViewportWindow& window, CStockRenderer& renderer, const zmap::CStockGrid& grid)
        : m_window(window), m_renderer(renderer), m_grid(grid)
    {
    }
    // Every handler is queued onto the window's thread, where its context can be made current. The
    // worker only posts the events.
    void cutStarted() override
    {
        platform::ui::queueCall(&m_window, [this] {
            setUp();
            ++started;
        });
    }
    void toolChanged(const zmap::ToolShape&) override
    {
        platform::ui::queueCall(&m_window, [this] {
            // A tool change builds the tiles again only when tiles exist and no longer describe
            // the grid, for example after the cell size changed. Every change is counted either
            // way.
            if (m_renderer.HasTiles() && !m_renderer.DescribesGrid()) {
                setUp();
            }
            ++toolChanges;
        });
    }
    void cutFinished(int code) override
    {
        platform::ui::queueCall(&m_window, [this, code] {
            note();
            m_window.makeCurrent();
            m_renderer.Release();
            m_window.doneCurrent();
            // Checked after Release, so it records whether the tiles were really gone at the end
            // of the cut.
            released = !m_renderer.HasTiles();
            finishCode = code;
            ++finished;
        });
    }

    // Shared with the worker's Cut. A failed set-up calls RequestStop on it.
    platform::StoppableProgress progress;
    int builds = 0, failures = 0, finished = 0, finishCode = -1;
    // These are atomic because the forwarder's waits read them on the worker while the UI thread
    // increments them.
    std::atomic<int> toolChanges{0};
    std::atomic<int> started{0};
    // The grid cell size at each successful build, in order, so the tests can see the tiles follow
    // the grid as it is resampled.
    std::vector<float> cellsBuiltFor;
    bool released = false;
    std::vector<std::thread::id> threads;

private:
    void note()
    {
        if (std::find(threads.begin(), threads.end(), std::this_thread::get_id()) == threads.end()) {
            threads.push_back(std::this_thread::get_id());
        }
    }
    void setUp()
    {
        note();
        m_window.makeCurrent();
        COpenGLViewport& viewport = m_window.viewport();
        viewport.BeginGL();
        const controls::ViewState view = viewport.View();
        float cell = 0.0f;
        int cols = 0, rows = 0;
        {
            // The worker may resample the grid at any time, so its size is copied under the shared
            // lock and the lock is let go before the GL work starts.
            std::shared_lock lock(m_grid.gridMutex());
            cell = m_grid.m_CellSize;
            cols = m_grid.m_Cols;
            rows = m_grid.m_Rows;
        }
        // The sampling step comes from the grid's size, its cell and the view's zoom, and the
        // tiles are built at that step.
        const int step = cuttinggl::lodSampling(cols, rows, cell, view.zoom()).step;
        const bool built = m_renderer.BuildTiles(view, step, viewport.HasPixelBufferObject());
        viewport.EndGL();
        m_window.doneCurrent();
        if (built) {
            ++builds;
            cellsBuiltFor.push_back(cell);
        } else {
            // The worker is cutting already: it stops within one chunk.
            ++failures;
            progress.RequestStop();
        }
    }

    ViewportWindow& m_window;
    CStockRenderer& m_renderer;
    const zmap::CStockGrid& m_grid;
};

tools::ToolRecord flatMill(const char* diameter, const char* number)
{
    return zmaptest::flatToolRecord(diameter, number);
}

struct ThreeToolCut {
    // Three programs of 400 items each, from seeds 31, 32 and 33, cut with flat mills of diameter
    // 10, 8 and 6 in that order.
    ThreeToolCut()
    {
        zmaptest::PathMix mix;
        mix.low = 8.0f;
        mix.high = 52.0f;
        const char* diameters[] = {"10", "8", "6"};
        for (int p = 0; p < 3; ++p) {
            zmaptest::generatePath(records[p], 400, mix, static_cast<std::uint32_t>(31 + p));
        }
        for (int p = 0; p < 3; ++p) {
            programs.push_back(records[p].entry(flatMill(diameters[p], "1"), 70, -10, 70, -10));
        }
        settings.programs = &programs;
        settings.toolList = &toolList;
        settings.cuttingTolerance = 0.3f;
        settings.refreshInterval = 10;
    }
    zmaptest::ProgramRecords records[3];
    std::vector<zmap::ProgramEntry> programs;
    std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
};

TEST(StockRendererLife, SetUpAtTheStartAgainAfterEachResamplingToolChangeReleasedAtTheEnd)
{
    // The worker waits until the UI thread took the start and each tool change in, so that
    // the grid it finds is the one the event left.
    ViewportWindow window(kWidth, kHeight);
    ASSERT_TRUE(window.initialised());
    window.viewport().SetSceneBox(0, 60, 0, 60, -50, 0);
    window.viewport().ViewIso();
    window.viewport().ZoomToFit();
    testsupport::RecordingPrompt prompt;
    struct Forward final : zmap::NullStockDisplay {
        RendererDisplay* to = nullptr;
        int sent = 0;
        const std::thread::id ui = std::this_thread::get_id();
        // Blocks the worker until the UI thread has handled the start, so the cut begins only on
        // tiles built for the grid as the start left it.
        void cutStarted() override
        {
            to->cutStarted();
            waitFor(to->started, 1);
        }
        void toolChanged(const zmap::ToolShape& tool) override
        {
            to->toolChanged(tool);
            ++sent;
            // A tool change sent during PrepareCut arrives on the UI thread. Waiting there would
            // stall the very thread that must run the queued handler.
            if (std::this_thread::get_id() != ui) {  // the preparation runs on the UI thread
                waitFor(to->toolChanges, sent);
            }
        }
        // Polls every millisecond and gives up silently at the hang bound, after which the test's
        // own assertions report the miss.
        static void waitFor(const std::atomic<int>& handled, int count)
        {
            const auto until = std::chrono::steady_clock::now() + testsupport::kHangBound;
            while (handled.load() < count && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        void cutFinished(int code) override { to->cutFinished(code); }
    } forward;
    zmap::CCuttingModel model(forward, prompt, 0.001f);
    zmaptest::FakeClock clock;
    model.SetPacingClock(clock);
    CStockRenderer renderer(model);
    RendererDisplay display(window, renderer, model);
    forward.to = &display;
    ThreeToolCut cut;
    model.SetBlankBox(0, 60, 0, 60, 0, -50);
    ASSERT_TRUE(model.PrepareCut(cut.settings));
    {
        // The jthread joins at the end of this block, so the worker has finished before the checks
        // that follow.
        std::jthread worker([&] { model.Cut(display.progress); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return display.finished == 1; }, testsupport::kHangBound.count()));
    }
    EXPECT_EQ(display.finishCode, zmap::kCutEndOfPath);
    // D10, D8, D6 at 0.3: the cell shrinks at each change, and the tiles follow it.
    ASSERT_EQ(display.builds, 3);
    EXPECT_GT(display.cellsBuiltFor[0], display.cellsBuiltFor[1]);
    EXPECT_GT(display.cellsBuiltFor[1], display.cellsBuiltFor[2]);
    // At least three tool changes were handled, one for each of the three tools.
    EXPECT_GE(display.toolChanges, 3);
    EXPECT_TRUE(display.released);
    // Every set-up and release ran on the test's thread.
    EXPECT_EQ(display.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST(StockRendererLife, SetUpThatFailsStopsTheCut)
{
    ViewportWindow window(kWidth, kHeight);
    ASSERT_TRUE(window.initialised());
    window.viewport().SetSceneBox(0, 60, 0, 60, -50, 0);
    window.viewport().ViewIso();
    window.viewport().ZoomToFit();
    testsupport::RecordingPrompt prompt;
    struct Forward final : zmap::NullStockDisplay {
        zmap::IStockDisplay* to = nullptr;
        void cutStarted() override { to->cutStarted(); }
        void toolChanged(const zmap::ToolShape& tool) override { to->toolChanged(tool); }
        void cutFinished(int code) override { to->cutFinished(code); }
    } forward;
    zmap::CCuttingModel model(forward, prompt, 0.001f);
    zmaptest::FakeClock clock;
    model.SetPacingClock(clock);
    CStockRenderer renderer(model);
    // Every set-up fails, so the build at the start of the cut fails and calls RequestStop.
    FailingTiles tiles(renderer);
    renderer.SetTileSource(tiles);
    RendererDisplay display(window, renderer, model);
    forward.to = &display;
    ThreeToolCut cut;
    // A long first program, so the stop comes while it is cut.
    cut.records[0] = zmaptest::ProgramRecords();
    zmaptest::PathMix mix;
    mix.low = 8.0f;
    mix.high = 52.0f;
    zmaptest::generatePath(cut.records[0], 200000, mix, 41);
    cut.programs[0] = cut.records[0].entry(flatMill("10", "1"), 70, -10, 70, -10);
    model.SetBlankBox(0, 60, 0, 60, 0, -50);
    ASSERT_TRUE(model.PrepareCut(cut.settings));
    {
        std::jthread worker([&] { model.Cut(display.progress); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return display.finished == 1; }, testsupport::kHangBound.count()));
    }
    EXPECT_EQ(display.failures, 1);
    // No tiles ever existed, so no later tool change asked for another set-up.
    EXPECT_EQ(display.builds, 0);
    EXPECT_EQ(display.finishCode, zmap::kCutStopped);
    // The cut ended before the first program's last item, so it really was stopped.
    EXPECT_LT(model.GetCurrentItem(), cut.records[0].items.size());
}

}  // namespace
