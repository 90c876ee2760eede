/*
 * Tests of the program window that holds one open program: how it opens, how its two simulation
 * columns start and end beside the editor, how menus and commands follow the active window, how
 * one cutting simulation is shared between windows, which commands get through while a cut runs,
 * and what activating a window asks of every tool-path view. `ChildFrameTest` starts the program
 * and then swaps in placeholder column views. This swap has to happen before any `open`, because a
 * window builds its three views when its program opens. Its helpers open files and read or run
 * commands through the main window's command table.
 */
#include "program_fixture.h"

#include "docview/command_ids.h"
#include "app/frame/simulation_placeholders.h"
#include "docview/simulation_view_roles.h"
#include "support/source_folder.h"

#include <QEventLoop>
#include <QTimer>

namespace doctest {
namespace {

using quorel::CChildFrame;

struct ChildFrameTest : ProgramTest {
    void SetUp() override
    {
        // The program starts with `ConfirmWhenCloseDoc=0`, so `frame->close()` later asks no
        // question and its result can be asserted.
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        // Column views that stand for real ones: empty, but their simulations start.
        documents->CommandGroups().views.toolpath = [](quorel::CQuorelDoc&, QWidget* parent) {
            // Placeholders are empty widgets whose simulations still start, so the start commands
            // become enabled without real rendering.
            return new quorel::CToolpathPlaceholderView(parent, false);
        };
        // The cutting factory also gets the `ended` callback, which the placeholder keeps.
        documents->CommandGroups().views.cutting = [](quorel::CQuorelDoc&, std::function<void()> ended, QWidget* parent) {
            return new quorel::CCuttingPlaceholderView(std::move(ended), parent, false);
        };
    }

