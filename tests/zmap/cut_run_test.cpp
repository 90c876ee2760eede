/*
 * Runs whole cuts of a CCuttingModel and checks the grid, prompts, display events and item
 * counters the run leaves behind. CutRig pairs each recorded program with its tool and gives the
 * model a blank box, a pacing clock and the settings. It then prepares the cut and runs Cut on a
 * worker thread that is joined before cut() returns, so each call is synchronous. The tests read
 * the model's grid fields directly. They steer the run through hooks: FrameHookDisplay calls back
 * on every frame, RationedAllocator limits row allocations, and TickingClock and PositionLog show
 * how progress reports are paced. prepare must come before fill, heights or cut, and after Reset
 * the cut has to be prepared again.
 */
#include "zmap/cutting_model.h"
#include "zmap/grid_memory.h"

#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "tests/zmap/rationed_allocator.h"
#include "tests/zmap/recording_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

using zmaptest::flatToolRecord;

// Calls back on every frame of the cut (with a refresh interval of 1: before every
// item), the way the UI thread's buttons land between two items.
class FrameHookDisplay final : public zmaptest::RecordingStockDisplay {
public:
    // Runs on the cut's worker thread, so whatever onFrame does, such as stop(), happens inside
    // the run between two items; frames is 1 on the first call.
    void toolMoved(float x, float y, float z) override
    {
        RecordingStockDisplay::toolMoved(x, y, z);
        ++frames;
        if (onFrame) {
            onFrame(frames);
        }
    }
    // Empty by default, in which case frames are only counted.
    std::function<void(int)> onFrame;
    int frames = 0;
};

// Grants the first `rows` allocations and then returns nullptr; because of the post-decrement, a
// count of 5 lets calls one to five succeed and the sixth fail.
class RationedAllocator final : public zmap::IRowAllocator {
public:
    explicit RationedAllocator(int rows) : m_left(rows) {}
    std::unique_ptr<float[]> allocate(std::size_t count) override
    {
        return m_left-- > 0 ? std::make_unique<float[]>(count) : nullptr;
    }
    // Used after prepare, so the grid already exists and only rows asked for later are refused.
    void refuseFromNowOn() { m_left = 0; }

private:
    int m_left;
};

// A cutting model with its display, prompt, programs and tool list.
struct CutRig {
    // A blank of x 0..width, y 0..height (top 0, bottom -50) that the grid covers whole.
    void prepare(float width, float height, float tolerance, int refreshInterval = 1000)
    {
        // Program i is paired with tools[i], so records and tools must have the same size; the
        // default of one empty program and one diameter-10 flat tool keeps them matched.
        programs.clear();
        for (std::size_t i = 0; i < records.size(); ++i) {
            programs.push_back(records[i].entry(tools[i], width + 20, -20, height + 20, -20));
        }
        model.SetBlankBox(0, width, 0, height, 0, -50);
        model.SetPacingClock(clock);
        settings.programs = &programs;
        settings.toolList = &toolList;
        settings.cuttingTolerance = tolerance;
        settings.refreshInterval = refreshInterval;
        settings.modelTolerance = 0.01f;
        // A fatal assertion in a helper returns only from prepare; the test body goes on and fails
        // later on whatever it reads.
        ASSERT_TRUE(model.PrepareCut(settings));
    }
    // The cut worker: one run on a thread of its own, joined before returning. stop()
    // cancels its progress from wherever it is called.
    void cut()
    {
        // A fresh progress each run keeps an earlier stop from cancelling the next one; the
        // jthread joins at the end of the scope, so cut() blocks until Cut returns, and stop() is
        // only valid once cut() has created a progress.
        progress = std::make_unique<platform::StoppableProgress>();
        std::jthread worker([this] { model.Cut(*progress); });
    }
    void stop() { progress->RequestStop(); }
    // Uses the grid's own bounds and node counts, so it must follow prepare; it writes height(x,
    // y) at every node.
    void fill(const std::function<float(float, float)>& height)
    {
        for (int r = 0; r < model.m_Rows; ++r) {
            const float y = zmap::nodeToWorld(r, model.m_Rows, model.m_GridMinY, model.m_GridMaxY, model.m_CellSize);
            for (int c = 0; c < model.m_Cols; ++c) {
                const float x =
                    zmap::nodeToWorld(c, model.m_Cols, model.m_GridMinX, model.m_GridMaxX, model.m_CellSize);
                model.m_Heights.row(r)[c] = height(x, y);
            }
        }
    }
    // Flattens the grid row by row from row 0, so two rigs with the same dimensions can be
    // compared element by element.
    std::vector<float> heights() const
    {
        std::vector<float> out;
        for (int r = 0; r < model.m_Rows; ++r) {
            out.insert(out.end(), model.m_Heights.row(r), model.m_Heights.row(r) + model.m_Cols);
        }
        return out;
    }

