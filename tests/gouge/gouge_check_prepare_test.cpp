// The gouge check's preparation: the raster its tool fixes, the memory question, the grid
// margin and the ways a preparation fails.

#include "tests/gouge/check_fixture.h"
#include "tests/zmap/rationed_allocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using gougetest::CheckProgram;
using gougetest::checkInput;
using gougetest::checkSetting;
using gougetest::checkTool;

// One move across a plate at a height that cannot gouge.
CheckProgram oneLine(float x0, float y0, float x1, float y1, float z = 5.0f)
{
    // Z 5 keeps the tool above the plate (top at 0), so only the preparation's own work is tested.
    CheckProgram p;
    p.records.line(x0, y0, z, x1, y1, z);
    return p;
}

// n is the expected profile width in cells, and cellAfter is the cell size the model settles on.
struct ProfileCase {
    const char* name;
    tools::ToolRecord tool;
    float cell;
    int n;
    float cellAfter;
};

TEST(GougeCheckPrepare, TheToolFixesAnEvenProfileAndTheCellSize)
{
    // The cases bear out that n is the smallest even count at least D / cell, and the cell becomes
    // D / n. For 10 / 0.95 = 10.53 that gives n 12 and cell 0.833. D9 at 1 gives n 10 and cell
    // 0.9. The taper counts its top diameter, 14.
    const ProfileCase cases[] = {
        {"D10 at 1", gougetest::flatTool("10"), 1.0f, 10, 1.0f},
        {"D10 at 0.95", gougetest::flatTool("10"), 0.95f, 12, 10.0f / 12.0f},
        {"taper top 14 at 1", checkTool(tools::kind::Taper, {"6", "14", "20", "30"}), 1.0f, 14, 1.0f},
        {"D9 at 1", gougetest::flatTool("9"), 1.0f, 10, 0.9f},
    };
    auto part = gougetest::plate(50.0f);
    const std::vector<tools::ToolRecord> none;
    const CheckProgram path = oneLine(-10, 0, 10, 0);
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        ASSERT_TRUE(model.Prepare(checkInput(path, *part, c.tool, none, checkSetting(c.cell, true, false, false))));
        EXPECT_EQ(model.toolProfile().n, c.n);
        // The profile has n + 1 rows, one through each cell edge from -n/2 to n/2.
        EXPECT_EQ(model.toolProfile().rows.size(), static_cast<std::size_t>(c.n + 1));
        EXPECT_EQ(model.m_HalfFootprint, c.n / 2);
        EXPECT_FLOAT_EQ(model.m_CellSize, c.cellAfter);
        // A preparation that succeeds shows nothing to the user.
        EXPECT_TRUE(prompt.entries().empty());
    }
}

TEST(GougeCheckPrepare, TheBallProfileRisesOffTheAxisAndIsCappedOutsideTheTool)
{
    auto part = gougetest::plate(50.0f);
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    const std::vector<tools::ToolRecord> none;
    const auto ball = checkTool(tools::kind::Ball, {"10", "0", "0", "50"});
    // D10 at cell 1 gives n 10, so cell (5,5) is the tool's axis.
    ASSERT_TRUE(model.Prepare(checkInput(oneLine(-10, 0, 10, 0), *part, ball, none, checkSetting(1, true, false, false))));
    const zmap::ToolFootprint& profile = model.toolProfile();
    ASSERT_EQ(profile.n, 10);
    EXPECT_FLOAT_EQ(profile.at(5, 5), 0.0f);
    // Three cells off the axis the sphere of radius 5 rises to 5 - √(25 - 9) = 1.
    EXPECT_FLOAT_EQ(profile.at(5, 8), 1.0f);  // d = 3: 5 - 4
    // A corner outside the tool holds the cap, the tool length 50 plus 10, so nothing there can
    // reach below it.
    EXPECT_FLOAT_EQ(profile.at(0, 0), 60.0f);  // L + 10
    // The middle row runs the full width, from 0 to 10.
    EXPECT_EQ(profile.rowStarts[5], 0);
    EXPECT_EQ(profile.rowEnds[5], 10);
}

