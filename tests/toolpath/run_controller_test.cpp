// The tool-path view's runs and layer commands as objects over the program model, without
// a window: a host that runs the worker's work at once and keeps the tool's shown flag,
// programs from layer_programs.h recorded as a load gets them.
#include "animation_fixture.h"
#include "layer_programs.h"
#include "no_run_sink.h"

#include "toolpath/loaded_program.h"
#include "toolpath/ui/layer_stepper.h"
#include "toolpath/ui/run_controller.h"

#include "docview/command_ids.h"
#include "docview/frame_services.h"
#include "nc/path_results.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

using toolpath::ShownRange;
using toolpath::testing::PathRecordsFixture;
using namespace toolpath::testing::layers;

// Passes the fixture's items and lines through a PathRecorder as a load would receive them. Each
// Append is preceded by a MakeRoom that must report Ok.
nc::PathResults recorded(const PathRecordsFixture& program)
{
    const nc::PathRecordsView view = program.View();
    nc::PathRecorder recorder;
    EXPECT_TRUE(recorder.Start(static_cast<unsigned>(view.items.size())));
    for (const nc::PathItem& item : view.items) {
        EXPECT_EQ(recorder.items.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        recorder.items.Append(item);
    }
    for (const nc::PathLine& line : view.lines) {
        EXPECT_EQ(recorder.lines.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        recorder.lines.Append(line);
    }
    // The recorder hands its results over to the caller.
    return recorder.Take();
}

// Frame services with no widgets: the sliders and layer combo are null, busy is never set, and the
// unit circle comes from the animation fixture.
class NoFrame final : public quorel::IFrameServices {
public:
    const simulate::UnitCircleTable& UnitCircleTable() const override { return animtest::unitCircle(); }
    controls::CSliderButton* SimulationSpeedSlider() const override { return nullptr; }
    controls::CSliderButton* CuttingSpeedSlider() const override { return nullptr; }
    QComboBox* DisplayLayerCombo() const override { return nullptr; }
    void OnSetPaneText(int, const QString&) override {}
    void SetBusy(bool) override {}
    bool IsBusy() const override { return false; }
};

using toolpathtest::NoRunSink;

// The view's part: the worker's work done at once, then its end, as after the join.
class InstantHost final : public toolpath::IRunHost, public toolpath::IViewFrames {
public:
    // While a run is in progress, a command only records a stop request and is refused; the
    // stop-only test relies on this.
    bool BeginRunCommand() override
    {
        if (running) {
            stopAsked = true;
            return false;
        }
        return true;
    }
    void StopRun() override { stopAsked = true; }
    bool IsRunning() const override { return running; }
    // Runs the work at once with the keep-running flag up, then lowers it and calls the end
    // handler. When a run command returns, its run has already ended.
    bool StartWorker(std::function<void()> work, std::function<void()> ended) override
    {
        ++workers;
        keepRunning = true;
        work();
        keepRunning = false;
        if (ended) {
            ended();
        }
        return true;
    }
    const std::atomic<bool>& KeepRunningFlag() const override { return keepRunning; }
    // The tool's shown flag goes into the run here and is read back in PullToolState, so a test
    // can see what the run left it as.
    void PushToolState(toolpath::SimulationRun& run) override
    {
        run.SetToolShown(toolShown);
        run.Animator().SetZoomScale(1);
    }
    void PullToolState(const toolpath::SimulationRun& run) override { toolShown = run.ToolShown(); }
    void SyncEditorCaret() override { ++carets; }
    void TakeFocus() override {}
    std::uint64_t RequestFrame() override { return 0; }
    bool WaitForFrame(std::uint64_t) override { return true; }
    // Counts the trace redraws: one for each layer command in the layer tests.
    void InvalidateTrace() override { ++traceDrops; }

    bool running = false;
    bool stopAsked = false;
    bool toolShown = false;
    int workers = 0;
    int carets = 0;
    int traceDrops = 0;
    std::atomic<bool> keepRunning{false};
};

// The members are built in order, so model, host, sink and frame exist before runs takes
// references to them, and runs before layers. The load happens in the constructor body, after all
// members are built.
struct Composed {
    explicit Composed(const PathRecordsFixture& program, int pathKind = toolpath::kPathLevels)
    {
        model.Open();
        model.Load(recorded(program), {}, pathKind);
        layers.Reset();
        // Uses the largest speed, so the runs set no slow pace for these tests.
        runs.SetSpeed(toolpath::kLargestSpeed);
    }
    ShownRange Range() const { return {model.ShownFrom(), model.ShownTo()}; }

    toolpath::LoadedProgram model;
    InstantHost host;
    NoRunSink sink;
    NoFrame frame;
    toolpath::RunController runs{model, host, sink, frame};
    toolpath::LayerStepper layers{model, runs, host};
};

TEST(RunController, AForwardRunGoesToTheEndOnTheWorkerAndLeavesOnlyBackPossible)
{
    Composed c(threeLevels());
    c.runs.OnRunForward();
    EXPECT_EQ(c.host.workers, 1);
    // A forward run leaves the current move at the item count, one past the last index.
    EXPECT_EQ(c.model.CurrentMove(), c.model.ItemCount()) << "past the last move";
    EXPECT_FALSE(c.model.CanGoForward());
    EXPECT_TRUE(c.model.CanGoBack());
    EXPECT_TRUE(c.host.toolShown);
    EXPECT_EQ(c.runs.LastRepeatable(), cmd::RunForward);
    EXPECT_EQ(c.host.carets, 1) << "the caret follows once the run has ended";

    // A second run from the end goes back to move 0 on a new worker.
    c.runs.OnRunBackward();
    EXPECT_EQ(c.host.workers, 2);
    EXPECT_EQ(c.model.CurrentMove(), 0u);
    EXPECT_TRUE(c.model.CanGoForward());
    EXPECT_FALSE(c.model.CanGoBack());
    EXPECT_EQ(c.runs.LastRepeatable(), cmd::RunBackward);
}

TEST(RunController, StepsMoveByTheIntervalAndSetTheRepeatedCommand)
{
    Composed c(threeLevels());
    // No command has been repeated yet.
    ASSERT_TRUE(c.runs.RepeatForgotten());
    c.runs.SetStepInterval(3);
    // The first step's target is taken from the model. Only the second step is checked against the
    // interval of 3.
    c.runs.OnStepForward();
    const std::uint32_t first = c.model.CurrentMove();
    c.runs.OnStepForward();
    EXPECT_EQ(c.model.CurrentMove(), first + 3);
    EXPECT_EQ(c.runs.LastRepeatable(), cmd::StepForward);
    EXPECT_TRUE(c.model.CanGoBack());

    c.runs.OnStepBackward();
    EXPECT_LT(c.model.CurrentMove(), first + 3);
    EXPECT_EQ(c.runs.LastRepeatable(), cmd::StepBack);
    EXPECT_TRUE(c.model.CanGoForward());
    EXPECT_EQ(c.host.workers, 0) << "a step runs on the UI thread";
}

TEST(RunController, DuringARunEveryCommandOnlyAsksItToStop)
{
    Composed c(threeLevels());
    // Pretends a run is in progress, so each command must only ask it to stop.
    c.host.running = true;
    const std::function<void()> commands[] = {
        [&] { c.runs.OnRunForward(); },   [&] { c.runs.OnRunBackward(); },  [&] { c.runs.OnStepForward(); },
        [&] { c.runs.OnStepBackward(); }, [&] { c.layers.OnLayerForward(); }, [&] { c.layers.OnGoToEnd(); },
    };
    for (const auto& command : commands) {
        c.host.stopAsked = false;
        command();
        EXPECT_TRUE(c.host.stopAsked);
    }
    EXPECT_EQ(c.host.workers, 0);
    EXPECT_EQ(c.model.CurrentMove(), 0u);
    // Nothing moved, the shown range is still the whole program, and no trace was redrawn.
    EXPECT_EQ(c.Range(), (ShownRange{0, c.model.ItemCount()}));
    EXPECT_TRUE(c.runs.RepeatForgotten());
    EXPECT_EQ(c.host.traceDrops, 0);
}

TEST(RunController, TheSpeedSetBeforeTheEngineIsMadeIsTheEngines)
{
    Composed c(threeLevels());
    // Set on the controller, then read through the engine's animator. A second value must also
    // reach it, not just the first.
    c.runs.SetSpeed(1234);
    EXPECT_EQ(c.runs.Engine().Animator().Speed().speed, 1234);
    c.runs.SetSpeed(4321);
    EXPECT_EQ(c.runs.Engine().Animator().Speed().speed, 4321) << "a run reads it at its next move";
}

TEST(LayerStepper, ALayerForwardShowsTheFirstLevelThroughTheRunsAndRedrawsTheTrace)
{
    Composed c(approachAndTwoLevels());
    c.layers.OnLayerForward();
    // After one layer forward, moves 0 up to 5 are shown with move 4 current, and both directions
    // stay open.
    EXPECT_EQ(c.Range(), (ShownRange{0, 5}));
    EXPECT_EQ(c.model.CurrentMove(), 4u);
    EXPECT_TRUE(c.model.CanGoBack());
    EXPECT_TRUE(c.model.CanGoForward());
    EXPECT_EQ(c.runs.LastRepeatable(), cmd::ForwardByLayer);
    EXPECT_EQ(c.host.traceDrops, 1);

    c.layers.OnGoToEnd();
    EXPECT_FALSE(c.model.CanGoForward());
    EXPECT_EQ(c.runs.LastRepeatable(), cmd::ForwardToEnd);
    c.layers.OnGoToStart();
    EXPECT_FALSE(c.model.CanGoBack());
    EXPECT_EQ(c.runs.LastRepeatable(), cmd::BackToStart);
    // Layer forward, go-to-end and go-to-start each redraw the trace once: three in all.
    EXPECT_EQ(c.host.traceDrops, 3);
}

TEST(LayerStepper, TheIntervalStaysWithinOneToTen)
{
    Composed c(threeLevels());
    // Values below 1 are kept as 1 and values above 10 as 10; values in between are kept as asked.
    const int asked[] = {-3, 0, 1, 7, 10, 11};
    const int kept[] = {1, 1, 1, 7, 10, 10};
    for (std::size_t i = 0; i < std::size(asked); ++i) {
        c.layers.SetLayerInterval(asked[i]);
        EXPECT_EQ(c.layers.LayerInterval(), kept[i]) << asked[i];
    }
}

}  // namespace
