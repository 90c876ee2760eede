// "程序管理器" driven as a user drives it over real program files: what an add reads and where
// its row goes, the in-row 取消, deleting, dragging, tool editing, what 确定 and 取消 hand
// back and free, the refusals while adding, and the saved column widths.

#include "program_manager_fixture.h"

#include "controls/widgets/display_controls.h"
#include "platform/gbk.h"
#include "support/modal_answer.h"
#include "support/thread_count.h"
#include "tools/ui/tool_holder_dlg.h"

#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

using namespace programmanagertest;
using cutting::dialogs::CProgramManagerDlg;

class ProgramManagerTest : public ProgramManagerFixture {
protected:
    // Every box is recorded; questions get Yes, and the run's questions the answer set here.
    QStringList messages;
    // The answer to boxes without their own choices, such as the delete question: Yes while true,
    // No once a test sets it false.
    bool answerYes = true;
    std::function<int(const platform::ui::MessageRequest&)> onRunQuestion;
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        // A request that carries choices is the run's question; when onRunQuestion is not set it
        // gets 0, which these tests use as 确定.
        if (!request.choices.isEmpty()) {
            return onRunQuestion ? onRunQuestion(request) : 0;
        }
        return int(answerYes ? QMessageBox::Yes : QMessageBox::No);
    }};

    std::string totals() const
    {
        // The program count and total lines as the dialog shows them, for example "1/7" for one
        // given entry of seven lines.
        return (dialog->ProgramCountText()->text() + QLatin1Char('/') + dialog->TotalLinesText()->text()).toStdString();
    }
};

TEST_F(ProgramManagerTest, AFileIsCutIntoLinesAtCrLfCrLfAndNulBeforeItIsInterpreted)
{
    struct Case {
        const char* name;
        std::string_view bytes;
        const char* lines;
    };
    using namespace std::string_view_literals;
    // Each break, whether CR LF, CR or LF alone, ends a line. A last line without a break still
    // counts, a final break adds none, and a NUL ends the text, so nothing after it is read.
    const Case cases[]{
        {"CR LF, CR, LF and no final break", "G0 X0 Y0 Z5\r\nG1 X1 F100\rG1 X2\nG1 X3"sv, "4"},
        {"a final break adds no line", "G0 X0 Y0 Z5\r\nG1 X1 F100\r\n"sv, "2"},
        {"the text ends at NUL", "G0 X0 Y0 Z5\r\nG1 X1 F100\0\r\nG1 X2\r\n"sv, "2"},
    };
    open({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is added and checked for its line count and the D10 tool, then deleted so that
        // the next case again starts from an empty list.
        addAndWait(file(c.name, c.bytes));
        ASSERT_EQ(rows(), 1) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(cell(0, 1).toStdString(), c.lines);
        EXPECT_EQ(cell(0, 2), QStringLiteral("D10"));
        clickRow(0);
        dialog->OnDelete();
        ASSERT_EQ(rows(), 0);
    }
}

TEST_F(ProgramManagerTest, AFileStartingWithNulAddsNothingAndSaysNothing)
{
    open({givenEntry("/a.nc", 7)});
    // A file whose first byte is NUL ends before its first line: no row is added, no message is
    // shown, and the list is unlocked again.
    addAndWait(file("empty.nc", std::string_view("\0G1 X1\r\n", 8)));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(totals(), "1/7");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(dialog->List()->IsLocked());
}

TEST_F(ProgramManagerTest, APathOf254CharactersIsAcceptedAndOneOf255IsAnInvalidFileName)
{
    open({});
    // A folder whose name brings the file's path to exactly 254 characters.
    const std::string base = folder.path().string() + "/";
    const std::string fileName = "p.nc";
    // The folder name's length is what is left of 254 after the base, the slash and the file name:
    // a base of 40 characters gives a folder of 209, and 40 + 209 + 1 + 4 = 254.
    const std::string dirName(254 - base.size() - 1 - fileName.size(), 'd');
    std::filesystem::create_directory(folder / dirName);
    const std::string path254 = base + dirName + "/" + fileName;
    ASSERT_EQ(path254.size(), 254u);
    testsupport::writeBytes(path254, kThreeMoves);

    addAndWait(QString::fromStdString(path254));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(messages.isEmpty());

    // One character more is refused at once: IsAdding is already false and no row is added. The
    // message is the invalid-name one, not the missing-file one, although no such file exists.
    dialog->AddProgramFile(QString::fromStdString(path254 + "x"));
    EXPECT_FALSE(dialog->IsAdding());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("无效文件名")});
}

