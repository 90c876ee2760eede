// The program manager's add worker against the dialog's end: the dialog goes while the
// worker's run waits on the interpreter's question in a real message box, and the worker
// is joined without a hang. Also run under ThreadSanitizer (label tsan).

#include "program_manager_fixture.h"

#include "support/modal_answer.h"
#include "support/thread_count.h"

#include <QMessageBox>

namespace {

using namespace programmanagertest;

constexpr std::string_view kAsksOnLine3 = "G0 X0 Y0 Z5\r\nG1 X10 Y0 Z0 F500\r\nG1 X20 F0\r\nG1 X0 Y10 F500\r\n";

TEST_F(ProgramManagerFixture, ClosingTheDialogWhileTheRunAsksJoinsTheWorker)
{
    zmap::ProgramEntry given = givenEntry("/a", 10);
    const std::weak_ptr<const nc::PathResults> givenRecords = given.m_RecordsOwner;
    open({given});
    bool asked = false;
    bool workerWhileAsked = false;
    // The question's box is up on the UI thread while the worker waits for its answer: the
    // dialog goes from under it, as its owner's end would take it.
    testsupport::answerNextModal<QMessageBox>([&](QMessageBox& box) {
        asked = box.text().startsWith(QStringLiteral("程序错误:刀具进给为0"));
        workerWhileAsked = testsupport::unnamedWorkerCount() == 1;
        dialog.reset();
    });
    dialog->AddProgramFile(file("asks.nc", kAsksOnLine3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog == nullptr; }, testsupport::kHangBound.count()));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(workerWhileAsked);
    EXPECT_EQ(testsupport::unnamedWorkerCount(), 0u);
    // The box the question opened is closed with the dialog.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; },
                                testsupport::kHangBound.count()));
    EXPECT_FALSE(givenRecords.expired());
}

TEST_F(ProgramManagerFixture, AddsOneAfterAnotherEachOnAWorkerJoinedBeforeTheNext)
{
    open({});
    const QString program = file("p.nc", kThreeMoves);
    platform::ui::ScopedMessageInterceptor silent([](const platform::ui::MessageRequest&) { return 0; });
    for (int i = 0; i < 8; ++i) {
        dialog->AddProgramFile(program);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->IsAdding(); }, testsupport::kHangBound.count()));
    }
    EXPECT_EQ(dialog->List()->topLevelItemCount(), 8);
    EXPECT_LE(testsupport::unnamedWorkerCount(), 1u);
    dialog.reset();
    EXPECT_EQ(testsupport::unnamedWorkerCount(), 0u);
}

}  // namespace
