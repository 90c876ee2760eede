#include "nc/ui/interpret_with_progress.h"
#include "nc/ui/load_progress_dialog.h"

#include "run_fixture.h"

#include "support/recording_prompt.h"
#include "support/thread_count.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> generatedProgram(int moves)
{
    std::vector<std::string> lines{"%\r\n", "G0 X0 Y0 Z5\r\n"};
    lines.reserve(static_cast<std::size_t>(moves) + 2);
    for (int i = 0; i < moves; ++i) {
        lines.push_back("G1 X" + std::to_string(i % 100) + " Y" + std::to_string(i % 37) + " Z-1 F500\r\n");
    }
    return lines;
}

nc::ui::CLoadProgressDlg* visibleDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<nc::ui::CLoadProgressDlg*>(w); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Watches for the dialog while the run goes on; acts once it has shown some progress.
class DialogWatcher {
public:
    explicit DialogWatcher(bool cancel) : m_cancel(cancel)
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }

    bool saw = false;
    bool cancelled = false;
    int maximum = -1;
    QString cancelText;
    QString title;
    std::size_t workersWhileShown = 0;

private:
    void look()
    {
        nc::ui::CLoadProgressDlg* dialog = visibleDialog();
        if (dialog == nullptr) {
            return;
        }
        saw = true;
        workersWhileShown = std::max(workersWhileShown, testsupport::unnamedWorkerCount());
        maximum = dialog->maximum();
        title = dialog->windowTitle();
        if (auto* button = dialog->findChild<QPushButton*>(); button != nullptr) {
            cancelText = button->text();
            if (m_cancel && !cancelled && dialog->value() > 0) {
                cancelled = true;
                button->click();
            }
        }
    }

    bool m_cancel;
    QTimer m_timer;
};

TEST(LoadProgressDialog, CancelStopsTheRunWithNothingHandedOnAndNoMessage)
{
    nctest::Interpreter nc;
    const auto lines = generatedProgram(200000);
    testsupport::RecordingPrompt prompt;
    nc::RunSettings settings;
    settings.checkGrammar = true;
    DialogWatcher watcher(true);
    const nc::ui::InterpretOutcome outcome =
        nc::ui::InterpretWithProgress(nc.object(), nc::StringProgramLines(lines), settings, &prompt);
    EXPECT_TRUE(watcher.saw);
    // The one worker of the run, gone once it returned.
    EXPECT_EQ(watcher.workersWhileShown, 1u);
    EXPECT_EQ(testsupport::unnamedWorkerCount(), 0u);
    EXPECT_TRUE(watcher.cancelled);
    EXPECT_EQ(watcher.maximum, 200002);
    EXPECT_EQ(watcher.cancelText, QStringLiteral("取消"));
    EXPECT_TRUE(watcher.title.isEmpty());
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.results.items.empty());
    EXPECT_TRUE(outcome.results.lines.empty());
    EXPECT_TRUE(prompt.entries().empty());
    EXPECT_EQ(visibleDialog(), nullptr);
}

// Without Cancel the records come back, and a question the run asks on its worker is
// answered while the dialog is up.
TEST(LoadProgressDialog, RunToTheEndHandsOnTheRecords)
{
    nctest::Interpreter nc;
    auto lines = generatedProgram(20000);
    lines.push_back("G1 X1 F0\r\n");
    testsupport::RecordingPrompt prompt;
    prompt.answerNext("确定");
    nc::RunSettings settings;
    settings.checkGrammar = true;
    DialogWatcher watcher(false);
    const nc::ui::InterpretOutcome outcome =
        nc::ui::InterpretWithProgress(nc.object(), nc::StringProgramLines(lines), settings, &prompt);
    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.results.lines.size(), 20001u);
    EXPECT_EQ(prompt.texts(), (std::vector<std::string>{"程序错误:刀具进给为0，行数: 20003"}));
    EXPECT_EQ(visibleDialog(), nullptr);
}

// A run started before other work and collected after it: its worker may have ended
// with its end delivered (events handled meanwhile) or still queued (the thread busy).
// Either way the records come back and nothing waits for an end already past.
TEST(LoadProgressDialog, ARunStartedEarlyIsCollectedAfterOtherWork)
{
    for (const bool eventsHandledMeanwhile : {true, false}) {
        SCOPED_TRACE(eventsHandledMeanwhile);
        nctest::Interpreter nc;
        const auto text = generatedProgram(2000);
        const nc::StringProgramLines lines(text);
        nc::ui::CInterpretRun run(nc.object(), lines, nc::RunSettings{});
        while (testsupport::unnamedWorkerCount() != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (eventsHandledMeanwhile) {
            QApplication::processEvents();
        }
        const nc::ui::InterpretOutcome outcome = run.Wait();
        EXPECT_TRUE(outcome.ok);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.results.lines.size(), 2000u);
        EXPECT_EQ(visibleDialog(), nullptr);
    }
}

// A run dropped before it is collected (its view closed first) stops, leaves no worker,
// no dialog and no records in the interpreter.
TEST(LoadProgressDialog, ARunDroppedBeforeItIsCollectedStops)
{
    nctest::Interpreter nc;
    const auto text = generatedProgram(200000);
    const nc::StringProgramLines lines(text);
    testsupport::RecordingPrompt prompt;
    {
        nc::ui::CInterpretRun run(nc.object(), lines, nc::RunSettings{}, &prompt);
        QApplication::processEvents();
    }
    EXPECT_EQ(testsupport::unnamedWorkerCount(), 0u);
    EXPECT_EQ(visibleDialog(), nullptr);
    EXPECT_TRUE(nc.object().TakeResults().lines.empty());
    EXPECT_TRUE(prompt.entries().empty());
}

}  // namespace
