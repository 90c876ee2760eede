// The stock list's life through real cuts on a worker: the cut's events reach the UI
// thread, cutStarted drops the lists, cutFinished rebuilds them over the following frames,
// and every drawing call is made on the UI thread.
#include "tests/controls/viewport_fixture.h"

#include "cutting/gl/gl_strip_emitter.h"
#include "cutting/gl/stock_painter.h"
#include "platform/ui/queued_call.h"
#include "tests/support/hang_bound.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"

#include <QTest>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;

namespace {

// Passes the drawing on to GL and notes the thread of every call.
class ThreadNotingEmitter final : public cuttinggl::IStripEmitter {
public:
    // Each override notes the calling thread first and then hands the call to the GL emitter, so
    // the test's closing check on threads covers every kind of drawing call, called lists
    // included.
    void beginStrip() override { note(); m_gl.beginStrip(); }
    void endStrip() override { note(); m_gl.endStrip(); }
    void normal(float x, float y, float z) override { note(); m_gl.normal(x, y, z); }
    void colour(const cuttinggl::Rgb& rgb) override { note(); m_gl.colour(rgb); }
    void vertex(float x, float y, float z) override { note(); m_gl.vertex(x, y, z); }
    void callList(unsigned list) override { note(); m_gl.callList(list); }

    // calls counts every forwarded call. threads holds each distinct thread id once, in first-seen
    // order, so a one-element vector equal to the test's own id shows that no drawing call came
    // from the worker.
    long calls = 0;
    std::vector<std::thread::id> threads;

private:
    void note()
    {
        ++calls;
        if (std::find(threads.begin(), threads.end(), std::this_thread::get_id()) == threads.end()) {
            threads.push_back(std::this_thread::get_id());
        }
    }
    cuttinggl::GlStripEmitter m_gl;
};

// Cancels the run once it reached an item.
class StopAt final : public platform::IProgress {
public:
    // An item of numeric_limits max is never reached, so such a progress never cancels. The first
    // cut below uses 300 to stop part way.
    explicit StopAt(std::int64_t item) : m_stopAt(item) {}
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t value) override { m_position = value; }
    bool cancelled() const override { return m_position.load() >= m_stopAt; }

private:
    const std::int64_t m_stopAt;
    // The position is atomic because the cut's thread writes it while cancelled() may be read from
    // another thread.
    std::atomic<std::int64_t> m_position{0};
};

// The view's side of the cut's events, as the cutting view will hold it.
class PainterDisplay final : public zmap::IStockDisplay {
public:
    PainterDisplay(QObject& ui, cuttinggl::CStockPainter& painter, QWidget& view)
        : m_ui(ui), m_painter(painter), m_view(view)
    {
    }
    // Called on the worker. queueCall hands the lambda to m_ui's thread, so the drop and the
    // checks after it run where the GL lists live.
    void cutStarted() override
    {
        platform::ui::queueCall(&m_ui, [this] {
            m_painter.DropStockList();
            ++started;
            // This is read right after the drop, so it must come out false. It is overwritten at
            // each start, so after a cut it reflects only that cut's start.
            listsAtStart = m_painter.HasStockList() || m_painter.IsDrawing();
            blocksAtStart = m_painter.CullBlocks().has_value();
            // The flag is AND-ed in at every event, so a single handler run off the UI thread
            // keeps it false for the rest of the test.
            onUiThread = onUiThread && std::this_thread::get_id() == m_uiThread;
        });
    }
    void cutFinished(int) override
    {
        platform::ui::queueCall(&m_ui, [this] {
            m_painter.RebuildStockList();
            ++finished;
            // This must be true right after RebuildStockList: the build has begun but is finished
            // band by band over later frames, not inside this call.
            drawingAfterFinish = m_painter.IsDrawing();
            blocksAfterFinish = m_painter.CullBlocks().has_value();
            onUiThread = onUiThread && std::this_thread::get_id() == m_uiThread;
            // The repaint requested here is the first Paint that carries the banded build forward.
            m_view.update();
        });
    }
    void extentChanged(const zmap::StockExtent&) override {}
    void toolMoved(float, float, float) override {}
    void toolChanged(const zmap::ToolShape&) override {}
    void programFinished(int) override {}
    void prompted() override {}

    int started = 0;
    int finished = 0;
    // Each flag starts at the opposite of what the test expects, so a handler that never runs
    // fails the checks.
    bool listsAtStart = true;
    bool drawingAfterFinish = false;
    bool blocksAtStart = true;
    bool blocksAfterFinish = false;
    bool onUiThread = true;

private:
    // Set when the display is constructed, which happens on the test's thread, the one that runs
    // the queued handlers.
    const std::thread::id m_uiThread = std::this_thread::get_id();
    QObject& m_ui;
    cuttinggl::CStockPainter& m_painter;
    QWidget& m_view;
};

