// The gouge check item by item: how deep a move went below the part, which moves are
// swept, and the hits of programs over a plate, a boss and a pocket.

#include "tests/gouge/check_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using gougetest::arcRecord;
using gougetest::CheckProgram;
using gougetest::checkEveryItem;
using gougetest::checkInput;
using gougetest::checkSetting;
using gougetest::checkTool;

// The depth case: a plate with its top at 0, a flat D10 at cell 0.25, tolerance 0.01,
// part tolerance 0.005.
class PlateDepth : public ::testing::Test {
protected:
    bool prepare(const CheckProgram& program)
    {
        return model.Prepare(checkInput(program, *part, gougetest::flatTool("10"), none,
                                        checkSetting(0.25f, true, false, false, 0.0, 0.01), 0.005f));
    }
    modelgate::TrianglesHandle part = gougetest::plate(50.0f);
    const std::vector<tools::ToolRecord> none;
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model{prompt};
};

TEST_F(PlateDepth, ACycleLegIsReportedWhenItEndsDeeperThanBothTolerances)
{
    CheckProgram p;
    p.records.point(0, 0, -0.5f);
    p.records.point(10, 0, -0.015f);
    p.records.point(20, 0, -0.021f);
    ASSERT_TRUE(prepare(p));
    EXPECT_EQ(model.CheckItem(0), gouge::kGougeHit);
    EXPECT_NEAR(model.GetMaxGouge(), 0.49f, 1e-5f);
    EXPECT_EQ(model.CheckItem(1), 0);  // 0.015 - 0.01 lift is not beyond 0.01
    EXPECT_EQ(model.CheckItem(2), gouge::kGougeHit);
    EXPECT_NEAR(model.GetMaxGouge(), 0.49f, 1e-5f);
}

TEST_F(PlateDepth, OneMovesDepthIsMeasuredWithoutTheOthers)
{
    CheckProgram p;
    p.records.point(0, 0, -0.5f);
    p.records.point(10, 0, -0.015f);
    p.records.point(20, 0, -0.2f);
    ASSERT_TRUE(prepare(p));
    EXPECT_NEAR(model.MeasureGouge(0), 0.49f, 1e-5f);
    EXPECT_FLOAT_EQ(model.MeasureGouge(1), 0.0f);
    EXPECT_NEAR(model.MeasureGouge(2), 0.19f, 1e-5f);
    EXPECT_FLOAT_EQ(model.MeasureGouge(7), 0.0f);  // no such item
}

TEST_F(PlateDepth, MovesAtOrAboveThePartAndOtherItemsAreNotSwept)
{
    CheckProgram p;
    p.records.line(-20, 0, 0, 20, 0, 0);  // at the top
    p.records.line(-20, 5, 3, 20, 5, 0);  // down to the top
    p.records.toolChange(2);
    p.records.items.push_back({nc::kItemProgramEnd, -1, -1, 0});
    p.records.items.push_back({nc::kItemTransformChange, -1, -1, 0});
    ASSERT_TRUE(prepare(p));
    const std::vector<float> before(model.m_Heights.row(model.m_Rows / 2), model.m_Heights.row(model.m_Rows / 2) + model.m_Cols);
    EXPECT_EQ(checkEveryItem(model, 5), "- - - - -");
    const std::vector<float> after(model.m_Heights.row(model.m_Rows / 2), model.m_Heights.row(model.m_Rows / 2) + model.m_Cols);
    EXPECT_EQ(before, after);
}

TEST_F(PlateDepth, AGougeCellIsReportedOnceAndFoundAgainWhenCutAgain)
{
    CheckProgram p;
    p.records.line(0, 0, -0.5f, 5, 0, -0.5f);
    p.records.line(5, 0, -0.5f, 5.2f, 0, -0.5f);  // within the last end stamp, at its height
    p.records.line(5.2f, 0, 5.0f, 5.2f, 0, 6.0f);
    p.records.line(-30, 20, 5.0f, -30, 20, -0.3f);
    ASSERT_TRUE(prepare(p));
    EXPECT_EQ(checkEveryItem(model, 4), "G G - G");
    EXPECT_NEAR(model.GetMaxGouge(), 0.49f, 1e-5f);
}

