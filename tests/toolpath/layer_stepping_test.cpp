// The layer commands over a simulation run: the range, the current move, the tool, the
// possible-move flags and the report, and the backward run that leaves the shown range
// and has the previous layers redrawn. Programs from layer_programs.h; a clock that lets
// no time pass.
#include "animation_fixture.h"
#include "layer_programs.h"

#include "toolpath/layer_stepping.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using animtest::Point3f;
using toolpath::ShownRange;
using toolpath::testing::PathRecordsFixture;
using namespace toolpath::testing::layers;

// Records only what the layer tests check: the start of each traced segment, the last tool
// position and each reported move. onRedraw lets a test act from inside RedrawPreviousLayers,
// while a run is still going on.
class StepRecorder final : public toolpath::IRunSink {
public:
    void AddTraceSegment(const Point3f& from, const Point3f&, nc::PathItemKind) override { segments.push_back(from); }
    void ShowToolFrame(const toolpath::ToolFrame& frame) override { tool = frame.at; }
    void ReportCurrentMove(std::uint32_t move) override { reports.push_back(move); }
    void ReportMessage(std::string_view) override {}
    void ClearTrace() override {}
    void ShowRange(std::uint32_t, std::uint32_t) override {}
    void DrawMoveWhole(std::uint32_t) override {}
    void SetCurrentTransform(const simulate::Matrix4&) override {}
    void RedrawPreviousLayers() override
    {
        ++redraws;
        if (onRedraw) {
            onRedraw();
        }
    }
    void LayerBackward() override {}

    std::optional<Point3f> tool;
    std::vector<std::uint32_t> reports;
    std::vector<Point3f> segments;
    int redraws = 0;
    std::function<void()> onRedraw;
    // keepRunning is declared before progress, so it is built first and progress refers to a live
    // flag. Nothing here clears it, so a run given this progress is never asked to stop.
    std::atomic<bool> keepRunning{true};
    toolpath::KeepRunningProgress progress{keepRunning};
};

// A loaded program: all moves shown, the tool at move 0, both directions possible.
struct Loaded {
    explicit Loaded(PathRecordsFixture p, int pathKind = toolpath::kPathLevels)
        : program(std::move(p)),
          run(program.View(), animtest::unitCircle(), sink, clock, animtest::kMicron)
    {
        run.Animator().SetSpeed(toolpath::kLargestSpeed);
        // Showing ItemCount moves makes the range the whole program; Range() reports it as {first,
        // end} with the end excluded.
        run.SetEndShown(run.ItemCount());
        layers.Reset(program.View(), pathKind);
        possible = {true, true};
    }
    ShownRange Range() const { return {run.FirstShown(), run.EndShown()}; }

    PathRecordsFixture program;
    animtest::FakeWaitClock clock;
    StepRecorder sink;
    toolpath::SimulationRun run;
    toolpath::LayerStepping layers;
    toolpath::PossibleMoves possible;
};

