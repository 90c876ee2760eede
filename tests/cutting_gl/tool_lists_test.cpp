// The tool the cut's frames draw: its three lists, where and in which order they are drawn,
// a tool change in a cut, and twenty cuts that leave no GL object behind.
#include "tests/cutting_gl/frame_window.h"
#include "tests/cutting_gl/stock_fixture.h"

#include "controls/gl/opengl_viewport.h"
#include "platform/progress.h"
#include "platform/ui/queued_call.h"
#include "tests/support/paint_now.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

using cuttinggl::FrameKind;
using cuttingtest::FrameWindow;
using tools::ToolSolid;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The ball test expects the ball (0x202080) to read as red in channel 0 and the holder (0x802020)
// as blue in channel 2, so these hex colours put red in the low byte. The default shank and holder
// colours follow the same order.
zmap::ToolShape tool(int kind, std::uint32_t colour, std::uint8_t mode, bool shank, bool holder)
{
    zmap::ToolShape t;
    t.kind = kind;
    // The afterPaint check and display.kinds read dims[0] as the tool's diameter. dims[3], 30
    // here, is where the shank begins above the tip.
    t.dims = {10.0f, 0.0f, 0.0f, 30.0f};
    t.displayMode = mode;
    t.colour = colour;
    // Fills the shank and holder by position: the flag passed in, the same display mode as the
    // tool, a colour, then four dimensions.
    t.shank = {shank, mode, 0x00FF00, {16.0f, 10.0f, 5.0f, 20.0f}};
    t.holder = {holder, mode, 0xFF0000, {40.0f, 30.0f, 5.0f, 25.0f}};
    return t;
}

// A fresh grid per test or per case, so nothing cut or drawn before carries over.
struct Stock {
    Stock()
    {
        cuttingtest::makeStock(grid, 101, 101, 1.0f, 0.0f, -30.0f);
        grid.m_HalfFootprint = 5;
    }
    zmap::CStockGrid grid;
};

// ModelToEye rewrites x, y and z in place. The eye origin lands at pixel (200, 150), and y is
// negated because image rows grow downward. For example, eye (10, 20) maps to pixel (210, 130),
// with each coordinate truncated toward zero.
QPoint onScreen(FrameWindow& w, float x, float y, float z)
{
    w.viewport.ModelToEye(&x, &y, &z);
    return {kWidth / 2 + static_cast<int>(x), kHeight / 2 - static_cast<int>(y)};
}

// The pixels of a colour channel-dominant hue near p: red, green or blue clearly above the others.
bool hueNear(const QImage& image, const QPoint& p, int channel, int radius = 2)
{
    // Scans the (2·radius+1)² square around p and returns at the first pixel that passes. For
    // channel 0, (128, 32, 32) passes because 128 > 60 and 128 > 64. (128, 70, 32) fails because
    // 128 is not above 140.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QColor c = image.pixelColor(p + QPoint(dx, dy));
            const int v[3] = {c.red(), c.green(), c.blue()};
            if (v[channel] > 60 && v[channel] > 2 * v[(channel + 1) % 3] && v[channel] > 2 * v[(channel + 2) % 3]) {
                return true;
            }
        }
    }
    return false;
}

