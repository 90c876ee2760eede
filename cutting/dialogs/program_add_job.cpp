/*
 * Runs one program add on a std::jthread: the worker loads the file's lines, interprets them with
 * the given definition or the built-in dialect, builds a ProgramEntry and hands each outcome to
 * the UI thread with queueCall on the context object. The job owns the progress chain, a
 * RowProgress inside a StoppableProgress, and the message-box prompt, which the worker borrows by
 * reference. Start therefore joins any earlier worker before it replaces them. Stop flags both,
 * and the destructor stops and then joins.
 */
#include "cutting/dialogs/program_add_job.h"

#include "nc/interpret.h"
#include "nc/text_file_lines.h"
#include "platform/progress.h"
#include "platform/ui/message_box.h"
#include "platform/ui/queued_call.h"
#include "zmap/program_entry_maker.h"

#include <QObject>

#include <utility>

namespace cutting::dialogs {
namespace {

// The run's progress, handed to the row on the UI thread; the run rate-limits it.
class RowProgress final : public platform::IProgress {
public:
    RowProgress(QObject* context, std::function<void(std::int64_t)> range,
                std::function<void(std::int64_t)> position)
        : m_context(context), m_range(std::move(range)), m_position(std::move(position))
    {
    }
    // Both reports go through report, which queues the call rather than running it on the worker.
    void setRange(std::int64_t total) override { report(m_range, total); }
    void setPosition(std::int64_t position) override { report(m_position, position); }
    // This layer never reports a stop; the StoppableProgress that wraps it decides cancelled().
    bool cancelled() const override { return false; }

private:
    void report(const std::function<void(std::int64_t)>& to, std::int64_t value)
    {
        // An empty function is skipped, so an event set without range or position still works.
        if (to) {
            // The lambda holds its own copies of the function and the value; the call runs later
            // on the context's thread.
            platform::ui::queueCall(m_context, [to, value] { to(value); });
        }
    }

    QObject* m_context;
    std::function<void(std::int64_t)> m_range;
    std::function<void(std::int64_t)> m_position;
};

// The loader's messages in the manager's words.
class FileReadPrompt final : public platform::IUserPrompt {
public:
    explicit FileReadPrompt(platform::IUserPrompt& shown) : m_shown(shown) {}
    void message(std::string_view text, platform::MessageIcon icon) override
    {
        // Only the loader's exact missing-file text is replaced; every other message and each
        // choice passes through unchanged.
        m_shown.message(text == nc::kFileMissingMessage ? std::string_view(kProgramFileMissingMessage) : text, icon);
    }
    int choose(std::string_view text, platform::MessageIcon icon, std::span<const std::string> buttons,
               int escapeIndex) override
    {
        return m_shown.choose(text, icon, buttons, escapeIndex);
    }

private:
    platform::IUserPrompt& m_shown;
};

}  // namespace

ProgramAddJob::ProgramAddJob(QObject* context) : m_context(context) {}

ProgramAddJob::~ProgramAddJob()
{
    Stop();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void ProgramAddJob::Start(ProgramAddRequest request, ProgramRunSetup setup, ProgramAddEvents events)
{
    // The previous worker has reported its end and only returns.
    if (m_worker.joinable()) {
        // The join must come before the resets below, since the old worker holds references to the
        // progress and prompt they free.
        m_worker.join();
    }
    m_rowProgress = std::make_unique<RowProgress>(m_context, events.range, events.position);
    m_progress = std::make_unique<platform::StoppableProgress>(m_rowProgress.get());
    m_prompt = std::make_unique<platform::ui::MessageBoxPrompt>();
    // progress and prompt are references to the job's heap objects, which live until the next
    // Start or the destructor, both after a join; request, setup and events are moved into the
    // worker.
    m_worker = std::jthread([context = m_context, &progress = *m_progress, &prompt = *m_prompt,
                             request = std::move(request), setup = std::move(setup),
                             events = std::move(events)]() mutable {
        const auto report = [context](auto call) { platform::ui::queueCall(context, std::move(call)); };
        nc::TextFileLines text;
        {
            FileReadPrompt readPrompt(prompt);
            // A failed load, a file with no lines or no interpreter all end here before read is
            // reported, so failed gets false and no row exists to remove.
            if (!nc::LoadTextFileLines(request.file, text, &readPrompt, kMaxProgramLines) || text.lines.size() == 0
                || !setup.hasInterpreter) {
                report([failed = events.failed] { failed(false); });
                return;
            }
        }
        const auto lineCount = static_cast<unsigned>(text.lines.size());
        report([read = events.read, lineCount] { read(lineCount); });

        const nc::ViewProgramLines lines = text.View();
        nc::InterpretResult run = setup.definition
                                      ? nc::Interpret(*setup.definition, lines, setup.settings, progress, prompt)
                                      : nc::InterpretBuiltin(lines, setup.settings, progress, prompt);
        // The lines are not used after the run, so their memory goes before the entry is built.
        text = {};
        // A stopped run ends as failed even where it made records: they are freed here.
        if (!run.ok || progress.cancelled()) {
            run = {};
            report([failed = events.failed] { failed(true); });
            return;
        }
        zmap::ProgramEntry entry = zmap::MakeProgramEntry(std::move(run.records), run.extents, lineCount, request.tool,
                                                          std::move(request.entryPath));
        // The lambda is mutable so that the entry can be moved out of its capture into finished.
        report([finished = events.finished, entry = std::move(entry)]() mutable { finished(std::move(entry)); });
    });
}

// False before the first Start, when there is no progress yet.
bool ProgramAddJob::StopAsked() const { return m_progress && m_progress->cancelled(); }

// Before any Start both pointers are null and this does nothing.
void ProgramAddJob::Stop()
{
    if (m_progress) {
        m_progress->RequestStop();
    }
    if (m_prompt) {
        m_prompt->RequestStop();
    }
}

}  // namespace cutting::dialogs