    FrameHookDisplay display;
    testsupport::RecordingPrompt prompt;
    zmaptest::FakeClock clock;
    // display and prompt are declared above model, so they are constructed before the model is
    // given them.
    zmap::CCuttingModel model{display, prompt, 0.001f};
    std::unique_ptr<platform::StoppableProgress> progress;
    std::vector<zmaptest::ProgramRecords> records{1};
    std::vector<tools::ToolRecord> tools{flatToolRecord("10")};
    std::vector<zmap::ProgramEntry> programs;
    std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
};

class CutRun : public testing::Test, public CutRig {};

// Going from the diameter-10 tool to a diameter-6 one changes the footprint from 34 to 22 steps,
// which makes the cell 6/22. The plane must then be reproduced within 1e-4 at every new node, and
// two items (the tool change and the line) must have run with no prompt.
TEST_F(CutRun, ToolChangeToASmallerToolResamplesAndAPlaneStaysAPlane)
{
    records[0].toolChange(2);
    records[0].line(5, 5, 5, 10, 5, 5);  // above the stock: the grid keeps the plane
    toolList = {flatToolRecord("6", "2")};
    prepare(40, 30, 0.3f);
    ASSERT_EQ(model.footprint().n, 34);
    const auto plane = [](float x, float y) { return -1.0f + 0.02f * x - 0.03f * y; };
    fill(plane);

    cut();
    EXPECT_EQ(model.footprint().n, 22);
    EXPECT_FLOAT_EQ(model.m_CellSize, 6.0f / 22.0f);
    EXPECT_EQ(model.m_Cols, zmap::gridNodeCount(40.0f, 6.0f / 22.0f));
    EXPECT_EQ(model.m_Rows, zmap::gridNodeCount(30.0f, 6.0f / 22.0f));
    float worst = 0.0f;
    for (int r = 0; r < model.m_Rows; ++r) {
        for (int c = 0; c < model.m_Cols; ++c) {
            const float x = zmap::nodeToWorld(c, model.m_Cols, 0.0f, 40.0f, model.m_CellSize);
            const float y = zmap::nodeToWorld(r, model.m_Rows, 0.0f, 30.0f, model.m_CellSize);
            worst = std::max(worst, std::fabs(model.m_Heights.row(r)[c] - plane(x, y)));
        }
    }
    EXPECT_LT(worst, 1e-4f);
    EXPECT_EQ(model.GetCurrentItem(), 2u);
    EXPECT_TRUE(prompt.entries().empty());
}

// At a cell of 6/22, about 0.27, the band 19.8..20.4 spans roughly one cell on each side of the
// wall. Inside it a node may fall on either level but never between them; outside it every node
// keeps its own side.
TEST_F(CutRun, AcrossAWallEachNewNodeTakesTheNearerSide)
{
    records[0].toolChange(2);
    toolList = {flatToolRecord("6", "2")};
    prepare(40, 30, 0.3f);
    fill([](float x, float) { return x < 20.1f ? 0.0f : -10.0f; });
    cut();
    for (int r = 0; r < model.m_Rows; ++r) {
        for (int c = 0; c < model.m_Cols; ++c) {
            const float x = zmap::nodeToWorld(c, model.m_Cols, 0.0f, 40.0f, model.m_CellSize);
            const float z = model.m_Heights.row(r)[c];
            ASSERT_TRUE(z == 0.0f || z == -10.0f) << c << "," << r << ": " << z;
            if (x < 19.8f || x > 20.4f) {
                ASSERT_EQ(z, x < 20.1f ? 0.0f : -10.0f) << c;
            }
        }
    }
}

