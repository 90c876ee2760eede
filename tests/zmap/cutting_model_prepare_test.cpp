/*
 * Drives CCuttingModel::PrepareCut through a scripted prompt, a recording display and allocators
 * that ration or refuse rows, and checks how it ends. It may ask a memory question when the height
 * grid passes 100 MiB, refuse a grid larger than the system's figure less the headroom, report a
 * failed row, reject a tool or an extent, or build the grid. The figures match four bytes a cell:
 * 2000 x 1250 at 0.25 is 8000 x 5000 cells, 160,000,000 bytes, 152.6 MiB. Cases that need an empty
 * prompt build a fresh model, which must be given its own blank box. The estimate, node counts and
 * node positions are also checked directly.
 */
#include "zmap/cutting_model.h"
#include "zmap/grid_memory.h"

#include "platform/large_block.h"
#include "tests/support/recording_prompt.h"
#include "tests/support/resident_pages.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/rationed_allocator.h"
#include "tests/zmap/recording_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using zmaptest::flatToolRecord;
using zmaptest::RationedAllocator;

// The settings hold pointers to this fixture's programs and tool list, so those vectors must be
// filled before PrepareCut reads them.
class PrepareCut : public testing::Test {
protected:
    // A program inside a blank of x 0..width, y 0..height, top 0, bottom -50.
    void setUpBlank(float width, float height, const tools::ToolRecord& tool, float extentMargin = 10.0f)
    {
        records.line(1, 1, -1, 2, 2, -1);
        // The extent runs extentMargin past the blank on every side, so the cut box is clipped to
        // the blank and no side keeps a margin band.
        programs = {records.entry(tool, width + extentMargin, -extentMargin, height + extentMargin, -extentMargin)};
        model.SetBlankBox(0, width, 0, height, 0, -50);
        toolList = {tool};
        settings.programs = &programs;
        settings.toolList = &toolList;
        // 100 lies within the 1..1000 range that PrepareCut keeps, so it passes unchanged.
        settings.refreshInterval = 100;
    }

    zmaptest::RecordingStockDisplay display;
    testsupport::RecordingPrompt prompt;
    // Members are built in declaration order, so display and prompt exist before the model is
    // built from them and are destroyed after it.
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
    // Taking the proposal lets the footprint set the cell to 10/34, about 0.2941, which is finer
    // than the proposed 0.3088.
    prompt.answerNext("修改并执行");
    ASSERT_TRUE(model.PrepareCut(settings));

    const auto entries = prompt.entries();
    ASSERT_EQ(entries.size(), 1u);
    // The 0.3088 is the cell that fits 100 MiB: 2,500,000 square units over 26,214,400 four-byte
    // cells gives 0.0954 a cell, and its root is 0.3088.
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
    // The column count follows the adjusted cell, not the tolerance.
    EXPECT_EQ(model.m_Cols, zmap::gridNodeCount(2000.0f, 10.0f / 34.0f));
    EXPECT_TRUE(model.m_Heights.complete());
    EXPECT_EQ(model.m_Heights.row(model.m_Rows - 1)[model.m_Cols - 1], 0.0f);
}