// Programs over real parts, the hits of every item as text.
struct ProgramCase {
    const char* name;
    modelgate::TrianglesHandle (*part)();
    tools::ToolRecord tool;
    void (*program)(zmaptest::ProgramRecords&);
    const char* hits;
};

modelgate::TrianglesHandle bossPart() { return gougetest::plateWithBoxes(60.0f, {{-10, -10, 10, 10, 5}}); }
modelgate::TrianglesHandle pocketPart() { return gougetest::plateWithPocket(60.0f, 15.0f, -5.0f); }

const tools::ToolRecord kFlat10 = gougetest::flatTool("10");
const tools::ToolRecord kBall10 = checkTool(tools::kind::Ball, {"10", "0", "0", "30"});

TEST(GougeCheckItems, EachMoveOverABossAndAPocketIsJudgedOnItsOwn)
{
    const ProgramCase cases[] = {
        {"around the boss", bossPart, kFlat10,
         [](zmaptest::ProgramRecords& r) {
             r.line(-30, -16, 20, -30, -16, 2, nc::kItemRapid);  // a rapid plunge beside the boss
             r.line(-30, -16, 2, 30, -16, 2);                     // along x, clear of it by 1
             r.line(30, -16, 2, 30, 16, 2);                       // along y
             r.line(30, 16, 2, -30, 14, 2);                       // into its side
             r.line(-30, 14, 2, -30, 14, -1);                     // into the plate
             r.line(-30, 14, -1, -30, 14, 20);                    // out again: its bottom stamp
             r.line(0, 0, 20, 0, 0, 4.0f, nc::kItemRapid);        // a rapid onto its top
         },
         "- - - G G G G"},
        {"in the pocket", pocketPart, kBall10,
         [](zmaptest::ProgramRecords& r) {
             r.line(0, 0, 10, 0, 0, -5);       // to the floor
             r.line(0, 0, -5, 9, 0, -5);       // along the floor, the ball 1 off the wall
             r.line(9, 0, -5, 12, 0, -5);      // into the wall
             r.line(12, 0, -5, 0, 0, -5.5f);   // back, down into the floor
             r.point(0, 0, -4.0f);             // a drill leg above the floor
             r.line(0, 0, -4, 0, 0, 10);
         },
         "- - G G - -"},
        {"arcs in the pocket", pocketPart, kFlat10,
         [](zmaptest::ProgramRecords& r) {
             constexpr float kPi = std::numbers::pi_v<float>;
             r.arc(arcRecord(0, 0, 8, 0, kPi / 2, -4, -4), false);        // inside, 2 clear of the walls
             r.arc(arcRecord(0, 0, 12, 0, kPi / 2, -4, -4), false);       // into the walls
             r.arc(arcRecord(0, 0, 8, kPi / 2, 0, -6, 1), true);          // clockwise, ends above: skipped
             r.arc(arcRecord(0, 0, 8, kPi / 2, 0, 1, -6), true);          // clockwise, ends in the floor
             r.arc(arcRecord(0, 0, 8, 0, kPi / 2, -6, 1), false);         // counter-clockwise from the floor
             r.arc(arcRecord(0, 0, 8, 0, kPi / 2, 1, -6), false);         // ... from above: skipped
         },
         "- G - G G -"},
    };
    const std::vector<tools::ToolRecord> none;
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = c.part();
        CheckProgram program;
        c.program(program.records);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        ASSERT_TRUE(model.Prepare(checkInput(program, *part, c.tool, none, checkSetting(0.5f, true, false, false))));
        EXPECT_EQ(checkEveryItem(model, static_cast<int>(program.records.items.size())), c.hits);
    }
}

