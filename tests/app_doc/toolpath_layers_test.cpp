// The tool-path view's layer commands in the program window, drawn on the X display: a
// roughing program of three levels stepped level by level from the menu's commands and
// the repeat key, to the end and back to the start, the backward run at full speed that
// leaves the shown level and has the previous ones redrawn on its way, and a layer
// command during a run, which only stops it.
#include "toolpath_run_fixture.h"

namespace doctest {
namespace {

// Three levels at Z -1, -2, -3, each a plunge from 10 (moves 0, 8, 16), five feeds and
// the retract (6, 14, 22, the last move). The first line's rapid goes nowhere (the start
// is there).
constexpr std::string_view kRoughing =
    "G0 X0 Y0 Z10\r\n"
    "G1 Z-1 F100\r\nG1 X40\r\nG1 Y10\r\nG1 X0\r\nG1 Y20\r\nG1 X40\r\nG0 Z10\r\nG0 X0 Y0\r\n"
    "G1 Z-2\r\nG1 X40\r\nG1 Y10\r\nG1 X0\r\nG1 Y20\r\nG1 X40\r\nG0 Z10\r\nG0 X0 Y0\r\n"
    "G1 Z-3\r\nG1 X40\r\nG1 Y10\r\nG1 X0\r\nG1 Y20\r\nG1 X40\r\nG0 Z10\r\nM30\r\n";
constexpr std::string_view kLongFeed = "G0 X0 Y0 Z0\r\nG1 X500 F100\r\nG1 Y10\r\nM30\r\n";

struct ToolpathLayersTest : ToolpathRunsTest {
    SimuView* roughing()
    {
        startWithView();
        SimuView* view = simulate("roughing.nc", kRoughing);
        if (view != nullptr) {
            EXPECT_EQ(view->Counts().items, 23);
            EXPECT_EQ(view->PathKind(), toolpath::kPathLevels);
        }
        return view;
    }
    bool enabled(int id)
    {
        table().updateStates();
        return table().action(id)->isEnabled();
    }
    static void expectRange(const SimuView* view, std::uint32_t from, std::uint32_t to, const char* what)
    {
        EXPECT_EQ(view->ShownFrom(), from) << what;
        EXPECT_EQ(view->ShownTo(), to) << what;
    }
    static void expectTool(const SimuView* view, simulate::Point3f at, const char* what)
    {
        const simulate::Point3f tool = view->ToolPosition();
        EXPECT_EQ(tool.x, at.x) << what;
        EXPECT_EQ(tool.y, at.y) << what;
        EXPECT_EQ(tool.z, at.z) << what;
    }
};

TEST_F(ToolpathLayersTest, LayerForwardShowsALevelWithoutItsRetractAndEnterRepeatsIt)
{
    SimuView* view = roughing();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(enabled(cmd::ForwardByLayer));
    ASSERT_FALSE(enabled(cmd::BackByLayer)) << "nothing before the start after a load";
    ASSERT_TRUE(run(cmd::ForwardByLayer));
    settle();
    expectRange(view, 0, 6, "the plunge and the five feeds at -1");
    expectTool(view, {40, 20, -1}, "the end of the level's last feed");
    EXPECT_EQ(editorView().Editor().Caret(), (editor::TextPosition{6, 0})) << "the editor on that feed's line";
    EXPECT_TRUE(enabled(cmd::BackByLayer));

    key(view, Qt::Key_Return);
    EXPECT_EQ(view->Runs().LastRepeatable(), cmd::ForwardByLayer);
    expectRange(view, 5, 14, "from the tool's move to the end of the level at -2");
    expectTool(view, {40, 20, -2}, "the repeat moved on a level");
}

TEST_F(ToolpathLayersTest, ToTheEndLayerBackwardAndToTheStart)
{
    SimuView* view = roughing();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::ForwardToEnd));
    settle();
    expectRange(view, 16, 23, "the last level");
    expectTool(view, {40, 20, 10}, "the end of the last retract");
    EXPECT_FALSE(enabled(cmd::ForwardByLayer)) << "forward is no longer possible";
    EXPECT_FALSE(enabled(cmd::ForwardToEnd));

    ASSERT_TRUE(run(cmd::BackByLayer));
    expectRange(view, 16, 23, "cut at the tool, which stands at the end: the same level");
    ASSERT_TRUE(run(cmd::BackByLayer));
    expectRange(view, 8, 16, "the level before");
    expectTool(view, {0, 0, 10}, "the start of the move after the range, the plunge to -3");
    EXPECT_TRUE(enabled(cmd::ForwardByLayer));

    ASSERT_TRUE(run(cmd::BackToStart));
    settle();
    expectRange(view, 0, 6, "the first level");
    expectTool(view, {0, 0, 10}, "the start of the first move");
    EXPECT_FALSE(enabled(cmd::BackToStart));
    EXPECT_FALSE(enabled(cmd::BackByLayer));
    EXPECT_TRUE(enabled(cmd::ForwardToEnd));
}

TEST_F(ToolpathLayersTest, AFullSpeedBackwardRunRedrawsThePreviousLevelsOnItsWayAndGoesOn)
{
    SimuView* view = roughing();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::ForwardToEnd));
    settle();
    const QImage lastLevel = view->TraceImage();
    setSpeed(toolpath::kLargestSpeed);
    ASSERT_TRUE(run(cmd::RunBackward));
    ASSERT_TRUE(waitFor([view] { return !view->IsRunning(); }));
    settle();
    expectRange(view, 0, 8, "moved back level by level while the run went on");
    expectTool(view, {0, 0, 10}, "the run went on to the start");
    EXPECT_FALSE(view->CanGoBack());
    const QImage ran = view->TraceImage();
    if (const QByteArray shot = qgetenv("QUOREL_SCREENSHOT"); !shot.isEmpty()) {
        app().MainFrame()->grab().save(QString::fromLocal8Bit(shot));
    }
    // The run's animation never takes a line away: only the redraws on its way left out
    // the level at -3.
    EXPECT_GT(differingPixels(ran, lastLevel), pathPixels(lastLevel) / 2);
    view->InvalidateTrace();
    settle();
    const QImage redrawn = view->TraceImage();
    ASSERT_GT(pathPixels(redrawn), 100);
    EXPECT_LE(differingPixels(ran, redrawn), pathPixels(redrawn) / 50) << "the same as a full redraw of 0..8";
}

TEST_F(ToolpathLayersTest, ALayerCommandDuringARunOnlyStopsIt)
{
    startWithView();
    SimuView* view = simulate("long.nc", kLongFeed);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::RunForward));
    ASSERT_TRUE(waitFor([view] { return view->ToolPosition().x >= 2.0f; }));
    EXPECT_FALSE(enabled(cmd::ForwardByLayer)) << "the route disables them while running";
    view->Layers().OnLayerForward();  // as the panel's button
    ASSERT_TRUE(waitFor([view] { return !view->IsRunning(); }));
    settle();
    EXPECT_EQ(view->Runs().LastRepeatable(), cmd::RunForward);
    EXPECT_TRUE(view->GetEdgeStop().set) << "stopped inside the long feed, nothing else";
    EXPECT_LT(view->ToolPosition().x, 500.0f);
}

}  // namespace
}  // namespace doctest
