// The tool-path view's queries in the running program: "刀轨报告" (32900) with the report
// of the loaded path, the modeless "加工时间" (32901) with its checks and estimate, and the
// "刀轨信息" dialog that the gouge-check panel fills.
#include "program_fixture.h"

#include "app/doc/quorel_doc.h"
#include "app/frame/toolpath_view_install.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/icon_button.h"
#include "controls/widgets/number_edits.h"
#include "docview/command_ids.h"
#include "platform/gbk.h"
#include "support/hang_bound.h"
#include "toolpath/path_report.h"
#include "toolpath/ui/machining_time_dlg.h"
#include "toolpath/ui/query_commands.h"
#include "toolpath/ui/simu_view.h"
#include "toolpath/ui/tool_path_info_dlg.h"
#include "toolpath/ui/tool_path_report_dlg.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace doctest {
namespace {

using toolpath::CMachiningTimeDlg;
using toolpath::SimuView;

// The first line sets the start; then a rapid of 500 and a feed line of 100 at F200.
constexpr std::string_view kSmallProgram = "G90 G17 G0 X0 Y0 Z0\r\nX300 Y400\r\nG1 Z-100 F200\r\nM30\r\n";

// Each test starts with a small program loaded and its simulation started; the machining-time
// window is closed again after each test. The program gives worked numbers: the rapid from the
// origin to X300 Y400 is 500 long, and the feed of 100 at F200 takes 0.5 min.
struct ToolpathQueryTest : ProgramTest {
    void SetUp() override
    {
        appFolder.write("Config/Simulator.ini", "[Setting]\r\nbDisplayProgress=0\r\n");
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        quorel::InstallToolpathView(*documents, app());
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
        app().OpenDocumentByName(file("small.nc", kSmallProgram));
        quorel::CChildFrame* frame = documents->ActiveFrame();
        // Activating a frame closes the measuring windows: the frame's activation, which
        // follows the main window's from the display server, must be over before a test
        // opens one (on a loaded machine it may come late).
        QElapsedTimer activation;
        activation.start();
        // The loop is bounded by the hang bound, so a frame that never becomes active fails the
        // assertion below instead of blocking the run.
        while (app().MainFrame()->MdiArea()->activeSubWindow() != frame &&
               activation.elapsed() < testsupport::kHangBound.count()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_EQ(app().MainFrame()->MdiArea()->activeSubWindow(), frame) << "the program's frame never became active";
        ASSERT_TRUE(app().MainFrame()->Commands().execute(cmd::StartSimulation));
        view = dynamic_cast<SimuView*>(frame->ToolpathView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs));
        settle();
        // Messages raised while loading and starting are dropped, so each test's message checks
        // see only what the test itself causes.
        messages.clear();
    }
    // The machining-time window is modeless and has no parent, so it would outlive the test unless
    // it is closed here.
    void TearDown() override { toolpath::CloseMachiningTimeWindow(); }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    bool execute(int id) { return app().MainFrame()->Commands().execute(id); }
    bool enabled(int id)
    {
        quorel::CommandTable& table = app().MainFrame()->Commands();
        // States are refreshed before being read; without this the action could still show the
        // state from before a run started or stopped.
        table.updateStates();
        return table.action(id)->isEnabled();
    }

    // Runs what opens a modal dialog and hands the dialog to look before it is closed.
    template <class Dialog, class Open, class Look>
    static bool withModal(Open open, Look look)
    {
        bool seen = false;
        // The timer is queued before open() so that it fires inside the modal dialog's own event
        // loop; reject() ends that loop and lets open() return. If no dialog of type Dialog is
        // active then, look is not called and seen stays false.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                seen = true;
                look(*dialog);
                dialog->reject();
            }
        });
        open();
        return seen;
    }

    CMachiningTimeDlg* openTimeWindow()
    {
        EXPECT_TRUE(execute(cmd::MachiningTime));
        CMachiningTimeDlg* dialog = toolpath::MachiningTimeWindow();
        if (dialog != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, testsupport::kHangBoundMs));
            // Making the window active lets the focus and Tab presses used by typeAndLeave reach
            // its edits.
            QApplication::setActiveWindow(dialog);
        }
        return dialog;
    }
    // A click on a radio button's own circle.
    static void choose(QRadioButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
    // Types into the edit and leaves it by the Tab key, as the user does.
    static void typeAndLeave(QLineEdit* edit, const QString& text)
    {
        // The focus has to be in the edit, or the Tab press would not make it lose the focus and
        // run its check.
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }

    SimuView* view = nullptr;
};