// A tool of the same diameter keeps the grid block, so row 0's address is unchanged. The first
// record numbered 4 is the one chosen. With a 0.25 cell starting at 0, row 20 and column 40 lie at
// (10, 5), the line's end.
TEST_F(CutRun, ToolOfTheSameSizeKeepsTheGrid)
{
    records[0].toolChange(4);
    records[0].line(5, 5, -1, 10, 5, -1);
    toolList = {flatToolRecord("10", "3"), flatToolRecord("10", "4", "80"), flatToolRecord("2", "4")};
    prepare(40, 30, 0.25f);
    const float* firstRow = model.m_Heights.row(0);
    cut();
    EXPECT_EQ(model.m_Heights.row(0), firstRow);
    EXPECT_EQ(model.currentTool().toolDims[3], "80");  // the first record of number 4
    EXPECT_EQ(model.m_Heights.row(20)[40], -1.0f);
}

// The answer given to the missing-tool question and the current item expected once the run has
// ended.
struct MissingToolCase {
    const char* answer;
    unsigned itemAfter;
};

// Lets gtest print a parameter by its answer alone in test names and failure messages.
void PrintTo(const MissingToolCase& c, std::ostream* os)
{
    *os << "answer " << ::testing::PrintToString(std::string(c.answer));
}

class MissingTool : public CutRun, public testing::WithParamInterface<MissingToolCase> {};

