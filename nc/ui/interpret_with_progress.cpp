#include "nc/ui/interpret_with_progress.h"

#include "nc/ui/load_progress_dialog.h"
#include "platform/ui/queued_call.h"

#include <QEventLoop>

namespace nc::ui {

CInterpretRun::CInterpretRun(CNcInterpreter& interpreter, const ProgramLines& lines, RunSettings settings,
                             platform::IUserPrompt* prompt, QWidget* parent)
    : m_interpreter(interpreter),
      m_dialog(std::make_unique<CLoadProgressDlg>(parent)),
      m_progress(std::make_unique<LoadProgress>(*m_dialog))
{
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, m_dialog.get(), [this] { m_progress->Cancel(); });
    m_dialog->show();
    // The worker only reads the lines, the settings and the prompt and writes m_ok; it is
    // joined before any of them goes away. Its end reaches this thread through the dialog,
    // whose queued calls go with it.
    m_worker = std::jthread([this, &lines, settings, prompt] {
        m_ok = m_interpreter.Run(lines, settings, m_progress.get(), prompt);
        platform::ui::queueCall(m_dialog.get(), [this] {
            m_ended = true;
            if (m_waiting != nullptr) {
                m_waiting->quit();
            }
        });
    });
}

CInterpretRun::~CInterpretRun()
{
    if (m_worker.joinable()) {
        m_progress->Cancel();
        m_worker.join();
        m_interpreter.TakeResults();  // a cancelled run's records are not kept
    }
}

InterpretOutcome CInterpretRun::Wait()
{
    if (!m_ended) {
        QEventLoop loop;
        m_waiting = &loop;
        loop.exec();
        m_waiting = nullptr;
    }
    m_worker.join();
    m_dialog->hide();
    InterpretOutcome outcome;
    outcome.ok = m_ok;
    outcome.cancelled = m_progress->cancelled();
    PathResults results = m_interpreter.TakeResults();
    if (outcome.cancelled) {
        outcome.ok = false;
        return outcome;
    }
    outcome.results = std::move(results);
    outcome.extents = m_interpreter.GetExtents();
    outcome.pathKind = m_interpreter.GetPathKind();
    return outcome;
}

InterpretOutcome InterpretWithProgress(CNcInterpreter& interpreter, const ProgramLines& lines, RunSettings settings,
                                       platform::IUserPrompt* prompt, QWidget* parent)
{
    return CInterpretRun(interpreter, lines, settings, prompt, parent).Wait();
}

}  // namespace nc::ui