TEST_F(ToolpathQueryTest, TheReportShowsTheLoadedPathsEnvelopeStepsAndLengths)
{
    ASSERT_TRUE(enabled(cmd::ToolPathReport));
    EXPECT_EQ(app().MainFrame()->Commands().action(cmd::ToolPathReport)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    QString shown;
    const bool seen = withModal<toolpath::CToolPathReportDlg>([this] { execute(cmd::ToolPathReport); },
                                                              [&shown](toolpath::CToolPathReportDlg& dialog) {
                                                                  EXPECT_EQ(dialog.windowTitle(), "刀轨报告");
                                                                  EXPECT_EQ(dialog.CloseButton()->text(), "关闭");
                                                                  shown = dialog.Text()->toPlainText();
                                                              });
    ASSERT_TRUE(seen);
    const QStringList lines = shown.split('\n');
    // 24 lines are expected for this two-step program; the message prints the whole text if the
    // count differs.
    ASSERT_EQ(lines.size(), 24) << shown.toStdString();
    EXPECT_EQ(lines[0], "包络框");
    // Only the feed line, from Z0 to Z-100 at X300 Y400, is boxed, which gives 0 by 0 by 100; the
    // rapid is not counted.
    EXPECT_EQ(lines[1], "尺寸:0.00×0.00×100.00") << "the feed line's box";
    EXPECT_EQ(lines[8], "长度: 500.00") << "the rapid";
    EXPECT_EQ(lines[12], "长度: 100.00") << "the feed line";
    EXPECT_EQ(lines[22], "刀轨总步数: 2") << "the rapid and the line";
    EXPECT_EQ(lines[23], "刀轨总长度: 600.00");
    // The shown text must match the report builder's GBK text once decoded, with its CRLF line
    // ends turned into the LF ends that toPlainText gives.
    EXPECT_EQ(shown, platform::fromGbk(toolpath::BuildToolPathReport(view->Records(), view->SceneBox()))
                         .replace("\r\n", "\n"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ToolpathQueryTest, TheEstimateUsesTheProgramFeedsAndTheOverrideScalesTheCuttingMoves)
{
    CMachiningTimeDlg* dialog = openTimeWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "加工时间");
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_TRUE(dialog->UsesProgramFeeds());
    EXPECT_FALSE(dialog->CuttingFeedEdit(0)->isEnabled());
    EXPECT_FALSE(dialog->OtherFeedEdit()->isEnabled());
    EXPECT_EQ(dialog->OverrideSlider()->value(), 100);

    QTest::mouseClick(dialog->ComputeButton(), Qt::LeftButton);
    // At override 100 the 1.0 min is the 0.5 min feed plus 0.5 min for the rapid.
    EXPECT_EQ(dialog->Result(), "总加工时间: 1.0 min");
    typeAndLeave(dialog->OverrideEdit(), "200");
    EXPECT_EQ(dialog->OverrideSlider()->value(), 200);
    QTest::mouseClick(dialog->ComputeButton(), Qt::LeftButton);
    // At override 200 the feed takes 0.25 min and the rapid stays at 0.5, so 0.75 is shown rounded
    // to 0.8: the override is not applied to the rapid.
    EXPECT_EQ(dialog->Result(), "总加工时间: 0.8 min");

    // Typed feeds: the line at 50 takes 2 minutes, halved by the override.
    choose(dialog->SetFeedsButton());
    ASSERT_TRUE(dialog->CuttingFeedEdit(0)->isEnabled());
    dialog->CuttingFeedEdit(0)->setText("50");
    QTest::mouseClick(dialog->ComputeButton(), Qt::LeftButton);
    // 100 at F50 is 2 min, halved to 1 by the override of 200, plus the unchanged 0.5 min rapid.
    EXPECT_EQ(dialog->Result(), "总加工时间: 1.5 min");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ToolpathQueryTest, ASecondOpenLeavesTheOpenWindowAndClosingTheMeasureWindowsClosesIt)
{
    CMachiningTimeDlg* dialog = openTimeWindow();
    ASSERT_NE(dialog, nullptr);
    dialog->SetResult("kept");
    EXPECT_TRUE(execute(cmd::MachiningTime));
    EXPECT_EQ(toolpath::MachiningTimeWindow(), dialog);
    EXPECT_EQ(dialog->Result(), "kept");
    // The argument chooses what to close: 1 leaves this window open, 0 closes it.
    view->CloseMeasureWindows(1);
    EXPECT_EQ(toolpath::MachiningTimeWindow(), dialog) << "1 keeps the machining-time window";
    const QPointer<CMachiningTimeDlg> watched(dialog);
    view->CloseMeasureWindows(0);
    EXPECT_EQ(toolpath::MachiningTimeWindow(), nullptr);
    // The window is deleted later; posting the deferred deletes now lets the QPointer show whether
    // it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "deleted";
    ASSERT_NE(openTimeWindow(), nullptr) << "opens anew";
}

TEST_F(ToolpathQueryTest, TheWindowStaysWhenTheMainWindowComesBackToTheSameFrame)
{
    const QPointer<CMachiningTimeDlg> watched(openTimeWindow());
    ASSERT_FALSE(watched.isNull());
    // What the MDI area reports when the main window loses the focus and gets it back.
    QMdiArea* area = app().MainFrame()->MdiArea();
    QMdiSubWindow* frame = area->currentSubWindow();  // the panel shown by the load may hold the activation
    ASSERT_NE(frame, nullptr);
    // Activating nothing and then the same frame is what the MDI area sends when the main window
    // loses the focus and gets it back; the window must survive both signals.
    emit area->subWindowActivated(nullptr);
    emit area->subWindowActivated(frame);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watched.isNull()) << "coming back to the same frame is no activation of a frame";
}

TEST_F(ToolpathQueryTest, TheOverrideTextIsAWholeNumberUpTo200AndTheSliderSnapsToItsTick)
{
    CMachiningTimeDlg* dialog = openTimeWindow();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* typed;
        int before;
        int after;
        bool refused;
    };
    // Each case starts from the previous case's result. Accepted text is cut down to its multiple
    // of 10 (155 to 150, 95 to 90), while 0, values above 200 and fractions are refused and leave
    // the value as it was.
    const Case cases[] = {
        {"155", 100, 150, false}, {"95", 150, 90, false},   {"0", 90, 90, true},
        {"250", 90, 90, true},    {"12.5", 90, 90, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dialog->Override(), c.before) << c.typed;
        messages.clear();
        typeAndLeave(dialog->OverrideEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog->Override(), c.after) << c.typed;
        EXPECT_EQ(dialog->OverrideFieldText(), QString::number(c.after)) << c.typed;
        EXPECT_EQ(dialog->OverrideSlider()->value(), c.after) << c.typed;
        EXPECT_EQ(messages, c.refused ? QStringList{"请输入0～200之间的整数,并且为10的倍数"} : QStringList{}) << c.typed;
    }
    EXPECT_EQ(dialog->OverrideSlider()->toolTip(), "请输入数字");
    // 137 is not on a tick, so the slider moves to 130; the field, the override and the tooltip
    // all follow it.
    dialog->OverrideSlider()->setValue(137);
    EXPECT_EQ(dialog->OverrideSlider()->value(), 130);
    EXPECT_EQ(dialog->Override(), 130);
    EXPECT_EQ(dialog->OverrideFieldText(), "130");
    EXPECT_EQ(dialog->OverrideSlider()->toolTip(), "进给倍率：130");
}

