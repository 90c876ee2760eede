// Real sends to a machine on a pseudo-terminal shown by the monitor: the row texts as the
// transfer's posted calls bring them, the stop, the echo and its edit, a row deleted
// while calls are on their way, and the window shown again by a transfer's events.

#include "monitor_fixture.h"

#include "transfer/ui/defined_edit.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest/QTest>

namespace monitortest {
namespace {

using namespace std::chrono_literals;

class MonitorTransferTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        open();
        monitor->show();
    }
};

TEST_F(MonitorTransferTest, ASendShowsItsLinesInItsOwnRowAndKeepsTheColumnsAskedForAtTheEnd)
{
    struct Case {
        bool keepProgram, keepProgress, keepStartTime;
    };
    // The two cases have complementary keep flags. SCOPED_TRACE prints only keepProgram, which is
    // enough to tell them apart.
    for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(c.keepProgram);
        // Reopening replaces the dialog from SetUp, so each case starts with empty rows.
        open();
        PtySend send(*monitor, host, 2, {.keepProgram = c.keepProgram, .keepProgress = c.keepProgress,
                                         .keepStartTime = c.keepStartTime});
        // While the send is held, the progress stops at its first line.
        ASSERT_TRUE(until([&] { return cell(2, 4) == QStringLiteral("1/5000"); }));
        EXPECT_EQ(cell(2, 2), QStringLiteral("传送中"));
        EXPECT_EQ(cell(2, 3), QStringLiteral("O1234.nc"));
        EXPECT_TRUE(cell(2, 5).contains(QLatin1Char(':')));
        // Only row 2 changes; every other row has no status or progress.
        for (const int other : {0, 1, 3, 4}) {
            EXPECT_EQ(cell(other, 2) + cell(other, 4), QString()) << "row " << other;
        }
        QStringList seen;
        // Connected only after the held phase, so it records progress after release. The monitor
        // is the context, so the connection ends with the dialog.
        QObject::connect(&list(), &QTreeWidget::itemChanged, monitor.get(),
                         [&](QTreeWidgetItem* item, int column) {
                             if (column == 4 && !item->text(4).isEmpty()) {
                                 seen << item->text(4);
                             }
                         });
        send.release();
        ASSERT_TRUE(until([&] { return send.done() && cell(2, 2).isEmpty(); }));
        send.join();
        // Delivers calls the worker posted before it finished, so the final column state is in
        // place.
        QCoreApplication::processEvents();
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.back(), QStringLiteral("5000/5000"));
        EXPECT_EQ(cell(2, 2), QString());
        // Each kept column stays filled only when its keep flag was set.
        EXPECT_EQ(cell(2, 3).isEmpty(), !c.keepProgram);
        EXPECT_EQ(cell(2, 4).isEmpty(), !c.keepProgress);
        EXPECT_EQ(cell(2, 5).isEmpty(), !c.keepStartTime);
    }
}

TEST_F(MonitorTransferTest, StopAsksAndYesEndsTheSendToTheMachine)
{
    // 200000 lines at 9600 baud, not held, so the send is still going when Stop is clicked. The
    // interceptor answers Yes.
    PtySend send(*monitor, host, 0, {.lines = 200000, .held = false, .baud = 9600});
    ASSERT_TRUE(until([&] { return cell(0, 2) == QStringLiteral("传送中"); }));
    clickRow(0);
    QTest::mouseClick(monitor->StopButton(), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("你确定要停止此机床的通信吗?"));
    ASSERT_TRUE(until([&] { return send.done(); }, 3000));
    send.join();
    // Fewer than the program's size reached the peer, so the stop ended the send early.
    EXPECT_LT(send.peer().receivedCount(), send.programSize());
    EXPECT_TRUE(until([&] { return cell(0, 2).isEmpty(); }));
}

