// The cutting view's rules: which drawing the stock gets, the box the view fits and the
// stock box's entries before the user typed any.
#include "cutting/gl/cut_scene.h"
#include "cutting/part/stock_box_setting.h"
#include "cutting/view/render_mode.h"
#include "cutting/view/scene_box.h"
#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using cutting::PartBox;

// Eight rows cover every mix of the three flags. With the allowance map on, space saving is
// ignored and a moving view picks Lod over Culled. Without it, space saving picks Culled or Lod
// the same way. With neither flag, the list is drawn even while the view moves.
TEST(CutRenderMode, TheAllowanceMapBeforeSpaceSavingBeforeTheListAndTheCoarseDrawingWhileTheViewMoves)
{
    struct Case {
        bool allowance, spaceSaving, changing;
        int mode;
    };
    const Case cases[] = {
        {true, false, false, cuttinggl::kAllowanceCulled}, {true, true, false, cuttinggl::kAllowanceCulled},
        {true, false, true, cuttinggl::kAllowanceLod},     {true, true, true, cuttinggl::kAllowanceLod},
        {false, true, false, cuttinggl::kStockCulled},     {false, true, true, cuttinggl::kStockLod},
        {false, false, false, cuttinggl::kStockList},      {false, false, true, cuttinggl::kStockList},
    };
    // The three flags are streamed on failure, so a failing row shows as, for example, 101.
    for (const Case& c : cases) {
        EXPECT_EQ(cutting::RenderModeFor(c.allowance, c.spaceSaving, c.changing), c.mode)
            << c.allowance << c.spaceSaving << c.changing;
    }
    // The numbers the scene takes.
    EXPECT_EQ(cutting::RenderModeFor(true, false, false), 3);
    // Together with the check just above, these fix the integers the scene receives: allowance
    // culled 3, allowance Lod 4, stock culled 1, stock Lod 2.
    EXPECT_EQ(cutting::RenderModeFor(true, false, true), 4);
    EXPECT_EQ(cutting::RenderModeFor(false, true, false), 1);
    EXPECT_EQ(cutting::RenderModeFor(false, true, true), 2);
}

// The scene box takes the outer value on each side, the larger in even slots and the smaller in
// odd ones. The blank's {-100, 100, -50, 50, 0, -100} comes back as {100, -100, 50, -50, 0, -100}.
// The part {150, -20, 10, -10, 30, -5} gives 150 and 30 from the part and the rest from the blank.
TEST(CutSceneBox, APartWithoutTrianglesLeavesTheBlankAloneAndAPartWiderThanTheBlankWidensIt)
{
    const cutting::BlankBox blank = cutting::defaultBlankBox(true);
    EXPECT_EQ(cutting::CutSceneBox(cutting::EmptyPartBox(), blank), (PartBox{100, -100, 50, -50, 0, -100}));
    const PartBox part{150, -20, 10, -10, 30, -5};
    EXPECT_EQ(cutting::CutSceneBox(part, blank), (PartBox{150, -100, 50, -50, 30, -100}));
}

// Each of the six sides in turn is pushed out to the float limit, +max in even slots and -max in
// odd ones, and every one gives an all-zero box.
TEST(CutSceneBox, APartReachingTheLargestFloatGivesAllZero)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    for (int side = 0; side < 6; ++side) {
        PartBox part{10, -10, 10, -10, 10, -10};
        part[static_cast<std::size_t>(side)] = side % 2 == 0 ? kLargest : -kLargest;
        EXPECT_EQ(cutting::CutSceneBox(part, cutting::defaultBlankBox(true)), (PartBox{0, 0, 0, 0, 0, 0})) << side;
    }
}

// In millimetres the entries 200., 100., 100. become a blank centred in X and Y with its top at 0:
// -100..100, -50..50, and 0 down to -100. In inches, 8., 4., 4. give -4..4, -2..2 and 0..-4.
TEST(StockBoxSetting, TheDefaultsMatchTheDefaultBlankInEitherUnit)
{
    const cutting::StockBoxSetting mm = cutting::defaultStockBoxSetting(true);
    EXPECT_EQ(mm.reference, 0);
    EXPECT_EQ(mm.texts, (std::array<std::string, 6>{"0.", "0.", "0.", "200.", "100.", "100."}));
    EXPECT_EQ(cutting::defaultBlankBox(true), (cutting::BlankBox{-100, 100, -50, 50, 0, -100}));

    const cutting::StockBoxSetting inch = cutting::defaultStockBoxSetting(false);
    EXPECT_EQ(inch.texts, (std::array<std::string, 6>{"0.", "0.", "0.", "8.", "4.", "4."}));
    EXPECT_EQ(cutting::defaultBlankBox(false), (cutting::BlankBox{-4, 4, -2, 2, 0, -4}));
}

// The view's three bytes as the command rules read them.
class CuttingState : public quorel::ICuttingFrameView {
public:
    // Only the loaded and cutting flags vary; IsSimulationActive and IsSimulationLoaded both
    // report the loaded flag, every other query answers false and the actions do nothing.
    CuttingState(bool loaded, bool cutting) : m_loaded(loaded), m_cutting(cutting) {}
    bool IsSimulationActive() const override { return m_loaded; }
    bool IsSimulationLoaded() const override { return m_loaded; }
    bool IsCutting() const override { return m_cutting; }
    bool IsModelBusy() const override { return false; }
    bool ShowsStock() const override { return false; }
    bool ShowsCutModel() const override { return false; }
    bool ShowsPart() const override { return false; }
    bool IsAllowanceShown() const override { return false; }
    void PostLoad() override {}
    void EndCutting() override {}
    void ResetMouseMode() override {}
    void CloseQueryDialogs(int) override {}

private:
    bool m_loaded;
    bool m_cutting;
};

TEST(CuttingCommandRules, TheViewChangesWaitForALoadAndForTheCutTheToolAndPartCommandsOnlyForALoad)
{
    struct Case {
        bool loaded, cutting;
        bool viewChanges, toolAndPart;
    };
    // Not loaded disables both groups; loaded and idle enables both; loaded and cutting disables
    // only the view changes.
    const Case cases[] = {
        {false, false, false, false},
        {true, false, true, true},
        {true, true, false, true},
    };
    const int viewChanges[] = {cmd::ViewTop,  cmd::ViewFront,  cmd::ViewLeft,   cmd::ViewRight,
                               cmd::ViewIso,  cmd::ViewBottom, cmd::ViewBack,   cmd::ZoomFit,
                               cmd::RotateMode, cmd::PanMode,  cmd::ZoomMode,   cmd::ZoomWindow};
    const int toolAndPart[] = {cmd::CutToolAndHolder, cmd::CutToolLibrary, cmd::CutImportPart, cmd::CutPartOperation};
    for (const Case& c : cases) {
        const CuttingState view(c.loaded, c.cutting);
        for (const int id : viewChanges) {
            EXPECT_EQ(quorel::CuttingCommandEnabled(view, id), c.viewChanges) << id << c.loaded << c.cutting;
            // No view change command reports a check state in any row.
            EXPECT_EQ(quorel::CuttingCommandChecked(view, id), std::nullopt) << id << ": no check mark";
        }
        for (const int id : toolAndPart) {
            EXPECT_EQ(quorel::CuttingCommandEnabled(view, id), c.toolAndPart) << id << c.loaded << c.cutting;
        }
    }
}

}  // namespace