TEST(ToolLists, ABallWithShankAndHolderDrawsThreeListsAtTheToolPosition)
{
    // Mode 1 is the lit solid and mode 0 the wireframe. A wireframe's pixels are sparser, so its
    // search radius is 6 rather than 2.
    for (const std::uint8_t mode : {std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE(mode);
        Stock stock;
        FrameWindow w(stock.grid, kWidth, kHeight);
        w.renderer.SetOptions(true, false, true);
        w.viewport.SetSceneBox(0, 100, 0, 100, -30, 100);
        w.viewport.ViewFront();
        w.viewport.ZoomToFit();
        // Colours of half strength, so that the light does not saturate them.
        zmap::ToolShape shape = tool(zmap::kBallTool, 0x202080, mode, true, true);
        shape.shank.colour = 0x208020;
        shape.holder.colour = 0x802020;
        w.tool.SetTool(shape);
        // Puts the tip at (50, 50, 10). Every height checked below is measured from this z.
        w.renderer.ToolMoved(50.0f, 50.0f, 10.0f);
        const QImage image = w.paintOnce();
        EXPECT_NE(w.tool.ToolList(), 0u);
        EXPECT_NE(w.tool.ShankList(), 0u);
        EXPECT_NE(w.tool.HolderList(), 0u);
        // The shank starts at the tool's dims[3] = 30 above the tip. The holder starts after the
        // shank's own dims[3] = 20, at 30 + 20 = 50.
        EXPECT_FLOAT_EQ(w.tool.ShankOffset(), 30.0f);
        EXPECT_FLOAT_EQ(w.tool.HolderOffset(), 50.0f);
        // Red ball just above the tip, green shank over the tool's length, blue holder above it.
        const int radius = mode == 1 ? 2 : 6;  // the wireframe's lines lie apart
        // With the tip at z = 10, the shank spans z 40 to 60 and the holder spans 60 to 85. So z
        // 18 is on the ball, z 52 is on the shank, and z 72 is on the holder.
        EXPECT_TRUE(hueNear(image, onScreen(w, 50.0f, 50.0f, 18.0f), 0, radius));
        EXPECT_TRUE(hueNear(image, onScreen(w, 50.0f, 50.0f, 52.0f), 1, radius));
        EXPECT_TRUE(hueNear(image, onScreen(w, 50.0f, 50.0f, 72.0f), 2, radius));
        // At the holder's height but 30 to one side, no blue may show. This proves the blue comes
        // from the holder drawn at the tool position, not from the whole scene.
        EXPECT_FALSE(hueNear(image, onScreen(w, 20.0f, 50.0f, 72.0f), 2, 2));
        if (mode == 1) {
            // Lit: the shank's shades vary across it, unlike a flat colour.
            std::set<QRgb> shades;
            const QPoint centre = onScreen(w, 50.0f, 50.0f, 52.0f);
            for (int dx = -8; dx <= 8; ++dx) {
                shades.insert(image.pixel(centre + QPoint(dx, 0)));
            }
            // A flat fill would give one value across the 17 samples. More than 3 values means the
            // shank was shaded.
            EXPECT_GT(shades.size(), 3u);
        }
    }
}

TEST(ToolLists, AKindOutsideTheFiveHasNoToolListAndGoesOnWithTheShank)
{
    Stock stock;
    FrameWindow w(stock.grid, kWidth, kHeight);
    w.tool.SetTool(tool(zmap::kBallTool, 0x0000FF, 1, true, true));
    w.paintOnce();
    // Compile and glIsList need the window's GL context current until doneCurrent at the end.
    w.makeCurrent();
    EXPECT_TRUE(w.tool.Compile());
    const unsigned before = w.tool.ToolList();
    w.tool.SetTool(tool(7, 0x0000FF, 1, true, true));
    EXPECT_TRUE(w.tool.Compile());
    EXPECT_EQ(w.tool.ToolList(), 0u);
    // The list of the earlier ball must be deleted on recompile, not left behind.
    EXPECT_FALSE(glIsList(before));
    EXPECT_NE(w.tool.ShankList(), 0u);
    EXPECT_NE(w.tool.HolderList(), 0u);
    // A refused shank: no list of it nor of the holder after it.
    zmap::ToolShape bad = tool(zmap::kFlatTool, 0x0000FF, 1, true, true);
    bad.shank.dims[3] = 1.0f;  // shorter than its cone
    w.tool.SetTool(bad);
    EXPECT_FALSE(w.tool.Compile());
    // The tool's own list survives a failed compile, because it was built before the shank was
    // refused.
    EXPECT_NE(w.tool.ToolList(), 0u);
    EXPECT_EQ(w.tool.ShankList(), 0u);
    EXPECT_EQ(w.tool.HolderList(), 0u);
    w.doneCurrent();
}

TEST(ToolLists, OrderTransparentOrOpaqueFromAboveOrBelow)
{
    struct Case {
        const char* name;
        bool transparent;
        // A pointer to a viewport member, called on each case's window to set the view.
        void (controls::COpenGLViewport::*view)();
        std::vector<ToolSolid> order;
        bool blend;
    };
    using enum ToolSolid;
    // Only the opaque view from below reverses the order to holder, shank, tool. A transparent
    // tool keeps tip-first order from either side and blends.
    const Case cases[] = {
        {"transparent from below", true, &controls::COpenGLViewport::ViewBottom, {Tool, Shank, Holder}, true},
        {"transparent from above", true, &controls::COpenGLViewport::ViewIso, {Tool, Shank, Holder}, true},
        {"opaque from above", false, &controls::COpenGLViewport::ViewIso, {Tool, Shank, Holder}, false},
        {"opaque from below", false, &controls::COpenGLViewport::ViewBottom, {Holder, Shank, Tool}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock;
        FrameWindow w(stock.grid, kWidth, kHeight);
        w.renderer.SetOptions(true, c.transparent, true);
        w.viewport.SetSceneBox(0, 100, 0, 100, -30, 100);
        (w.viewport.*c.view)();
        w.viewport.ZoomToFit();
        w.tool.SetTool(tool(zmap::kBallTool, 0x0000FF, 1, true, true));
        w.renderer.ToolMoved(50.0f, 50.0f, 10.0f);
        w.paintOnce();
        const tools::ToolSolidOrder& o = w.tool.LastOrder();
        // LastOrder holds a fixed array, and only its first count entries are compared.
        EXPECT_EQ(std::vector<ToolSolid>(o.solids.begin(), o.solids.begin() + static_cast<std::ptrdiff_t>(o.count)),
                  c.order);
        EXPECT_EQ(o.blend, c.blend);
    }
}

// Forwards a cut's events to the window's UI thread as the view does.
class FrameDisplay final : public zmap::NullStockDisplay {
public:
    // Each event is queued to the window's thread. So the renderer, the tool, finished and kinds
    // are only touched there, while the worker reads only the atomic handledMoves.
    explicit FrameDisplay(FrameWindow& window) : m_window(window) {}
    void extentChanged(const zmap::StockExtent& e) override
    {
        // Captures the extent by value, because the call runs later on another thread.
        platform::ui::queueCall(&m_window, [this, e] { m_window.renderer.AddChangedExtent(e); });
    }
    void toolMoved(float x, float y, float z) override
    {
        platform::ui::queueCall(&m_window, [this, x, y, z] {
            m_window.renderer.ToolMoved(x, y, z);
            if (paceFrames) {
                testsupport::paintNow(m_window);
            } else {
                m_window.update();
            }
            // Counted after the frame is painted or scheduled. With paceFrames set, Forward's wait
            // therefore ends only once the frame is drawn.
            ++handledMoves;
        });
    }
    void toolChanged(const zmap::ToolShape& shape) override
    {
        platform::ui::queueCall(&m_window, [this, shape] {
            m_window.tool.SetTool(shape);
            // Records the new tool's diameter, so the test can check the order of the tool
            // changes.
            kinds.push_back(shape.dims[0]);
        });
    }
    void cutFinished(int) override
    {
        platform::ui::queueCall(&m_window, [this] { ++finished; });
    }
    int finished = 0;
    std::vector<float> kinds;
    bool paceFrames = false;  // each frame painted at once
    std::atomic<int> handledMoves{0};

private:
    FrameWindow& m_window;
};

TEST(ToolLists, ASecondProgramsToolShowsFromTheNextFrameOn)
{
    testsupport::RecordingPrompt prompt;
    // The model is the grid; the window paints it while the worker cuts.
    // Each frame is painted before the worker goes on, so that both tools are seen.
    struct Forward final : zmap::NullStockDisplay {
        // Set before the cut starts. Events from the worker pass through here before reaching the
        // display's queue.
        zmap::IStockDisplay* to = nullptr;
        const std::atomic<int>* handled = nullptr;
        std::atomic<bool> quit{false};
        int sent = 0;
        void extentChanged(const zmap::StockExtent& e) override { to->extentChanged(e); }
        // Blocks the worker until the UI thread has handled every move sent so far. It also gives
        // up when quit is set or the hang bound passes, so a stalled UI cannot block the join
        // forever.
        void toolMoved(float x, float y, float z) override
        {
            to->toolMoved(x, y, z);
            ++sent;
            const auto until = std::chrono::steady_clock::now() + testsupport::kHangBound;
            while (handled->load() < sent && !quit && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        void toolChanged(const zmap::ToolShape& t) override { to->toolChanged(t); }
        void cutFinished(int c) override { to->cutFinished(c); }
    } forward;
    // The model reports to forward, so every worker event first goes through its pacing wait.
    zmap::CCuttingModel model(forward, prompt, 0.001f);
    zmaptest::FakeClock clock;
    model.SetPacingClock(clock);
    FrameWindow w(model, kWidth, kHeight);
    FrameDisplay display(w);
    forward.to = &display;
    forward.handled = &display.handledMoves;
    display.paceFrames = true;
    w.renderer.SetOptions(true, false, true);
    // Two programs of 300 moves, with seeds 71 and 72 giving each a different path.
    zmaptest::ProgramRecords records[2];
    zmaptest::PathMix mix;
    mix.low = 8.0f;
    mix.high = 52.0f;
    std::vector<zmap::ProgramEntry> programs;
    // Diameters 10 and 6 let the recorded frames tell the two tools apart.
    const char* diameters[] = {"10", "6"};
    for (int p = 0; p < 2; ++p) {
        zmaptest::generatePath(records[p], 300, mix, static_cast<std::uint32_t>(71 + p));
        programs.push_back(records[p].entry(zmaptest::flatToolRecord(diameters[p], "1"), 70, -10, 70, -10));
    }
    std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.5f;
    settings.refreshInterval = 10;
    model.SetBlankBox(0, 60, 0, 60, 0, -50);
    ASSERT_TRUE(model.PrepareCut(settings));
    w.viewport.SetSceneBox(0, 60, 0, 60, -50, 0);
    w.viewport.ViewIso();
    w.viewport.ZoomToFit();
    // The diameter of the tool each paint drew.
    std::vector<float> drawn;
    // A paint with no tool list records 0. Such a frame counts as neither tool below.
    w.afterPaint = [&] {
        EXPECT_FALSE(w.tool.CompilePending());
        drawn.push_back(w.tool.ToolList() != 0 ? w.tool.Shape().dims[0] : 0.0f);
    };
    platform::StoppableProgress progress;
    bool hung = false;
    {
        // std::jthread joins at the end of this scope. Setting quit and requesting a stop first
        // releases the worker from any wait, so the join can finish.
        std::jthread worker([&] { model.Cut(progress); });
        // Bounded by frames that stop coming, not by the whole cut's time.
        while (display.finished == 0 && !hung) {
            const int handled = display.handledMoves.load();
            hung = !QTest::qWaitFor([&] { return display.finished == 1 || display.handledMoves.load() != handled; },
                                    testsupport::kHangBound.count());
        }
        forward.quit = true;
        progress.RequestStop();
    }
    ASSERT_FALSE(hung);
    w.paintOnce();
    // The first change must bring the 10 tool and the last the 6.
    ASSERT_GE(display.kinds.size(), 2u);
    EXPECT_FLOAT_EQ(display.kinds.front(), 10.0f);
    EXPECT_FLOAT_EQ(display.kinds.back(), 6.0f);
    // The first tool, then the second from its change on, never the first again.
    ASSERT_FALSE(drawn.empty());
    EXPECT_FLOAT_EQ(drawn.back(), 6.0f);
    // second points at the first frame drawn with the 6 tool. Each tool needs more than five
    // frames, and the all_of check forbids the 10 tool returning after the change.
    const auto second = std::find(drawn.begin(), drawn.end(), 6.0f);
    EXPECT_GT(std::count(drawn.begin(), second, 10.0f), 5);
    EXPECT_GT(std::count(second, drawn.end(), 6.0f), 5);
    EXPECT_TRUE(std::all_of(second, drawn.end(), [](float d) { return d == 6.0f; }));
}

// Twenty cuts, each set up, drawn and released: no list, buffer, framebuffer or image stays.
TEST(ToolLists, TwentyCutsLeaveNoGlObjectBehind)
{
    Stock stock;
    FrameWindow w(stock.grid, kWidth, kHeight);
    w.viewport.SetSceneBox(0, 100, 0, 100, -30, 0);
    w.viewport.ViewIso();
    w.viewport.ZoomToFit();
    // The cuts cycle through the three probes by cut % 3, so each readback path is built and
    // released several times.
    const cuttinggl::ReadbackProbe probes[] = {{0, true, "Mesa"}, {0, false, "Mesa"}, {1, false, "Intel"}};
    std::vector<unsigned> lists, buffers, framebuffers;
    for (int cut = 0; cut < 20; ++cut) {
        const cuttinggl::ReadbackProbe probe = probes[cut % 3];
        w.renderer.SetProbe([probe] { return probe; });
        // Transparency alternates by cut % 2, and the third option is off every fourth cut.
        w.renderer.SetOptions(true, cut % 2 == 0, cut % 4 != 3);
        // cut % 5 walks through tool kinds 0 to 4.
        w.tool.SetTool(tool(cut % 5, 0x0000FF, 1, true, true));
        w.renderer.ToolMoved(50.0f, 50.0f, 0.0f);
        w.paintOnce();
        {
            // Holds the grid's mutex while cutting it directly, as the model's worker would.
            std::unique_lock lock(stock.grid.gridMutex());
            cuttingtest::cutBox(stock.grid, 10 + cut, 20 + cut, 10, 30, -1.0f - static_cast<float>(cut));
        }
        // Reporting the cut box makes the next paint incremental instead of a full redraw.
        w.renderer.AddChangedExtent({10.0f + cut, 20.0f + cut, 10.0f, 30.0f, false});
        w.renderer.ToolMoved(20.0f + cut, 30.0f, -1.0f);
        w.paintOnce();
        EXPECT_EQ(w.lastKind, FrameKind::Incremental);
        // The names are saved before Release, so after the loop each one can be checked for
        // whether GL still knows it.
        lists.insert(lists.end(), {w.tool.ToolList(), w.tool.ShankList(), w.tool.HolderList(),
                                   w.renderer.Store().plainStateList()});
        buffers.push_back(w.renderer.Store().pixelBuffer());
        framebuffers.push_back(w.renderer.Store().framebuffer());
        w.makeCurrent();
        w.renderer.Release();
        w.tool.Release();
        w.doneCurrent();
        EXPECT_TRUE(w.renderer.Store().image().empty());
        EXPECT_FALSE(w.renderer.HasTiles());
    }
    w.makeCurrent();
    // Buffer and framebuffer queries go through Qt's function table, since they need the current
    // context.
    QOpenGLFunctions* f = QOpenGLContext::currentContext()->functions();
    int alive = 0;
    // A name of 0 was never created and is skipped.
    for (const unsigned l : lists) {
        alive += l != 0 && glIsList(l) ? 1 : 0;
    }
    for (const unsigned b : buffers) {
        alive += b != 0 && f->glIsBuffer(b) ? 1 : 0;
    }
    for (const unsigned fb : framebuffers) {
        alive += fb != 0 && f->glIsFramebuffer(fb) ? 1 : 0;
    }
    w.doneCurrent();
    EXPECT_EQ(alive, 0);
    // At least one cut must have made a buffer and a framebuffer. Otherwise, finding nothing alive
    // would prove nothing.
    EXPECT_NE(std::count(buffers.begin(), buffers.end(), 0u), 20);
    EXPECT_NE(std::count(framebuffers.begin(), framebuffers.end(), 0u), 20);
}

}  // namespace