    // Returns whatever frame is active after the open. If the open fails, that is the frame active
    // before, or null. The default bytes are a one-move program.
    CChildFrame* open(std::string_view name, std::string_view bytes = "G0 X1\r\n")
    {
        app().OpenDocumentByName(file(name, bytes));
        return documents->ActiveFrame();
    }
    bool menuEnabled(int item) const { return app().MainFrame()->MenuBarItem(item)->isEnabled(); }
    // `updateStates` comes first because an action's enabled flag is only refreshed there; without
    // it the check would read the state from before the last command.
    bool commandEnabled(int id) const
    {
        quorel::CommandTable& table = app().MainFrame()->Commands();
        table.updateStates();
        return table.action(id)->isEnabled();
    }
    // `execute` returns false when the command is disabled or has no runnable holder, as the tests
    // with no views show.
    bool run(int id) { return app().MainFrame()->Commands().execute(id); }
};

TEST_F(ChildFrameTest, AProgramOpensMaximisedWithTheEditorAlone)
{
    CChildFrame* frame = open("a.nc");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_FALSE(frame->EditorView()->isHidden());
    // Splitter widget 0 is the editor, 1 the tool-path column and 2 the cutting column.
    // `ExtraColumn() == -1` here means neither extra column is laid out.
    EXPECT_TRUE(frame->Splitter().widget(1)->isHidden());
    EXPECT_TRUE(frame->Splitter().widget(2)->isHidden());
    EXPECT_EQ(frame->Splitter().ExtraColumn(), -1);
    EXPECT_EQ(frame->windowTitle(), path("a.nc"));
    EXPECT_EQ(frame->Document().Views().size(), 3u);
}

TEST_F(ChildFrameTest, EitherSimulationShowsItsColumnAndDisablesTheOtherMenu)
{
    CChildFrame* frame = open("a.nc");
    EXPECT_TRUE(commandEnabled(cmd::StartSimulation));
    EXPECT_TRUE(commandEnabled(cmd::StartCutting));
    EXPECT_FALSE(commandEnabled(cmd::EndSimulation));

    ASSERT_TRUE(run(cmd::StartSimulation));
    EXPECT_FALSE(frame->Splitter().widget(1)->isHidden());
    EXPECT_TRUE(frame->Splitter().widget(2)->isHidden());
    // While one simulation runs, the other simulation's whole menu is disabled, and so are both
    // start commands.
    EXPECT_FALSE(menuEnabled(CChildFrame::kCuttingMenu));
    EXPECT_TRUE(menuEnabled(CChildFrame::kSimulationMenu));
    EXPECT_FALSE(commandEnabled(cmd::StartCutting));
    EXPECT_FALSE(commandEnabled(cmd::StartSimulation));

    ASSERT_TRUE(run(cmd::EndSimulation));
    EXPECT_TRUE(frame->Splitter().widget(1)->isHidden());
    EXPECT_TRUE(menuEnabled(CChildFrame::kCuttingMenu));

    ASSERT_TRUE(run(cmd::StartCutting));
    EXPECT_FALSE(frame->Splitter().widget(2)->isHidden());
    EXPECT_TRUE(frame->Splitter().widget(1)->isHidden());
    EXPECT_FALSE(menuEnabled(CChildFrame::kSimulationMenu));
    QString title;
    EXPECT_EQ(app().MainFrame()->GetCuttingFrame(&title), frame);
    EXPECT_EQ(title, path("a.nc"));
    EXPECT_TRUE(commandEnabled(cmd::EndCutting));

    ASSERT_TRUE(run(cmd::EndCutting));
    EXPECT_TRUE(frame->Splitter().widget(2)->isHidden());
    EXPECT_TRUE(menuEnabled(CChildFrame::kSimulationMenu));
    EXPECT_EQ(app().MainFrame()->GetCuttingFrame(nullptr), nullptr);
}

// Every order of the two simulations, each started and ended in turn in one window: the
// started one's view is laid out beside the editor at half the window, as wide as when it
// was last ended, and the window laid out again (a resize) keeps it so.
TEST_F(ChildFrameTest, EachSimulationGetsItsColumnsWidthWhicheverRanBefore)
{
    enum Simulation { ToolPath = 1, Cutting = 2 };
    const std::vector<std::vector<Simulation>> orders = {
        {Cutting, ToolPath},           {ToolPath, Cutting},          {Cutting, Cutting, ToolPath, ToolPath},
        {ToolPath, ToolPath, Cutting}, {Cutting, ToolPath, Cutting, ToolPath},
    };
    app().MainFrame()->resize(1000, 700);
    for (std::size_t program = 0; program < orders.size(); ++program) {
        const auto& order = orders[program];
        CChildFrame* frame = open("p" + std::to_string(program) + ".nc");
        ASSERT_NE(frame, nullptr);
        quorel::CHideSplitterWnd& splitter = frame->Splitter();
        std::string steps;
        for (const Simulation simulation : order) {
            steps += simulation == ToolPath ? " tool path" : " cutting";
            QApplication::processEvents();
            // The width is measured before the start. `ASSERT_GT` guards against a window not yet
            // laid out. For example, a 901-pixel splitter with a 5-pixel handle gives (901 − 5) /
            // 2 = 448.
            const int half = (splitter.width() - splitter.handleWidth()) / 2;
            ASSERT_GT(half, 100) << steps;
            ASSERT_TRUE(run(simulation == ToolPath ? cmd::StartSimulation : cmd::StartCutting)) << steps;
            // Each simulation is checked at two window sizes, so a re-layout must keep the even
            // split and not just the first placement.
            for (const QSize window : {QSize(1000, 700), QSize(900, 650)}) {
                app().MainFrame()->resize(window);
                QApplication::processEvents();
                const QWidget* view = splitter.widget(simulation);
                const QWidget* editor = splitter.widget(0);
                const int shown = (splitter.width() - splitter.handleWidth()) / 2;
                EXPECT_TRUE(view->isVisible()) << steps;
                // The handle-width tolerance absorbs the odd pixel when the free width is odd.
                EXPECT_NEAR(view->width(), shown, splitter.handleWidth()) << steps << ", window " << window.width();
                EXPECT_NEAR(editor->width(), shown, splitter.handleWidth()) << steps << ", window " << window.width();
                // Editor, handle and view together fill the splitter exactly, so no third widget
                // takes space.
                EXPECT_EQ(editor->width() + splitter.handleWidth() + view->width(), splitter.width()) << steps;
            }
            // The size is restored before ending, so every start in the order begins from the same
            // 1000×700 window.
            app().MainFrame()->resize(1000, 700);
            ASSERT_TRUE(run(simulation == ToolPath ? cmd::EndSimulation : cmd::EndCutting)) << steps;
            EXPECT_TRUE(splitter.widget(simulation)->isHidden()) << steps;
        }
        ASSERT_TRUE(frame->close());
    }
}

TEST_F(ChildFrameTest, AColumnWithoutARealViewIsNotStarted)
{
    // With no factories, a frame has no real column views. The start commands are then disabled
    // and `run` returns false.
    documents->CommandGroups().views = {};
    CChildFrame* frame = open("a.nc");
    EXPECT_FALSE(commandEnabled(cmd::StartSimulation));
    EXPECT_FALSE(commandEnabled(cmd::StartCutting));
    EXPECT_FALSE(run(cmd::StartSimulation));
    EXPECT_FALSE(run(cmd::StartCutting));
    EXPECT_TRUE(frame->Splitter().widget(1)->isHidden());
    EXPECT_TRUE(frame->Splitter().widget(2)->isHidden());
}

TEST_F(ChildFrameTest, OnlyOneFrameHoldsTheCuttingSimulation)
{
    CChildFrame* a = open("a.nc");
    a->OnStartCutting();
    CChildFrame* b = open("b.nc");
    // The next start asks the prepared question, and `No` leaves the cutting simulation with `a`.
    answer = QMessageBox::No;
    b->OnStartCutting();
    EXPECT_EQ(messages, QStringList{"此操作将关闭" + path("a.nc") + "切削仿真窗口,你确定要继续吗?"});
    EXPECT_EQ(app().MainFrame()->GetCuttingFrame(nullptr), a);
    EXPECT_TRUE(b->Splitter().widget(2)->isHidden());

    // With `Yes`, the simulation moves: `a`'s cutting column is hidden and `b` becomes the holder.
    answer = QMessageBox::Yes;
    b->OnStartCutting();
    EXPECT_TRUE(a->Splitter().widget(2)->isHidden());
    EXPECT_FALSE(b->Splitter().widget(2)->isHidden());
    EXPECT_EQ(app().MainFrame()->GetCuttingFrame(nullptr), b);
}

TEST_F(ChildFrameTest, ActivatingAFrameSetsTheMenusToItsSimulations)
{
    CChildFrame* a = open("a.nc");
    a->OnStartSimulation();
    CChildFrame* b = open("b.nc");
    EXPECT_TRUE(menuEnabled(CChildFrame::kCuttingMenu));
    // Activating `a` reapplies its running tool-path simulation to the menus, and `a` stays
    // maximized.
    app().MainFrame()->MdiArea()->setActiveSubWindow(a);
    EXPECT_FALSE(menuEnabled(CChildFrame::kCuttingMenu));
    EXPECT_TRUE(a->isMaximized());
    app().MainFrame()->MdiArea()->setActiveSubWindow(b);
    EXPECT_TRUE(menuEnabled(CChildFrame::kCuttingMenu));
}

// A cutting view in the middle of a cut: the frame swallows every command but stopping the
// cut and the cutting speed.
class CuttingView : public QWidget, public quorel::ICuttingFrameView {
public:
    bool IsSimulationActive() const override { return true; }
    bool IsSimulationLoaded() const override { return true; }
    bool IsCutting() const override { return true; }
    bool IsModelBusy() const override { return false; }
    bool ShowsStock() const override { return true; }
    bool ShowsCutModel() const override { return false; }
    bool ShowsPart() const override { return false; }
    bool IsAllowanceShown() const override { return false; }
    void PostLoad() override {}
    void EndCutting() override {}
    void ResetMouseMode() override { ++mouseResets; }
    void CloseQueryDialogs(int) override {}
    int mouseResets = 0;
};

TEST_F(ChildFrameTest, WhileACutRunsOnlyStopAndSpeedGetThrough)
{
    CChildFrame* frame = open("a.nc");
    auto* cutting = new CuttingView;
    frame->SetSolidCutView(cutting);
    // `true` from `OnCommand` means the frame swallowed the command. Stop and speed return false
    // and pass on. All four calls still reset the mouse mode, giving 4.
    EXPECT_TRUE(frame->OnCommand(cmd::EndCutting));
    EXPECT_TRUE(frame->OnCommand(cmd::FileSave));
    EXPECT_FALSE(frame->OnCommand(cmd::StopCut));
    EXPECT_FALSE(frame->OnCommand(cmd::CuttingSpeed));
    EXPECT_EQ(cutting->mouseResets, 4);
    EXPECT_EQ(frame->CommandEnabled(cmd::StopCut), true);
    EXPECT_EQ(frame->CommandEnabled(cmd::StartCut), false);
    EXPECT_EQ(frame->CommandChecked(cmd::ShowBlank), true);
    // `std::nullopt`: the frame gives no enabled state of its own for `GoToLine`.
    EXPECT_EQ(frame->CommandEnabled(cmd::GoToLine), std::nullopt);
}

// A separate fixture, without `ChildFrameTest::SetUp`, so that `Editor.ini` can be copied before
// the program starts.
struct ShownProgramTest : ProgramTest {};

TEST_F(ShownProgramTest, ShowsAColouredProgramInTheMainWindow)
{
    // The editor settings are copied into the app folder before `start`, so they are in place when
    // the program starts.
    std::filesystem::create_directories(appFolder / "Config");
    std::filesystem::copy_file(testsupport::sourceFolder() / "Config/Editor.ini", appFolder / "Config/Editor.ini");
    ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
    app().MainFrame()->showMaximized();
    app().OpenDocumentByName(file("shown.nc", "%\r\nO1000 (\xB5\xB6\xBE\xDF T1 D10)\r\nG90 G54 G00 X0 Y0\r\n"
                                          "M03 S1200\r\nG01 Z-2.5 F300\r\nG02 X10 Y10 I5 J5\r\n#100=2/3\r\nM30\r\n%\r\n"));
    CChildFrame* frame = documents->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    // A person looks at it with a screen grab while it is held (QUOREL_HOLD_MS).
    if (const int hold = qEnvironmentVariableIntValue("QUOREL_HOLD_MS"); hold > 0) {
        // A local event loop that its single-shot timer quits after `hold` ms, keeping the window
        // on screen that long.
        QEventLoop loop;
        QTimer::singleShot(hold, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace
}  // namespace doctest

namespace doctest {
namespace {

// A tool-path view that notes, in one log for all frames, what activation asked of it.
class NotingToolpathView : public quorel::CToolpathPlaceholderView {
public:
    // The log is held by reference and shared by every view made, so it records calls across all
    // frames in order.
    NotingToolpathView(std::vector<std::string>& log, std::string name, QWidget* parent)
        : CToolpathPlaceholderView(parent, false), m_log(log), m_name(std::move(name))
    {
    }
    void StopAndHidePanels() override { m_log.push_back(m_name + " StopAndHidePanels"); }
    void CloseMeasureWindows(int keep) override
    {
        m_log.push_back(m_name + " CloseMeasureWindows(" + std::to_string(keep) + ")");
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(ChildFrameTest, ActivatingAFrameStopsAndTidiesEveryToolpathViewInDocumentOrder)
{
    std::vector<std::string> log;
    int made = 0;
    documents->CommandGroups().views.toolpath = [&log, &made](quorel::CQuorelDoc&, QWidget* parent) {
        // The first view made is named `a`, every later one `b`. This relies on `a.nc` opening
        // first.
        return new NotingToolpathView(log, made++ == 0 ? "a" : "b", parent);
    };
    CChildFrame* a = open("a.nc");
    open("b.nc");
    // Opening `b` already activated a frame and logged calls. Only the switch back to `a` is
    // checked.
    log.clear();
    app().MainFrame()->MdiArea()->setActiveSubWindow(a);
    std::vector<std::string> order;
    // The expected log follows `Documents()` order: each document's view gets `StopAndHidePanels`
    // and then `CloseMeasureWindows(0)`, named by whether it is the now-active document.
    for (quorel::IQuorelDocument* document : documents->Documents()) {
        const bool isA = document == app().ActiveDocument();
        for (const char* call : {" StopAndHidePanels", " CloseMeasureWindows(0)"}) {
            order.push_back((isA ? "a" : "b") + std::string(call));
        }
    }
    EXPECT_EQ(log, order);
}

}  // namespace
}  // namespace doctest