TEST_F(PrepareCut, EndingTheMemoryQuestionDoesNotCut)
{
    setUpBlank(2000, 1250, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    // The third button ends the operation, so no grid is built.
    prompt.answerNext("结束操作");
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_FALSE(model.m_Heights.complete());
}

TEST_F(PrepareCut, EscapeEndsTheMemoryQuestionToo)
{
    setUpBlank(2000, 1250, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    // With nothing scripted, the prompt returns index 2, the third button, which ends the
    // operation just as an explicit answer does.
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
    // D2 at tolerance 1.0 gives cells of 1.0, so the cell count equals width times height.
    setUpBlank(c.width, c.height, flatToolRecord("2"));
    settings.cuttingTolerance = 1.0f;
    RationedAllocator noRows(0);  // keeps the test from really taking 100 MB
    model.SetRowAllocator(noRows);
    prompt.answerNext("结束操作");
    model.PrepareCut(settings);
    const auto entries = prompt.entries();
    ASSERT_FALSE(entries.empty());
    // When no question is asked, the allocator that grants no row produces the error message
    // first, and that message has no buttons.
    EXPECT_EQ(!entries[0].buttons.empty(), c.asks) << entries[0].text;
}

// 6000 x 4500 is 27,000,000 cells, or 103.0 MiB, which is over the limit. 5000 x 5000 is 95.4 MiB,
// which is under it.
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
    // 100 x 100 at 0.25 needs 400 rows, more than this allocator grants.
    RationedAllocator tenRows(10);
    model.SetRowAllocator(tenRows);
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{"内存不足或分配错误"});
    EXPECT_EQ(prompt.entries()[0].icon, platform::MessageIcon::Error);
    // The rows that were granted are not kept once a later row fails.
    EXPECT_TRUE(model.m_Heights.empty());
}

TEST_F(PrepareCut, FootprintTooBigForItsLimitIsRefusedBeforeItIsBuilt)
{
    // 60 / 0.01 is 6000 a side, 144,000,000 bytes or 137.3 MiB, so the question comes first.
    // Keeping 0.01 then leaves a footprint 5000 cells across.
    setUpBlank(60, 60, flatToolRecord("50"));
    settings.cuttingTolerance = 0.01f;
    RationedAllocator noRows(0);
    model.SetRowAllocator(noRows);
    prompt.answerNext("不修改并执行");  // the grid at 0.01 is over its own limit too
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_EQ(prompt.texts().back(), "内存不足或分配错误");
    EXPECT_TRUE(model.footprint().empty());
    // Nothing reaches the display, because the footprint is refused before it is built.
    EXPECT_TRUE(display.toolKinds.empty());
}

// A small tool lays its footprint at half its diameter whatever the tolerance: the grid it
// makes is far finer than the tolerance asked for, and the question is about that grid.
struct SmallToolCase {
    const char* diameter;
    float blank;
    const char* question;
};

void PrintTo(const SmallToolCase& c, std::ostream* os) { *os << "D" << c.diameter << " over " << c.blank; }

class SmallTool : public PrepareCut, public testing::WithParamInterface<SmallToolCase> {};

TEST_P(SmallTool, AsksAboutTheGridItReallyMakesBeforeAnyIsTried)
{
    const SmallToolCase c = GetParam();
    setUpBlank(c.blank, c.blank, flatToolRecord(c.diameter));
    // D0.001 works at 0.0005: 200,000 a side gives 4e10 cells, 152587.9 MiB. D0.6 keeps 0.1,
    // because its half (0.3) is coarser: 1500 / 0.1 gives 858.3 MiB, and the proposal is 1500 /
    // 5120, which is 0.2930.
    settings.cuttingTolerance = 0.1f;
    zmaptest::RefusingAllocator nothing;
    model.SetRowAllocator(nothing);
    prompt.answerNext("结束操作");
    EXPECT_FALSE(model.PrepareCut(settings));
    ASSERT_EQ(prompt.entries().size(), 1u);
    EXPECT_EQ(prompt.entries()[0].text, c.question);
    EXPECT_EQ(prompt.entries()[0].buttons, (std::vector<std::string>{"修改并执行", "不修改并执行", "结束操作"}));
    // No row was requested, which shows the question is asked before any allocation.
    EXPECT_EQ(nothing.requests, 0);
}

// No tolerance makes these grids coarser than half the tool: that is what is proposed.
INSTANTIATE_TEST_SUITE_P(
    Tools, SmallTool,
    testing::Values(
        SmallToolCase{"0.001", 100,
                      "当前切削公差0.0005,本操作将耗费巨量内存152587.9M,\n你是否要将切削公差修改为0.0005以节省空间?"},
        SmallToolCase{"0.006", 30,
                      "当前切削公差0.0030,本操作将耗费巨量内存381.5M,\n你是否要将切削公差修改为0.0030以节省空间?"},
        // Half of 0.6 is above the proposal: the proposal stands.
        SmallToolCase{"0.6", 1500,
                      "当前切削公差0.1000,本操作将耗费巨量内存858.3M,\n你是否要将切削公差修改为0.2930以节省空间?"}));

