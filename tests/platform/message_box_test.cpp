/*
 * Tests for showMessage and MessageBoxPrompt under a running QApplication. showMessage blocks in a
 * modal loop, so each test first queues a zero-delay timer. Once the box's loop runs, that timer
 * finds the active QMessageBox, reads it and clicks a button. The last test answers through
 * ScopedMessageInterceptor instead of a box, and checks that a worker thread's question is served
 * on the UI thread.
 */
#include "platform/ui/message_box.h"
#include "platform/ui/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using platform::ui::MessageRequest;

TEST(MessageBox, ShowsTheCaptionAndIsAnsweredThroughItsButtons)
{
    QString caption;
    // A zero-delay timer fires only once the modal box's own event loop is running, so the box
    // already exists.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    const auto answer = platform::ui::showMessage(QStringLiteral("你确定要退出程序吗?"), QMessageBox::Question,
                                                  QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(caption, "Quorel");
}

TEST(MessageBox, StandardButtonsSpeakChinese)
{
    // Translations must be installed before the box is built for its button texts to change.
    ASSERT_TRUE(platform::ui::installChineseTranslations(*QApplication::instance()));
    QString okText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        okText = box->button(QMessageBox::Ok)->text();
        box->button(QMessageBox::Ok)->click();
    });
    platform::ui::showMessage("x", QMessageBox::Information);
    // The '&' mnemonic marker is stripped before comparing.
    EXPECT_EQ(okText.remove('&'), QStringLiteral("确定"));
}

TEST(MessageBox, AWorkersQuestionIsAskedOnTheUiThread)
{
    std::thread::id askedOn;
    platform::ui::ScopedMessageInterceptor intercept([&](const MessageRequest& r) {
        askedOn = std::this_thread::get_id();
        // The returned index picks the answer, here 1.
        return r.choices.indexOf(QStringLiteral("终止操作"));
    });
    platform::ui::MessageBoxPrompt prompt;
    std::atomic<int> answer{-1};
    std::thread worker([&] {
        const std::string buttons[] = {"确定", "终止操作"};
        answer = prompt.choose("程序错误", platform::MessageIcon::Error, buttons, 1);
    });
    // The worker's call is answered as soon as the UI thread runs its events.
    while (answer < 0) {
        // Ten-millisecond slices keep the UI thread serving the worker's queued request until the
        // atomic answer is set.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    worker.join();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(askedOn, std::this_thread::get_id());
}