TEST(GougeCheckItems, AHolderTouchingAWallBeyondTheToolsMarginIsFound)
{
    // The path runs at x = 0; a pillar stands 15 away, beyond R + 4h = 7 but within the
    // holder's reach (20 from 46 up): the grid must take it in.
    auto part = gougetest::plateWithBoxes(60.0f, {{15, -5, 25, 5, 60}});
    CheckProgram program;
    program.records.line(0, -10, 1, 0, 10, 1);
    const std::vector<tools::ToolRecord> none;
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    ASSERT_TRUE(model.Prepare(
        checkInput(program, *part, gougetest::flatTool("10"), none, checkSetting(0.5f, true, true, true))));
    EXPECT_EQ(checkEveryItem(model, 1), "H");
}

TEST(GougeCheckItems, TheShankAndTheHolderAreFoundBesideABoss)
{
    // Tool D10 L15 at z 1; the shank (∅12 to ∅16) stands from 16 up, the holder (∅30 to
    // ∅40) from 36 up. The boss is 30 high, the pillar 60.
    auto part = gougetest::plateWithBoxes(80.0f, {{-10, -10, 10, 10, 30}, {30, -5, 40, 5, 60}});
    CheckProgram program;
    program.records.line(-19.5f, -30, 1, -19.5f, 0, 1);  // shank (radius 8 up to 21) 1.5 clear
    program.records.line(-19.5f, 0, 1, -17, 0, 1);       // its edge at -9: into the boss
    program.records.line(-17, 0, 1, -17, -30, 1);        // leaving from there
    program.records.line(-17, -30, 1, 20, -30, 1);
    program.records.line(20, -30, 1, 20, 0, 1);  // the holder (radius 20 from 45 up) reaches the pillar
    const std::vector<tools::ToolRecord> none;
    struct Case {
        const char* name;
        gouge::OverCutSetting setting;
        const char* hits;
    };
    const Case cases[] = {
        {"all three", checkSetting(0.5f, true, true, true), "- S S - H"},
        {"shank only", checkSetting(0.5f, false, true, false), "- S S - -"},
        {"holder only", checkSetting(0.5f, false, false, true), "- - - - H"},
        // Grown by 2 the shank (radius 10 up top) also reaches the pillar's face at x 30.
        {"safety distance 2", checkSetting(0.5f, true, true, true, 2.0), "S S S - SH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        ASSERT_TRUE(model.Prepare(checkInput(program, *part, gougetest::flatTool("10"), none, c.setting)));
        EXPECT_EQ(checkEveryItem(model, 5), c.hits);
    }
}

TEST(GougeCheckItems, AToolChangeSwitchesTheSweeper)
{
    auto part = gougetest::plateWithBoxes(60.0f, {{-10, -10, 10, 10, 5}});
    CheckProgram program;
    program.records.line(-30, 0, 1, -17, 0, 1);  // D10: 2 clear of the boss
    program.records.toolChange(2);
    program.records.line(-30, 0, 1, -17, 0, 1);  // D20: into it
    const std::vector<tools::ToolRecord> list{zmaptest::flatToolRecord("20", "2")};
    testsupport::RecordingPrompt prompt;
    gouge::CGougeCheckModel model(prompt);
    ASSERT_TRUE(model.Prepare(
        checkInput(program, *part, gougetest::flatTool("10"), list, checkSetting(0.5f, true, false, false))));
    EXPECT_EQ(model.CheckItem(0), 0);
    auto d20 = list[0];
    d20.kind = tools::toSimulatorKind(d20.kind);
    ASSERT_TRUE(model.ChangeTool(d20));
    EXPECT_EQ(model.toolProfile().n, 40);
    EXPECT_FLOAT_EQ(model.m_CellSize, 0.5f);
    EXPECT_EQ(model.CheckItem(2), gouge::kGougeHit);
    EXPECT_FALSE(model.ChangeTool(checkTool(tools::kind::Point, {"1", "0", "0", "1"})));
    EXPECT_EQ(model.CheckItem(2), 0);  // no sweeper left
}

}  // namespace
