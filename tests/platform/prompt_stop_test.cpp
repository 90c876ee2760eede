// A worker waiting on a question while its owner stops and joins it on the UI thread.

#include "platform/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string kButtons[] = {"确定", "终止操作"};
constexpr int kEscape = 1;

// The box is open on the UI thread when the owner stops and joins from inside its event
// loop: the join completes, the worker hears the cancel choice and the box goes away.
TEST(PromptStop, StopWhileTheBoxIsOpenAnswersCancelAndTheJoinCompletes)
{
    platform::ui::MessageBoxPrompt prompt;
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = prompt.choose("程序错误", platform::MessageIcon::Question, kButtons, kEscape); });
    bool joined = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (joined || QApplication::activeModalWidget() == nullptr) {
            return;
        }
        prompt.RequestStop();
        worker.join();
        joined = true;
    });
    poll.start();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!(joined && QApplication::activeModalWidget() == nullptr) && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    poll.stop();
    ASSERT_TRUE(joined);
    EXPECT_EQ(answer, kEscape);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The same with a message the worker waits on: the box closes and the join completes.
TEST(PromptStop, StopWhileAMessageIsOpenClosesItAndTheJoinCompletes)
{
    platform::ui::MessageBoxPrompt prompt;
    std::atomic<bool> told{false};
    std::thread worker([&] {
        prompt.message("文件不存在或损坏，请重新选择", platform::MessageIcon::Error);
        told = true;
    });
    bool joined = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (joined || QApplication::activeModalWidget() == nullptr) {
            return;
        }
        prompt.RequestStop();
        worker.join();
        joined = true;
    });
    poll.start();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!(joined && QApplication::activeModalWidget() == nullptr) && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    poll.stop();
    ASSERT_TRUE(joined);
    EXPECT_TRUE(told);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A box that does not wait sits where it is told, and each keeps its own place; closing
// one runs its own continuation.
TEST(PromptStop, BoxesThatDoNotWaitKeepTheirOwnPlaces)
{
    std::vector<int> closed;
    platform::ui::showMessageAt(QStringLiteral("机床A程序发送结束"), QMessageBox::Information, QPoint(250, 150),
                                [&] { closed.push_back(1); });
    platform::ui::showMessageAt(QStringLiteral("机床B程序接收结束"), QMessageBox::Information, QPoint(40, 60),
                                [&] { closed.push_back(2); });
    QCoreApplication::processEvents();
    std::vector<QMessageBox*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
            boxes.push_back(box);
        }
    }
    ASSERT_EQ(boxes.size(), 2u);
    for (QMessageBox* box : boxes) {
        const bool first = box->text().contains(QLatin1Char('A'));
        EXPECT_EQ(box->pos(), first ? QPoint(250, 150) : QPoint(40, 60));
        EXPECT_FALSE(box->isModal());
    }
    QMessageBox* second = boxes[0]->text().contains(QLatin1Char('B')) ? boxes[0] : boxes[1];
    second->accept();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, std::vector<int>{2});
}

// The question is still queued when the UI thread stops and joins without running its
// events: no deadlock, the cancel choice, and the box is never shown afterwards. Later
// questions answer the cancel choice at once.
TEST(PromptStop, StopBeforeTheBoxIsShownAnswersCancelAndShowsNothing)
{
    platform::ui::MessageBoxPrompt prompt;
    std::atomic<bool> asking{false};
    std::atomic<int> answer{-1};
    std::thread worker([&] {
        asking = true;
        answer = prompt.choose("程序错误", platform::MessageIcon::Question, kButtons, kEscape);
    });
    while (!asking) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(20ms);
    prompt.RequestStop();
    worker.join();
    EXPECT_EQ(answer, kEscape);

    bool boxShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = QApplication::activeModalWidget()) {
            boxShown = true;
            box->close();
        }
    });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(boxShown);

    std::thread later([&] { answer = prompt.choose("再问", platform::MessageIcon::Question, kButtons, kEscape); });
    later.join();
    EXPECT_EQ(answer, kEscape);
}

}  // namespace