void expectTool(const Loaded& l, const Point3f& expected, const char* what)
{
    // ASSERT stops the check before the optional is dereferenced when no tool frame was ever
    // shown.
    ASSERT_TRUE(l.sink.tool) << what;
    EXPECT_NEAR(l.sink.tool->x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(l.sink.tool->y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(l.sink.tool->z, expected.z, 1e-5f) << what;
}

TEST(LayerStepping, LayerForwardShowsTheLevelWithoutItsRetractWithTheToolAtTheEndOfItsLastMove)
{
    Loaded l(approachAndTwoLevels());
    l.possible.backward = false;
    // Starting with backward marked impossible shows that LayerForward sets both flags again.
    ASSERT_TRUE(l.layers.LayerForward(l.run, 1, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{0, 5}));
    EXPECT_EQ(l.run.CurrentMove(), 4u);
    // Move i of a level program runs from x = i to x = i + 1. The end of move 4 is therefore (5,
    // 0, 0), at the level's Z of 0.
    expectTool(l, {5, 0, 0}, "the end of move 4");
    EXPECT_TRUE(l.run.ToolShown());
    EXPECT_TRUE(l.possible.backward);
    EXPECT_TRUE(l.possible.forward);
    EXPECT_EQ(l.sink.reports, std::vector<std::uint32_t>{4});
}

TEST(LayerStepping, LayerForwardOnANonMotionMovePutsTheToolAtTheEndOfTheLastLineOrArcBeforeIt)
{
    PathRecordsFixture p = levels({0, 0, 0, 0, 0});
    // Moves 0..4 are feeds at 0, then the tool change (5) and the program end (6). No level
    // boundary follows, so the range runs to the end, 7.
    p.event(nc::kItemToolChange).event(nc::kItemProgramEnd);
    Loaded l(std::move(p));
    ASSERT_TRUE(l.layers.LayerForward(l.run, 1, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{0, 7}));
    EXPECT_EQ(l.run.CurrentMove(), 6u) << "the current move stays the range's last";
    // The current move is 6, the program end, but the tool is drawn at the end of the last feed
    // (move 4). forward turns false because nothing is left.
    expectTool(l, {5, 0, 0}, "the end of move 4");
    EXPECT_FALSE(l.possible.forward);
}

TEST(LayerStepping, LayerBackwardShowsTheLayerUpToTheToolThenTheLayerBeforeDownToTheFirst)
{
    Loaded l(threeLevels());
    ASSERT_TRUE(l.layers.GoToEnd(l.run, l.possible));
    // After GoToEnd the run is at the end, and three steps back put it at the start of move 17,
    // inside the last level {13, 20}.
    l.run.StepBackward(3);  // the tool at the start of move 17, in the middle of the last level
    ASSERT_EQ(l.run.CurrentMove(), 17u);

    ASSERT_TRUE(l.layers.LayerBackward(l.run, 1, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{13, 18}));
    EXPECT_EQ(l.run.CurrentMove(), 18u);
    // The range is cut at {13, 18} and the current move becomes 18, its end. Move 18 starts at x =
    // 18 at the level Z of -2.
    expectTool(l, {18, 0, -2}, "the start of the move after the range");
    EXPECT_TRUE(l.possible.forward);
    EXPECT_TRUE(l.possible.backward);

    ASSERT_TRUE(l.layers.LayerBackward(l.run, 1, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{6, 13}));
    // The next step shows the level at -1 together with its plunge, move 13, which starts at x =
    // 13 and Z 10.
    expectTool(l, {13, 0, 10}, "the start of the plunge");
    EXPECT_FALSE(l.layers.FirstLayer());

    ASSERT_TRUE(l.layers.LayerBackward(l.run, 1, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{0, 6}));
    EXPECT_TRUE(l.layers.FirstLayer()) << "the search ran down to move 0";
    // The report is the new range's end, 6, where the current move now is.
    EXPECT_EQ(l.sink.reports.back(), 6u);

    // The next search starts from the first shown move: nothing before it is left.
    ASSERT_TRUE(l.layers.LayerBackward(l.run, 1, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{0, 0}));
    EXPECT_EQ(l.run.CurrentMove(), 0u);
    expectTool(l, {0, 0, 10}, "the start of move 0");
    // The fourth step shows the empty {0, 0} with the tool at the start of move 0, the approach at
    // Z 10, and marks backward as no longer possible.
    EXPECT_FALSE(l.possible.backward);
    EXPECT_FALSE(l.layers.LayerBackward(l.run, 1, l.possible)) << "nothing before";
}

TEST(LayerStepping, TheFirstLayerFlagMakesTheNextSearchStartFromTheFirstShownMove)
{
    Loaded l(threeLevels());
    l.run.SetFirstShown(6);
    l.run.SetEndShown(13);
    l.run.SetCurrentMove(9);
    ASSERT_TRUE(l.layers.LayerBackward(l.run, 1, l.possible));
    // From move 9 only moves 7..9 lie at -1 below the tool, fewer than a level needs. The search
    // therefore runs down to move 0 and the range ends just past the tool, at 10.
    ASSERT_EQ(l.Range(), (ShownRange{0, 10})) << "three moves at -1 up to the tool: no level, down to move 0";
    ASSERT_TRUE(l.layers.FirstLayer());
    l.run.SetCurrentMove(3);  // a step backward inside the first layer
    ASSERT_TRUE(l.layers.LayerBackward(l.run, 1, l.possible));
    // With the flag set, the search starts from first shown move 0 instead of cutting at the tool
    // at 3. The whole first layer is left out and the range becomes {0, 0}.
    EXPECT_EQ(l.Range(), (ShownRange{0, 0})) << "not cut at the tool (0..4): the first layer left out";
    EXPECT_FALSE(l.layers.FirstLayer()) << "every layer-backward search clears it first";
}

TEST(LayerStepping, ToTheStartAndToTheEndOfASingleLayerProgram)
{
    PathRecordsFixture p = levels({0, 0, 0, 0, 0, 0});
    // Six feeds at 0 (moves 0..5) and the program end (6) form one layer with no boundary.
    p.event(nc::kItemProgramEnd);
    Loaded l(std::move(p));
    l.run.SetFirstShown(2);
    l.run.SetEndShown(4);
    l.run.SetCurrentMove(3);
    ASSERT_TRUE(l.layers.GoToStart(l.run, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{0, 4})) << "no boundary: the end stays where it was";
    EXPECT_EQ(l.run.CurrentMove(), 0u);
    expectTool(l, {0, 0, 0}, "the start of move 0");
    EXPECT_FALSE(l.possible.backward);
    EXPECT_TRUE(l.possible.forward);
    EXPECT_FALSE(l.layers.GoToStart(l.run, l.possible)) << "backward is no longer possible";

    ASSERT_TRUE(l.layers.GoToEnd(l.run, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{0, 7})) << "all moves";
    EXPECT_EQ(l.run.CurrentMove(), 6u);
    // The tool is at the end of move 5, x = 6, since the program end at 6 does not move it. Each
    // command reports once, which gives {0, 6}.
    expectTool(l, {6, 0, 0}, "the end of the last line before the program end");
    EXPECT_TRUE(l.possible.backward);
    EXPECT_FALSE(l.possible.forward) << "within 0.01 of the last move's end";
    EXPECT_EQ(l.sink.reports, (std::vector<std::uint32_t>{0, 6}));
}

TEST(LayerStepping, ToTheStartPutsTheToolAtTheFirstLineOrArcAndToTheEndShowsTheLastLayer)
{
    PathRecordsFixture p;
    p.event(nc::kItemToolChange);
    // Because of the tool change at item 0, start Z k lands on move k + 1 and X restarts at 0. The
    // plunge from 10 is move 7, the retract of the level at 0 is move 6, and the last move is 12.
    appendLevels(p, {10, 0, 0, 0, 0, 0, 10, -1, -1, -1, -1, -1});
    Loaded l(std::move(p));
    ASSERT_TRUE(l.layers.GoToEnd(l.run, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{7, 13}));
    // The last layer runs from the plunge, 7, to the end, 13. The tool ends at x = 12 + 1 at Z -1.
    expectTool(l, {12, 0, -1}, "the end of the last move");
    ASSERT_TRUE(l.layers.GoToStart(l.run, l.possible));
    EXPECT_EQ(l.Range(), (ShownRange{0, 6})) << "up to the move before the one leaving the level";
    EXPECT_EQ(l.run.CurrentMove(), 0u) << "the tool change";
    // The current move stays at the tool change (0), but the tool is drawn at the start of the
    // first line, move 1, which starts at (0, 0, 10).
    expectTool(l, {0, 0, 10}, "the start of the first line");
}

TEST(LayerStepping, NothingHappensWhenThereIsNothingToDo)
{
    // With no moves, every command returns false.
    Loaded empty{PathRecordsFixture()};
    EXPECT_FALSE(empty.layers.LayerForward(empty.run, 1, empty.possible));
    EXPECT_FALSE(empty.layers.LayerBackward(empty.run, 1, empty.possible));
    EXPECT_FALSE(empty.layers.GoToStart(empty.run, empty.possible));
    EXPECT_FALSE(empty.layers.GoToEnd(empty.run, empty.possible));

    Loaded l(threeLevels());
    l.run.SetFirstShown(10);
    // A first shown move beyond the end is not a range, so the forward commands refuse it.
    l.run.SetEndShown(5);  // not a range
    EXPECT_FALSE(l.layers.LayerForward(l.run, 1, l.possible));
    EXPECT_FALSE(l.layers.GoToEnd(l.run, l.possible));
    l.run.SetFirstShown(0);
    l.run.SetEndShown(20);
    l.possible.backward = false;
    // With backward marked impossible, both backward commands refuse even over a full range.
    EXPECT_FALSE(l.layers.LayerBackward(l.run, 1, l.possible));
    EXPECT_FALSE(l.layers.GoToStart(l.run, l.possible));
    l.run.SetCurrentMove(20);
    // A current move equal to the item count (20) leaves nothing to show forward.
    EXPECT_FALSE(l.layers.LayerForward(l.run, 1, l.possible)) << "at the program's end";
    // The refused commands neither report anything nor change the range.
    EXPECT_TRUE(l.sink.reports.empty());
    EXPECT_EQ(l.Range(), (ShownRange{0, 20}));
}

TEST(LayerStepping, ABackwardRunLeavingTheShownRangeHasThePreviousLevelRedrawnAndGoesOn)
{
    Loaded l(threeLevels());
    ASSERT_TRUE(l.layers.GoToEnd(l.run, l.possible));
    ASSERT_EQ(l.Range(), (ShownRange{13, 20}));
    std::vector<ShownRange> redrawn;
    // The run calls RedrawPreviousLayers when it leaves the shown range. Inside that call the test
    // moves to the previous layers. The checks there show that PreviousLayers puts the current
    // move at the new end, reports nothing and leaves the possible-move flags as they were.
    l.sink.onRedraw = [&] {
        const std::size_t reports = l.sink.reports.size();
        const toolpath::PossibleMoves before = l.possible;
        ASSERT_TRUE(l.layers.PreviousLayers(l.run, 1, l.possible.backward));
        redrawn.push_back(l.Range());
        EXPECT_EQ(l.run.CurrentMove(), l.run.EndShown()) << "the current move is the new range's end";
        EXPECT_EQ(l.sink.reports.size(), reports) << "no report";
        EXPECT_EQ(l.possible.forward, before.forward);
        EXPECT_EQ(l.possible.backward, before.backward);
    };
    l.run.RunBackward(l.sink.progress);
    // Running backward from 20 leaves {13, 20} at move 12 and {6, 13} at move 5. After each redraw
    // the run goes on, so all 20 moves are traced.
    EXPECT_EQ(redrawn, (std::vector<ShownRange>{{6, 13}, {0, 6}})) << "at moves 12 and 5";
    EXPECT_EQ(l.sink.segments.size(), 20u) << "every move animated: the run went on after each redraw";
    EXPECT_EQ(l.run.CurrentMove(), 0u);
    EXPECT_TRUE(l.layers.FirstLayer());
}

}  // namespace
