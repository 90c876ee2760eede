// The monitor's controls: the details switch and the echo it turns on and off, the
// context menu, dragging rows, the column-width rules and the echo edit's caret.

#include "monitor_fixture.h"

#include "controls/widgets/drag_rows_list.h"
#include "docview/command_ids.h"
#include "support/hang_bound.h"
#include "transfer/ui/defined_edit.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <vector>

namespace monitortest {
namespace {

// Each test starts with the monitor opened on the fixture's default machines and shown; the rows
// then read B, an empty row, A, C and D.
class MonitorControlsTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        open();
        monitor->show();
    }
    std::shared_ptr<RecordingTransfer> runIn(int row)
    {
        auto transfer = std::make_shared<RecordingTransfer>();
        host.set(row, transfer);
        list().topLevelItem(row)->setText(2, QStringLiteral("传送中"));
        list().topLevelItem(row)->setText(3, QStringLiteral("O1234.nc"));
        return transfer;
    }
    void clickDetails() { QTest::mouseClick(monitor->DetailsButton(), Qt::LeftButton); }
    // Presses on from, moves over each row of over in turn with the left button held, and releases
    // on the last row reached.
    void drag(int from, std::initializer_list<int> over)
    {
        QWidget* vp = list().viewport();
        mouse(vp, QEvent::MouseButtonPress, rowCentre(from), Qt::LeftButton, Qt::LeftButton);
        QPoint last = rowCentre(from);
        for (const int row : over) {
            last = rowCentre(row);
            mouse(vp, QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
        }
        mouse(vp, QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(MonitorControlsTest, DetailsShowTheSelectedMachineAndSwitchItsEcho)
{
    const auto transfer = runIn(2);
    clickRow(2);
    EXPECT_TRUE(monitor->StopButton()->isEnabled());
    EXPECT_TRUE(monitor->DetailsButton()->isEnabled());
    // Checking details turns the echo on once, fills the machine and program texts from row 2
    // (machine A) and switches to view mode 1.
    clickDetails();
    EXPECT_EQ(transfer->echoSwitches, std::vector<bool>{true});
    EXPECT_EQ(monitor->MachineText()->text(), QStringLiteral("A"));
    EXPECT_EQ(monitor->ProgramText()->text(), QStringLiteral("O1234.nc"));
    EXPECT_EQ(monitor->ViewMode(), 1);

    // Unchecking turns the echo off and clears the machine text.
    clickDetails();
    EXPECT_EQ(transfer->echoSwitches, (std::vector<bool>{true, false}));
    EXPECT_EQ(monitor->MachineText()->text(), QString());
    EXPECT_EQ(monitor->ViewMode(), 0) << "unchecked: the list alone";
}

TEST_F(MonitorControlsTest, UncheckingDetailsWhileAlwaysShownKeepsTheDetailViewButStopsTheEcho)
{
    // With details always shown, unchecking switches only the echo off; the view stays in mode 1
    // with the echo edit visible.
    host.alwaysShowDetails = true;
    const auto transfer = runIn(0);
    clickRow(0);
    clickDetails();
    clickDetails();
    EXPECT_FALSE(monitor->DetailsShown());
    EXPECT_EQ(monitor->ViewMode(), 1);
    EXPECT_TRUE(monitor->EchoEdit()->isVisible());
    EXPECT_EQ(transfer->echoSwitches, (std::vector<bool>{true, false}));
}

TEST_F(MonitorControlsTest, SelectingAnotherMachineStopsTheEchoOfTheOneBefore)
{
    const auto first = runIn(0);
    const auto second = runIn(2);
    clickRow(0);
    clickDetails();
    monitor->EchoEdit()->setPlainText(QStringLiteral("G01X1"));
    // Moving to another busy row switches the first machine's echo off, does not turn the second's
    // on, unchecks details and clears the echo text.
    clickRow(2);
    EXPECT_EQ(first->echoSwitches, (std::vector<bool>{true, false}));
    EXPECT_TRUE(second->echoSwitches.empty());
    EXPECT_FALSE(monitor->DetailsShown());
    EXPECT_EQ(monitor->EchoEdit()->toPlainText(), QString());
    EXPECT_EQ(monitor->MachineText()->text(), QString());
}

TEST_F(MonitorControlsTest, StopOnAnIdleMachineAsksNothing)
{
    clickRow(3);
    // Stopping an idle machine raises no question, whether by the call or by the button.
    monitor->Stop();
    QTest::mouseClick(monitor->StopButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MonitorControlsTest, StopAsksAndNoLeavesTheTransferRunning)
{
    const auto transfer = runIn(3);
    clickRow(3);
    answer = QMessageBox::No;
    // The button asks a yes/no question, and No leaves stops at 0.
    QTest::mouseClick(monitor->StopButton(), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("你确定要停止此机床的通信吗?"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(messages[0].standardButtons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(transfer->stops, 0);
    answer = QMessageBox::Yes;
    // Stop() asks the same question; with Yes, the transfer is stopped exactly once.
    monitor->Stop();
    EXPECT_EQ(transfer->stops, 1);
}

TEST_F(MonitorControlsTest, TheContextMenuCarriesItsIdsWithTheirEnableAndCheckRules)
{
    struct Item {
        int id;
        const char* text;
        bool enabled;
        bool checkable;
        bool checked;
    };
    // Builds a fresh menu each time and checks each action in order: its id in data(), its text,
    // and its enabled, checkable and checked states.
    const auto check = [&](const std::vector<Item>& expected) {
        const auto menu = monitor->MakeContextMenu();
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(actions[static_cast<qsizetype>(i)]->data().toInt(), expected[i].id);
            EXPECT_EQ(actions[static_cast<qsizetype>(i)]->text(), QString::fromUtf8(expected[i].text));
            EXPECT_EQ(actions[static_cast<qsizetype>(i)]->isEnabled(), expected[i].enabled);
            EXPECT_EQ(actions[static_cast<qsizetype>(i)]->isCheckable(), expected[i].checkable);
            EXPECT_EQ(actions[static_cast<qsizetype>(i)]->isChecked(), expected[i].checked);
        }
    };
    // With nothing selected, stop, details and machine info are disabled; lock rows starts checked
    // because rows start locked.
    check({{cmd::MonitorStop, "停止", false, false, false},
           {cmd::MonitorToggleDetails, "显示详细", false, true, false},
           {cmd::MonitorMachineInfo, "机床信息", false, false, false},
           {cmd::MonitorLockRows, "锁定行", true, true, true},
           {cmd::MonitorLockColumnWidths, "锁定列宽度", true, true, false}});
    clickRow(1);
    clickDetails();
    // After row 1 is selected and details checked, stop and details are enabled and details
    // checked; machine info stays disabled.
    check({{cmd::MonitorStop, "停止", true, false, false},
           {cmd::MonitorToggleDetails, "显示详细", true, true, true},
           {cmd::MonitorMachineInfo, "机床信息", false, false, false},
           {cmd::MonitorLockRows, "锁定行", true, true, true},
           {cmd::MonitorLockColumnWidths, "锁定列宽度", true, true, false}});
    // The menu's items call the monitor's operations.
    auto menu = monitor->MakeContextMenu();
    // The items are triggered by position: 3 unlocks rows, 4 locks column widths and 1 unchecks
    // details.
    menu->actions()[3]->trigger();
    EXPECT_FALSE(list().RowsLocked());
    menu->actions()[4]->trigger();
    EXPECT_TRUE(list().ColumnWidthsLocked());
    menu->actions()[1]->trigger();
    EXPECT_FALSE(monitor->DetailsShown());
}

// Asks for the list's context menu as the user does (a right press on the row, or the
// menu key) and triggers its item id once it shows.
void chooseFromContextMenu(QWidget* viewport, QPoint at, QContextMenuEvent::Reason reason, int id)
{
    // The menu shows inside the event's handling, so a 5 ms timer polls for the active popup; the
    // first one found gets every action whose data matches id triggered and is then closed, and
    // chosen keeps later ticks from acting again.
    bool chosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || chosen) {
            return;
        }
        chosen = true;
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == id) {
                action->trigger();
            }
        }
        menu->close();
    });
    poll.start(5);
    // A mouse request first sends the right press and release, so the list receives the same press
    // a user gives before the menu event.
    if (reason == QContextMenuEvent::Mouse) {
        mouse(viewport, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        mouse(viewport, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    }
    QContextMenuEvent event(reason, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    // chosen is checked right after sendEvent returns, so the menu must have shown and been
    // handled within that call.
    EXPECT_TRUE(chosen) << "the menu did not show";
}

TEST_F(MonitorControlsTest, TheContextMenuActsOnTheRowItWasAskedOn)
{
    const auto sending = runIn(0);
    clickRow(3);  // an idle machine, left-clicked before
    // Row 3 was selected first, so this shows that the right-click moves the selection to row 0
    // before the menu acts; stop on busy row 0 asks once and stops it.
    chooseFromContextMenu(list().viewport(), rowCentre(0), QContextMenuEvent::Mouse, cmd::MonitorStop);
    EXPECT_EQ(monitor->SelectedRow(), 0);
    EXPECT_EQ(list().Highlighted(), 0) << "the row painted selected is the one acted on";
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(sending->stops, 1) << "停止 stopped the machine right-clicked";

    // From the keyboard the menu acts on the selected row, wherever the pointer is.
    messages.clear();
    clickRow(3);
    // The request lands on idle row 3, so the stop raises no question and the busy machine's count
    // stays at 1.
    chooseFromContextMenu(list().viewport(), rowCentre(0), QContextMenuEvent::Keyboard, cmd::MonitorStop);
    EXPECT_EQ(monitor->SelectedRow(), 3);
    EXPECT_TRUE(messages.empty()) << "an idle machine is not asked about";
    EXPECT_EQ(sending->stops, 1);

    // Beside the rows nothing else is chosen.
    chooseFromContextMenu(list().viewport(), QPoint(5, list().viewport()->height() - 2), QContextMenuEvent::Mouse,
                          cmd::MonitorStop);
    // A right-click below the last row changes neither the selection nor the highlight, and stops
    // nothing.
    EXPECT_EQ(monitor->SelectedRow(), 3);
    EXPECT_EQ(list().Highlighted(), 3);
    EXPECT_EQ(sending->stops, 1);
}

TEST_F(MonitorControlsTest, RowsStartLockedAndOnceUnlockedMoveBelowTheDropRowWithTheSelection)
{
    // Rows start locked: the drag leaves the order as it is and raises no message.
    EXPECT_TRUE(list().RowsLocked());
    drag(3, {1, 0});
    EXPECT_EQ(machineNames(), (QStringList{"B", "", "A", "C", "D"}));
    EXPECT_TRUE(messages.empty());

    // ToggleLockRows returns the new state, so false means unlocked.
    EXPECT_FALSE(monitor->ToggleLockRows());
    clickRow(2);
    // C in row 3, dropped on B in row 0, goes below it: B, "", A, C, D becomes B, C, "", A, D.
    drag(3, {1, 0});
    EXPECT_EQ(machineNames(), (QStringList{"B", "C", "", "A", "D"}));
    EXPECT_EQ(monitor->SelectedRow(), 1) << "the pressed row is selected and follows the drop";
    EXPECT_EQ(list().Highlighted(), 1);

    // B, dragged from row 0 onto row 4, the last, ends up at the end: C, "", A, D, B.
    drag(0, {2, 4});
    EXPECT_EQ(machineNames(), (QStringList{"C", "", "A", "D", "B"})) << "dropped on the last row: appended";
}

TEST_F(MonitorControlsTest, WhileATransferRunsADragWarnsAndMovesNothing)
{
    monitor->ToggleLockRows();
    // While any transfer runs, the drag only warns, once, with a warning icon.
    host.running = true;
    drag(3, {1, 0});
    EXPECT_EQ(machineNames(), (QStringList{"B", "", "A", "C", "D"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("必须停止所有机床通信才能调整行位置"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
}

TEST_F(MonitorControlsTest, HoldingThePointerAboveTheListScrollsOneRowEvery100Ms)
{
    std::string many;
    // 40 machines make the list tall enough to scroll; it is scrolled to the bottom so upward
    // steps have room.
    for (int i = 0; i < 40; ++i) {
        many += "[M" + std::to_string(i) + "]\r\nindex=" + std::to_string(i) + "\r\n";
    }
    open("", many);
    monitor->show();
    monitor->ToggleLockRows();
    QScrollBar* bar = list().verticalScrollBar();
    bar->setValue(bar->maximum());
    const int start = bar->value();
    ASSERT_GT(start, 10);
    // The row at the viewport's top, so the press and the first move fall on visible rows before
    // the pointer leaves the list at y -5.
    const int top = list().indexAt(QPoint(1, 1)).row();
    QWidget* vp = list().viewport();
    // Each step the list takes, and when: a busy machine may only delay the steps, never
    // bring them closer than the interval or make them larger than a row.
    std::vector<int> steps;
    QElapsedTimer clock;
    std::vector<qint64> times;
    int last = start;
    // Records each scroll step and its time on the clock started just before the press.
    QObject::connect(bar, &QScrollBar::valueChanged, [&](int value) {
        steps.push_back(value - last);
        times.push_back(clock.elapsed());
        last = value;
    });
    clock.start();
    mouse(vp, QEvent::MouseButtonPress, rowCentre(top + 2), Qt::LeftButton, Qt::LeftButton);
    mouse(vp, QEvent::MouseMove, rowCentre(top + 1), Qt::NoButton, Qt::LeftButton);
    mouse(vp, QEvent::MouseMove, QPoint(20, -5), Qt::NoButton, Qt::LeftButton);
    constexpr std::size_t kSteps = 4;
    // Waits for 4 steps within the hang bound, so a list that never scrolls fails at the assertion
    // below instead of hanging.
    while (steps.size() < kSteps && clock.elapsed() < testsupport::kHangBound.count()) {
        QTest::qWait(10);
    }
    mouse(vp, QEvent::MouseButtonRelease, QPoint(20, -5), Qt::LeftButton, Qt::NoButton);
    ASSERT_GE(steps.size(), kSteps) << "the list kept scrolling while the pointer was held above it";
    for (const int step : steps) {
        EXPECT_EQ(step, -1) << "one row a step";
    }
    // The steps keep to the interval's schedule from the press: a late step may be followed
    // closely by the next (a timer that missed its time catches up to its schedule), but
    // step k never comes before k intervals have passed (half of one as slack for timers
    // that fire a little early).
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Step i is due after i + 1 intervals; with an interval T, the third step (i = 2) may not
        // come before 3T - T/2 = 2.5T.
        const auto due = static_cast<qint64>(i + 1) * controls::DragRowsList::kScrollMs;
        EXPECT_GE(times[i], due - controls::DragRowsList::kScrollMs / 2) << "step " << i;
    }
    EXPECT_LT(bar->value(), start);
}

class ColumnWidthTest : public MonitorControlsTest {
protected:
    QHeaderView& header() { return *list().header(); }
    // The divider at the right edge of column, dragged by dx; or double-clicked.
    void dragDivider(int column, int dx)
    {
        const int x = header().sectionViewportPosition(column) + header().sectionSize(column) - 1;
        const int y = header().height() / 2;
        QWidget* vp = header().viewport();
        // A move with no button comes first, so the header sees the pointer over the divider
        // before the press.
        mouse(vp, QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::NoButton);
        mouse(vp, QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton, Qt::LeftButton);
        mouse(vp, QEvent::MouseMove, QPoint(x + dx, y), Qt::NoButton, Qt::LeftButton);
        mouse(vp, QEvent::MouseButtonRelease, QPoint(x + dx, y), Qt::LeftButton, Qt::NoButton);
    }
    void doubleClickDivider(int column)
    {
        const int x = header().sectionViewportPosition(column) + header().sectionSize(column) - 1;
        QTest::mouseDClick(header().viewport(), Qt::LeftButton, {}, QPoint(x, header().height() / 2));
    }
};

TEST_F(ColumnWidthTest, AColumnDraggedNarrowStaysTenPixelsAndColumnOneNeverMoves)
{
    // Dragging column 3 100 pixels narrower stops at the 10-pixel minimum; the next drag, 40
    // wider, starts from 10 and gives 50.
    dragDivider(3, -100);
    EXPECT_EQ(header().sectionSize(3), 10);
    dragDivider(3, 40);
    EXPECT_EQ(header().sectionSize(3), 50);
    const int picture = header().sectionSize(1);
    dragDivider(1, 60);
    EXPECT_EQ(header().sectionSize(1), picture);
    // A width far past the view is cut to the viewport's width.
    header().resizeSection(4, 100000);
    EXPECT_EQ(header().sectionSize(4), list().viewport()->width());
}

TEST_F(ColumnWidthTest, LockedWidthsRefuseDragsAndDoubleClicks)
{
    monitor->ToggleLockColumnWidths();
    // While widths are locked, neither a drag nor a double-click changes any width; unlocked
    // again, the same drag adds its 40 pixels.
    const auto before = monitor->ColumnWidths();
    dragDivider(3, 40);
    doubleClickDivider(4);
    EXPECT_EQ(monitor->ColumnWidths(), before);
    monitor->ToggleLockColumnWidths();
    dragDivider(3, 40);
    EXPECT_EQ(header().sectionSize(3), before[3] + 40);
}

TEST_F(MonitorControlsTest, ClosingHidesTheWindowClearsTheSelectionAndStopsTheEcho)
{
    const auto transfer = runIn(2);
    clickRow(2);
    clickDetails();
    // Closing hides the window, clears the selection and its highlight, unchecks details, disables
    // stop and switches the busy machine's echo off.
    monitor->close();
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_EQ(monitor->SelectedRow(), -1);
    EXPECT_EQ(list().Highlighted(), -1);
    EXPECT_FALSE(monitor->DetailsShown());
    EXPECT_FALSE(monitor->StopButton()->isEnabled());
    EXPECT_EQ(transfer->echoSwitches, (std::vector<bool>{true, false}));
    // Esc closes as well.
    monitor->show();
    // Escape on the shown monitor hides it as well.
    QTest::keyClick(monitor.get(), Qt::Key_Escape);
    EXPECT_FALSE(monitor->isVisible());
}

}  // namespace
}  // namespace monitortest