TEST_F(ProgramManagerTest, WithoutAnInterpreterAnAddEndsWithNoRowAndNoMessage)
{
    // The fixture's setup with the interpreter switched off; the dialog is built here instead of
    // through open.
    cutting::dialogs::ProgramManagerSetup noInterpreter = setup();
    noInterpreter.run.hasInterpreter = false;
    dialog = std::make_unique<CProgramManagerDlg>(std::vector{givenEntry("/a", 10)}, std::move(noInterpreter));
    dialog->show();
    addAndWait(file("n.nc", kThreeMoves));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(totals(), "1/10");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(dialog->List()->IsLocked());
}

TEST_F(ProgramManagerTest, AMissingFileSaysSoInTheManagersWords)
{
    open({});
    addAndWait(QString::fromStdString((folder / "missing.nc").string()));
    EXPECT_EQ(rows(), 0);
    // For a file that cannot be opened, only the manager's own message is shown.
    EXPECT_EQ(messages, QStringList{QStringLiteral("文件不存在或损坏")});
}

TEST_F(ProgramManagerTest, TheNewRowFollowsTheSelectedRowOrEndsTheList)
{
    struct Case {
        const char* name;
        int selected;  // -1: none
        const char* order;
        int selectedAfter;
    };
    // The new row goes right after the selected row and is then selected; with nothing selected it
    // is appended and nothing gets selected.
    const Case cases[]{
        {"no row selected: appended", -1, "a;b;c;n.nc;", -1},
        {"row 0 selected: inserted at 1 and selected", 0, "a;n.nc;b;c;", 1},
        {"the last row selected: appended and selected", 2, "a;b;c;n.nc;", 3},
    };
    const QString added = file("n.nc", kThreeMoves);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open({givenEntry("/a", 10), givenEntry("/b", 20), givenEntry("/c", 30)});
        if (c.selected >= 0) {
            clickRow(c.selected);
        }
        addAndWait(added);
        EXPECT_EQ(rowPaths(), c.order);
        EXPECT_EQ(dialog->SelectedRow(), c.selectedAfter);
        if (c.selectedAfter >= 0) {
            EXPECT_TRUE(list().topLevelItem(c.selectedAfter)->isSelected());
            EXPECT_TRUE(dialog->DeleteButton()->isEnabled());
        }
        // Each run reopens over the three entries; their 10 + 20 + 30 lines plus the four lines of
        // n.nc make 64.
        EXPECT_EQ(totals(), "4/64");
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    }
}

// A zero feed on line 3 asks the run's question, which holds the run there while the
// test acts as the user would.
constexpr std::string_view kAsksOnLine3 = "G0 X0 Y0 Z5\r\nG1 X10 Y0 Z0 F500\r\nG1 X20 F0\r\nG1 X0 Y10 F500\r\n";

TEST_F(ProgramManagerTest, TheInRowCancelRemovesTheRowAndLeavesTheListAsItWas)
{
    zmap::ProgramEntry given = givenEntry("/a", 10);
    // Kept weak, so the test holds no share of the given records while it checks who owns them.
    const std::weak_ptr<const nc::PathResults> givenRecords = given.m_RecordsOwner;
    open({given});
    bool rowControlsShown = false;
    onRunQuestion = [&](const platform::ui::MessageRequest&) {
        // The row is there with its bar and 取消 over the status cell, and no tool yet.
        rowControlsShown = rows() == 2 && cell(1, 2).isEmpty() && dialog->RowProgress() != nullptr &&
                           dialog->RowProgress()->isVisible() && dialog->RowCancelButton()->isVisible();
        QTest::mouseClick(dialog->RowCancelButton(), Qt::LeftButton);
        return 0;  // 确定: the run would go on, but it was stopped
    };
    addAndWait(file("asks.nc", kAsksOnLine3));
    EXPECT_TRUE(rowControlsShown);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(totals(), "1/10");
    // Afterwards the row's bar is gone, the totals are as before and the list is unlocked; 确定 then
    // hands back the given entry's own records object.
    EXPECT_EQ(dialog->RowProgress(), nullptr);
    EXPECT_FALSE(dialog->List()->IsLocked());
    dialog->OkButton()->click();
    ASSERT_EQ(dialog->Entries().size(), 1u);
    EXPECT_EQ(dialog->Entries()[0].m_RecordsOwner, givenRecords.lock());
}