// Coordinates near the float limit: no cell of this tool gives a grid of such a box, so no
// tolerance is proposed; the message names the line that reaches farthest.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The go-ahead covers a large grid, never one the system cannot give: it is refused before
// any of it is tried, naming both figures (8 GiB available less the headroom: 7680 MiB).
TEST_F(PrepareCut, AGridBeyondWhatTheSystemCanGiveIsRefusedAfterTheGoAhead)
{
    struct Case {
        const char* name;
        const char* diameter;
        float blank;
        float tolerance;
        const char* answer;
        const char* refusal;
    };
    // D10 at 0.01 over 2400 is 240,000 a side, or 219726.6 MiB. D0.001 stays at 0.0005 whichever
    // answer is given, so both of its cases name the same figure.
    const Case cases[] = {
        {"D0.001 kept", "0.001", 100, 0.1f, "不修改并执行",
         "本操作将耗费内存152587.9M,超过系统可用内存7680.0M,无法执行!"},
        // Half the diameter is as coarse as its footprint gets: no tolerance helps.
        {"D0.001 changed", "0.001", 100, 0.1f, "修改并执行",
         "本操作将耗费内存152587.9M,超过系统可用内存7680.0M,无法执行!"},
        {"D10 at 0.01 kept", "10", 2400, 0.01f, "不修改并执行",
         "本操作将耗费内存219726.6M,超过系统可用内存7680.0M,无法执行!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new prompt and model for each case keep the entries from earlier cases out of the
        // count.
        testsupport::RecordingPrompt answers;
        zmap::CCuttingModel fresh{display, answers, 0.001f};
        setUpBlank(c.blank, c.blank, flatToolRecord(c.diameter));
        // setUpBlank sets the fixture's model, so the fresh model needs its own blank box.
        fresh.SetBlankBox(0, c.blank, 0, c.blank, 0, -50);
        settings.cuttingTolerance = c.tolerance;
        zmaptest::RefusingAllocator nothing;
        fresh.SetRowAllocator(nothing);
        // 8 GiB less the headroom leaves 7680 MiB.
        fresh.SetAvailableMemory([] { return 8 * kGiB; });
        answers.answerNext(c.answer);
        EXPECT_FALSE(fresh.PrepareCut(settings));
        // The two entries are the memory question and then the refusal.
        ASSERT_EQ(answers.entries().size(), 2u);
        EXPECT_FALSE(answers.entries()[0].buttons.empty());
        EXPECT_EQ(answers.entries()[1].text, c.refusal);
        EXPECT_EQ(answers.entries()[1].icon, platform::MessageIcon::Error);
        EXPECT_EQ(nothing.requests, 0);
        EXPECT_TRUE(fresh.m_Heights.empty());
    }
}

// Refused or made by the grid's own size against the figure, whatever the tool or the
// question: D10 at 0.25 over 100 x 100 is 400 x 400 heights, 640000 bytes.
TEST_F(PrepareCut, AGridIsMadeWhenItFitsWhatTheSystemCanGiveAndRefusedWhenItDoesNot)
{
    struct Case {
        std::optional<std::uint64_t> available;
        bool made;
    };
    const Case cases[] = {
        {zmap::kMemoryHeadroomBytes + 640000, true},
        {zmap::kMemoryHeadroomBytes + 639999, false},
        {std::nullopt, true},  // a system that does not tell is not refused
    };
    setUpBlank(100, 100, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available.value_or(0));
        testsupport::RecordingPrompt answers;
        zmap::CCuttingModel fresh{display, answers, 0.001f};
        fresh.SetBlankBox(0, 100, 0, 100, 0, -50);
        // The lambda captures the case by reference and is used only inside this iteration.
        fresh.SetAvailableMemory([&c] { return c.available; });
        EXPECT_EQ(fresh.PrepareCut(settings), c.made);
        EXPECT_EQ(fresh.m_Heights.complete(), c.made);
        // At 0.6 MiB no question is asked, so a grid that is made leaves no entry and a refusal
        // leaves exactly one.
        EXPECT_EQ(answers.entries().size(), c.made ? 0u : 1u);
    }
}