// Tool 7 is not in the empty tool list. Continuing runs all three items; ending, or a dismissed
// prompt, stops the run at item 1, with the tool change not consumed.
TEST_P(MissingTool, AsksWhetherToGoOnWithTheCurrentTool)
{
    records[0].line(5, 5, -1, 10, 5, -1);
    records[0].toolChange(7);
    records[0].line(5, 10, -1, 10, 10, -1);
    prepare(40, 30, 0.25f);
    prompt.answerNext(GetParam().answer);
    cut();
    const auto entries = prompt.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "刀具列表中没有定义\"7\"号刀具,换刀失败!你是否要使用当前刀具继续操作?");
    EXPECT_EQ(entries[0].buttons, (std::vector<std::string>{"是", "结束操作"}));
    EXPECT_EQ(entries[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(model.GetCurrentItem(), GetParam().itemAfter);
}

INSTANTIATE_TEST_SUITE_P(Answers, MissingTool,
                         testing::Values(MissingToolCase{"是", 3}, MissingToolCase{"结束操作", 1},
                                         MissingToolCase{"", 1}));  // Esc ends it too

// Two random paths of 600 moves each, separated by a tool change, are cut at refresh interval 1,
// so every item is a frame. The same moves and tools are also cut in a second rig without
// interruption to give the expected grid.
TEST_F(CutRun, StopAndContinueCutsWhatAnUninterruptedRunCuts)
{
    zmaptest::PathMix mix;
    mix.low = 8.0f;
    mix.high = 32.0f;
    mix.maxArcRadius = 8.0f;
    zmaptest::generatePath(records[0], 600, mix, 99);
    records[0].toolChange(2);
    zmaptest::generatePath(records[0], 600, mix, 100);
    toolList = {flatToolRecord("8", "2")};
    prepare(40, 40, 0.3f, 1);
    CutRig uninterrupted;
    uninterrupted.records = records;
    uninterrupted.toolList = toolList;
    uninterrupted.prepare(40, 40, 0.3f, 1);
    uninterrupted.cut();

    int stops = 0;
    // The display outlives each run, so frames keeps counting and stops fall at frames 250, 500
    // and so on across all the restarts.
    display.onFrame = [&](int frame) {
        if (frame % 250 == 0) {
            stop();
            ++stops;
        }
    };
    int starts = 0;
    // Each stop leaves work for exactly one more start, and the last run ends the path, so starts
    // must be stops + 1; the cap of 20 bounds a run that never finishes.
    while (model.GetCurrentItem() < records[0].items.size() && starts < 20) {
        cut();
        ++starts;
    }
    EXPECT_GE(stops, 4);
    EXPECT_EQ(starts, stops + 1);
    EXPECT_EQ(model.footprint().n, uninterrupted.model.footprint().n);
    EXPECT_EQ(heights(), uninterrupted.heights());
}

// Once the path is done, a second cut() starts nothing, so the value poked at (10, 5) survives.
// Reset clears the grid and both counters, and preparing again with the same settings cuts the
// same heights.
TEST_F(CutRun, FinishedRunIsNotRepeatedUntilReset)
{
    records[0].line(5, 5, -1, 30, 5, -1);
    prepare(40, 30, 0.25f);
    cut();
    ASSERT_EQ(model.GetCurrentItem(), 1u);
    const auto after = heights();
    const int starts = display.count("cutStarted");
    model.m_Heights.row(20)[40] = 3.0f;  // would be cut again by a second run
    cut();
    EXPECT_EQ(display.count("cutStarted"), starts);
    EXPECT_EQ(model.m_Heights.row(20)[40], 3.0f);

    model.Reset();
    EXPECT_FALSE(model.hasGrid());
    EXPECT_EQ(model.GetCurrentItem(), 0u);
    EXPECT_EQ(model.GetProgress(), 0);
    ASSERT_TRUE(model.PrepareCut(settings));
    cut();
    EXPECT_EQ(heights(), after);
}

// Three programs, each cut with its own tool. Progress 2 and item 1 mean the run stopped at the
// end of the last program's single line. The diameter-4 tool's footprint is measured in the 6/22
// cell the diameter-6 tool set, and there is one toolChanged call per program.
TEST_F(CutRun, ProgramsRunInOrderEachWithItsTool)
{
    records.resize(3);
    records[0].line(5, 5, -1, 30, 5, -1);
    records[0].toolChange(9);  // ends the program: the next one is cut all the same
    records[1].line(5, 15, -2, 30, 15, -2);
    records[2].line(5, 25, -3, 30, 25, -3);
    tools = {flatToolRecord("10"), flatToolRecord("6"), flatToolRecord("4")};
    prompt.answerNext("是");
    prepare(40, 30, 0.3f);
    cut();
    EXPECT_EQ(model.GetProgress(), 2);
    EXPECT_EQ(model.GetCurrentItem(), 1u);
    EXPECT_EQ(model.footprint().n, zmap::footprintSteps(4.0f, 6.0f / 22.0f));
    EXPECT_EQ(display.toolKinds.size(), 3u);
    // Reads the node nearest (x, y), assuming the grid starts at 0 in both axes.
    const auto at = [&](float x, float y) {
        return model.m_Heights.row(zmap::CCutKernel::Round(y / model.m_CellSize))[zmap::CCutKernel::Round(x / model.m_CellSize)];
    };
    EXPECT_FLOAT_EQ(at(20, 5), -1.0f);
    EXPECT_FLOAT_EQ(at(20, 15), -2.0f);
    EXPECT_FLOAT_EQ(at(20, 25), -3.0f);
    EXPECT_EQ(display.calls().back(), "cutFinished");
    EXPECT_EQ(display.count("programFinished"), 3);
    EXPECT_EQ(display.finishCodes, std::vector<int>{zmap::kCutEndOfPath});
}

// For a ball of radius 3, a point 2.5 from the line sits 3 - sqrt(9 - 6.25), about 1.34, above the
// tip, which gives about -0.66. At 3.5 from the line the point is beyond the radius, so the top
// stays at 0.
TEST_F(CutRun, BallProgramLowersTheStockToItsEnd)
{
    records[0].line(5, 15, -2, 30, 15, -2);
    tools = {zmaptest::ballToolRecord("6")};
    prepare(40, 30, 0.25f);
    cut();
    EXPECT_EQ(model.GetCurrentItem(), 1u);  // the end of the path, not a failed kernel
    const auto at = [&](float x, float y) {
        return model.m_Heights.row(zmap::CCutKernel::Round(y / model.m_CellSize))[zmap::CCutKernel::Round(x / model.m_CellSize)];
    };
    EXPECT_FLOAT_EQ(at(20, 15), -2.0f);
    EXPECT_NEAR(at(20, 17.5f), -2.0f + 3.0f - std::sqrt(9.0f - 6.25f), 1e-4f);
    EXPECT_EQ(at(20, 18.5f), 0.0f);
}

// The path has five items: three lines and two tool changes. Each tool shape reports its own kind,
// 0 to 2.
TEST_F(CutRun, ToolChangesCutEachStretchWithItsOwnKernel)
{
    records[0].line(5, 5, -1, 30, 5, -1);
    records[0].toolChange(2);
    records[0].line(5, 15, -2, 30, 15, -2);
    records[0].toolChange(3);
    records[0].line(5, 25, -3, 30, 25, -3);
    tools = {flatToolRecord("6", "1")};
    toolList = {flatToolRecord("6", "1"), zmaptest::ballToolRecord("6", "2"), zmaptest::bullNoseToolRecord("6", "1", "3")};
    prepare(40, 30, 0.25f);
    cut();
    EXPECT_EQ(model.GetCurrentItem(), 5u);
    EXPECT_EQ(display.toolKinds, (std::vector<int>{0, 1, 2}));
    const auto at = [&](float x, float y) {
        return model.m_Heights.row(zmap::CCutKernel::Round(y / model.m_CellSize))[zmap::CCutKernel::Round(x / model.m_CellSize)];
    };
    // 2.5 beside each line: the flat tool's bottom, the ball's sphere, the bull-nose's
    // corner (rc 1 around a flat bottom of radius 2).
    EXPECT_FLOAT_EQ(at(20, 7.5f), -1.0f);
    EXPECT_NEAR(at(20, 17.5f), -2.0f + 3.0f - std::sqrt(9.0f - 6.25f), 1e-4f);
    // For the bull-nose: 2.5 from the line is 0.5 into a corner of radius 1, giving 1 -
    // sqrt(0.75), about 0.13, above the tip. At 1.5 from the line the point is still on the flat
    // bottom, so the value is -3.
    EXPECT_NEAR(at(20, 27.5f), -3.0f + 1.0f - std::sqrt(1.0f - 0.25f), 1e-4f);
    EXPECT_FLOAT_EQ(at(20, 26.5f), -3.0f);
}

// Five lines and four tool changes make nine items; the lines lie at y = 5, 15, 25, 35 and 45.
TEST_F(CutRun, AllFiveShapesCutOneRunThroughItsToolChanges)
{
    const float levels[] = {-1.0f, -2.0f, -3.0f, -4.0f, -5.0f};
    for (int t = 0; t < 5; ++t) {
        if (t > 0) {
            records[0].toolChange(t + 1);
        }
        const float y = 5.0f + 10.0f * static_cast<float>(t);
        records[0].line(5, y, levels[t], 30, y, levels[t]);
    }
    tools = {flatToolRecord("6", "1")};
    toolList = {flatToolRecord("6", "1"), zmaptest::ballToolRecord("6", "2"),
                zmaptest::bullNoseToolRecord("6", "1", "3"), zmaptest::taperToolRecord("4", "6", "20", "4"),
                zmaptest::chamferToolRecord("6", "45", "5")};
    prepare(40, 50, 0.25f);
    cut();
    EXPECT_EQ(display.finishCodes, std::vector<int>{zmap::kCutEndOfPath});
    EXPECT_EQ(display.toolKinds, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(model.GetCurrentItem(), 9u);
    ASSERT_FLOAT_EQ(model.m_CellSize, 0.25f);  // every tool spans 6: no resampling
    const auto at = [&](float x, float y) {
        return model.m_Heights.row(zmap::CCutKernel::Round(y / model.m_CellSize))[zmap::CCutKernel::Round(x / model.m_CellSize)];
    };
    // Beside the taper's line: its flat bottom (r 2) and its flank at 20 degrees; beside
    // the chamfer's: its cone at 45 degrees; beyond both tools' reach, the top.
    const float taperSlope = 1.0f / std::tan(20.0f * std::acos(-1.0f) / 180.0f);
    EXPECT_FLOAT_EQ(at(20, 36.5f), -4.0f);
    // 1/tan(20°) is about 2.75, so 0.5 past the flat bottom the flank stands about 1.37 higher, at
    // about -2.63. The chamfer's line is at y 45, so 1 and 2.5 from it give -4 and -2.5; y 41 is 6
    // from the taper's line and 4 from the chamfer's.
    EXPECT_NEAR(at(20, 37.5f), -4.0f + 0.5f * taperSlope, 1e-4f);
    EXPECT_NEAR(at(20, 46.0f), -4.0f, 1e-4f);
    EXPECT_NEAR(at(20, 47.5f), -2.5f, 1e-4f);
    EXPECT_EQ(at(20, 41.0f), 0.0f);
    EXPECT_FLOAT_EQ(at(20, 45.0f), -5.0f);
}

// A grid made row by row has no block to be resampled in where it lies: the new grid
// needs rows of its own.
TEST_F(CutRun, ResamplingThatRunsOutOfMemoryLeavesTheOldGrid)
{
    // The allocator is set before prepare, so the grid is built from separate rows; refusing
    // afterwards makes the resampling fail. The grid stays at a cell of 10/34, where row 17 and
    // column 68 are (5, 20) on the first line. Item 2 means the run ended right after the tool
    // change.
    records[0].line(5, 5, -1, 30, 5, -1);
    records[0].toolChange(2);
    records[0].line(5, 15, -2, 30, 15, -2);
    toolList = {flatToolRecord("6", "2")};
    RationedAllocator rowByRow(1 << 20);
    model.SetRowAllocator(rowByRow);
    prepare(40, 30, 0.3f);
    rowByRow.refuseFromNowOn();
    const int columns = model.m_Cols;
    cut();
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{"内存不足或分配错误"});
    EXPECT_EQ(model.m_Cols, columns);
    EXPECT_EQ(model.footprint().n, 34);
    EXPECT_FLOAT_EQ(model.m_CellSize, 10.0f / 34.0f);
    EXPECT_TRUE(model.m_Heights.complete());
    EXPECT_FLOAT_EQ(model.m_Heights.row(17)[68], -1.0f);
    EXPECT_EQ(model.GetCurrentItem(), 2u);
}

// A grid in one block with room is resampled where it lies: a tool change needs no new
// rows, and the finer grid holds the cut already made.
TEST_F(CutRun, ResamplingInTheGridsBlockNeedsNoNewRows)
{
    // The allocator is set after prepare, so the grid is one block. Five rows could not hold the
    // finer grid, so passing shows the resampling drew none; row 0 still points at the block, and
    // the node nearest (20, 5) keeps the first line's -1.
    records[0].line(5, 5, -1, 30, 5, -1);
    records[0].toolChange(2);
    records[0].line(5, 15, -2, 30, 15, -2);
    toolList = {flatToolRecord("6", "2")};
    prepare(40, 30, 0.3f);
    RationedAllocator fewRows(5);
    model.SetRowAllocator(fewRows);
    const float* block = model.m_Heights.blockData();
    ASSERT_NE(block, nullptr);
    const int columns = model.m_Cols;
    cut();
    EXPECT_TRUE(prompt.texts().empty());
    EXPECT_GT(model.m_Cols, columns);
    EXPECT_EQ(model.footprint().n, 22);
    EXPECT_FLOAT_EQ(model.m_CellSize, 6.0f / 22.0f);
    EXPECT_EQ(model.m_Heights.row(0), block);
    EXPECT_TRUE(model.m_Heights.complete());
    const int row = static_cast<int>(std::lround((5.0f - model.m_GridMinY) / model.m_CellSize));
    const int column = static_cast<int>(std::lround((20.0f - model.m_GridMinX) / model.m_CellSize));
    EXPECT_FLOAT_EQ(model.m_Heights.row(row)[column], -1.0f);
}

// Refining a 1400-square blank to a cell of 6/22 has to be asked about first. Because nothing is
// allocated, the grid and footprint stay as they were, and item 0 means the tool change is met
// again on the next start.
TEST_F(CutRun, GrowthPastTheMemoryLimitIsAskedFirst)
{
    records[0].toolChange(2);
    toolList = {flatToolRecord("6", "2")};
    prepare(1400, 1400, 0.3f);  // 10/34: about 91 MB, under the limit
    ASSERT_TRUE(prompt.entries().empty());
    const int columns = model.m_Cols;
    cut();
    const auto estimate = zmap::estimateGridMemory(1400, 1400, 6.0f / 22.0f, zmap::kCutGridBytesPerCell);
    ASSERT_EQ(prompt.entries().size(), 1u);
    EXPECT_EQ(prompt.entries()[0].text, zmap::gridMemoryQuestion(6.0f / 22.0f, estimate));
    EXPECT_EQ(model.m_Cols, columns);  // ended: nothing was allocated
    EXPECT_EQ(model.footprint().n, 34);
    EXPECT_EQ(model.GetCurrentItem(), 0u);  // the next start meets the tool change again
}

// A change to a tool so small that no grid of its cell fits what the system can give: the
// question first, then the refusal; nothing is tried, the old tool and grid stay and the
// run ends after the tool change.
TEST_F(CutRun, ASmallToolsGridBeyondWhatTheSystemCanGiveIsRefusedAndTheOldGridStays)
{
    records[0].line(5, 5, -1, 30, 5, -1);
    records[0].toolChange(2);
    records[0].line(5, 15, -2, 30, 15, -2);
    toolList = {flatToolRecord("0.001", "2")};
    prepare(100, 100, 0.3f);
    // Counts requests: zero requests shows the refusal came from the memory estimate set against
    // the reported available memory.
    zmaptest::RefusingAllocator nothing;
    model.SetRowAllocator(nothing);
    model.SetAvailableMemory([] { return std::uint64_t{8} << 30; });
    const int columns = model.m_Cols;
    // The answer to the first question; the second prompt is the refusal itself.
    prompt.answerNext("不修改并执行");
    cut();
    ASSERT_EQ(prompt.entries().size(), 2u);
    EXPECT_EQ(prompt.entries()[0].text,
              "当前切削公差0.0005,本操作将耗费巨量内存152587.9M,\n你是否要将切削公差修改为0.0005以节省空间?");
    EXPECT_EQ(prompt.entries()[1].text, "本操作将耗费内存152587.9M,超过系统可用内存7680.0M,无法执行!");
    EXPECT_EQ(nothing.requests, 0);
    EXPECT_EQ(model.m_Cols, columns);
    EXPECT_EQ(model.footprint().n, 34);
    EXPECT_TRUE(model.m_Heights.complete());
    EXPECT_EQ(model.GetCurrentItem(), 2u);
}

// The interval set from the first frame must apply before the next item, so only one frame is
// seen. The values read back show that 5000 is clamped to 1000 and 0 is raised to 1.
TEST_F(CutRun, RefreshIntervalChangedDuringTheRunTakesEffectAtOnce)
{
    for (int i = 0; i < 20; ++i) {
        records[0].line(5, 5 + i, -1, 30, 5 + i, -1);
    }
    prepare(40, 30, 0.25f, 1);
    display.onFrame = [&](int) { model.SetRefreshInterval(5000); };
    cut();
    EXPECT_EQ(display.frames, 1);
    EXPECT_EQ(model.refreshInterval(), 1000);
    model.SetRefreshInterval(0);
    EXPECT_EQ(model.refreshInterval(), 1);
}

}  // namespace