TEST_F(ProgramManagerTest, TheInRowCancelPressedAfterTheRunEndedStillRemovesTheRow)
{
    open({givenEntry("/a", 10)});
    bool pressed = false;
    onRunQuestion = [&](const platform::ui::MessageRequest&) {
        // Queued before the run goes on, so it comes before the run's last reports: by the
        // time it runs the worker has ended and handed its program on, and the row still
        // offers its 取消.
        QMetaObject::invokeMethod(
            dialog.get(),
            [&] {
                const auto end = std::chrono::steady_clock::now() + testsupport::kHangBound;
                // The wait is bounded by kHangBound. An ASSERT failing in this lambda returns from
                // the lambda only, which leaves pressed false so the check after the add fails
                // too.
                while (testsupport::unnamedWorkerCount() != 0 && std::chrono::steady_clock::now() < end) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                ASSERT_EQ(testsupport::unnamedWorkerCount(), 0u);
                ASSERT_NE(dialog->RowCancelButton(), nullptr);
                QTest::mouseClick(dialog->RowCancelButton(), Qt::LeftButton);
                pressed = true;
            },
            Qt::QueuedConnection);
        return 0;  // 确定: the run goes on to its end
    };
    addAndWait(file("asks.nc", kAsksOnLine3));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(totals(), "1/10");
    EXPECT_EQ(dialog->Entries().size(), 1u);
    EXPECT_FALSE(dialog->List()->IsLocked());
}

TEST_F(ProgramManagerTest, DeletingFreesAProgramAtTheMomentItsOwnerGivesItUp)
{
    const QString added = file("n.nc", kThreeMoves);
    // The caller's list, given by copy as the cutting view gives it.
    std::vector<zmap::ProgramEntry> viewList{givenEntry("/a", 10), givenEntry("/b", 20)};
    const std::weak_ptr<const nc::PathResults> a = viewList[0].m_RecordsOwner;
    const std::weak_ptr<const nc::PathResults> b = viewList[1].m_RecordsOwner;

    // Given, deleted, 取消: the caller's list and its records stay whole.
    open(viewList);
    clickRow(0);
    dialog->DeleteButton()->click();
    // Deleting asks first; the interceptor answers Yes, so the row goes and the totals drop to b's
    // 20 lines.
    EXPECT_EQ(messages, QStringList{QStringLiteral("你确定要删除此程序吗?")});
    EXPECT_EQ(rowPaths(), "b;");
    EXPECT_EQ(totals(), "1/20");
    dialog->CancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    dialog.reset();
    // Cancel leaves the caller's list whole, so a's records live on there.
    EXPECT_FALSE(a.expired());
    EXPECT_EQ(viewList.size(), 2u);

    // Added and deleted again: freed at once.
    open(viewList);
    addAndWait(added);
    const std::weak_ptr<const nc::PathResults> n = dialog->Entries().back().m_RecordsOwner;
    ASSERT_FALSE(n.expired());
    clickRow(2);
    dialog->DeleteButton()->click();
    // An added program has no owner but the dialog, so deleting its row frees its records at once;
    // the selection moves to the row above.
    EXPECT_TRUE(n.expired());
    EXPECT_EQ(totals(), "2/30");
    EXPECT_EQ(dialog->SelectedRow(), 1);

    // Given, deleted, 确定: left out of the result, freed when the caller takes it.
    clickRow(0);
    dialog->DeleteButton()->click();
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Replacing viewList with the result drops the caller's last share of a, which is then freed;
    // b stays held by the new list.
    viewList = dialog->Entries();
    dialog.reset();
    ASSERT_EQ(viewList.size(), 1u);
    EXPECT_EQ(viewList[0].m_Path, "/b");
    EXPECT_TRUE(a.expired());
    EXPECT_FALSE(b.expired());
}

