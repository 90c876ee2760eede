// The cut worker against the threads around it: a reader that takes the grid under its
// shared lock, a UI thread that consumes the cut's events from a queue, re-paces the
// run and cancels it through its progress. Built with ThreadSanitizer it shows the
// shared state is safe (label tsan).

#include "zmap/cutting_model.h"

#include "platform/usable_cores.h"
#include "tests/support/recording_prompt.h"
#include "tests/support/thread_count.h"
#include "tests/support/hang_bound.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/stripe_crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace {

// A display that queues the cut's events for the thread that consumes them, as the view
// hands them to its UI thread.
class QueuedDisplay final : public zmap::IStockDisplay {
public:
    enum class Kind { kStarted, kExtent, kTool, kToolChange, kProgramDone, kFinished, kPrompt };
    struct Event {
        Kind kind;
        zmap::StockExtent extent;
        int toolKind;
    };

    void cutStarted() override { push({Kind::kStarted, {}, 0}); }
    void extentChanged(const zmap::StockExtent& extent) override { push({Kind::kExtent, extent, 0}); }
    void toolMoved(float, float, float) override { push({Kind::kTool, {}, 0}); }
    void toolChanged(const zmap::ToolShape& tool) override { push({Kind::kToolChange, {}, tool.kind}); }
    void programFinished(int) override { push({Kind::kProgramDone, {}, 0}); }
    void cutFinished(int) override { push({Kind::kFinished, {}, 0}); }
    void prompted() override { push({Kind::kPrompt, {}, 0}); }

    std::deque<Event> take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_events, {});
    }

private:
    void push(Event event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }
    std::mutex m_mutex;
    std::deque<Event> m_events;
};

// Counts what the work reports and cancels on request, from any thread. The work's
// firstStopAt-th look at the cancel finds one set, as if the user had pressed it then: at
// least one run is stopped part way however the threads are scheduled (on a loaded
// machine the worker could otherwise cut everything before the other thread looks).
class WatchedProgress final : public platform::IProgress {
public:
    explicit WatchedProgress(std::int64_t firstStopAt) : m_firstStopAt(firstStopAt) {}
    void setRange(std::int64_t total) override { range = total; }
    void setPosition(std::int64_t value) override { position = value; }
    bool cancelled() const override
    {
        if (++m_looks == m_firstStopAt) {
            cancel = true;
        }
        return cancel.load();
    }
    std::atomic<std::int64_t> range{0};
    std::atomic<std::int64_t> position{0};
    mutable std::atomic<bool> cancel{false};

private:
    const std::int64_t m_firstStopAt;
    mutable std::atomic<std::int64_t> m_looks{0};
};

struct ThreadedCut {
    ThreadedCut()
    {
        model.SetPacingClock(clock);
        zmaptest::PathMix mix;
        mix.low = 8.0f;
        mix.high = 52.0f;
        mix.maxArcRadius = 10.0f;
        zmaptest::generatePath(records, 4000, mix, 5);
        records.toolChange(2);
        zmaptest::generatePath(records, 4000, mix, 6);
        programs = {records.entry(zmaptest::flatToolRecord("10"), 70, -10, 70, -10)};
        toolList = {zmaptest::flatToolRecord("6", "2")};
        model.SetBlankBox(0, 60, 0, 60, 0, -50);
        settings.programs = &programs;
        settings.toolList = &toolList;
        settings.cuttingTolerance = 0.3f;
        settings.refreshInterval = 10;
    }

    QueuedDisplay display;
    testsupport::RecordingPrompt prompt;
    zmaptest::FakeClock clock;  // touched by the worker only
    zmap::CCuttingModel model{display, prompt, 0.001f};
    zmaptest::ProgramRecords records;
    std::vector<zmap::ProgramEntry> programs;
    std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
};