TEST(GougeCheckPrepare, ATaperOfAngleZeroCannotBeSwept)
{
    auto part = gougetest::plate(50.0f);
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    const std::vector<tools::ToolRecord> none;
    const auto taper = checkTool(tools::kind::Taper, {"6", "10", "0", "30"});
    // A taper needs a nonzero angle. Zero refuses the preparation with a single error.
    EXPECT_FALSE(model.Prepare(checkInput(oneLine(-10, 0, 10, 0), *part, taper, none, checkSetting(1, true, false, false))));
    ASSERT_EQ(prompt.entries().size(), 1u);
    EXPECT_EQ(prompt.entries()[0].text, "锥度刀参数错误");
}

TEST(GougeCheckPrepare, AHugeGridAsksWhetherToTakeACoarserCell)
{
    auto part = gougetest::plate(20.0f);
    const std::vector<tools::ToolRecord> none;
    // The diagonal path, not the small plate, sets the grid's extent.
    const CheckProgram path = oneLine(0, 0, 1000, 1000);
    const auto setting = checkSetting(0.25f, true, false, false);
    {
        testsupport::RecordingPrompt prompt;
        // Queues the third button, which ends the operation.
        prompt.answerNext("结束操作");
        gouge::CGougeCheckModel model(prompt);
        EXPECT_FALSE(model.Prepare(checkInput(path, *part, gougetest::flatTool("10"), none, setting)));
        ASSERT_EQ(prompt.entries().size(), 1u);
        const auto asked = prompt.entries()[0];
        // The margin is 5 + 4 × 0.25 = 6, so the grid spans 1012 in each direction. 1012 / 0.25 =
        // 4048 cells, and 4048² × 8 bytes ≈ 125.0 MiB. The suggested cell 0.2795 equals 0.25 ×
        // √1.25.
        EXPECT_EQ(asked.text, "当前切削公差0.2500,本操作将耗费巨量内存125.0M,\n你是否要将切削公差修改为0.2795以节省空间?");
        EXPECT_EQ(asked.buttons, (std::vector<std::string>{"修改并执行", "不修改并执行", "结束操作"}));
        EXPECT_EQ(asked.icon, platform::MessageIcon::Question);
        // The bounds are already set when the question is asked, even though the user then ends.
        EXPECT_FLOAT_EQ(model.m_GridMinX, -6.0f);
        EXPECT_FLOAT_EQ(model.m_GridMaxX, 1006.0f);
        EXPECT_FLOAT_EQ(model.m_GridMinY, -6.0f);
        EXPECT_FLOAT_EQ(model.m_GridMaxY, 1006.0f);
    }
    {
        testsupport::RecordingPrompt prompt;
        // The first button takes the suggested cell. 10 / 0.2795 ≈ 35.8 is raised to the even 36,
        // and the cell becomes 10 / 36.
        prompt.answerNext("修改并执行");
        gouge::CGougeCheckModel model(prompt);
        ASSERT_TRUE(model.Prepare(checkInput(path, *part, gougetest::flatTool("10"), none, setting)));
        EXPECT_EQ(model.toolProfile().n, 36);
        EXPECT_FLOAT_EQ(model.m_CellSize, 10.0f / 36.0f);
        // The column count is the 1012-wide extent divided by the final cell, rounded up.
        EXPECT_EQ(model.m_Cols, static_cast<int>(std::ceil(1012.0f / (10.0f / 36.0f))));
    }
}