// Bytes named in the memory question's text.
std::uint64_t namedBytes(const std::string& question)
{
    const std::string before = "巨量内存";
    const std::size_t from = question.find(before) + before.size();
    // The figure between the marker and 'M' is read as MiB and scaled by 1048576. With one decimal
    // it can be off by up to 0.05 MiB.
    return static_cast<std::uint64_t>(std::stod(question.substr(from, question.find('M', from) - from)) * 1048576.0);
}

// Either go-ahead makes the grid the question named, and no more of it is in memory
// than that (to the huge page the figure's last decimal may hide).
TEST_F(PrepareCut, TheGridMadeAfterTheQuestionTakesNoMoreMemoryThanItNamed)
{
    for (const char* answer : {"不修改并执行", "修改并执行"}) {
        SCOPED_TRACE(answer);
        testsupport::RecordingPrompt answers;
        zmap::CCuttingModel fresh{display, answers, 0.001f};
        // D0.006 over 16 works at 0.003, about 5334 nodes a side. That is roughly 108.5 MiB, over
        // 100 MiB, so the question is asked.
        setUpBlank(16, 16, flatToolRecord("0.006"));
        fresh.SetBlankBox(0, 16, 0, 16, 0, -50);
        // 64 GiB is enough that the system figure does not refuse the grid.
        fresh.SetAvailableMemory([] { return 64 * kGiB; });
        settings.cuttingTolerance = 0.1f;
        answers.answerNext(answer);
        ASSERT_TRUE(fresh.PrepareCut(settings));
        ASSERT_EQ(answers.entries().size(), 1u);
        const std::uint64_t named = namedBytes(answers.entries()[0].text);
        EXPECT_GT(named, std::uint64_t{100} << 20);
        // Either answer ends at half the diameter, because no coarser cell is possible for this
        // tool.
        EXPECT_FLOAT_EQ(fresh.m_CellSize, 0.003f);
        ASSERT_NE(fresh.m_Heights.blockData(), nullptr);
        // The resident page count times the page size gives the bytes of the block that are
        // actually in memory.
        const std::size_t resident =
            testsupport::residentPages(fresh.m_Heights.blockData(), 0, fresh.m_Heights.blockBytes()) *
            static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        EXPECT_GE(resident, named - (std::uint64_t{1} << 20));
        EXPECT_LE(resident, named + platform::kHugePageSize);
    }
}

TEST_F(PrepareCut, AnExtentTooLargeToSimulateIsToldWithItsLine)
{
    // The third move runs out to (-3e37, -3e37), farther than the second move's 1e37.
    constexpr float kFar = 3.0e37f;
    records.line(0, 0, -1, 10, 10, -1);
    records.line(10, 10, -1, kFar / 3.0f, 10, -1);
    records.line(kFar / 3.0f, 10, -1, -kFar, -kFar, -1);
    records.items[1].line = 6;
    records.items[2].line = 7;
    programs = {records.entry(flatToolRecord("10"), kFar, -kFar, 10, -kFar)};
    model.SetBlankBox(-kFar, kFar, -kFar, kFar, 0, -50);
    toolList = {};
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.1f;
    zmaptest::RefusingAllocator nothing;
    model.SetRowAllocator(nothing);
    prompt.answerNext("不修改并执行");
    EXPECT_FALSE(model.PrepareCut(settings));
    ASSERT_EQ(prompt.entries().size(), 1u);
    EXPECT_EQ(prompt.entries()[0].text, "程序的坐标范围太大,无法仿真,行数: 8");
    EXPECT_EQ(prompt.entries()[0].icon, platform::MessageIcon::Error);
    // The extent is refused before any row is requested.
    EXPECT_EQ(nothing.requests, 0);
}

