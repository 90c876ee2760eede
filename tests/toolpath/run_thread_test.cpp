// Runs started and stopped in a loop as the tool-path view owns them: the run engine on
// the view's worker with the keep-running flag as its progress, each frame asked for and
// waited for, the stop waking that wait and joining before the records are freed, the
// move reports queued to the owner's thread. Also run under ThreadSanitizer (make tsan).
#include "support/hang_bound.h"

#include "toolpath/keep_running_progress.h"
#include "toolpath/simulation_run.h"
#include "toolpath/ui/view_worker.h"

#include "platform/ui/queued_call.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The view's side: pieces and the tool under one lock, a frame asked for and waited for
// until drawn or woken, reports queued to the owner, dropped for an older program.
class FramedSink final : public toolpath::IRunSink {
public:
    explicit FramedSink(QObject& owner) : m_owner(owner) {}

    void AddTraceSegment(const simulate::Point3f&, const simulate::Point3f& to, nc::PathItemKind) override
    {
        std::lock_guard lock(mutex);
        pieces.push_back(to);
    }
    void ShowToolFrame(const toolpath::ToolFrame& frame) override
    {
        std::unique_lock lock(mutex);
        tool = frame.at;
        const std::uint64_t ticket = ++requested;
        drawnSignal.wait_for(lock, testsupport::kHangBound, [&] { return drawn >= ticket; });
    }
    void ReportCurrentMove(std::uint32_t move) override
    {
        platform::ui::queueCall(&m_owner, [this, owner = QPointer<QObject>(&m_owner), move, program = program.load()] {
            if (owner != nullptr && program == this->program.load()) {
                reported.push_back(move);
            }
        });
    }
    void ReportMessage(std::string_view) override {}
    void ClearTrace() override {}
    void ShowRange(std::uint32_t, std::uint32_t) override {}
    void DrawMoveWhole(std::uint32_t) override {}
    void SetCurrentTransform(const simulate::Matrix4&) override {}
    void RedrawPreviousLayers() override {}
    void LayerBackward() override {}

    // The owner's frame: what was queued is taken and the waiting run let go.
    std::size_t DrawFrame()
    {
        std::lock_guard lock(mutex);
        const std::size_t taken = pieces.size();
        pieces.clear();
        drawn = requested;
        drawnSignal.notify_all();
        return taken;
    }
    // A stop's wake: every waiter goes on as if its frame was drawn.
    void Wake() { DrawFrame(); }

    std::mutex mutex;
    std::condition_variable drawnSignal;
    std::vector<simulate::Point3f> pieces;
    simulate::Point3f tool;
    std::uint64_t requested = 0;
    std::uint64_t drawn = 0;
    std::atomic<int> program{0};
    std::vector<std::uint32_t> reported;  // owner's thread

private:
    QObject& m_owner;
};

// A program of long feeds: at speed 0 each takes seconds, so a stop always finds the run
// inside one.
struct Program {
    std::vector<nc::PathItem> items;
    std::vector<nc::PathLine> lines;
    Program()
    {
        for (int i = 0; i < 20; ++i) {
            const float y = static_cast<float>(i);
            items.push_back({nc::kItemFeed, i, i, 0});
            lines.push_back({0, y, 0, 500, y, 0, 100, 0, 0});
        }
    }
    nc::PathRecordsView View() const { return {items, lines, {}, {}}; }
};

const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

TEST(RunThread, RunsStartedAndStoppedInALoopAreJoinedBeforeTheirRecordsAreFreed)
{
    int argc = 1;
    char name[] = "run_thread_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject owner;
    FramedSink sink(owner);
    toolpath::SteadyWaitClock clock;
    toolpath::ViewWorker worker(owner);
    for (int round = 0; round < 8; ++round) {
        auto program = std::make_unique<Program>();
        auto run = std::make_unique<toolpath::SimulationRun>(program->View(), circle(), sink, clock, 0.001f);
        run->Animator().SetSpeed(round % 2 == 0 ? 0 : 19000);  // slowest, and a frame every 19 pieces
        ASSERT_TRUE(run->PrepareForward(true));
        toolpath::SimulationRun* running = run.get();
        const std::atomic<bool>& keepRunning = worker.KeepRunningFlag();
        bool ended = false;
        ASSERT_TRUE(worker.Start(
            [running, &keepRunning] {
                const toolpath::KeepRunningProgress progress(keepRunning);
                running->RunForward(progress);
            },
            [&ended] { ended = true; }));
        EXPECT_TRUE(worker.IsRunning());
        // A few frames drawn, then the program cleared at once: stop, wake, join, free.
        const Clock::time_point until = Clock::now() + testsupport::kHangBound;
        std::size_t pieces = 0;
        while (pieces < 3 && Clock::now() < until) {
            pieces += sink.DrawFrame();
            QCoreApplication::processEvents();
        }
        EXPECT_GE(pieces, 3u);
        QCoreApplication::processEvents();
        sink.reported.clear();
        worker.Stop([&sink] { sink.Wake(); });
        EXPECT_FALSE(worker.IsRunning());
        EXPECT_FALSE(ended) << "a stop does not run the end";
        ++sink.program;
        const std::uint32_t reached = run->CurrentMove();
        run.reset();
        program.reset();
        EXPECT_LT(reached, 20u);
        QCoreApplication::processEvents();  // reports of the freed program are dropped
        EXPECT_TRUE(sink.reported.empty());
    }
}

}  // namespace
