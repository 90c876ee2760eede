// The tool-path view's runs in the program window, drawn on the X display: a run at full
// speed keeps the same trace as a full redraw, the editor follows the moves, the repeat
// key stops and continues a run, steps and their repeat, the toolbar slider's speed, and
// clearing the program during a slow run. Set QUOREL_SCREENSHOT to a file name to keep
// the picture after the full-speed run.
#include "toolpath_run_fixture.h"

#include "app/toolbar_table.h"

#include <QSlider>
#include <QToolBar>

namespace doctest {
namespace {

using toolpath::SimuView;

// Lines and both arcs; line 6 (0-based) is the last move. The first line's rapid goes
// nowhere (the start is there), so move 0 is line 1.
constexpr std::string_view kProgram =
    "G0 X0 Y0 Z10\r\nG1 Z0 F100\r\nG1 X40\r\nG3 X60 Y20 I0 J20\r\nG1 Y40\r\nG2 X40 Y60 I0 J20\r\nG1 X0\r\nM30\r\n";
// One long feed: 500 unit sub-steps, ten milliseconds each at speed 0.
constexpr std::string_view kLongFeed = "G0 X0 Y0 Z0\r\nG1 X500 F100\r\nG1 Y10\r\nM30\r\n";

TEST_F(ToolpathRunsTest, AFullSpeedRunToTheEndKeepsTheTraceOfAFullRedrawAndTheEditorOnTheLastLine)
{
    startWithView();
    SimuView* view = simulate("runs.nc", kProgram);
    ASSERT_NE(view, nullptr);
    const QImage loaded = view->TraceImage();
    setSpeed(toolpath::kLargestSpeed);
    EXPECT_EQ(view->Runs().Speed(), toolpath::kLargestSpeed) << "the slider's command reached the view";
    ASSERT_TRUE(run(cmd::RunForward));
    ASSERT_TRUE(waitFor([view] { return !view->IsRunning(); }));
    settle();
    EXPECT_FALSE(view->CanGoForward());
    EXPECT_TRUE(view->CanGoBack());
    const QImage ran = view->TraceImage();
    if (const QByteArray shot = qgetenv("QUOREL_SCREENSHOT"); !shot.isEmpty()) {
        app().MainFrame()->grab().save(QString::fromLocal8Bit(shot));
    }
    view->InvalidateTrace();
    settle();
    const QImage redrawn = view->TraceImage();
    ASSERT_FALSE(redrawn.isNull());
    ASSERT_GT(pathPixels(redrawn), 100);
    // The animation walks the arcs by the table where the redraw draws their polygon: a
    // pixel may fall either side of an edge, no more.
    EXPECT_LE(differingPixels(ran, redrawn), pathPixels(redrawn) / 20);
    EXPECT_EQ(pathPixels(ran), pathPixels(loaded)) << "the same path as after the load";

    const editor::CTextEditor& text = editorView().Editor();
    EXPECT_EQ(text.SelStart().line, 6);
    EXPECT_EQ(text.Caret(), (editor::TextPosition{6, 0}));
}

TEST_F(ToolpathRunsTest, EnterDuringARunStopsItAndTheNextEnterGoesOnFromTheStopInsideTheMove)
{
    startWithView();
    SimuView* view = simulate("long.nc", kLongFeed);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::RunForward));
    ASSERT_TRUE(view->IsRunning());
    ASSERT_TRUE(waitFor([view] { return view->ToolPosition().x >= 2.0f; }));
    key(view, Qt::Key_Return);
    ASSERT_TRUE(waitFor([view] { return !view->IsRunning(); }));
    settle();
    ASSERT_TRUE(view->GetEdgeStop().set) << "stopped inside the long feed";
    const float stoppedAt = view->ToolPosition().x;
    EXPECT_GT(stoppedAt, 0.0f);
    EXPECT_LT(stoppedAt, 500.0f);
    table().updateStates();
    EXPECT_TRUE(table().action(cmd::RunForward)->isEnabled()) << "forward is possible again";
    key(view, Qt::Key_Return);
    ASSERT_TRUE(view->IsRunning()) << "the repeat key runs forward again";
    ASSERT_TRUE(waitFor([view, stoppedAt] { return view->ToolPosition().x > stoppedAt + 1.0f; }));
    EXPECT_EQ(view->ToolPosition().y, 0.0f) << "still on the long feed";
    ASSERT_TRUE(run(cmd::Pause));
    ASSERT_TRUE(waitFor([view] { return !view->IsRunning(); }));
}

TEST_F(ToolpathRunsTest, EnterRepeatsAStepAndAfterEscDoesNothing)
{
    startWithView();
    SimuView* view = simulate("steps.nc", kProgram);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::StepForward));
    EXPECT_EQ(view->ToolPosition().z, 0.0f) << "move 0's end (the first line's rapid is no move)";
    key(view, Qt::Key_Return);
    EXPECT_EQ(view->ToolPosition().x, 40.0f) << "the step repeated: move 1's end";
    EXPECT_EQ(editorView().Editor().Caret(), (editor::TextPosition{2, 0}));
    key(view, Qt::Key_Space);
    EXPECT_EQ(view->ToolPosition().x, 60.0f) << "the arc's end";
    key(view, Qt::Key_Escape);
    EXPECT_EQ(view->Runs().LastRepeatable(), -1);
    key(view, Qt::Key_Return);
    EXPECT_EQ(view->ToolPosition().x, 60.0f) << "nothing to repeat after Esc";
    ASSERT_TRUE(run(cmd::StepBack));
    EXPECT_EQ(view->ToolPosition().x, 40.0f) << "the arc's start";
    EXPECT_EQ(view->ShownTo(), 3u) << "the path stays drawn";
}

TEST_F(ToolpathRunsTest, TheToolbarSliderHoldingTheFocusChangesTheViewsSpeed)
{
    startWithView();
    SimuView* view = simulate("speed.nc", kProgram);
    ASSERT_NE(view, nullptr);
    QSlider* slider = nullptr;
    for (int i = 0; i < quorel::kToolbarCount && slider == nullptr; ++i) {
        slider = qobject_cast<QSlider*>(
            app().MainFrame()->Toolbar(i)->widgetForAction(app().MainFrame()->SimulationSpeedSlider()));
    }
    ASSERT_NE(slider, nullptr);
    slider->setFocus(Qt::MouseFocusReason);
    settle();
    slider->setValue(30000);
    settle();
    EXPECT_EQ(view->Runs().Speed(), 30000);
    QTest::keyClick(slider, Qt::Key_PageUp);
    settle();
    EXPECT_EQ(view->Runs().Speed(), slider->value());
    EXPECT_NE(view->Runs().Speed(), 30000);
}

TEST_F(ToolpathRunsTest, ClearingTheProgramOrClosingTheWindowDuringASlowRunStopsAndJoinsFirst)
{
    startWithView();
    SimuView* view = simulate("clear.nc", kLongFeed);
    ASSERT_NE(view, nullptr);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(run(cmd::RunForward));
        ASSERT_TRUE(view->IsRunning());
        view->ClearProgram();
        EXPECT_FALSE(view->IsRunning());
        EXPECT_TRUE(view->Records().items.empty());
        settle();  // reports queued by the run find no program and do nothing
        view->PostLoad();
        ASSERT_TRUE(waitFor([view] { return view->Counts().items > 0; }));
        settle();
    }
    ASSERT_TRUE(run(cmd::RunForward));
    ASSERT_TRUE(view->IsRunning());
    frame->close();
    settle();
}

}  // namespace
}  // namespace doctest