TEST(CutRunThreads, ReaderAndEventsAlongsideCancelledAndResumedRuns)
{
    ThreadedCut rig;
    ASSERT_TRUE(rig.model.PrepareCut(rig.settings));
    rig.display.take();
    const auto items = static_cast<unsigned>(rig.records.items.size());

    std::atomic<bool> finished{false};
    std::atomic<int> runsEnded{0};
    WatchedProgress progress(300);
    int starts = 0;
    std::jthread worker([&] {
        // Start again after every cancel, as the user would, until the program is cut.
        while (rig.model.GetCurrentItem() < items && starts < 10000) {
            progress.cancel = false;
            rig.model.Cut(progress);
            ++starts;
            ++runsEnded;
        }
        finished = true;
    });
    // A reader of the grid under its shared lock while the cut goes on.
    std::jthread reader([&] {
        while (!finished) {
            std::shared_lock lock(rig.model.gridMutex());
            float lowest = 0.0f;
            for (int r = 0; r < rig.model.m_Rows; r += 7) {
                for (int c = 0; c < rig.model.m_Cols; c += 7) {
                    lowest = std::min(lowest, rig.model.m_Heights.row(r)[c]);
                }
            }
            EXPECT_GE(lowest, -10.0f - 1e-3f);
            EXPECT_GT(rig.model.m_CellSize, 0.0f);
        }
    });
    // The UI thread: consumes events, re-paces, cancels every 700 items or so.
    std::int64_t lastSeen = 0;
    std::int64_t nextStop = 300;
    bool wentBack = false;
    int frames = 0, finishes = 0, toolChanges = 0;
    const auto consume = [&] {
        for (const auto& event : rig.display.take()) {
            frames += event.kind == QueuedDisplay::Kind::kTool;
            finishes += event.kind == QueuedDisplay::Kind::kFinished;
            if (event.kind == QueuedDisplay::Kind::kToolChange) {
                ++toolChanges;
                EXPECT_EQ(event.toolKind, zmap::kFlatTool);
            }
        }
    };
    for (int i = 0; !finished; ++i) {
        rig.model.SetRefreshInterval(i % 1500);
        const std::int64_t seen = progress.position;
        wentBack = wentBack || seen < lastSeen;
        lastSeen = seen;
        if (seen >= nextStop) {
            progress.cancel = true;
            nextStop = seen + 700;
        }
        consume();
        std::this_thread::yield();
    }
    worker.join();
    reader.join();
    consume();
    RecordProperty("starts", starts);
    EXPECT_FALSE(wentBack);
    EXPECT_GT(starts, 1);
    EXPECT_EQ(finishes, starts);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(toolChanges, 1);
    EXPECT_EQ(progress.range, items);
    EXPECT_EQ(progress.position, items);
    EXPECT_EQ(rig.model.GetCurrentItem(), items);
    EXPECT_EQ(rig.model.footprint().n, 22);
}

// The cancel reaches the cut's one worker, which stops before the program's end with its
// helpers gone. (How soon: bench_zmap's BM_CutCancel.)
TEST(CutRunThreads, APreparationFindingTheBandsTheViewLoadedLeavesThemToThePaint)
{
    // The view loads the bands on the UI thread before the worker prepares the cut, and the
    // paint reads them without the grid lock meanwhile: the preparation must write nothing.
    ThreadedCut rig;
    rig.settings.levelColours = {tools::rgb(255, 0, 0), tools::rgb(0, 255, 0), tools::rgb(0, 0, 255)};
    rig.settings.levelValues = {0.5f, 0.0f, -0.5f};
    rig.model.LoadLevelColours(rig.settings.levelColours, rig.settings.levelValues);
    std::atomic<bool> prepared{false};
    std::jthread worker([&] {
        EXPECT_TRUE(rig.model.PrepareCut(rig.settings));
        prepared = true;
    });
    int reads = 0;
    do {
        ASSERT_EQ(rig.model.levelValues().size(), 3u);
        ASSERT_EQ(rig.model.levelColours().size(), 3u);
        EXPECT_EQ(rig.model.levelValues()[2], -0.5f);
        EXPECT_EQ(rig.model.levelColours()[1][1], 1.0f);
        ++reads;
    } while (!prepared);
    EXPECT_GT(reads, 0);
}