TEST_F(PrepareCut, RejectedToolShowsItsMessageAndDoesNotCut)
{
    tools::ToolRecord ball = flatToolRecord("10", "1", "5");
    ball.kind = 1;
    // A ball tool with these dimensions is rejected, and its message is the only prompt.
    setUpBlank(100, 100, ball);
    settings.cuttingTolerance = 0.25f;
    EXPECT_FALSE(model.PrepareCut(settings));
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{"球形刀参数错误"});
}

TEST_F(PrepareCut, ProgramOutsideTheBlankIsRefusedWithoutAMessage)
{
    records.line(500, 500, -1, 510, 510, -1);
    // The program's extent of 500..510 lies wholly outside the blank's 0..100 on both axes.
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
    // (66 - 34) / 0.25 gives 128 columns.
    EXPECT_EQ(model.m_Cols, 128);
    // This lies 0.1 below the blank's bottom of -50.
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
    // Tool 7 is the taper, and the fixture's flat D10 is no longer in the list.
    toolList = {taper};
    settings.cuttingTolerance = 0.25f;
    ASSERT_TRUE(model.PrepareCut(settings));
    // 15 is half the taper's 30, which exceeds the flat tool's radius of 5. Four cells of 0.25 add
    // 1.
    EXPECT_FLOAT_EQ(model.MaxToolReach(), 4.0f * model.m_CellSize + 15.0f);
}

TEST_F(PrepareCut, RefreshIntervalIsKeptWithinOneToAThousand)
{
    setUpBlank(50, 50, flatToolRecord("10"));
    settings.cuttingTolerance = 0.25f;
    // 0 is raised to 1, 5000 is lowered to 1000, and 250 is kept.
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
    // Clearing the settings after the call shows that the model holds its own copy.
    settings.levelValues.clear();
    settings.levelColours.clear();
    ASSERT_EQ(model.levelCount(), 2);
    // Each 0..255 channel is scaled to 0..1, so 255 becomes 1.0.
    EXPECT_EQ(model.levelColours()[1], (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(model.levelValues()[0], 0.1f);
}

TEST(CuttingModel, UnitCircleClosesExactly)
{
    zmap::NullStockDisplay display;
    testsupport::RecordingPrompt prompt;
    const zmap::CCuttingModel model(display, prompt, 0.001f);
    const auto& circle = model.unitCircle();
    // Entry 1000 repeats entry 0 exactly, so a full turn ends where it began with no float drift.
    for (std::size_t i : {std::size_t{0}, std::size_t{1000}}) {
        EXPECT_EQ(circle[i].x, 1.0f);
        EXPECT_EQ(circle[i].y, 0.0f);
        EXPECT_EQ(circle[i].z, 0.0f);
    }
}

TEST(StockGrid, NodeCountsAndTheLastNode)
{
    // Counts round up: 10.5 gives 11, and 100 / 0.25 gives exactly 400.
    EXPECT_EQ(zmap::gridNodeCount(100.0f, 0.25f), 400);
    EXPECT_EQ(zmap::gridNodeCount(10.5f, 1.0f), 11);
    // A count too large to hold comes out as 0.
    EXPECT_EQ(zmap::gridNodeCount(1.0e30f, 1e-6f), 0);
    // The last column stands at the maximum, two cells from the one before it.
    EXPECT_EQ(zmap::nodeToWorld(399, 400, 0.0f, 100.0f, 0.25f), 100.0f);
    EXPECT_EQ(zmap::nodeToWorld(398, 400, 0.0f, 100.0f, 0.25f), 99.5f);
}

}  // namespace