TEST_F(ToolpathQueryTest, FeedsOfZeroAreRefusedAndSmallOnesNeedAYes)
{
    CMachiningTimeDlg* dialog = openTimeWindow();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        bool typedFeeds;
        int edit;  // -1 the rapid feed, else G1..G3
        const char* text;
        int answer;
        QStringList said;
        QString result;
    };
    // Each case runs on the same window, and a refused or declined compute keeps the result it
    // had. So after the accepted rapid feed of 5 (500 / 5 = 100 min, plus 0.5 min of cutting) the
    // 100.5 carries through the next two cases.
    const Case cases[] = {
        {false, -1, "0", QMessageBox::Yes, {"G0进给率不能为0，请重新输入"}, ""},
        {false, -1, "5", QMessageBox::No, {"G0进给率太小，确定使用该数值?"}, ""},
        // F0 5 with Yes: 100 minutes of rapid and half a minute of cutting.
        {false, -1, "5", QMessageBox::Yes, {"G0进给率太小，确定使用该数值?"}, "总加工时间: 100.5 min"},
        {true, 1, "0", QMessageBox::Yes, {"G2进给率不能为0，请重新输入"}, "总加工时间: 100.5 min"},
        {true, 2, "8", QMessageBox::No, {"G3进给率太小，确定使用该数值?"}, "总加工时间: 100.5 min"},
    };
    for (const Case& c : cases) {
        // Every edit is reset to 1000 first, so only the edit under test holds a zero or a small
        // feed.
        dialog->RapidFeedEdit()->setText("1000");
        for (int i = 0; i < 3; ++i) {
            dialog->CuttingFeedEdit(i)->setText("1000");
        }
        choose(c.typedFeeds ? dialog->SetFeedsButton() : dialog->ProgramFeedsButton());
        (c.edit < 0 ? dialog->RapidFeedEdit() : dialog->CuttingFeedEdit(c.edit))->setText(c.text);
        messages.clear();
        // Set before the click, so the question that the compute asks gets this case's reply.
        answer = c.answer;
        QTest::mouseClick(dialog->ComputeButton(), Qt::LeftButton);
        EXPECT_EQ(messages, c.said) << c.text;
        EXPECT_EQ(dialog->Result(), c.result) << c.text;
    }
}