// The profile of a small tool takes half its diameter as the cell whatever the tolerance:
// the question is about the grid made at that cell, before any of it is tried, and the
// go-ahead does not make a grid beyond what the system can give (8 GiB less the headroom).
TEST(GougeCheckPrepare, ASmallToolAsksAboutTheGridItReallyMakesAndWhatCannotBeHadIsRefused)
{
    auto part = gougetest::plate(20.0f);
    const std::vector<tools::ToolRecord> none;
    // 7680.0M is 8 GiB (8192 MiB) less 512 MiB.
    const char* const refusal = "本操作将耗费内存310084.3M,超过系统可用内存7680.0M,无法执行!";
    const struct {
        const char* answer;
        const char* told;  // after the question
    } cases[] = {{"结束操作", nullptr}, {"不修改并执行", refusal}, {"修改并执行", refusal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        testsupport::RecordingPrompt prompt;
        prompt.answerNext(c.answer);
        zmaptest::RefusingAllocator nothing;
        // RefusingAllocator counts requests. A count of 0 shows the answer is reached before any
        // grid memory is asked for.
        gouge::CGougeCheckModel model(prompt, nothing);
        // Reports 8 GiB available, so the refusal text is predictable.
        model.SetAvailableMemory([] { return std::uint64_t{8} << 30; });
        EXPECT_FALSE(model.Prepare(checkInput(oneLine(0, 0, 100, 100), *part, gougetest::flatTool("0.001"), none,
                                              checkSetting(0.1f, true, false, false))));
        ASSERT_EQ(prompt.entries().size(), c.told ? 2u : 1u);
        // The current and suggested cells both read 0.0005, half the 0.001 diameter. Taking the
        // suggestion therefore changes nothing, and the grid is refused just as when keeping the
        // cell.
        EXPECT_EQ(prompt.entries()[0].text,
                  "当前切削公差0.0005,本操作将耗费巨量内存310084.3M,\n你是否要将切削公差修改为0.0005以节省空间?");
        if (c.told) {
            EXPECT_EQ(prompt.entries()[1].text, c.told);
            EXPECT_EQ(prompt.entries()[1].icon, platform::MessageIcon::Error);
        }
        EXPECT_EQ(nothing.requests, 0);
        // However the question is answered, no heights are left behind.
        EXPECT_TRUE(model.m_Heights.empty());
    }
}

// Coordinates near the float limit: no question, the line that reaches farthest is named.
TEST(GougeCheckPrepare, AnExtentTooLargeToCheckIsToldWithItsLine)
{
    auto part = gougetest::plate(20.0f);
    const std::vector<tools::ToolRecord> none;
    CheckProgram path = oneLine(0, 0, 10, 10);
    path.records.line(10, 10, 5, -3.0e37f, 3.0e37f, 5);
    // The item's line is 41 and the message reports 42, one more.
    path.records.items.back().line = 41;
    testsupport::RecordingPrompt prompt;
    prompt.answerNext("不修改并执行");
    zmaptest::RefusingAllocator nothing;
    gouge::CGougeCheckModel model(prompt, nothing);
    // A "keep" answer is queued but never used, because no question comes before this error.
    EXPECT_FALSE(model.Prepare(
        checkInput(path, *part, gougetest::flatTool("10"), none, checkSetting(0.25f, true, false, false))));
    ASSERT_EQ(prompt.entries().size(), 1u);
    EXPECT_EQ(prompt.entries()[0].text, "程序的坐标范围太大,无法仿真,行数: 42");
    EXPECT_EQ(prompt.entries()[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(nothing.requests, 0);
}

TEST(GougeCheckPrepare, ExactlyOneHundredMebibytesAsks)
{
    // A D2 tool at cell 1: the margin is 1 + 4, so the region is 4096 x 3200 cells of 8 bytes.
    auto part = gougetest::plate(20.0f);
    const std::vector<tools::ToolRecord> none;
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    // A margin of 5 turns the path 5..4091 × 5..3195 into 0..4096 × 0..3200. 4096 × 3200 × 8 =
    // 104,857,600 bytes, exactly 100 MiB, so the threshold itself already asks.
    EXPECT_FALSE(model.Prepare(
        checkInput(oneLine(5, 5, 4091, 3195), *part, gougetest::flatTool("2"), none, checkSetting(1, true, false, false))));
    ASSERT_EQ(prompt.entries().size(), 1u);
    EXPECT_NE(prompt.entries()[0].text.find("本操作将耗费巨量内存100.0M"), std::string::npos);
}

TEST(GougeCheckPrepare, TheMarginTakesTheWidestToolOfTheListAndTheShankAndHolder)
{
    auto part = gougetest::plate(100.0f);
    const CheckProgram path = oneLine(-10, 0, 10, 0);
    // A tool-list taper (library kind 3) reaches half its top diameter.
    std::vector<tools::ToolRecord> list{zmaptest::taperToolRecord("6", "40", "20"), zmaptest::flatToolRecord("12")};
    struct Case {
        const char* name;
        gouge::OverCutSetting setting;
        float margin;
    };
    // The current tool's shank top ∅16 gives 8 + 3 = 11, still under 20, so the margin stays 22.
    // Its holder top ∅40 gives 20 + 3 = 23, which becomes 25.
    const Case cases[] = {
        {"tool list taper", checkSetting(0.5f, true, false, false), 20.0f + 2.0f},
        // The listed tools carry no shank or holder dimensions: the current tool's count,
        // each grown by the safety distance.
        {"shank", checkSetting(0.5f, true, true, false, 3.0), 20.0f + 2.0f},
        {"holder", checkSetting(0.5f, true, false, true, 3.0), 23.0f + 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        ASSERT_TRUE(model.Prepare(checkInput(path, *part, gougetest::flatTool("10"), list, c.setting)));
        EXPECT_FLOAT_EQ(model.m_GridMaxX, 10.0f + c.margin);
        EXPECT_FLOAT_EQ(model.m_GridMinY, -c.margin);
    }
}

TEST(GougeCheckPrepare, AGridRowThatCannotBeHadIsToldOnceAndLeavesNothing)
{
    auto part = gougetest::plate(50.0f);
    const std::vector<tools::ToolRecord> none;
    testsupport::RecordingPrompt prompt;
    // This allocator stops granting partway through the grid allocation. The test then checks a
    // single error and that neither height grid is left half built.
    zmaptest::RationedAllocator allocator(5);
    gouge::CGougeCheckModel model(prompt, allocator);
    EXPECT_FALSE(model.Prepare(
        checkInput(oneLine(-10, 0, 10, 0), *part, gougetest::flatTool("10"), none, checkSetting(1, true, false, false))));
    ASSERT_EQ(prompt.entries().size(), 1u);
    EXPECT_EQ(prompt.entries()[0].text, "内存不足或分配错误");
    EXPECT_EQ(prompt.entries()[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(model.m_Heights.empty());
    EXPECT_TRUE(model.m_PartHeights.empty());
}

TEST(GougeCheckPrepare, AGridTooWideForAnyMemoryIsToldAsSuchWhenKeptAnyway)
{
    auto part = gougetest::plate(20.0f);
    const std::vector<tools::ToolRecord> none;
    // The margin is 6 at cell 0.25, so there are about 4e9 columns by (10 + 12) / 0.25 = 88 rows.
    // 4e9 × 88 × 8 bytes ≈ 2685546.9 MiB.
    const auto path = oneLine(0, 0, 1.0e9f, 10);
    const auto input =
        checkInput(path, *part, gougetest::flatTool("10"), none, checkSetting(0.25f, true, false, false));
    {
        testsupport::RecordingPrompt prompt;
        prompt.answerNext("不修改并执行");
        gouge::CGougeCheckModel model(prompt);
        // 16 GiB is 16384 MiB, and 512 less gives the 15872.0M in the message.
        model.SetAvailableMemory([] { return std::uint64_t{16} << 30; });
        EXPECT_FALSE(model.Prepare(input));
        ASSERT_EQ(prompt.entries().size(), 2u);
        EXPECT_EQ(prompt.entries()[1].text, "本操作将耗费内存2685546.9M,超过系统可用内存15872.0M,无法执行!");
        EXPECT_TRUE(model.m_Heights.empty());
    }
    {
        // Where the system does not tell what it has, no grid of that many cells is tried.
        testsupport::RecordingPrompt prompt;
        prompt.answerNext("不修改并执行");
        gouge::CGougeCheckModel model(prompt);
        // With no figure available, the general allocation error is shown instead of the
        // comparison.
        model.SetAvailableMemory([] { return std::nullopt; });
        EXPECT_FALSE(model.Prepare(input));
        ASSERT_EQ(prompt.entries().size(), 2u);
        EXPECT_EQ(prompt.entries()[1].text, "内存不足或分配错误");
        EXPECT_TRUE(model.m_Heights.empty());
    }
}

// What the caller should never hand over is refused without a word: the view has
// refused it with its own message before.
TEST(GougeCheckPrepare, WhatTheCallerMustNotGiveIsRefused)
{
    auto part = gougetest::plate(50.0f);
    const std::vector<tools::ToolRecord> none;
    const CheckProgram path = oneLine(-10, 0, 10, 0);
    struct Case {
        const char* name;
        gouge::OverCutSetting setting;
        bool withList;
    };
    const Case cases[] = {
        {"no cell size", checkSetting(0, true, false, false), true},
        {"no tool list", checkSetting(1, true, false, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        auto input = checkInput(path, *part, gougetest::flatTool("10"), none, c.setting);
        // With withList false the tool list pointer is null. The cell size of 0 is tested with a
        // list present.
        input.pToolList = c.withList ? &none : nullptr;
        EXPECT_FALSE(model.Prepare(input));
        EXPECT_TRUE(prompt.entries().empty());
    }
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    CheckProgram empty;
    auto input = checkInput(path, *part, gougetest::flatTool("10"), none, checkSetting(1, true, false, false));
    // A program with no records is refused silently.
    input.records = empty.view();
    EXPECT_FALSE(model.Prepare(input));
    input = checkInput(path, *part, gougetest::flatTool("10"), none, checkSetting(1, true, false, false));
    // A missing part mesh is refused silently.
    input.pPartTriangles = nullptr;
    EXPECT_FALSE(model.Prepare(input));
    EXPECT_TRUE(prompt.entries().empty());
}

// A tool, shank or holder that cannot be swept stops the check with one message that
// says why; straight shanks and holders are swept.
TEST(GougeCheckPrepare, WhatCannotBeSweptIsToldOnce)
{
    auto part = gougetest::plate(50.0f);
    const std::vector<tools::ToolRecord> none;
    const CheckProgram path = oneLine(0, 0, 1, 0);
    // Both helpers change only the D10's shank or holder dimensions. They take the dimensions in
    // the fixture's order: top, bottom, cone, length.
    const auto withShank = [](std::array<std::string, 4> dims) {
        auto tool = gougetest::flatTool("10");
        tool.shankDims = std::move(dims);
        return tool;
    };
    const auto withHolder = [](std::array<std::string, 4> dims) {
        auto tool = gougetest::flatTool("10");
        tool.holderDims = std::move(dims);
        return tool;
    };
    struct Case {
        const char* name;
        tools::ToolRecord tool;
        gouge::OverCutSetting setting;
        const char* message;  // empty: the check is prepared
    };
    // 120 / 0.05 gives a profile 2400 cells across.
    constexpr float kFine = 0.05f;  // a 120 wide profile needs 23 MB of it, beyond the profiles' limit
    const Case cases[] = {
        {"a straight shank", withShank({"12", "12", "5", "20"}), checkSetting(1, true, true, false), ""},
        {"a shank narrowing upwards", withShank({"10", "14", "5", "20"}), checkSetting(1, true, true, false), ""},
        {"a holder without cone height", withHolder({"40", "30", "0", "40"}), checkSetting(1, true, false, true), ""},
        {"a line tool", checkTool(tools::kind::Line, {"10", "0", "0", "15"}), checkSetting(1, true, false, false),
         "刀具参数错误"},
        {"a tool of no width", gougetest::flatTool("0"), checkSetting(1, true, false, false), "圆柱刀参数错误"},
        {"a tool too wide for its profile", gougetest::flatTool("120"), checkSetting(kFine, true, false, false),
         "内存不足或分配错误"},
        {"a shank of no width", withShank({"0", "0", "5", "20"}), checkSetting(1, true, true, false), "刀柄参数错误"},
        {"a holder of no width", withHolder({"0", "0", "10", "40"}), checkSetting(1, true, false, true),
         "刀具夹头参数错误"},
        {"a straight holder too wide for its profile", withHolder({"120", "120", "10", "40"}),
         checkSetting(kFine, true, false, true), "内存不足或分配错误"},
        {"a cone holder too wide for its profile", withHolder({"120", "100", "10", "40"}),
         checkSetting(kFine, true, false, true), "内存不足或分配错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        const bool prepared = model.Prepare(checkInput(path, *part, c.tool, none, c.setting));
        // An empty expected message marks a case that must prepare without any prompt.
        if (c.message[0] == '\0') {
            EXPECT_TRUE(prepared);
            EXPECT_TRUE(prompt.entries().empty());
            continue;
        }
        EXPECT_FALSE(prepared);
        ASSERT_EQ(prompt.entries().size(), 1u);
        EXPECT_EQ(prompt.entries()[0].text, c.message);
        EXPECT_EQ(prompt.entries()[0].icon, platform::MessageIcon::Error);
    }
}

TEST(GougeCheckPrepare, AStraightShankOrHolderIsACylinderOfItsWidestRadius)
{
    auto part = gougetest::plate(50.0f);
    const std::vector<tools::ToolRecord> none;
    auto tool = gougetest::flatTool("10", "30");
    // The bases follow: the shank sits at tool length 30 less the safety 2, which is 28, and the
    // holder at 30 + 20 - 2 = 48.
    tool.shankDims = {"14", "20", "10", "20"};   // narrowing upwards: radius 10, grown to 12
    tool.holderDims = {"30", "40", "10", "40"};  // narrowing upwards: radius 20, grown to 22
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    ASSERT_TRUE(
        model.Prepare(checkInput(oneLine(-10, 0, 10, 0), *part, tool, none, checkSetting(0.5f, true, true, true, 2.0))));
    struct Expected {
        const char* name;
        const gouge::CGougeHolderPart* part;
        float radius;
        float base;
        int margin;
    };
    const Expected parts[] = {{"shank", model.shankSweeper(), 12.0f, 28.0f, model.shankMargin()},
                              {"holder", model.holderSweeper(), 22.0f, 48.0f, model.holderMargin()}};
    for (const Expected& e : parts) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.part, nullptr);
        EXPECT_TRUE(e.part->straight());
        EXPECT_FLOAT_EQ(e.part->bottomRadius(), e.radius);
        EXPECT_FLOAT_EQ(e.part->grownTopRadius(), e.radius);
        EXPECT_FLOAT_EQ(e.part->baseZ(), e.base);
        // A flat profile: every cell within the radius at the bottom.
        EXPECT_EQ(e.part->profile().n, static_cast<int>(2.0f * e.radius / 0.5f));
        EXPECT_EQ(e.margin, e.part->profile().n / 2 + 2);
        const int h = e.part->profile().h;
        // Along the middle row the bottom is flat at 0 from the edge to the centre. A corner
        // outside the circle holds a value above the base.
        EXPECT_EQ(e.part->profile().at(h, 0), 0.0f);
        EXPECT_EQ(e.part->profile().at(h, h), 0.0f);
        EXPECT_GT(e.part->profile().at(0, 0), e.base);
    }
}

TEST(GougeCheckPrepare, TheShankIsGrownByTheSafetyDistanceAndLowered)
{
    auto part = gougetest::plate(50.0f);
    const std::vector<tools::ToolRecord> none;
    auto tool = gougetest::flatTool("10", "30");
    tool.shankDims = {"30", "20", "10", "20"};
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    ASSERT_TRUE(
        model.Prepare(checkInput(oneLine(-10, 0, 10, 0), *part, tool, none, checkSetting(0.5f, true, true, true, 2.0))));
    ASSERT_NE(model.shankSweeper(), nullptr);
    // The bottom ∅20 gives 10 + 2 = 12 and the top ∅30 gives 15 + 2 = 17. 17 / 0.5 = 34 cells of
    // half width, plus 2 for the margin.
    EXPECT_FLOAT_EQ(model.shankSweeper()->bottomRadius(), 12.0f);
    EXPECT_FLOAT_EQ(model.shankSweeper()->grownTopRadius(), 17.0f);
    EXPECT_FLOAT_EQ(model.shankSweeper()->baseZ(), 28.0f);
    EXPECT_EQ(model.shankMargin(), 34 + 2);
    // The holder stands on the shank: 30 + 20 - 2.
    ASSERT_NE(model.holderSweeper(), nullptr);
    EXPECT_FLOAT_EQ(model.holderSweeper()->baseZ(), 48.0f);
    // The holder's bottom ∅30 grows by the safety distance to 15 + 2 = 17.
    EXPECT_FLOAT_EQ(model.holderSweeper()->bottomRadius(), 17.0f);
}

}  // namespace
