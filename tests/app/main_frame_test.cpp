/*
 * These tests cover the main frame, each starting the app through the AppTest fixture, sometimes
 * with programs opened or Subsystems hooks set. Frame messages take only in-range indices: eight
 * toolbars and four status panes. Commands stay disabled without their subsystem, opening most
 * menus stops a running simulation, mnemonics are unique per menu, and a command in two menus
 * behaves alike in both. Further tests check pane widths on resize, the autosave timer and its
 * question, the caption, status progress fed from another thread, the shared speed sliders,
 * toolbar styles and button texts, and the program icon.
 */
#include "app_fixture.h"

#include "docview/command_ids.h"
#include "app/dialogs/toolbar_settings_dlg.h"
#include "app/program_icon.h"
#include "app/status_progress.h"
#include "app/toolbar_style.h"
#include "app/command_table.h"
#include "controls/widgets/slider_button.h"
#include "support/menu_mnemonics.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

#include <climits>
#include <thread>

namespace apptest {
namespace {

TEST_F(AppTest, TheFrameHoldsAClosedUnitCircle)
{
    ASSERT_TRUE(start());
    const auto& circle = frame().UnitCircleTable();
    // Entry 1000 repeats entry 0, so the table closes the circle and holds at least 1001 points.
    EXPECT_EQ(circle[1000], circle[0]);
}

TEST_F(AppTest, ShowToolbarMessageShowsAndHidesOnlyTheEightToolbars)
{
    ASSERT_TRUE(start());
    const auto hiddenToolbars = [&] {
        std::vector<int> hidden;
        for (int i = 0; i < quorel::kToolbarCount; ++i) {
            if (frame().Toolbar(i)->isHidden()) {
                hidden.push_back(i);
            }
        }
        return hidden;
    };
    // A second argument of 0 hides the toolbar and any non-zero value shows it, as 5 shows toolbar
    // 0 again below. Indices 8 and -1 are ignored.
    frame().OnShowToolbar(0, 0);
    EXPECT_EQ(hiddenToolbars(), std::vector<int>{0});
    frame().OnShowToolbar(8, 0);
    frame().OnShowToolbar(-1, 0);
    EXPECT_EQ(hiddenToolbars(), std::vector<int>{0});
    frame().OnShowToolbar(7, 0);
    frame().OnShowToolbar(0, 5);
    EXPECT_EQ(hiddenToolbars(), std::vector<int>{7});
}

TEST_F(AppTest, PaneTextMessageTakesOnlyTheFourPanes)
{
    ASSERT_TRUE(start());
    frame().OnSetPaneText(0, QStringLiteral("按Esc取消操作"));
    frame().OnSetPaneText(3, QStringLiteral("切削 50%"));
    // Indices 4 and -1 are outside panes 0 to 3 and change nothing, and an empty string clears a
    // pane.
    frame().OnSetPaneText(4, QStringLiteral("lost"));
    frame().OnSetPaneText(-1, QStringLiteral("lost"));
    EXPECT_EQ(frame().Pane(0)->text(), QStringLiteral("按Esc取消操作"));
    EXPECT_EQ(frame().Pane(3)->text(), QStringLiteral("切削 50%"));
    frame().OnSetPaneText(0, QString());
    EXPECT_EQ(frame().Pane(0)->text(), QString());
}

TEST_F(AppTest, CommandsWithoutTheirSubsystemStayDisabled)
{
    bool machineSettingsShown = false;
    Subsystems services;
    // Only the machine-settings hook is given, so commands needing a document or other subsystems
    // stay disabled, and executing a disabled command returns false.
    services.machineSettings = [&] { machineSettingsShown = true; };
    ASSERT_TRUE(start({}, services));
    auto& commands = frame().Commands();
    commands.updateStates();
    for (const int id : {cmd::FileNew, cmd::FileOpen, cmd::SaveAll, cmd::CloseAll, cmd::AppExit, cmd::MachineSettings}) {
        EXPECT_TRUE(commands.action(id)->isEnabled()) << id;
    }
    for (const int id : {cmd::EditCopy, cmd::StartSimulation, cmd::StartCutting, cmd::GoToLine, cmd::SendFile,
                         cmd::ShowCommMonitor, cmd::CommSettings, cmd::ProgramStatistics, cmd::SimulationSpeed,
                         cmd::DisplayLayer, cmd::MaximizeWindow}) {
        EXPECT_FALSE(commands.action(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(commands.execute(cmd::MachineSettings));
    EXPECT_TRUE(machineSettingsShown);
    EXPECT_FALSE(commands.execute(cmd::CommSettings));
}

TEST_F(AppTest, OpeningAMenuStopsARunningSimulationOnlyForItsMenus)
{
    appFolder.write("a.nc", "G0\r\n");
    ASSERT_TRUE(start({QString::fromStdString((appFolder / "a.nc").string())}));
    SimulationView* simulation = documents->only()->simulation;
    const auto menu = [&](int index) { return frame().MenuBarItem(index)->menu(); };

    simulation->running = true;
    // Only the edit menu leaves the simulation running. Menus 5 and 6 are not listed, so nothing
    // is asserted about them here.
    emit menu(1)->aboutToShow();  // edit
    EXPECT_TRUE(simulation->running);
    for (const int index : {0, 2, 3, 4, 7, 8, 9}) {  // file, view, NC, transfer, settings, window, help
        simulation->running = true;
        emit menu(index)->aboutToShow();
        EXPECT_FALSE(simulation->running) << index;
    }
}

// Within each menu a mnemonic leads to one item: the menu bar, every menu and submenu,
// the window list filled for two open programs.
TEST_F(AppTest, EveryMenuOfTheFrameHasItsMnemonicsOnce)
{
    appFolder.write("a.nc", "G0\r\n");
    appFolder.write("b.nc", "G1\r\n");
    ASSERT_TRUE(start({QString::fromStdString((appFolder / "a.nc").string()),
                       QString::fromStdString((appFolder / "b.nc").string())}));
    for (QMenu* menu : frame().menuBar()->findChildren<QMenu*>()) {
        // Emitting aboutToShow fills menus that build their items on opening, such as the window
        // list, before clashes are looked for. The count above 100 proves real items were checked.
        emit menu->aboutToShow();
    }
    const QStringList clashes = testsupport::mnemonicClashes(*frame().menuBar());
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(testsupport::mnemonicCount(frame().menuBar()->actions()), 100) << "the menus were all seen";
}

// A command shown in two menus keeps each menu's own text and mnemonic, runs from either
// and is enabled in both alike.
TEST_F(AppTest, ACommandInTwoMenusKeepsEachMenusMnemonicAndRunsFromEither)
{
    ASSERT_TRUE(start());
    const auto itemOf = [](const QMenu* menu, int id) -> QAction* {
        for (QAction* item : menu->actions()) {
            if (quorel::commandIdOf(item) == id) {
                return item;
            }
        }
        return nullptr;
    };
    const auto submenu = [](const QMenu* menu, const QString& title) -> QMenu* {
        for (QAction* item : menu->actions()) {
            if (item->text() == title) {
                return item->menu<QMenu*>();
            }
        }
        return nullptr;
    };
    // Menus 5 and 6 hold the same command id with mnemonics T and I. Binding it once must drive
    // both items, and updateStates applies the one enabled state to both.
    QMenu* simulation = frame().MenuBarItem(5)->menu<QMenu*>();
    QMenu* cutting = frame().MenuBarItem(6)->menu<QMenu*>();
    ASSERT_EQ(simulation->title(), QStringLiteral("程序模拟(&S)"));
    ASSERT_EQ(cutting->title(), QStringLiteral("切削仿真(&D)"));
    QMenu* cuttingTools = submenu(cutting, QStringLiteral("刀具"));
    ASSERT_NE(cuttingTools, nullptr);
    QAction* inSimulation = itemOf(simulation, cmd::ToolList);
    QAction* inCutting = itemOf(cuttingTools, cmd::ToolList);
    ASSERT_NE(inSimulation, nullptr);
    ASSERT_NE(inCutting, nullptr);
    EXPECT_EQ(inSimulation->text(), QStringLiteral("刀具列表(&T)"));
    EXPECT_EQ(inCutting->text(), QStringLiteral("刀具列表(&I)"));

    int runs = 0;
    bool enabled = true;
    frame().Commands().bind(cmd::ToolList, {[&] { ++runs; }, [&] { return enabled; }, {}});
    frame().Commands().updateStates();
    EXPECT_TRUE(inSimulation->isEnabled());
    EXPECT_TRUE(inCutting->isEnabled());
    inCutting->trigger();
    inSimulation->trigger();
    EXPECT_EQ(runs, 2);
    enabled = false;
    frame().Commands().updateStates();
    EXPECT_FALSE(inSimulation->isEnabled());
    EXPECT_FALSE(inCutting->isEnabled());
    inCutting->trigger();
    EXPECT_EQ(runs, 2) << "a disabled item runs nothing";
}

TEST_F(AppTest, ResizeRewritesTheCaretPaneOnlyWithAnEditor)
{
    ASSERT_TRUE(start());
    const auto creation = frame().PaneWidths();
    frame().Pane(1)->setText(QStringLiteral("行 3"));
    frame().resize(1000, 700);
    // With no editor, resizing clears the caret pane and keeps the widths set at creation.
    EXPECT_EQ(frame().Pane(1)->text(), QString());
    EXPECT_EQ(frame().PaneWidths(), creation);

    appFolder.write("a.nc", "G0\r\n");
    app().OpenDocumentByName(QString::fromStdString((appFolder / "a.nc").string()));
    frame().resize(1200, 700);
    EXPECT_EQ(documents->only()->editor->caretShown, 1);
    const int w = frame().width();
    // With an editor the panes take 20, 30, 40 and 10 percent of the frame width, truncated. At
    // 1200 that is 240, 360, 480 and 120.
    EXPECT_EQ(frame().PaneWidths(), (std::array<int, 4>{int(0.2 * w), int(0.3 * w), int(0.4 * w), int(0.1 * w)}));
}

TEST_F(AppTest, AutosaveTimerNeverFiresInALoopAndAsksWhenTold)
{
    struct Case {
        const char* interval;
        long long expectedMs;
    };
    // The interval is in minutes: 3 gives 180000 ms, while 0 and negative values fall back to one
    // minute. 2000000000 minutes overflows an int of milliseconds, so it is only checked to lie
    // between one minute and INT_MAX.
    for (const Case& c : {Case{"0", 60000}, Case{"-5", 60000}, Case{"3", 180000},
                          Case{"2000000000", 0 /* the longest a timer takes */}}) {
        writeConfig("Editor.ini",
                    std::string("[Setting]\r\nAutoSave=1\r\nPromptToSave=0\r\nIntervalTimeForSaving=") + c.interval + "\r\n");
        ASSERT_TRUE(start());
        ASSERT_TRUE(frame().AutosaveTimer().isActive());
        const long long interval = frame().AutosaveTimer().interval();
        if (c.expectedMs != 0) {
            EXPECT_EQ(interval, c.expectedMs) << c.interval;
        } else {
            EXPECT_GE(interval, 60000) << c.interval;
            EXPECT_LE(interval, INT_MAX);
        }
        app().ExitInstance();
    }
}

TEST_F(AppTest, AutosaveSavesEveryDocumentUnlessTheUserSaysNo)
{
    writeConfig("Editor.ini", "[Setting]\r\nAutoSave=1\r\nPromptToSave=1\r\nIntervalTimeForSaving=5\r\n");
    ASSERT_TRUE(start());
    messages.clear();
    frame().OnAutosaveTimer();  // no document: nothing, no question
    EXPECT_TRUE(messages.empty());

    appFolder.write("a.nc", "G0\r\n");
    appFolder.write("b.nc", "G1\r\n");
    app().OpenDocumentByName(QString::fromStdString((appFolder / "a.nc").string()));
    app().OpenDocumentByName(QString::fromStdString((appFolder / "b.nc").string()));
    const auto saves = [&] {
        int total = 0;
        for (auto* d : documents->Documents()) {
            total += static_cast<Document*>(d)->saves;
        }
        return total;
    };
    messages.clear();
    // PromptToSave=1 asks first: No saves nothing, and Yes saves both open documents once.
    answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::No); };
    frame().OnAutosaveTimer();
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(messageTexts(), QStringList{"你确定要自动保存文件吗?"});
    answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::Yes); };
    frame().OnAutosaveTimer();
    EXPECT_EQ(saves(), 2);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(AppTest, CaptionNamesTheActiveProgram)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Quorel"));
    appFolder.write("a.nc", "G0\r\n");
    app().OpenDocumentByName(QString::fromStdString((appFolder / "a.nc").string()));
    frame().MdiArea()->currentSubWindow()->setWindowTitle(QStringLiteral("a.nc"));
    // With an active program window the caption becomes "Quorel - [title]", and once every program
    // is closed it is "Quorel" again.
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Quorel - [a.nc]"));
    documents->CloseAllDocuments();
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Quorel"));
}

TEST_F(AppTest, WorkOnAnotherThreadDrivesTheStatusProgress)
{
    ASSERT_TRUE(start());
    QProgressBar* bar = frame().StatusProgress();
    {
        quorel::StatusBarProgress progress(bar);
        std::thread worker([&] {
            // setRange and setPosition run off the GUI thread, and processEvents delivers the
            // queued updates. The range of 5e9 is held to INT_MAX, and the last position is 400.
            progress.setRange(5'000'000'000LL);  // beyond int: held to the control's range
            for (std::int64_t i = 0; i <= 400; i += 100) {
                progress.setPosition(i);
            }
            while (!progress.cancelled()) {
                std::this_thread::yield();
            }
        });
        // cancel from the main thread ends the worker's wait. Without it, join would never return.
        progress.cancel();
        worker.join();
        QCoreApplication::processEvents();
        EXPECT_FALSE(bar->isHidden());
        EXPECT_EQ(bar->maximum(), INT_MAX);
        EXPECT_EQ(bar->value(), 400);
    }
    // Destroying the progress object at the end of the inner block hides the bar once its queued
    // event is processed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isHidden());
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(AppTest, SpeedSlidersAreSharedSliderButtonsOnTheirToolbars)
{
    ASSERT_TRUE(start());
    controls::CSliderButton* speed = frame().SimulationSpeedSlider();
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->Maximum(), quorel::CMainFrame::kSimulationSpeedMaximum);
    EXPECT_EQ(frame().CuttingSpeedSlider()->Maximum(), quorel::CMainFrame::kCuttingSpeedMaximum);
    int holder = -1;
    for (int i = 0; i < quorel::kToolbarCount; ++i) {
        // The slider's toolbar widget is 150x25. holder is the toolbar carrying it, and it is
        // hidden later.
        if (QWidget* slider = frame().Toolbar(i)->widgetForAction(speed)) {
            holder = i;
            EXPECT_EQ(slider->size(), QSize(150, 25));
        }
    }
    ASSERT_GE(holder, 0);
    // A value set on the slider is read back through the command id. Hiding its toolbar makes
    // GetPos report -1.
    speed->SetValue(1234, false);
    EXPECT_EQ(controls::CSliderButton::GetPos(cmd::SimulationSpeed), 1234);
    frame().OnShowToolbar(holder, 0);
    EXPECT_EQ(controls::CSliderButton::GetPos(cmd::SimulationSpeed), -1);
}

TEST_F(AppTest, ToolbarCommandOpensTheToolbarDialog)
{
    ASSERT_TRUE(start());
    QString title;
    // The single shot runs once the modal dialog's loop has started. Rejecting the dialog lets
    // execute return.
    QTimer::singleShot(0, [&title] {
        if (auto* dialog = qobject_cast<quorel::CToolbarSettingsDlg*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    EXPECT_TRUE(frame().Commands().execute(cmd::ToolbarSettings));
    EXPECT_EQ(title, QStringLiteral("工具栏"));
}

TEST_F(AppTest, SavedLargeIconsAndTextLabelsApplyAtStartUp)
{
    writeConfig("Quorel.ini", "[Setting]\r\nDisLargeIcons=1\r\nDisTextToolbar=1\r\n");
    ASSERT_TRUE(start());
    for (int i = 0; i < quorel::kToolbarCount; ++i) {
        EXPECT_EQ(frame().Toolbar(i)->iconSize(), QSize(quorel::kLargeToolbarIconSize, quorel::kLargeToolbarIconSize));
        EXPECT_EQ(frame().Toolbar(i)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
}

TEST(ToolbarButtonText, IsTheMenuTextBeforeItsShortcutWithoutTheMnemonic)
{
    // The text after a tab and a trailing "..." are dropped, "&" before a mnemonic is removed
    // while the bracketed letter stays, and "&&" becomes "&".
    const struct {
        QString menu;
        QString button;
    } cases[] = {
        {QStringLiteral("剪切(&T)\tCtrl+X"), QStringLiteral("剪切(T)")},
        {QStringLiteral("模拟操作面板\tCtrl+L"), QStringLiteral("模拟操作面板")},
        {QStringLiteral("另存为(&A)..."), QStringLiteral("另存为(A)")},
        {QStringLiteral("A && B"), QStringLiteral("A & B")},
        {QStringLiteral("刷新(&R)"), QStringLiteral("刷新(R)")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorel::toolbarButtonText(c.menu), c.button) << c.menu.toStdString();
    }
}

TEST_F(AppTest, ToolbarButtonsWithTextShowNoShortcutText)
{
    writeConfig("Quorel.ini", "[Setting]\r\nDisTextToolbar=1\r\n");
    ASSERT_TRUE(start());
    const auto buttonOf = [this](int id) -> QToolButton* {
        for (int i = 0; i < quorel::kToolbarCount; ++i) {
            if (auto* button = qobject_cast<QToolButton*>(frame().Toolbar(i)->widgetForAction(frame().Commands().action(id)))) {
                return button;
            }
        }
        return nullptr;
    };
    const struct {
        int id;
        QString text;
    } cases[] = {
        {cmd::EditCut, QStringLiteral("剪切(T)")},
        {cmd::EditUndo, QStringLiteral("撤消(U)")},
        {cmd::RunForward, QStringLiteral("向前模拟(K)")},
        {cmd::FileOpen, QStringLiteral("打开(O)")},
    };
    for (const auto& c : cases) {
        QToolButton* button = buttonOf(c.id);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->text(), c.text) << c.id;
    }
    int buttons = 0;
    for (int i = 0; i < quorel::kToolbarCount; ++i) {
        for (QToolButton* button : frame().Toolbar(i)->findChildren<QToolButton*>()) {
            ++buttons;
            EXPECT_FALSE(button->text().contains(QLatin1Char('\t')) || button->text().contains(QStringLiteral("Ctrl+")) ||
                         button->text().contains(QLatin1Char('&')))
                << button->text().toStdString();
        }
    }
    // The total above 50 proves the no-tab, no-Ctrl+ and no-"&" check ran over real buttons.
    EXPECT_GT(buttons, 50);
}

TEST_F(AppTest, TheProgramsWindowsCarryQuorelsOwnIcon)
{
    ASSERT_TRUE(start());
    const QImage own = quorel::programIcon().pixmap(32).toImage();
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(frame().windowIcon().pixmap(32).toImage(), own);
    // A program window takes the application's icon: its maximised corner button shows it.
    appFolder.write("a.nc", "G0\r\n");
    app().OpenDocumentByName(QString::fromStdString((appFolder / "a.nc").string()));
    QMdiSubWindow* child = frame().MdiArea()->currentSubWindow();
    ASSERT_NE(child, nullptr);
    // The child window is maximised so its corner button shows the icon, and that icon must equal
    // the program's own.
    child->showMaximized();
    EXPECT_EQ(child->windowIcon().pixmap(32).toImage(), own);
    // Not the toolkit's picture: the drawing's own blue tile fills the middle of the left edge.
    const QColor edge = own.pixelColor(2, 16);
    EXPECT_GT(edge.blue(), edge.red() + 60) << edge.name().toStdString();
}

}  // namespace
}  // namespace apptest