TEST_F(ProgramManagerTest, AnAddedProgramIsFreedByCancelAndHandedOnByOk)
{
    // A non-ASCII name, so the conversion to GBK checked below has something to change.
    const QString added = file("粗加工.nc", kThreeMoves);
    open({givenEntry("/a", 10)});
    addAndWait(added);
    std::weak_ptr<const nc::PathResults> n = dialog->Entries().back().m_RecordsOwner;
    dialog->CancelButton()->click();
    EXPECT_TRUE(n.expired());

    open({givenEntry("/a", 10)});
    addAndWait(added);
    n = dialog->Entries().back().m_RecordsOwner;
    // The path column shows the name as given, while the entry keeps it in GBK; the line count,
    // item count, tool and maxima come from reading the file.
    EXPECT_EQ(cell(1, 0), added);
    dialog->OkButton()->click();
    const std::vector<zmap::ProgramEntry> result = dialog->Entries();
    dialog.reset();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1].m_RecordsOwner, n.lock());
    EXPECT_EQ(result[1].m_LineCount, 4u);
    EXPECT_EQ(result[1].m_Records.items.size(), 3u);
    EXPECT_EQ(result[1].m_Tool.name, "D10");
    // Kept in GBK, as the cutting view keeps the editor's path.
    EXPECT_EQ(result[1].m_Path, platform::toGbk(added));
    EXPECT_EQ(result[1].m_MaxX, 10.0f);
    EXPECT_EQ(result[1].m_MaxY, 10.0f);
}

TEST_F(ProgramManagerTest, DeletingEveryRowAndOkGivesAnEmptyList)
{
    open({givenEntry("/a", 10), givenEntry("/b", 20)});
    for (int i = 0; i < 2; ++i) {
        clickRow(0);
        dialog->DeleteButton()->click();
    }
    EXPECT_EQ(rows(), 0);
    // With every row gone the totals read 0/0, nothing is selected and Delete is disabled; 确定
    // still accepts and hands back an empty list.
    EXPECT_EQ(totals(), "0/0");
    EXPECT_EQ(dialog->SelectedRow(), -1);
    EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->Entries().empty());
}

TEST_F(ProgramManagerTest, ANoToTheDeleteQuestionKeepsTheProgram)
{
    open({givenEntry("/a", 10)});
    clickRow(0);
    // The interceptor answers No to the delete question, so the row and the totals stay.
    answerYes = false;
    dialog->DeleteButton()->click();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(totals(), "1/10");
}

// Presses on a row, moves over the target row and releases there: the rows move below it.
void dragRow(controls::CDragCheckListCtrl& list, int from, int to)
{
    QWidget* vp = list.viewport();
    const auto centre = [&](int row) { return list.visualRect(list.model()->index(row, 0)).center(); };
    const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
        // Events go straight to the viewport, where the list handles its mouse, and sendEvent
        // delivers each one at once. The move carries the held left button, so the list takes it
        // as a drag.
        QMouseEvent event(type, QPointF(pos), vp->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
        QApplication::sendEvent(vp, &event);
    };
    send(QEvent::MouseButtonPress, centre(from), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, centre(to), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centre(to), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ProgramManagerTest, DraggingOrdersTheResultAndTellsRowsOfOneFileAndToolApart)
{
    const QString same = file("same.nc", kThreeMoves);
    open({givenEntry("/a", 10), givenEntry("/b", 20)});
    addAndWait(same);
    addAndWait(same);
    ASSERT_EQ(rowPaths(), "a;b;same.nc;same.nc;");
    const auto first = dialog->Entries()[2].m_RecordsOwner;
    const auto second = dialog->Entries()[3].m_RecordsOwner;

    // The second copy of the file above the first, and a below b.
    clickRow(3);
    // Row 3, the second copy, goes below b, then a goes below the first copy: a;b;second;first
    // becomes b;second;first;a.
    dragRow(list(), 3, 1);
    clickRow(0);
    dragRow(list(), 0, 3);
    ASSERT_EQ(rowPaths(), "b;same.nc;same.nc;a;");
    EXPECT_EQ(dialog->Entries()[0].m_Path, "/a");
    // Entries follows the order on screen even before 确定. The two copies of same.nc, alike in path
    // and tool, are told apart by their records.
    EXPECT_EQ(dialog->Entries()[2].m_RecordsOwner, first);

    dialog->OkButton()->click();
    const std::vector<zmap::ProgramEntry>& result = dialog->Entries();
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0].m_Path, "/b");
    EXPECT_EQ(result[1].m_RecordsOwner, second);
    EXPECT_EQ(result[2].m_RecordsOwner, first);
    EXPECT_EQ(result[3].m_Path, "/a");
}

