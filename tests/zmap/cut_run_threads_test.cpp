// The cut worker against a second thread that stops, re-paces and watches the run the
// way the UI and progress threads do. Built with ThreadSanitizer it shows the shared
// state is safe (label tsan).

#include "zmap/cutting_model.h"

#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The grid lock as the viewport would hold it: one mutex around moves and row changes.
class LockingDisplay final : public zmap::NullStockDisplay {
public:
    void lockGrid() override { mutex.lock(); }
    void unlockGrid() override { mutex.unlock(); }
    std::mutex mutex;
};

TEST(CutRunThreads, StopRefreshAndProgressFromAnotherThread)
{
    LockingDisplay display;
    testsupport::RecordingPrompt prompt;
    zmaptest::FakeClock clock;  // touched by the worker only
    zmap::CCuttingModel model(display, prompt, 0.001f, 0, 0, 0);
    model.SetPacingClock(clock);

    zmaptest::ProgramRecords records;
    zmaptest::PathMix mix;
    mix.low = 8.0f;
    mix.high = 52.0f;
    mix.maxArcRadius = 10.0f;
    zmaptest::generatePath(records, 4000, mix, 5);
    records.toolChange(2);
    zmaptest::generatePath(records, 4000, mix, 6);
    const std::vector<zmap::ProgramEntry> programs{records.entry(zmaptest::flatToolRecord("10"), 70, -10, 70, -10)};
    const std::vector<tools::ToolRecord> toolList{zmaptest::flatToolRecord("6", "2")};
    model.SetBlankBox(0, 60, 0, 60, 0, -50);
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.3f;
    settings.refreshInterval = 10;
    ASSERT_TRUE(model.PrepareCut(settings));

    const unsigned items = static_cast<unsigned>(records.items.size());
    std::atomic<bool> finished{false};
    int starts = 0;
    std::jthread worker([&] {
        // Start again after every stop, as the user would, until the program is cut.
        while (model.GetCurrentItem() < items && starts < 10000) {
            model.Cut(false, true, false);
            ++starts;
        }
        finished = true;
    });
    // A drawing thread: reads the grid under the lock while the cut goes on.
    std::jthread drawer([&] {
        while (!finished) {
            std::lock_guard lock(display.mutex);
            float lowest = 0.0f;
            for (int r = 0; r < model.m_Rows; r += 7) {
                for (int c = 0; c < model.m_Cols; c += 7) {
                    lowest = std::min(lowest, model.m_Heights.row(r)[c]);
                }
            }
            EXPECT_GE(lowest, -10.0f - 1e-3f);
            EXPECT_GT(model.m_CellSize, 0.0f);
        }
    });
    unsigned lastSeen = 0;
    unsigned nextStop = 300;
    bool wentBack = false;
    for (int i = 0; !finished; ++i) {
        model.SetRefreshInterval(i % 1500);
        const unsigned seen = model.GetCurrentItem();
        wentBack = wentBack || seen < lastSeen;
        lastSeen = seen;
        EXPECT_EQ(model.GetProgress(), 0);
        if (seen >= nextStop) {
            model.Stop();
            nextStop = seen + 700;
        }
        std::this_thread::yield();
    }
    worker.join();
    drawer.join();
    RecordProperty("starts", starts);
    EXPECT_FALSE(wentBack);
    EXPECT_EQ(model.GetCurrentItem(), items);
    EXPECT_EQ(model.footprint().n, 22);
}

}  // namespace