TEST_F(ToolpathQueryTest, LeavingAFeedEmptyOrAtZeroEmptiesItUnlessLeftByPressingClose)
{
    CMachiningTimeDlg* dialog = openTimeWindow();
    ASSERT_NE(dialog, nullptr);
    // Both a zero and an empty feed are refused when the edit loses the focus, and the field is
    // left empty.
    for (const char* text : {"0", ""}) {
        messages.clear();
        typeAndLeave(dialog->RapidFeedEdit(), QString::fromUtf8(text));
        EXPECT_EQ(messages, QStringList{"输入数字必须大于0,请重新输入"}) << text;
        EXPECT_EQ(dialog->RapidFeedText(), "");
    }
    messages.clear();
    typeAndLeave(dialog->RapidFeedEdit(), "1200");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dialog->RapidFeedText(), "1200");

    // The press on 关闭 takes the focus from the edit: no message, and the window closes.
    dialog->RapidFeedEdit()->setFocus();
    dialog->RapidFeedEdit()->setText("0");
    ASSERT_TRUE(dialog->RapidFeedEdit()->hasFocus());
    const QPointer<CMachiningTimeDlg> watched(dialog);
    // The press alone takes the focus away from the edit, as the next check shows, yet no refusal
    // is raised for the 0; only the release closes and deletes the window.
    QTest::mousePress(dialog->CloseButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(dialog->RapidFeedEdit()->hasFocus());
    QTest::mouseRelease(dialog->CloseButton(), Qt::LeftButton);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(toolpath::MachiningTimeWindow(), nullptr);
}

