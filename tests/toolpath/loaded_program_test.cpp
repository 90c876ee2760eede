// The tool-path view's program model without a window: what a load shows, what a clear
// and a close forget, the range a pick grows, and the position handed to the run engine
// and taken back after it stepped. Records from a real recorder, as a load gets them.
#include "animation_fixture.h"
#include "no_run_sink.h"

#include "toolpath/loaded_program.h"
#include "toolpath/simulation_run.h"

#include "nc/path_results.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using toolpath::LoadedProgram;

// Feed lines along X, one unit each, after the given number of tool changes.
nc::PathResults recordedLines(int lines, int toolChanges = 0)
{
    // Start is given the total number of items the loops below append, and the check makes a
    // failed start a test failure rather than a silent empty program.
    nc::PathRecorder recorder;
    EXPECT_TRUE(recorder.Start(static_cast<unsigned>(lines + toolChanges)));
    for (int i = 0; i < toolChanges; ++i) {
        // Every Append follows a MakeRoom of kMoveReserve that must report Ok, so a failed growth
        // fails the test instead of losing a record.
        EXPECT_EQ(recorder.items.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        // Tool changes carry -1 as index and line and add no line record, so recordedLines(4, 1)
        // gives 5 items but only 4 lines.
        recorder.items.Append({nc::kItemToolChange, -1, -1, 0});
    }
    for (int i = 0; i < lines; ++i) {
        EXPECT_EQ(recorder.items.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        EXPECT_EQ(recorder.lines.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        const auto x = static_cast<float>(i);
        // The feed's index is the position lines.Append returns for its record, and its line is i;
        // move i runs from x = i to x = i + 1, so 4 lines span X 0 to 4 as extentsOf(0, 4) says.
        recorder.items.Append({nc::kItemFeed, recorder.lines.Append({x, 0, 0, x + 1, 0, 0, 100, 0, 0}), i, 0});
    }
    return recorder.Take();
}

// Only X spans anything; the tests read maxX alone.
nc::PathExtents extentsOf(float minX, float maxX)
{
    nc::PathExtents box;
    box.minX = minX;
    box.maxX = maxX;
    box.minY = box.maxY = box.minZ = box.maxZ = 0;
    return box;
}

using toolpathtest::NoRunSink;

TEST(LoadedProgram, ALoadShowsEveryMoveFromTheFirstWithOnlyForwardPossible)
{
    LoadedProgram model;
    model.Open();
    EXPECT_TRUE(model.IsOpen());
    EXPECT_FALSE(model.CommandsEnabled()) << "until the load has been shown";
    // One tool change and four feeds: 5 items, 4 line records, a shown range 0 to 5 over every
    // item, and the current move at 0, which is why back is impossible.
    model.Load(recordedLines(4, 1), extentsOf(0, 4), toolpath::kPathPasses);

    EXPECT_EQ(model.Counts().items, 5);
    EXPECT_EQ(model.Counts().lines, 4);
    EXPECT_EQ(model.Records().items.size(), 5u);
    EXPECT_FLOAT_EQ(model.Extents().maxX, 4);
    EXPECT_EQ(model.PathKind(), toolpath::kPathPasses);
    EXPECT_EQ(model.ShownFrom(), 0u);
    EXPECT_EQ(model.ShownTo(), 5u);
    EXPECT_EQ(model.CurrentMove(), 0u);
    EXPECT_FALSE(model.GetEdgeStop().set);
    EXPECT_TRUE(model.CanGoForward());
    EXPECT_FALSE(model.CanGoBack());
}

TEST(LoadedProgram, AProgramWithNothingRecordedGivesNothingToRun)
{
    LoadedProgram model;
    model.Open();
    model.Load(recordedLines(2), extentsOf(0, 2), toolpath::kPathLevels);
    model.Clear();
    // The empty load follows a real one, so ShownTo of 0 shows the earlier range of 2 does not
    // survive into a program with no moves.
    model.Load(recordedLines(0), extentsOf(0, 0), toolpath::kPathLevels);
    EXPECT_FALSE(model.HasMoves());
    EXPECT_EQ(model.ShownTo(), 0u);
    EXPECT_FALSE(model.CanGoForward());
    EXPECT_FALSE(model.CanGoBack());
}

TEST(LoadedProgram, AClearForgetsTheRecordsAndThePositionButACloseAloneEndsTheOpenProgram)
{
    LoadedProgram model;
    model.Open();
    model.Load(recordedLines(3), extentsOf(-1, 3), toolpath::kPathPasses);
    model.EnableCommands(true);
    model.SetCurrentMove(2);
    // Every piece of position state is set to something non-default, so each check after Clear
    // proves that piece was reset.
    model.SetEdgeStop({{1, 2, 3}, 2, true});
    model.SetPossible({true, true});

    model.Clear();
    EXPECT_TRUE(model.Records().items.empty());
    EXPECT_EQ(model.Counts().items, 0);
    // Clear returns the path kind to kPathLevels even though kPathPasses was loaded.
    EXPECT_EQ(model.PathKind(), toolpath::kPathLevels);
    EXPECT_EQ(model.ShownTo(), 0u);
    EXPECT_EQ(model.CurrentMove(), 0u);
    EXPECT_FALSE(model.GetEdgeStop().set);
    EXPECT_FALSE(model.CanGoForward());
    EXPECT_FALSE(model.CanGoBack());
    EXPECT_TRUE(model.IsOpen()) << "a load that clears the old program stays open";
    EXPECT_TRUE(model.CommandsEnabled());

    // Only Close turns IsOpen and CommandsEnabled off.
    model.Close();
    EXPECT_FALSE(model.IsOpen());
    EXPECT_FALSE(model.CommandsEnabled());
}

// The picked move, whether GrowRangeTo reports growing, and the shown range expected afterwards.
struct GrowCase {
    std::uint32_t move;
    bool grows;
    std::uint32_t from;
    std::uint32_t to;
};

class GrowRange : public ::testing::TestWithParam<GrowCase> {};

TEST_P(GrowRange, APickedMoveOutsideTheShownRangeGrowsItByTheMovesInBetween)
{
    LoadedProgram model;
    model.Load(recordedLines(10), extentsOf(0, 10), toolpath::kPathLevels);
    // The shown range is half-open, 3 up to but not including 6: picking 5 leaves it, picking 6
    // grows the end to 7.
    model.ShowRange(3, 6);
    const GrowCase c = GetParam();
    EXPECT_EQ(model.GrowRangeTo(c.move), c.grows);
    EXPECT_EQ(model.ShownFrom(), c.from);
    EXPECT_EQ(model.ShownTo(), c.to);
}

// Worked cases: 1 lies below, so the start drops to 1; 3 and 5 are inside, so nothing changes; 6
// and 9 lie above, so the end becomes the move plus one.
INSTANTIATE_TEST_SUITE_P(Moves, GrowRange,
                         ::testing::Values(GrowCase{1, true, 1, 6}, GrowCase{3, false, 3, 6}, GrowCase{5, false, 3, 6},
                                           GrowCase{6, true, 3, 7}, GrowCase{9, true, 3, 10}));

TEST(LoadedProgram, ThePositionGoesToTheRunEngineAndComesBackAsTheStepLeftIt)
{
    LoadedProgram model;
    model.Load(recordedLines(6), extentsOf(0, 6), toolpath::kPathLevels);
    animtest::FakeWaitClock clock;
    NoRunSink sink;
    // The run reads the model's own records, reports into a sink that keeps nothing, and waits on
    // a fake clock, at the largest speed.
    toolpath::SimulationRun run(model.Records(), animtest::unitCircle(), sink, clock, animtest::kMicron);
    run.Animator().SetSpeed(toolpath::kLargestSpeed);
    model.ShowRange(1, 4);
    model.SetCurrentMove(1);

    // ApplyTo copies the current move and the shown range into the run; TakeFrom reads all three
    // back after the step.
    model.ApplyTo(run);
    EXPECT_EQ(run.CurrentMove(), 1u);
    EXPECT_EQ(run.FirstShown(), 1u);
    EXPECT_EQ(run.EndShown(), 4u);

    // StepForward must report success; otherwise there is no new position to take back.
    ASSERT_TRUE(run.StepForward(2, false));
    model.TakeFrom(run);
    EXPECT_EQ(model.CurrentMove(), run.CurrentMove());
    EXPECT_EQ(model.ShownFrom(), run.FirstShown());
    EXPECT_EQ(model.ShownTo(), run.EndShown());
    EXPECT_NE(model.CurrentMove(), 1u) << "the step moved on";
}

}  // namespace