TEST(StockRebuild, CutOnAWorkerDropsListsAndBlocksAtItsStartAndRebuildsThemOnTheUiThreadAfterIt)
{
    ViewportWindow window(400, 300);
    ASSERT_TRUE(window.initialised());
    testsupport::RecordingPrompt prompt;
    QObject ui;
    std::unique_ptr<cuttinggl::CStockPainter> painter;
    std::unique_ptr<PainterDisplay> display;

    // The model needs its display, the painter its grid: the model first, its display
    // answering through the painter made right after.
    struct Forward final : zmap::NullStockDisplay {
        // Filled in once the painter and display exist, after the model is built from this
        // forwarder and before PrepareCut sends any event.
        zmap::IStockDisplay* to = nullptr;
        void cutStarted() override { to->cutStarted(); }
        void cutFinished(int code) override { to->cutFinished(code); }
    } forward;
    zmap::CCuttingModel model(forward, prompt, 0.001f);
    zmaptest::FakeClock clock;
    model.SetPacingClock(clock);
    painter = std::make_unique<cuttinggl::CStockPainter>(model);
    painter->SetColours({1, 0, 0}, {0, 1, 0});
    painter->SetBandCells(5000);
    display = std::make_unique<PainterDisplay>(ui, *painter, window);
    forward.to = display.get();
    ThreadNotingEmitter emitter;
    // From here on the painter draws through the noting emitter, so every strip and called list
    // passes through note().
    painter->SetEmitter(&emitter);
    window.scene = [&](COpenGLViewport& viewport) {
        // A true result asks for another frame. The banded build then completes through repeated
        // repaints without the test driving them.
        if (painter->Paint(viewport.View())) {
            window.update();
        }
    };

    zmaptest::ProgramRecords records;
    zmaptest::PathMix mix;
    mix.low = 8.0f;
    mix.high = 52.0f;
    // 4000 path items from seed 9, with coordinates kept between 8 and 52 inside the 0..60 blank.
    zmaptest::generatePath(records, 4000, mix, 9);
    const std::vector<zmap::ProgramEntry> programs = {records.entry(zmaptest::flatToolRecord("10"), 70, -10, 70, -10)};
    const std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.3f;
    // With a small refresh interval the worker reports its position often, so StopAt's limit of
    // 300 is noticed soon after it is passed.
    settings.refreshInterval = 10;  // reports often, so the stop comes early
    model.SetBlankBox(0, 60, 0, 60, 0, -50);
    window.viewport().SetSceneBox(0, 60, 0, 60, -50, 0);
    window.viewport().ViewIso();
    window.viewport().ZoomToFit();

    // The first run is stopped part way, as the user stops a cut; the second goes on from
    // there over the first one's lists, which its start drops.
    ASSERT_TRUE(model.PrepareCut(settings));
    std::vector<unsigned> firstLists;
    for (int cut = 0; cut < 2; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        // Cut 0 is cancelled at item 300. Cut 1 never cancels and runs from where cut 0 stopped to
        // the end of the path.
        StopAt progress(cut == 0 ? 300 : std::numeric_limits<std::int64_t>::max());
        std::jthread worker([&] { model.Cut(progress); });
        // qWaitFor processes events while it waits, which is what lets the queued start and finish
        // handlers run on this thread.
        ASSERT_TRUE(QTest::qWaitFor([&] { return display->finished == cut + 1; }, testsupport::kHangBound.count()));
        worker.join();
        EXPECT_EQ(display->started, cut + 1);
        if (cut == 0) {
            // Confirms that the first cut really stopped before the end of the path.
            ASSERT_LT(model.GetCurrentItem(), records.items.size());
        }
        EXPECT_FALSE(display->listsAtStart);
        EXPECT_TRUE(display->drawingAfterFinish);
        EXPECT_FALSE(display->blocksAtStart);
        EXPECT_TRUE(display->blocksAfterFinish);
        // The lists only count as present once every band has been compiled, so DrawnCells must
        // then equal TotalCells.
        ASSERT_TRUE(QTest::qWaitFor([&] { return painter->HasStockList(); }, testsupport::kHangBound.count()));
        EXPECT_GT(painter->StockLists().size(), 3u);
        EXPECT_EQ(painter->DrawnCells(), painter->TotalCells());
        // glIsList only answers for the current context, so the window's context is made current
        // around these checks.
        window.makeCurrent();
        for (const unsigned list : painter->StockLists()) {
            EXPECT_TRUE(glIsList(list));
        }
        // A list name of the first cut may be reused by the second. Only names that are no longer
        // in the current set must have been deleted.
        for (const unsigned list : firstLists) {
            const auto& now = painter->StockLists();
            if (std::find(now.begin(), now.end(), list) == now.end()) {
                EXPECT_FALSE(glIsList(list)) << "a list of the first cut outlived it";
            }
        }
        window.doneCurrent();
        firstLists = painter->StockLists();
    }
    EXPECT_EQ(model.GetCurrentItem(), records.items.size());
    EXPECT_TRUE(display->onUiThread);
    // A reset: the view drops the blocks and lists first.
    painter->DropStockList();
    model.Reset();
    EXPECT_FALSE(painter->CullBlocks().has_value());
    EXPECT_FALSE(painter->HasStockList());
    EXPECT_GT(emitter.calls, 0);
    EXPECT_EQ(emitter.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    window.makeCurrent();
    // Release deletes GL objects, so the context must be current.
    painter->Release();
    window.doneCurrent();
}

}  // namespace