TEST_F(ToolpathQueryTest, DuringARunBothHandlersAskItToStopSilentlyThenOpenTheirDialog)
{
    std::atomic<bool> stopped{false};
    // The worker polls KeepRunning every millisecond and sets stopped once it is told to stop,
    // which shows that the handlers' stop request reaches the run.
    const auto runUntilStopped = [this, &stopped] {
        stopped = false;
        return view->StartWorker([this, &stopped] {
            while (view->KeepRunning()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            stopped = true;
        });
    };
    // A run that does not end is given up after the hang bound, so the check on stopped fails
    // instead of the test hanging.
    const auto waitForTheEnd = [this] {
        QElapsedTimer timer;
        timer.start();
        while (view->IsRunning() && timer.elapsed() < testsupport::kHangBound.count()) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };

    ASSERT_TRUE(runUntilStopped());
    // With both commands disabled during a run, the handlers are called directly below to reach
    // the code path that stops the run.
    EXPECT_FALSE(enabled(cmd::ToolPathReport)) << "the route waits while a run goes on";
    EXPECT_FALSE(enabled(cmd::MachiningTime));
    bool keptRunningAtOpen = true;
    EXPECT_TRUE(withModal<toolpath::CToolPathReportDlg>([this] { toolpath::OnToolPathReport(*view); },
                                                        [&](toolpath::CToolPathReportDlg&) {
                                                            // Read while the report dialog is open, this shows
                                                            // that the stop was asked for before the dialog
                                                            // appeared and not after it closed.
                                                            keptRunningAtOpen = view->KeepRunning();
                                                        }));
    EXPECT_FALSE(keptRunningAtOpen);
    waitForTheEnd();
    EXPECT_TRUE(stopped);

    ASSERT_TRUE(runUntilStopped());
    // This call returns while the worker may still be running; the window already exists and no
    // message was given.
    toolpath::OnMachiningTime(*view);
    EXPECT_FALSE(view->KeepRunning());
    EXPECT_NE(toolpath::MachiningTimeWindow(), nullptr);
    waitForTheEnd();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST(ToolPathInfoDialog, ShowsTheOwnersTitleAndTwentyTextsRowByRowOrNothingWithoutAnOwner)
{
    toolpath::PathInfoTexts texts;
    texts.title = "刀轨类型：CW";
    const char* const pairs[] = {"X1 =", "1.0000", "Y1 =", "2.0000", "Z1 =", "3.0000", "X2 =", "4.0000",
                                 "Y2 =", "5.0000", "Z2 =", "6.0000", "CX =", "7.0000", "CY =", "8.0000",
                                 "CZ =", "9.0000", "Radius =", "10.0000"};
    // Each of the 20 texts is set in order, a label and then its value, and each one must show in
    // the field of the same index.
    for (int i = 0; i < toolpath::kPathInfoTexts; ++i) {
        texts.texts.at(static_cast<std::size_t>(i)) = QString::fromUtf8(pairs[i]);
    }
    const toolpath::CToolPathInfoDlg filled(&texts);
    EXPECT_EQ(filled.windowTitle(), "刀轨信息");
    EXPECT_EQ(filled.Title()->text(), "刀轨类型：CW");
    for (int i = 0; i < toolpath::kPathInfoTexts; ++i) {
        EXPECT_EQ(filled.Field(i)->text(), QString::fromUtf8(pairs[i])) << i;
    }
    EXPECT_EQ(filled.CloseButton()->text(), "关闭");
    // A dialog built without texts still builds and shows an empty title and empty fields.
    const toolpath::CToolPathInfoDlg empty(nullptr);
    EXPECT_TRUE(empty.Title()->text().isEmpty());
    for (int i = 0; i < toolpath::kPathInfoTexts; ++i) {
        EXPECT_TRUE(empty.Field(i)->text().isEmpty()) << i;
    }
}

}  // namespace
}  // namespace doctest
