// The check engine's memory question asked from a worker, as the tool-path view owns it:
// the question goes through the view's prompt and shows on the UI thread, which keeps
// handling events; the user's 结束操作 ends the preparation, and a stop (the view cleared
// or closed) answers a question still open so that the worker can be joined. Also run
// under ThreadSanitizer (make tsan).
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "tests/gouge/check_fixture.h"

#include "gouge/gouge_check_model.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace {

QMessageBox* openQuestion()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

bool handleEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > testsupport::kHangBound.count()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A worker preparing a check whose cells of 0.0001 over a 100 wide path ask about memory.
struct PreparingWorker {
    explicit PreparingWorker(platform::IUserPrompt& prompt)
    {
        program.records.line(-50, -50, 1, 50, 50, 1);
        thread = std::jthread([this, &prompt] {
            gouge::CGougeCheckModel model(prompt);
            prepared = model.Prepare(gougetest::checkInput(program, *part, gougetest::flatTool("10"), list,
                                                           gougetest::checkSetting(0.0001f, true, false, false)));
            done = true;
        });
    }
    gougetest::CheckProgram program;
    modelgate::TrianglesHandle part = gougetest::plate(60.0f);
    std::vector<tools::ToolRecord> list;
    std::atomic<bool> prepared{true};
    std::atomic<bool> done{false};
    std::jthread thread;
};

// The question runs its own event loop on this thread: the answers come from a timer
// inside it, as a user's click would.
TEST(CheckPromptThread, EndOperationEndsThePreparationWhileTheUiThreadGoesOn)
{
    platform::ui::MessageBoxPrompt prompt;
    bool asked = false;
    testsupport::answerNextModal<QMessageBox>([&](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == QStringLiteral("结束操作")) {
                asked = true;
                button->click();
            }
        }
    });
    PreparingWorker worker(prompt);
    ASSERT_TRUE(handleEventsUntil([&] { return worker.done.load(); }));
    worker.thread.join();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(worker.prepared.load());
}

TEST(CheckPromptThread, AStopAnswersTheOpenQuestionSoThatTheWorkerIsJoined)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::optional<platform::ui::MessageBoxPrompt> prompt(std::in_place);
        std::optional<PreparingWorker> worker;
        bool joined = false;
        // As the view does when it is cleared or closed while the question is up: stop and
        // join, then let the prompt go.
        testsupport::answerNextModal<QMessageBox>([&](QMessageBox&) {
            prompt->RequestStop();
            worker->thread.join();
            joined = true;
        });
        worker.emplace(*prompt);
        ASSERT_TRUE(handleEventsUntil([&] { return joined; }));
        prompt.reset();
        EXPECT_FALSE(worker->prepared.load());
        EXPECT_TRUE(handleEventsUntil([] { return openQuestion() == nullptr; }));
    }
}

}  // namespace
