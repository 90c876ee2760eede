// The child of the fresh-process benchmarks: one run opens one program as the program
// itself does and exits, so each sample pays for fresh memory, as a user's open does.
//   open_program_child show <file>          document load, then the first painted screen
//   open_program_child interpret <file> <definition.ctl>
//                                           the editor's load, then an interpreter run
// The child ends as soon as its work is done, without taking itself apart: the user
// waits for the screen or the tool path, not for that. Prints the phases' times ("load_ms=... next_ms=... lines=...") on its standard output;
// the exit code is 0 only when the file was opened (and, interpreting, the run succeeded).

#include "editor/bench_editor_host.h"

#include <cstdlib>

#include "app/doc/quorel_doc.h"
#include "editor/model/program_text_reader.h"
#include "editor/view/quorel_view.h"
#include "nc/nc_interpreter.h"

#include "support/child_session.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Counts the editor's paints.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

int showProgram(const char* path)
{
    const Clock::time_point start = Clock::now();
    int argc = 1;
    char name[] = "open_program_child";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const settings::EditorSettings editorSettings = benchsupport::benchEditorSettings();
    settings::GeneralSettings general;
    settings::PathSettings paths;
    quorel::DocumentServices services;
    services.general = &general;
    services.editor = &editorSettings;
    services.paths = &paths;
    const QString file = QString::fromLocal8Bit(path);
    services.pendingOpenPath = [file] { return file; };
    services.setCaretStatusText = [](const QString&) {};
    std::unique_ptr<quorel::CQuorelDoc> document = quorel::CQuorelDoc::Create(std::move(services));
    if (!document) {
        return 2;
    }
    editor::CQuorelView view(*document);
    document->AddView(&view);
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    view.resize(1280, 1024);
    view.OnInitialUpdate();
    document->MarkSaved();
    view.show();
    const double startupMs = millisecondsSince(start);
    const Clock::time_point load = Clock::now();
    bool failed = false;
    QObject::connect(document.get(), &quorel::CQuorelDoc::loadFailed, [&failed] { failed = true; });
    document->LoadProgramText();
    if (failed || view.GetLineCount() == 0) {
        return 3;
    }
    const double loadMs = millisecondsSince(load);
    const Clock::time_point paint = Clock::now();
    // The first screen: as soon as the window is exposed, the pending update is painted.
    while (counter.paints == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (view.windowHandle() != nullptr && view.windowHandle()->isExposed()) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&view, &request);
        }
        if (millisecondsSince(paint) > 10'000) {
            return 4;
        }
    }
    std::printf("startup_ms=%.3f load_ms=%.3f next_ms=%.3f lines=%d\n", startupMs, loadMs, millisecondsSince(paint),
                view.GetLineCount());
    benchchild::leave(benchchild::kShown);
}

int interpretProgram(const char* path, const char* definition)
{
    const Clock::time_point load = Clock::now();
    editor::CTextEditor program;
    if (program.LoadFile(path) != editor::LoadStatus::Loaded) {
        return 3;
    }
    const double loadMs = millisecondsSince(load);
    const Clock::time_point run = Clock::now();
    nc::CNcInterpreter interpreter{std::filesystem::path(definition)};
    if (!interpreter.IsControllerLoaded()) {
        return 5;
    }
    const editor::ProgramTextReader lines(program.Text());
    if (!interpreter.Run(lines, {})) {
        return 6;
    }
    const nc::PathResults results = interpreter.TakeResults();
    std::printf("startup_ms=0 load_ms=%.3f next_ms=%.3f lines=%d items=%zu\n", loadMs, millisecondsSince(run),
                program.GetLineCount(), results.items.size());
    benchchild::leave(benchchild::kShown);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "show") == 0) {
        return showProgram(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "interpret") == 0) {
        return interpretProgram(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: open_program_child show <file> | interpret <file> <definition.ctl>\n");
    return 1;
}
