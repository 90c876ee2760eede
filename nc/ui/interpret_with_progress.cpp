#include "nc/ui/interpret_with_progress.h"

#include "nc/ui/load_progress_dialog.h"
#include "platform/ui/queued_call.h"

#include <QEventLoop>

#include <thread>

namespace nc::ui {

InterpretOutcome InterpretWithProgress(CNcInterpreter& interpreter, const ProgramLines& lines, RunSettings settings,
                                       platform::IUserPrompt* prompt, QWidget* parent)
{
    CLoadProgressDlg dialog(parent);
    LoadProgress progress(dialog);
    QEventLoop loop;
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { progress.Cancel(); });
    dialog.show();

    InterpretOutcome outcome;
    {
        // The worker only reads the lines, the settings and the prompt and writes outcome.ok; it is
        // joined before any of them goes away.
        std::jthread worker([&] {
            outcome.ok = interpreter.Run(lines, settings, &progress, prompt);
            platform::ui::queueCall(&loop, [&loop] { loop.quit(); });
        });
        loop.exec();
    }
    dialog.hide();
    outcome.cancelled = progress.cancelled();
    PathResults results = interpreter.TakeResults();
    if (outcome.cancelled) {
        outcome.ok = false;
        return outcome;
    }
    outcome.results = std::move(results);
    outcome.extents = interpreter.GetExtents();
    outcome.pathKind = interpreter.GetPathKind();
    return outcome;
}

}  // namespace nc::ui
