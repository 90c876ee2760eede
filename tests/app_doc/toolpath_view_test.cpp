// The tool-path view in the program window, drawn on the X display: started by the
// frame, cleared to the user's background, the frame's active view, its right button,
// its size, the adapter advice and the worker it owns. Set QUOREL_SCREENSHOT to a file
// name to keep the picture of the started simulation.
#include "program_fixture.h"

#include "app/frame/toolpath_view_install.h"
#include "app/toolbar_table.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "platform/ini_file.h"
#include "support/hang_bound.h"
#include "support/menu_mnemonics.h"
#include "toolpath/adapter_advice.h"
#include "toolpath/ui/simu_view.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <map>

namespace doctest {
namespace {

using toolpath::SimuView;

// The background written to the settings, compared with pixels after masking to RGB.
constexpr QRgb kBackground = qRgb(10, 20, 30);

// The same settings as the other test's, but with the shortcut menu switched on or off and the
// axes always on.
std::string simulatorIni(bool shortcutMenu)
{
    const std::array<std::uint8_t, 4> background{10, 20, 30, 0};
    return "[Setting]\r\ncolBG=" + platform::encodeStruct(background) + "\r\nbShortcutMenu=" +
           (shortcutMenu ? "1" : "0") + "\r\nbDisplayCoordinate=1\r\n";
}

// What a command of the view answers, per view.
struct ViewProbe {
    // How many times the probe command has run on one view; the fixture keys one probe per view
    // pointer.
    int runs = 0;
};

struct ToolpathViewTest : ProgramTest {
    // Starts the program with the tool-path view installed, its groups and a probe group
    // on "显示操作面板" that runs where the view's own rule lets it.
    void startWithView(std::string_view general = "", bool shortcutMenu = true)
    {
        appFolder.write("Config/Simulator.ini", simulatorIni(shortcutMenu));
        ASSERT_TRUE(start(std::string("ConfirmWhenCloseDoc=0\r\n") + std::string(general)));
        // The view's own groups, plus the probe group added below.
        quorel::CommandGroups<SimuView> groups = toolpath::SimuViewCommandGroups();
        groups.add([this](quorel::CommandSet& commands, SimuView& view) {
            // The group runs for each view it is given. The map entry is made on first use, and
            // references into a std::map stay valid across later inserts, so the captured probe
            // stays good.
            ViewProbe& probe = probes[&view];
            // The run handler counts. Enabling defers to the view's own rule, and an empty answer
            // counts as disabled.
            commands.add(cmd::ShowSimPanel, {[&probe] { ++probe.runs; }, [&view] {
                                                 return quorel::ToolpathCommandEnabled(view, cmd::ShowSimPanel).value_or(false);
                                             }});
        });
        quorel::InstallToolpathView(*documents, app(), std::move(groups));
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
    }
    quorel::CChildFrame* open(std::string_view name)
    {
        // Opens a two-move program under the given name and returns the active frame, which is the
        // new one when the open succeeded.
        app().OpenDocumentByName(file(name, "G0 X0 Y0 Z10\r\nG1 X50 F100\r\nM30\r\n"));
        return documents->ActiveFrame();
    }
    quorel::CommandTable& table() { return app().MainFrame()->Commands(); }
    bool enabled(int id)
    {
        table().updateStates();
        return table().action(id)->isEnabled();
    }
    bool run(int id) { return table().execute(id); }
    // Starts the simulation of the frame's program and waits until its view has drawn.
    SimuView* startSimulation(quorel::CChildFrame* frame)
    {
        // Makes the frame active first, so the start command acts on this frame's program.
        app().MainFrame()->MdiArea()->setActiveSubWindow(frame);
        EXPECT_TRUE(run(cmd::StartSimulation));
        auto* view = dynamic_cast<SimuView*>(frame->ToolpathView());
        if (view == nullptr) {
            return nullptr;
        }
        // EXPECT rather than ASSERT, so the caller still receives the view and makes its own null
        // check.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs));
        settle();
        return view;
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    static void press(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    // Entries appear for views the group saw and also for any view a test looks up, which reads as
    // zero runs.
    std::map<const SimuView*, ViewProbe> probes;
};

TEST_F(ToolpathViewTest, StartingTheSimulationShowsTheViewInColumnOneClearedToTheBackground)
{
    startWithView();
    quorel::CChildFrame* frame = open("part.nc");
    ASSERT_NE(frame, nullptr);
    // The command must already be enabled before the simulation is started.
    ASSERT_TRUE(enabled(cmd::StartSimulation)) << "the real view is no stand-in";
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    // The view sits in column 1 of the frame's splitter.
    EXPECT_EQ(frame->Splitter().widget(1), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->HasContext());
    EXPECT_TRUE(view->IsSimulationActive());
    EXPECT_TRUE(view->IsSimulationLoaded()) << "the load enabled its commands";
    EXPECT_TRUE(enabled(cmd::EndSimulation));

    const QImage pixels = view->grabFramebuffer();
    // The screenshot is optional and saved from the whole main frame, not only the view.
    if (const QByteArray shot = qgetenv("QUOREL_SCREENSHOT"); !shot.isEmpty()) {
        app().MainFrame()->grab().save(QString::fromLocal8Bit(shot));
    }
    // The program's feed runs through the centre of the fitted view; above it is background.
    EXPECT_EQ(pixels.pixel(pixels.width() / 2, 10) & 0xFFFFFF, kBackground & 0xFFFFFF);
    EXPECT_NE(pixels.pixel(pixels.width() / 2, pixels.height() / 2) & 0xFFFFFF, kBackground & 0xFFFFFF);
    EXPECT_EQ(pixels.pixel(pixels.width() - 2, 1) & 0xFFFFFF, kBackground & 0xFFFFFF);

    // Ending it hides the column and clears the view.
    ASSERT_TRUE(run(cmd::EndSimulation));
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(view->IsSimulationActive());
}

TEST_F(ToolpathViewTest, AViewCommandRunsOnTheActiveViewOnlyUntilAClickInItsEditor)
{
    startWithView();
    // Two frames, each with its own simulation, so a probe run can be told apart per view.
    quorel::CChildFrame* a = open("a.nc");
    quorel::CChildFrame* b = open("b.nc");
    ASSERT_NE(a, b);
    SimuView* viewA = startSimulation(a);
    SimuView* viewB = startSimulation(b);
    ASSERT_TRUE(viewA != nullptr && viewB != nullptr);

    // A press in B's view makes it B's active view and enables its commands.
    press(viewB);
    EXPECT_EQ(b->ActiveView(), viewB);
    EXPECT_TRUE(viewB->IsSimulationLoaded());
    ASSERT_TRUE(enabled(cmd::ShowSimPanel));
    ASSERT_TRUE(run(cmd::ShowSimPanel));
    // Only B's probe counts the run.
    EXPECT_EQ(probes[viewB].runs, 1);
    EXPECT_EQ(probes[viewA].runs, 0);

    // A click in the editor takes the editing lock back: the command is disabled.
    press(b->EditorView()->viewport());
    EXPECT_EQ(b->ActiveView(), b->EditorView());
    EXPECT_FALSE(viewB->IsSimulationLoaded());
    EXPECT_FALSE(enabled(cmd::ShowSimPanel));
    EXPECT_FALSE(run(cmd::ShowSimPanel));

    // The speed slider and a toolbar button take the focus or the click, not the view's
    // place: the toolbar button runs the command on the view.
    press(viewB);
    QToolBar* guide = nullptr;
    QToolBar* simulation = nullptr;
    // Shows each toolbar and finds the ones that hold the probe command and the speed slider.
    for (int i = 0; i < quorel::kToolbarCount; ++i) {
        QToolBar* bar = app().MainFrame()->Toolbar(i);
        bar->show();
        if (table().action(cmd::ShowSimPanel) != nullptr && bar->actions().contains(table().action(cmd::ShowSimPanel))) {
            guide = bar;
        }
        if (bar->actions().contains(table().action(cmd::SimulationSpeed))) {
            simulation = bar;
        }
    }
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(simulation, nullptr);
    settle();
    QWidget* slider = simulation->widgetForAction(table().action(cmd::SimulationSpeed));
    ASSERT_NE(slider, nullptr);
    // The press lands on the slider's first child when it has one, otherwise on the slider itself.
    const auto slidersInner = slider->findChildren<QWidget*>();
    press(slidersInner.isEmpty() ? slider : slidersInner.front());
    // The slider took the click, but the view stays the frame's active view.
    EXPECT_EQ(b->ActiveView(), viewB);
    // Refreshes the states so that the button's enabled flag is current before it is pressed.
    table().updateStates();
    auto* button = qobject_cast<QToolButton*>(guide->widgetForAction(table().action(cmd::ShowSimPanel)));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    press(button);
    EXPECT_EQ(b->ActiveView(), viewB);
    // The button ran the command on B a second time and never on A.
    EXPECT_EQ(probes[viewB].runs, 2);
    EXPECT_EQ(probes[viewA].runs, 0);
}

TEST_F(ToolpathViewTest, ActivatingTheEditorAsksARunOfTheViewToStop)
{
    startWithView();
    quorel::CChildFrame* frame = open("e.nc");
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    press(view);
    ASSERT_EQ(frame->ActiveView(), view);
    std::atomic<bool> stopped{false};
    // The worker spins until it is asked to stop, then flags that it has stopped.
    ASSERT_TRUE(view->StartWorker([view, &stopped] {
        while (view->KeepRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stopped = true;
    }));
    // A toolbar widget taking the focus leaves the view active and the run going.
    app().MainFrame()->DisplayLayerCombo()->setFocus();
    settle();
    EXPECT_EQ(frame->ActiveView(), view);
    EXPECT_FALSE(stopped);
    // The editor click makes the editor active, which should ask the run to stop. The loop waits
    // up to 20 s for it.
    press(frame->EditorView()->viewport());
    QElapsedTimer timer;
    timer.start();
    while (view->IsRunning() && timer.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(view->IsRunning());
}

TEST_F(ToolpathViewTest, TheRightButtonShowsMenu131UnlessControlIsHeldOrTheMenuIsOff)
{
    struct Case {
        const char* name;
        bool shortcutMenu;
        Qt::KeyboardModifiers modifiers;
        bool dragged;
        bool menuShown;
        bool defaultHandling;  // the release goes on to the parent (ignored)
    };
    // Plain: the menu shows and the release goes on to the parent. Control: no menu, and the
    // release still goes on. Menu off: neither. After a drag: the menu shows but the release stays
    // accepted.
    const Case cases[] = {
        {"plain release", true, {}, false, true, true},
        {"with Control", true, Qt::ControlModifier, false, false, true},
        {"menu off", false, {}, false, false, false},
        {"after a right drag", true, {}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts the program with its own menu setting; ExitInstance at the end of the
        // loop closes it again.
        startWithView("", c.shortcutMenu);
        SimuView* view = startSimulation(open("r.nc"));
        ASSERT_NE(view, nullptr);
        const QPoint at = view->rect().center();
        // The right button is both the cause of the press and held during it, with the case's
        // modifiers.
        QMouseEvent down(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                         c.modifiers);
        QApplication::sendEvent(view, &down);
        EXPECT_TRUE(view->IsSimulationLoaded()) << "a right press enables the commands";
        if (c.dragged) {
            // Marks a right drag between the press and the release.
            view->MarkRightDrag();
        }
        QMouseEvent up(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                       c.modifiers);
        // The release starts accepted, so an ignore by the view shows up as isAccepted being
        // false.
        up.setAccepted(true);
        QApplication::sendEvent(view, &up);
        EXPECT_EQ(view->ShortcutMenu() != nullptr, c.menuShown);
        EXPECT_EQ(!up.isAccepted(), c.defaultHandling);
        if (QMenu* menu = view->ShortcutMenu()) {
            menu->close();
        }
        app().ExitInstance();
    }
}

QStringList itemTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

TEST_F(ToolpathViewTest, Menu131HoldsThePanelTheViewChangesTheViewsTheRunRefreshAndEnd)
{
    startWithView();
    SimuView* view = startSimulation(open("m.nc"));
    ASSERT_NE(view, nullptr);
    // A right click opens the menu, and the test reads it back through ShortcutMenu.
    QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center());
    QMenu* menu = view->ShortcutMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(itemTexts(menu),
              (QStringList{"显示操作面板(&S)\tCtrl+A", "视图变换", "视角", "向前模拟(&K)\tCtrl+H", "向后模拟(&H)",
                           "暂停(&P)\tCtrl+P", "向前步(&F)", "向后步(&C)", "向前层(&A)", "向后层(&D)",
                           "向后至开头(&G)", "向前至最后(&Y)", "刷新(&R)", "结束(&E)"}));
    const QList<QAction*> items = menu->actions();
    // Finds a submenu by the exact item text, giving null if no item matches.
    const auto submenu = [&](const char* title) -> QMenu* {
        for (QAction* action : items) {
            if (action->text() == QString::fromUtf8(title)) {
                return action->menu();
            }
        }
        return nullptr;
    };
    ASSERT_NE(submenu("视图变换"), nullptr);
    EXPECT_EQ(itemTexts(submenu("视图变换")),
              (QStringList{"动态旋转(&S)", "动态平移(&M)", "动态缩放(&C)", "局部放大(&W)", "合适大小(&F)"}));
    ASSERT_NE(submenu("视角"), nullptr);
    EXPECT_EQ(itemTexts(submenu("视角")), (QStringList{"顶视图(&T)", "前视图(&F)", "左视图(&L)", "右视图(&R)",
                                                       "等角视图(&I)", "底视图(&B)", "后视图(&A)"}));
    // Any clashing mnemonics in the menu are printed one per line when the check fails.
    const QStringList clashes = testsupport::mnemonicClashes(*menu);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
    // The items follow the program's commands: "结束" ends the simulation.
    QAction* end = items.back();
    EXPECT_TRUE(end->isEnabled());
    // The menu is closed before the item is triggered directly.
    menu->close();
    end->trigger();
    settle();
    EXPECT_FALSE(view->IsSimulationActive());
    EXPECT_TRUE(view->isHidden());
}

// A view of its own, outside a frame, with the program's services.
std::unique_ptr<SimuView> standaloneView(quorel::CQuorelApp& app, quorel::CQuorelDoc& document,
                                         const quorel::CommandGroups<SimuView>& groups)
{
    // The view belongs to no frame. It uses the app, the main frame, the document's program text
    // and the app's current simulation tool, and the caller owns it through the unique_ptr.
    toolpath::SimuViewServices services{app,           *app.MainFrame(), document.ProgramText(), nullptr, {}, {}, {},
                                        [&app] { return app.CurrentSimulationTool(); }, {}, groups};
    return std::make_unique<SimuView>(std::move(services));
}

TEST_F(ToolpathViewTest, AnOddSizeIsMadeOneSmallerWithTheRasterOriginAtHalfOfIt)
{
    startWithView();
    open("s.nc");
    const quorel::CommandGroups<SimuView> groups;
    auto view = standaloneView(app(), *activeDocument(), groups);
    // 801 by 601 becomes 800 by 600, with the raster origin at −400, −300, which is minus half of
    // each side.
    view->resize(801, 601);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testsupport::kHangBoundMs));
    settle();
    const controls::ViewState state = view->Viewport().View();
    EXPECT_EQ(state.viewSize().width, 800);
    EXPECT_EQ(state.viewSize().height, 600);
    EXPECT_EQ(state.viewSize().depth, controls::kDepthWithoutScene);
    EXPECT_EQ(state.rasterOriginX(), -400);
    EXPECT_EQ(state.rasterOriginY(), -300);
    // The frame keeps following the size: the background reaches the new corner.
    view->resize(640, 480);
    settle();
    const QImage pixels = view->grabFramebuffer();
    EXPECT_EQ(pixels.size(), QSize(640, 480));
    EXPECT_EQ(pixels.pixel(638, 2) & 0xFFFFFF, kBackground & 0xFFFFFF);
}

TEST_F(ToolpathViewTest, AViewWithoutAContextRefusesItsCommands)
{
    startWithView();
    open("n.nc");
    int runs = 0;
    quorel::CommandGroups<SimuView> groups;
    // The refresh command gets a run handler only, so its enabling is left to the view.
    groups.add([&runs](quorel::CommandSet& commands, SimuView&) { commands.add(cmd::RefreshView, {[&runs] { ++runs; }}); });
    auto view = standaloneView(app(), *activeDocument(), groups);
    // Not yet shown: no context was made, so nothing may reach GL.
    ASSERT_FALSE(view->HasContext());
    const quorel::CommandHandler* refresh = view->ViewCommands().find(cmd::RefreshView);
    ASSERT_NE(refresh, nullptr);
    // Before show there is no context, so the command is disabled, run does nothing and
    // StartWorker refuses.
    EXPECT_FALSE(refresh->enabled());
    refresh->run();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(view->StartWorker([] {}));
    view->resize(100, 100);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testsupport::kHangBoundMs));
    settle();
    ASSERT_TRUE(view->HasContext());
    EXPECT_TRUE(refresh->enabled());
    refresh->run();
    EXPECT_EQ(runs, 1);
}

TEST_F(ToolpathViewTest, TheAccelerationAdviceShowsOncePerViewOnlyWithCheckCompatible)
{
    // One pass with the check and one without; each pass ends by exiting the app and clearing the
    // messages.
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "CheckCompatible=1" : "CheckCompatible=0");
        startWithView(check ? "CheckCompatible=1\r\n" : "CheckCompatible=0\r\n");
        open("c.nc");
        const quorel::CommandGroups<SimuView> groups;
        auto view = standaloneView(app(), *activeDocument(), groups);
        view->resize(200, 100);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testsupport::kHangBoundMs));
        settle();
        // The test needs a software renderer on the display and prints the renderer's name
        // otherwise.
        ASSERT_TRUE(toolpath::isSoftwareRenderer(view->Adapter().renderer)) << view->Adapter().renderer;
        const QString advice = QString::fromUtf8(toolpath::kNoAccelerationAdvice.data());
        EXPECT_EQ(messages.count(advice), check ? 1 : 0) << messages.join('|').toStdString();
        // Shown again, the view says nothing more.
        view->hide();
        view->show();
        settle();
        EXPECT_EQ(messages.count(advice), check ? 1 : 0);
        EXPECT_FALSE(messages.contains(QString::fromUtf8(toolpath::kNoContextMessage.data())));
        // Destroys the view and clears the messages, so the next pass counts from nothing.
        view.reset();
        messages.clear();
        app().ExitInstance();
    }
}

