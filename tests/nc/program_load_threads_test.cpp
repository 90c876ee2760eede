// The tool-path load of an edited program: the interpretation runs on its worker over a
// snapshot of the editor's text, while the UI thread shows the progress dialog, answers
// the run's question and the user goes on editing. Also run under ThreadSanitizer (label
// tsan).

#include "nc/ui/interpret_with_progress.h"

#include "editor/model/program_text_reader.h"
#include "run_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kMoves = 4000;
constexpr int kEdits = 200;

// Moves with a zero feed halfway, whose question holds the run there.
std::vector<std::string> programLines()
{
    std::vector<std::string> lines{"%", "G0 X0 Y0 Z5"};
    for (int i = 0; i < kMoves; ++i) {
        lines.push_back(i == kMoves / 2 ? "G1 X1 F0"
                                        : "G1 X" + std::to_string(i % 100) + " Y" + std::to_string(i % 37) + " F500");
    }
    lines.push_back("M30");
    return lines;
}

// Answers "continue" from the run's worker once the UI thread opens the gate.
class GatedPrompt final : public platform::IUserPrompt {
public:
    void message(std::string_view, platform::MessageIcon) override {}
    int choose(std::string_view, platform::MessageIcon, std::span<const std::string>, int) override
    {
        std::unique_lock lock(m_mutex);
        m_asked = true;
        m_changed.wait_for(lock, 60s, [this] { return m_open; });
        return 0;
    }
    bool asked() const
    {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_asked = false;
    bool m_open = false;
};

TEST(ProgramLoadThreads, EditsDuringTheLoadLeaveTheRecordsOfTheProgramAsItWasWhenTheLoadBegan)
{
    const std::vector<std::string> lines = programLines();
    nc::RunSettings settings;
    settings.checkGrammar = true;

    GatedPrompt answered;
    answered.open();
    nctest::Interpreter reference;
    ASSERT_TRUE(reference.object().Run(nc::StringProgramLines(lines), settings, nullptr, &answered));
    const std::string expected = nctest::RecordsAsText(reference.object().TakeResults());

    editor::CProgramText text;
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    ASSERT_EQ(text.InsertLines(0, views), editor::TextError::None);
    const editor::ProgramTextReader snapshot(text);

    // While the run waits on its question the user edits the lines it has yet to read,
    // then the question is answered and the run reads on.
    GatedPrompt prompt;
    int edits = 0;
    QTimer editor;
    QObject::connect(&editor, &QTimer::timeout, [&] {
        if (!prompt.asked()) {
            return;
        }
        const int line = kMoves / 2 + 3 + (edits * 37) % (kMoves / 2 - 10);
        EXPECT_EQ(text.SetLine(line, "G1 X" + std::to_string(edits) + " Y-9 F100"), editor::TextError::None);
        if (edits % 10 == 0) {
            EXPECT_EQ(text.EraseLines(line + 1, 1), editor::TextError::None);
        }
        if (++edits == kEdits) {
            editor.stop();
            prompt.open();
        }
    });
    editor.start(0);

    nctest::Interpreter loading;
    const nc::ui::InterpretOutcome outcome =
        nc::ui::InterpretWithProgress(loading.object(), snapshot, settings, &prompt);
    EXPECT_EQ(edits, kEdits);
    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(nctest::RecordsAsText(outcome.results), expected);
    EXPECT_NE(text.Line(kMoves / 2 + 3), lines[kMoves / 2 + 3]);
}

}  // namespace
