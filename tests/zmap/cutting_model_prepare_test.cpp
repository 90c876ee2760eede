#include "zmap/cutting_model.h"
#include "zmap/grid_memory.h"

#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/recording_display.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/rationed_allocator.h"

#include <gtest/gtest.h>

namespace {

using zmaptest::flatToolRecord;
using zmaptest::RationedAllocator;

class PrepareCut : public testing::Test {
protected:
    // A program inside a blank of x 0..width, y 0..height, top 0, bottom -50.
    void setUpBlank(float width, float height, const tools::ToolRecord& tool, float extentMargin = 10.0f)
    {
        records.line(1, 1, -1, 2, 2, -1);
        programs = {records.entry(tool, width + extentMargin, -extentMargin, height + extentMargin, -extentMargin)};
        model.SetBlankBox(0, width, 0, height, 0, -50);
        toolList = {tool};
        settings.programs = &programs;
        settings.toolList = &toolList;
        settings.refreshInterval = 100;
    }

    zmaptest::RecordingStockDisplay display;
    testsupport::RecordingPrompt prompt;
    zmap::CCuttingModel model{display, prompt, 0.001f};
    zmaptest::ProgramRecords records;
    std::vector<zmap::ProgramEntry> programs;
    std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
};

TEST_F(PrepareCut, HugeGridAsksForACoarserToleranceAndYesTakesIt)
{
    setUpBlank(2000, 1250, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    prompt.answerNext("修改并执行");
    ASSERT_TRUE(model.PrepareCut(settings));

    const auto entries = prompt.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text,
              "当前切削公差0.2500,本操作将耗费巨量内存152.6M,\n你是否要将切削公差修改为0.3088以节省空间?");
    EXPECT_EQ(entries[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(entries[0].buttons, (std::vector<std::string>{"修改并执行", "不修改并执行", "结束操作"}));
    EXPECT_EQ(model.footprint().n, 34);
    EXPECT_FLOAT_EQ(model.m_CellSize, 10.0f / 34.0f);
    // The cut box reached the blank on every side.
    EXPECT_EQ(model.m_GridMinX, 0.0f);
    EXPECT_EQ(model.m_GridMaxX, 2000.0f);
    EXPECT_EQ(model.m_MarginMinX + model.m_MarginMaxX + model.m_MarginMinY + model.m_MarginMaxY, 0);
    EXPECT_EQ(model.m_Cols, zmap::gridNodeCount(2000.0f, 10.0f / 34.0f));
    EXPECT_TRUE(model.m_Heights.complete());
    EXPECT_EQ(model.m_Heights.row(model.m_Rows - 1)[model.m_Cols - 1], 0.0f);
}

TEST_F(PrepareCut, EndingTheMemoryQuestionDoesNotCut)
{
    setUpBlank(2000, 1250, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    prompt.answerNext("结束操作");
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_FALSE(model.m_Heights.complete());
}

TEST_F(PrepareCut, EscapeEndsTheMemoryQuestionToo)
{
    setUpBlank(2000, 1250, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    EXPECT_FALSE(model.PrepareCut(settings));  // no scripted answer: the escape choice
    EXPECT_EQ(prompt.entries().at(0).answer, 2);
}

struct LimitCase {
    float width;
    float height;
    bool asks;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class MemoryLimit : public PrepareCut, public testing::WithParamInterface<LimitCase> {};

TEST_P(MemoryLimit, AsksFromOneHundredMebibytes)
{
    const LimitCase c = GetParam();
    setUpBlank(c.width, c.height, flatToolRecord("2"));
    settings.cuttingTolerance = 1.0f;
    RationedAllocator noRows(0);  // keeps the test from really taking 100 MB
    model.SetRowAllocator(noRows);
    prompt.answerNext("结束操作");
    model.PrepareCut(settings);
    const auto entries = prompt.entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(!entries[0].buttons.empty(), c.asks) << entries[0].text;
}

INSTANTIATE_TEST_SUITE_P(Grids, MemoryLimit,
                         testing::Values(LimitCase{6000, 4500, true}, LimitCase{5000, 5000, false}));

TEST(GridMemory, EstimateAtTheBoundary)
{
    EXPECT_NEAR(zmap::estimateGridMemory(6000, 4500, 1.0f, zmap::kCutGridBytesPerCell).mebibytes, 103.0f, 0.1f);
    EXPECT_TRUE(zmap::estimateGridMemory(6000, 4500, 1.0f, zmap::kCutGridBytesPerCell).overLimit());
    EXPECT_NEAR(zmap::estimateGridMemory(5000, 5000, 1.0f, zmap::kCutGridBytesPerCell).mebibytes, 95.4f, 0.1f);
    EXPECT_FALSE(zmap::estimateGridMemory(5000, 5000, 1.0f, zmap::kCutGridBytesPerCell).overLimit());
    // A box far beyond any memory must not wrap round to a small number.
    EXPECT_TRUE(zmap::estimateGridMemory(3.0e38f, 3.0e38f, 1e-6f, zmap::kCutGridBytesPerCell).overLimit());
}

TEST_F(PrepareCut, RowThatCannotBeHadIsReportedAndNothingIsKept)
{
    setUpBlank(100, 100, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    RationedAllocator tenRows(10);
    model.SetRowAllocator(tenRows);
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{"内存不足或分配错误"});
    EXPECT_EQ(prompt.entries()[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(model.m_Heights.empty());
}

TEST_F(PrepareCut, FootprintTooBigForItsLimitIsRefusedBeforeItIsBuilt)
{
    setUpBlank(60, 60, flatToolRecord("50"));
    settings.cuttingTolerance = 0.01f;
    RationedAllocator noRows(0);
    model.SetRowAllocator(noRows);
    prompt.answerNext("不修改并执行");  // the grid at 0.01 is over its own limit too
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_EQ(prompt.texts().back(), "内存不足或分配错误");
    EXPECT_TRUE(model.footprint().empty());
    EXPECT_TRUE(display.toolKinds.empty());
}

TEST_F(PrepareCut, RejectedToolShowsItsMessageAndDoesNotCut)
{
    tools::ToolRecord ball = flatToolRecord("10", "1", "5");
    ball.kind = 1;
    setUpBlank(100, 100, ball);
    settings.cuttingTolerance = 0.25f;
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{"球形刀参数错误"});
}

TEST_F(PrepareCut, ProgramOutsideTheBlankIsRefusedWithoutAMessage)
{
    records.line(500, 500, -1, 510, 510, -1);
    programs = {records.entry(flatToolRecord("10"), 510, 500, 510, 500)};
    model.SetBlankBox(0, 100, 0, 100, 0, -50);
    toolList = {};
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.25f;
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_TRUE(prompt.entries().empty());
}

TEST_F(PrepareCut, SidesThatStopShortOfTheBlankKeepTheirBands)
{
    records.line(40, 40, -1, 60, 60, -1);
    programs = {records.entry(flatToolRecord("10"), 60, 40, 60, 40)};
    model.SetBlankBox(0, 100, 0, 100, 0, -50);
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.25f;
    ASSERT_TRUE(model.PrepareCut(settings));
    // reach = 4 cells + tool radius 5 = 6
    EXPECT_FLOAT_EQ(model.m_GridMinX, 34.0f);
    EXPECT_FLOAT_EQ(model.m_GridMaxY, 66.0f);
    EXPECT_EQ(model.m_MarginMinX, 1);
    EXPECT_EQ(model.m_MarginMaxY, 1);
    EXPECT_EQ(model.m_Cols, 128);
    EXPECT_FLOAT_EQ(model.m_HoleZ, -50.1f);
}

TEST_F(PrepareCut, ReachTakesTheLargestToolOfAnyToolChange)
{
    records.toolChange(7);
    records.toolChange(9);  // not in the list: adds nothing
    setUpBlank(100, 100, flatToolRecord("10"));
    tools::ToolRecord taper = flatToolRecord("4", "7");
    taper.kind = 3;
    taper.toolDims = {"4", "30", "10", "100"};
    toolList = {taper};
    settings.cuttingTolerance = 0.25f;
    ASSERT_TRUE(model.PrepareCut(settings));
    EXPECT_FLOAT_EQ(model.MaxToolReach(), 4.0f * model.m_CellSize + 15.0f);
}

TEST_F(PrepareCut, RefreshIntervalIsKeptWithinOneToAThousand)
{
    setUpBlank(50, 50, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    for (const auto& [given, kept] : {std::pair{0, 1}, std::pair{5000, 1000}, std::pair{250, 250}}) {
        settings.refreshInterval = given;
        ASSERT_TRUE(model.PrepareCut(settings));
        EXPECT_EQ(model.refreshInterval(), kept);
    }
}

TEST_F(PrepareCut, BandColoursAreCopiedIntoTheModel)
{
    setUpBlank(50, 50, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    settings.levelColours = {tools::rgb(255, 0, 0), tools::rgb(0, 0, 255)};
    settings.levelValues = {0.1f, 0.5f};
    ASSERT_TRUE(model.PrepareCut(settings));
    settings.levelValues.clear();
    settings.levelColours.clear();
    ASSERT_EQ(model.levelCount(), 2);
    EXPECT_EQ(model.levelColours()[1], (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(model.levelValues()[0], 0.1f);
}

TEST(CuttingModel, UnitCircleClosesExactly)
{
    zmap::NullStockDisplay display;
    testsupport::RecordingPrompt prompt;
    const zmap::CCuttingModel model(display, prompt, 0.001f);
    const auto& circle = model.unitCircle();
    for (std::size_t i : {std::size_t{0}, std::size_t{1000}}) {
        EXPECT_EQ(circle[i].x, 1.0f);
        EXPECT_EQ(circle[i].y, 0.0f);
        EXPECT_EQ(circle[i].z, 0.0f);
    }
}

TEST(StockGrid, NodeCountsAndTheLastNode)
{
    EXPECT_EQ(zmap::gridNodeCount(100.0f, 0.25f), 400);
    EXPECT_EQ(zmap::gridNodeCount(10.5f, 1.0f), 11);
    EXPECT_EQ(zmap::gridNodeCount(1.0e30f, 1e-6f), 0);
    // The last column stands at the maximum, two cells from the one before it.
    EXPECT_EQ(zmap::nodeToWorld(399, 400, 0.0f, 100.0f, 0.25f), 100.0f);
    EXPECT_EQ(zmap::nodeToWorld(398, 400, 0.0f, 100.0f, 0.25f), 99.5f);
}

}  // namespace