TEST_F(ToolpathViewTest, ClosingAFrameWhoseViewRunsAWorkerWaitingForFramesJoinsItPromptly)
{
    startWithView();
    quorel::CChildFrame* frame = open("w.nc");
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    std::atomic<int> frames{0};
    std::atomic<bool> returned{false};
    // A long run: frame after frame, each waited for far longer than the test may take.
    ASSERT_TRUE(view->StartWorker([view, &frames, &returned] {
        while (view->KeepRunning()) {
            const std::uint64_t ticket = view->Viewport().RequestFrame();
            // A ten-minute wait, so only a close that wakes the waiting worker can finish inside
            // the 5 s limit checked below.
            view->Viewport().WaitForFrame(ticket, std::chrono::minutes(10));
            ++frames;
        }
        returned = true;
    }));
    EXPECT_TRUE(view->IsRunning());
    // A second StartWorker is refused while the first worker runs.
    EXPECT_FALSE(view->StartWorker([] {})) << "one worker at a time";
    QElapsedTimer drawing;
    drawing.start();
    // Waits up to 20 s for three drawn frames before the frame is closed.
    while (frames < 3 && drawing.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_GE(frames.load(), 3) << "the worker's frames are drawn";

    // The QPointer becomes null once the view is deleted.
    QPointer<SimuView> watched(view);
    QElapsedTimer closing;
    closing.start();
    frame->close();
    while (watched != nullptr && closing.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // Deferred deletions are delivered on each round, so a deleteLater of the view takes
        // effect inside the loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(watched, nullptr);
    // Under 5 s shows that the wait was cut short rather than left to run out.
    EXPECT_LT(closing.elapsed(), 5000);
    EXPECT_TRUE(returned) << "joined before the view was gone";
}

TEST_F(ToolpathViewTest, AResizeAsksARunToStopAndTheWorkersEndIsHandledAfterTheJoin)
{
    startWithView();
    SimuView* view = startSimulation(open("z.nc"));
    ASSERT_NE(view, nullptr);
    std::atomic<bool> started{false};
    bool ended = false;
    // A worker body plus an end handler that runs once the worker is over.
    ASSERT_TRUE(view->StartWorker(
        [view, &started] {
            started = true;
            while (view->KeepRunning()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        },
        [view, &ended] {
            ended = true;
            // Inside the end handler, IsRunning must already be false.
            EXPECT_FALSE(view->IsRunning()) << "running is cleared only after the join";
        }));
    // Spins until the worker thread has begun, so the resize happens during the run.
    while (!started) {
        std::this_thread::yield();
    }
    // Growing the window by 40 by 30 resizes the view, which asks the run to stop; the test then
    // waits up to 20 s for the end handler.
    view->window()->resize(view->window()->size() + QSize(40, 30));
    QElapsedTimer timer;
    timer.start();
    while (!ended && timer.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(view->IsRunning());
}

}  // namespace
}  // namespace doctest