TEST(CutRunThreads, APreparationChangesTheGridsShapeOnlyWithItsRows)
{
    // The view paints the last cut's stock under the shared lock while the worker prepares
    // the next: the cell size, box, bands and floor it reads must be those of the rows it
    // reads (and written under the lock).
    ThreadedCut rig;
    std::atomic<bool> done{false};
    std::jthread worker([&] {
        for (int i = 0; i < 60; ++i) {
            rig.settings.cuttingTolerance = i % 2 == 0 ? 0.3f : 0.5f;
            EXPECT_TRUE(rig.model.PrepareCut(rig.settings));
        }
        done = true;
    });
    int grids = 0;
    do {
        std::shared_lock lock(rig.model.gridMutex());
        const zmap::CCuttingModel& g = rig.model;
        if (g.m_Heights.empty()) {
            continue;
        }
        ++grids;
        ASSERT_EQ(g.m_Cols, g.m_Heights.columnCount());
        ASSERT_EQ(g.m_Cols, zmap::gridNodeCount(g.m_GridMaxX - g.m_GridMinX, g.m_CellSize));
        ASSERT_EQ(g.m_Rows, zmap::gridNodeCount(g.m_GridMaxY - g.m_GridMinY, g.m_CellSize));
        ASSERT_EQ(g.m_HoleZ, g.m_BlankMinZ - 0.1f);
        ASSERT_GT(g.m_HalfFootprint, 0);
        ASSERT_GT(g.m_AllowanceTolerance, 0.0f);
        // The programs reach past the blank on every side: no band, nothing cut through.
        ASSERT_EQ(g.m_MarginMinX + g.m_MarginMaxX + g.m_MarginMinY + g.m_MarginMaxY + g.m_HasThroughCut, 0);
    } while (!done);
    worker.join();
    RecordProperty("grids", grids);
}

TEST(CutRunThreads, CancelStopsTheCutOnItsOneWorker)
{
    ThreadedCut rig;
    rig.settings.refreshInterval = 1000;  // no pacing: the worker cuts flat out
    // One tool all along: a tool change would end the run's helpers and start new ones.
    rig.records = zmaptest::ProgramRecords();
    for (int i = 0; i < 50; ++i) {
        zmaptest::PathMix mix;
        mix.low = 8.0f;
        mix.high = 52.0f;
        zmaptest::generatePath(rig.records, 4000, mix, static_cast<std::uint32_t>(100 + i));
    }
    rig.programs = {rig.records.entry(zmaptest::flatToolRecord("10"), 70, -10, 70, -10)};
    ASSERT_TRUE(rig.model.PrepareCut(rig.settings));
    rig.display.take();
    // A sanitizer starts a helper of its own with the first thread; have it started first.
    std::thread([] {}).join();
    const std::size_t workersBefore = testsupport::unnamedWorkerCount();

    platform::StoppableProgress progress;
    std::atomic<std::chrono::steady_clock::time_point::rep> endedAt{0};
    std::jthread worker([&] {
        rig.model.Cut(progress);
        endedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    });
    const auto within = [](std::chrono::milliseconds budget, const auto& holds) {
        for (const auto end = std::chrono::steady_clock::now() + budget; !holds();) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    };
    // On several cores helpers share the rows from the run's start. The thread that starts
    // them names them at once, so only the worker itself stays without a name.
    if (platform::usableCores() > 1) {
        EXPECT_TRUE(
            within(testsupport::kHangBound, [] { return testsupport::namedThreadCount(zmap::kStripeCutterName) > 0; }));
    }
    EXPECT_TRUE(
        within(testsupport::kHangBound, [&] { return testsupport::unnamedWorkerCount() == workersBefore + 1; }));
    const auto cancelledAt = std::chrono::steady_clock::now();
    progress.RequestStop();
    worker.join();
    const auto took =
        std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(endedAt.load())) - cancelledAt;
    EXPECT_LT(took, testsupport::kHangBound);
    EXPECT_LT(rig.model.GetCurrentItem(), rig.records.items.size());
    EXPECT_EQ(testsupport::unnamedWorkerCount(), workersBefore);
    // The helpers that shared the worker's rows (named, so not counted above) are gone too.
    EXPECT_EQ(testsupport::namedThreadCount(zmap::kStripeCutterName), 0u);
}

}  // namespace