TEST_F(ProgramManagerTest, ProgramsThatCutNothingAreToldApartByTheirRecords)
{
    // Tool changes alone: no item array, as the entries of such programs are made.
    zmap::ProgramEntry first = givenEntry("/t", 2);
    zmap::ProgramEntry second = givenEntry("/t", 2);
    // Two entries with equal path and line count and no items; after they are swapped, the
    // result's order follows their records owners.
    first.m_Records.items = {};
    second.m_Records.items = {};
    open({first, second});
    clickRow(0);
    dragRow(list(), 0, 1);
    dialog->OkButton()->click();
    ASSERT_EQ(dialog->Entries().size(), 2u);
    EXPECT_EQ(dialog->Entries()[0].m_RecordsOwner, second.m_RecordsOwner);
    EXPECT_EQ(dialog->Entries()[1].m_RecordsOwner, first.m_RecordsOwner);
}

TEST_F(ProgramManagerTest, WhileAddingTheListRefusesEveryChangeAndTheDialogWillNotClose)
{
    open({givenEntry("/a", 10)});
    int filesChosen = 0;
    // The chooser and the editor only count their calls, so a refused action shows up as a count
    // of zero.
    dialog->SetFileChooser([&](QWidget*) {
        ++filesChosen;
        return QString();
    });
    int toolsEdited = 0;
    dialog->SetToolEditor([&](const tools::ToolRecord& tool) {
        ++toolsEdited;
        return std::optional<tools::ToolRecord>(tool);
    });
    QStringList seenWhileAdding;
    bool locked = false;
    onRunQuestion = [&](const platform::ui::MessageRequest& question) {
        messages.clear();
        clickRow(0);
        dialog->AddButton()->click();
        dialog->DeleteButton()->click();
        dialog->EditProgramTool(0);
        dialog->OkButton()->click();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        dialog->close();
        locked = dialog->List()->IsLocked();
        seenWhileAdding = messages;
        EXPECT_EQ(question.text, QStringLiteral("程序错误:刀具进给为0，行数: 3"));
        return 0;
    };
    addAndWait(file("asks.nc", kAsksOnLine3));
    EXPECT_EQ(filesChosen, 0);
    EXPECT_EQ(toolsEdited, 0);
    EXPECT_TRUE(locked);
    const QString refused = QStringLiteral("必须先取消添加程序操作");
    // Three refusals are shown, the add and the tool edit never reach their callbacks, the list
    // reports itself locked, and the dialog stays open.
    EXPECT_EQ(seenWhileAdding, (QStringList{refused, refused, refused}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rows(), 2);
    // The held run went on, so the row was added: 10 given lines plus the file's 4 make 14.
    EXPECT_EQ(totals(), "2/14");

    // Idle again: each works.
    dialog->AddButton()->click();
    // Once idle, Add reaches the chooser, whose empty answer adds nothing, and the tool edit
    // reaches the editor.
    EXPECT_EQ(filesChosen, 1);
    dialog->EditProgramTool(0);
    EXPECT_EQ(toolsEdited, 1);
}

TEST_F(ProgramManagerTest, AnEditedToolMustPassTheCuttingToolCheck)
{
    open({givenEntry("/a", 10), givenEntry("/b", 20)});
    tools::ToolRecord ball = cuttingTool("B20");
    ball.kind = 1;
    // A ball tool of kind 1 with a fourth dimension of 10 fails the check, shows the check's
    // message and leaves the row on D10; with 30 it passes.
    ball.toolDims = {"20", "0", "0", "10"};
    std::optional<tools::ToolRecord> answer = ball;
    std::optional<tools::ToolRecord> offered;
    dialog->SetToolEditor([&](const tools::ToolRecord& tool) {
        offered = tool;
        return answer;
    });

    const auto doubleClickTool = [&](int row) {
        const QRect cellRect = list().visualRect(list().model()->index(row, 2));
        // A double click on the row's tool column opens the editor with the row's current tool.
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, cellRect.center());
    };
    clickRow(1);
    doubleClickTool(1);
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->name, "D10");
    EXPECT_EQ(messages, QStringList{QStringLiteral("球形刀参数错误")});
    EXPECT_EQ(cell(1, 2), QStringLiteral("D10"));

    ball.toolDims[3] = "30";
    answer = ball;
    messages.clear();
    doubleClickTool(1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(cell(1, 2), QStringLiteral("B20"));

    // A cancelled editor and a double click off the tool column change nothing.
    answer.reset();
    offered.reset();
    doubleClickTool(1);
    EXPECT_EQ(cell(1, 2), QStringLiteral("B20"));
    const QRect pathCell = list().visualRect(list().model()->index(1, 0));
    offered.reset();
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, pathCell.center());
    // A double click on the path column does not open the editor at all.
    EXPECT_FALSE(offered.has_value());

    dialog->OkButton()->click();
    // Only row 1 took the new tool, its dimensions included.
    EXPECT_EQ(dialog->Entries()[0].m_Tool.name, "D10");
    EXPECT_EQ(dialog->Entries()[1].m_Tool.name, "B20");
    EXPECT_EQ(dialog->Entries()[1].m_Tool.toolDims[3], "30");
}