namespace {

// A clock whose every reading comes 20 ms after the one before: the run takes time
// without pausing, as a long cut at refresh interval 1000 does.
class TickingClock final : public zmap::IPacingClock {
public:
    // Each reading adds 20 before it returns, so the first one is 20. sleepMs only advances the
    // count, so time passes with no real waiting.
    std::int64_t nowMs() override { return now += 20; }
    void sleepMs(std::int64_t milliseconds) override { now += milliseconds; }
    std::int64_t now = 0;
};

// Never cancels and keeps every reported position in order.
class PositionLog final : public platform::IProgress {
public:
    void setRange(std::int64_t value) override { total = value; }
    void setPosition(std::int64_t value) override { positions.push_back(value); }
    bool cancelled() const override { return false; }
    std::int64_t total = 0;
    std::vector<std::int64_t> positions;
};

TEST_F(CutRun, WithoutFramesTheRunStillReportsItsPositionBetweenItsStartAndItsEnd)
{
    constexpr int kMoves = 3000;
    for (int i = 0; i < kMoves; ++i) {
        const float y = static_cast<float>(i % 30);
        records[0].line(0, y, -1, 40, y, -1);
    }
    prepare(40, 30, 0.5f, 1000);
    TickingClock ticking;
    model.SetPacingClock(ticking);
    PositionLog log;
    // Called directly on the test thread, not through cut(), so that this log is the run's
    // progress.
    model.Cut(log);

    EXPECT_EQ(display.frames, 0) << "refresh interval 1000 asks for no frames";
    EXPECT_EQ(log.total, kMoves);
    ASSERT_GE(log.positions.size(), 3u);
    EXPECT_EQ(log.positions.front(), 0);
    EXPECT_EQ(log.positions.back(), kMoves);
    const auto between = std::count_if(log.positions.begin(), log.positions.end(),
                                       [](std::int64_t p) { return p > 0 && p < kMoves; });
    EXPECT_GT(between, 0) << "the bar moves before the run ends";
    EXPECT_TRUE(std::is_sorted(log.positions.begin(), log.positions.end()));
}

// A report comes no sooner than its least pause after the one before: a clock that stands
// still gives none between the start and the end.
TEST_F(CutRun, PositionReportsWaitForTheirLeastPause)
{
    for (int i = 0; i < 3000; ++i) {
        const float y = static_cast<float>(i % 30);
        records[0].line(0, y, -1, 40, y, -1);
    }
    // prepare installs the rig's FakeClock, which is not replaced here, unlike in the previous
    // test.
    prepare(40, 30, 0.5f, 1000);
    PositionLog log;
    model.Cut(log);
    EXPECT_EQ(log.positions, (std::vector<std::int64_t>{0, 3000}));
}

}  // namespace