TEST_F(MonitorTransferTest, CallsPostedBeforeTheMachineAboveIsDeletedLandInTheTransfersNewRow)
{
    PtySend send(*monitor, host, 3, {});
    // The transfer reports its start; nothing of it has reached the list yet.
    ASSERT_TRUE(transfertest::eventually([] { return CSerialComm::GetRunningTransferCount() == 1; }));
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(cell(3, 2), QString());
    delete list().takeTopLevelItem(1);
    // Row 1 is removed while those calls are queued. C moves up to row 2, and the calls must
    // follow it there.
    monitor->OnMachineRemoved(1);
    ASSERT_TRUE(until([&] { return cell(2, 2) == QStringLiteral("传送中"); }));
    EXPECT_EQ(cell(2, 0), QStringLiteral("C"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("O1234.nc"));
    EXPECT_EQ(cell(3, 2) + cell(3, 3), QString()) << "D, now in the row the transfer was given, stays empty";
}

TEST_F(MonitorTransferTest, TheEchoShowsTheTextAndKeepsTheCaretFromTheMouseWhileItRuns)
{
    // Far more than the line holds: the send is still going when the edit is clicked.
    PtySend send(*monitor, host, 2, {.lines = 200000, .held = true, .baud = 115200});
    ASSERT_TRUE(until([&] { return cell(2, 2) == QStringLiteral("传送中"); }));
    clickRow(2);
    // The details button on the selected running row turns the echo on.
    QTest::mouseClick(monitor->DetailsButton(), Qt::LeftButton);
    transfer::ui::CDefinedEdit& edit = *monitor->EchoEdit();
    EXPECT_TRUE(edit.InUse());
    send.release();
    ASSERT_TRUE(until([&] { return edit.toPlainText().contains(QStringLiteral("G01X100\n")); }));
    // The caret is moved to the start and the view scrolled to the top, so a click on the third
    // line would move the caret if clicks were honoured.
    edit.setTextCursor(QTextCursor(edit.document()));
    edit.verticalScrollBar()->setValue(0);
    const QPoint third = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(2))).center();
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(edit.textCursor().position(), 0) << "the caret stays while the echo runs";

    // Stops through the comm directly, so no confirmation box is involved.
    send.comm().StopSendOrReceive();
    ASSERT_TRUE(until([&] { return send.done() && cell(2, 2).isEmpty(); }));
    send.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit.InUse());
    EXPECT_TRUE(edit.toPlainText().startsWith(QStringLiteral("G01X1\nG01X2\nG01X3\n")));
    edit.verticalScrollBar()->setValue(0);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, third);
    // Once the transfer ends, the same click moves the caret.
    EXPECT_GT(edit.textCursor().position(), 0) << "after the transfer the click moves it";
}

TEST_F(MonitorTransferTest, ClosingDuringATransferHidesTheWindowAndTheTransfersEndShowsItAgain)
{
    PtySend send(*monitor, host, 0, {});
    ASSERT_TRUE(until([&] { return cell(0, 2) == QStringLiteral("传送中"); }));
    clickRow(0);
    QTest::mouseClick(monitor->DetailsButton(), Qt::LeftButton);
    ASSERT_TRUE(monitor->EchoEdit()->InUse());
    // Closing while a transfer runs hides the window and switches the echo off, but leaves the
    // transfer running.
    monitor->close();
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_FALSE(monitor->EchoEdit()->InUse()) << "the echo is off";
    EXPECT_FALSE(send.done()) << "the transfer goes on";
    send.release();
    ASSERT_TRUE(until([&] { return send.done() && cell(0, 2).isEmpty(); }));
    // The end of the transfer shows the window again without the test calling show().
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(send.peer().receivedCount() > 0, true);
}

TEST_F(MonitorTransferTest, TheEchoJoinsACharacterSplitBetweenReportsAndKeepsItsLastCharacters)
{
    auto echo = monitor->MakeTransferMonitor(0);
    const auto shown = [&] { return monitor->EchoEdit()->toPlainText(); };
    // GBK "机床" arrives cut inside its second character.
    echo->appendEcho("G01\n\xBB\xFA\xB4");
    until([&] { return !shown().isEmpty(); });
    EXPECT_EQ(shown(), QStringLiteral("G01\n机"));
    echo->appendEcho("\xB2X1\n");
    until([&] { return shown().size() > 5; }, 2000);
    EXPECT_EQ(shown(), QStringLiteral("G01\n机床X1\n"));

    // Cut back while everything is shown, and while what is kept still waits to be shown.
    echo->keepLastOfEcho(4);
    until([&] { return shown().size() == 4; });
    EXPECT_EQ(shown(), QStringLiteral("床X1\n"));
    echo->appendEcho(std::string(100000, 'Y') + "\xBB\xFAZ\n");
    // The cut comes while the 100000 Ys are still waiting to be shown, and the kept five
    // characters still include the rejoined character.
    echo->keepLastOfEcho(5);
    until([&] { return shown().size() == 5; }, 2000);
    // until()'s results are ignored here; the EXPECT that follows is what checks the text.
    EXPECT_EQ(shown(), QStringLiteral("YY机Z\n"));
    echo->clearEcho();
    until([&] { return shown().isEmpty(); }, 2000);
    EXPECT_EQ(shown(), QString());
}

TEST_F(MonitorTransferTest, AMonitorOutlivedByItsTransferShowsNothingMore)
{
    auto transferMonitor = monitor->MakeTransferMonitor(0);
    // The dialog is destroyed while the transfer monitor lives on. Later calls on it must neither
    // touch the widgets nor fail.
    monitor.reset();
    transferMonitor->setCellText(0, 2, "传送中");
    transferMonitor->setEchoInUse(true);
    // The transfer monitor still reports its own flag after the dialog is gone.
    EXPECT_TRUE(transferMonitor->echoInUse());
    // Delivers anything posted toward the destroyed dialog; the test passes if this returns.
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace monitortest