TEST_F(ProgramManagerTest, ADoubleClickOnAToolOpensTheToolAndHolderDialogWithTheProgramsTool)
{
    open({givenEntry("/a", 10, "T1")});
    clickRow(0);
    std::optional<tools::ToolRecord> opened;
    // The next modal tool and holder dialog is answered with OK as soon as it opens, and its tool
    // is read back: the program's T1 is offered and kept.
    testsupport::answerNextModal<tools::ui::CToolHolderDlg>([&](tools::ui::CToolHolderDlg& editor) {
        editor.OnOkButton();
        opened = editor.Tool();
    });
    const QRect toolCell = list().visualRect(list().model()->index(0, 2));
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, toolCell.center());
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->name, "T1");
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(0, 2), QStringLiteral("T1"));
}

TEST_F(ProgramManagerTest, AfterACutOkAsksBeforeTheCutIsReset)
{
    open({givenEntry("/a", 10)}, true);
    answerYes = false;
    // With the reset question answered No the dialog stays open; answered Yes, 确定 accepts and
    // hides it.
    dialog->OkButton()->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("此操作将重置先前的切削，你确定要继续吗?")});
    EXPECT_TRUE(dialog->isVisible());
    answerYes = true;
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ProgramManagerTest, EnterDoesNotCloseTheDialog)
{
    open({givenEntry("/a", 10)});
    // Return and Enter are tried with focus on the list and then on the OK button; neither closes
    // the dialog or shows a box.
    for (QWidget* focus : {static_cast<QWidget*>(dialog->List()), static_cast<QWidget*>(dialog->OkButton())}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ProgramManagerTest, ColumnWidthsStartFromTheListsWidthAndAreKeptOnClose)
{
    open({});
    const int client = list().viewport()->width();
    // The defaults come from the viewport's width: with a client of 640 pixels, 640 * 5 / 16 = 200
    // for the path column and 640 * 5 / 32 = 100 for each of the next two.
    EXPECT_EQ(list().columnWidth(0), client * 5 / 16);
    EXPECT_EQ(list().columnWidth(1), client * 5 / 32);
    EXPECT_EQ(list().columnWidth(2), client * 5 / 32);
    list().setColumnWidth(0, 200);
    list().setColumnWidth(2, 90);
    dialog->CancelButton()->click();
    // Cancel saves the widths as three comma-separated numbers, the untouched middle one included,
    // and saves the window position too.
    EXPECT_EQ(QSettings().value(QStringLiteral("Settings/ProcListPos")).toString(),
              QStringLiteral("200,%1,90").arg(client * 5 / 32));
    EXPECT_TRUE(QSettings().contains(QStringLiteral("Settings/ProcManagerWinPos")));

    open({});
    EXPECT_EQ(list().columnWidth(0), 200);
    EXPECT_EQ(list().columnWidth(2), 90);

    // A value without three numbers is as good as none.
    dialog.reset();
    QSettings().setValue(QStringLiteral("Settings/ProcListPos"), QStringLiteral("200,90"));
    open({});
    EXPECT_EQ(list().columnWidth(0), client * 5 / 16);
}

}  // namespace
