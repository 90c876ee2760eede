// The child of the open-to-fitted benchmark: one run of the program as a user meets it.
//   open_toolpath_child <app folder> <program file>
// It starts the program on the app folder (its factory settings and controller
// definition), opens the program file, starts the simulation (程序模拟/开始) and ends at the
// first frame the tool-path view shows after its fitted view is set. Prints its phases
// ("startup_ms=... open_ms=... first_frame_ms=... load_ms=... paint_ms=... lines=...
// items=..."; first_frame_ms and load_ms count from the start of the simulation); exits with
// 0 only when the program was interpreted and the frame shown. Any message box ends it
// (exit code 5): nothing waits for an answer in a benchmark.

#include "app/doc/quorel_doc.h"
#include "app/doc/toolpath_part_commands.h"
#include "app/frame/child_frame.h"
#include "app/frame/program_doc_template.h"
#include "app/frame/toolpath_view_install.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"

#include "docview/command_ids.h"
#include "editor/view/quorel_view.h"
#include "platform/ui/gl_format.h"
#include "platform/ui/message_box.h"
#include "toolpath/ui/simu_view.h"

#include "support/child_session.h"

#include <QApplication>
#include <QMdiArea>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace benchchild;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: open_toolpath_child <app folder> <program file>\n");
        return kUsage;
    }
    const Clock::time_point start = Clock::now();
    // The tool-path view draws with GL: on the X display whatever platform the caller set.
    qputenv("QT_QPA_PLATFORM", "xcb");
    platform::ui::setDefaultGlFormat();
    int qtArgc = 1;
    quorel::CQuorelApp app(qtArgc, argv);
    platform::ui::ScopedMessageInterceptor messages([](const platform::ui::MessageRequest& request) -> int {
        std::fprintf(stderr, "message: %s\n", request.text.toUtf8().constData());
        leave(kMessage);
    });
    quorel::CProgramDocTemplate* documents = nullptr;
    quorel::InstallProgramDocTemplate(app, [&app, &documents](quorel::CProgramDocTemplate& made) {
        documents = &made;
        quorel::InstallToolpathView(made, app);
        made.CommandGroups().document.add(quorel::ToolpathPartCommands);
    });
    const std::filesystem::path appFolder = argv[1];
    if (!app.InitInstance({appFolder, appFolder}, QStringList{QStringLiteral("quorel")}) || documents == nullptr) {
        return kNotStarted;
    }
    app.MainFrame()->resize(1280, 1000);
    const double startupMs = millisecondsSince(start);

    const Clock::time_point open = Clock::now();
    app.OpenDocumentByName(QString::fromLocal8Bit(argv[2]));
    quorel::CChildFrame* frame = documents->ActiveFrame();
    auto* document = dynamic_cast<quorel::CQuorelDoc*>(app.ActiveDocument());
    if (frame == nullptr || document == nullptr) {
        return kNotOpened;
    }
    const double openMs = millisecondsSince(open);

    const Clock::time_point load = Clock::now();
    app.MainFrame()->MdiArea()->setActiveSubWindow(frame);
    if (!app.MainFrame()->Commands().execute(cmd::StartSimulation)) {
        return kNoView;
    }
    auto* view = dynamic_cast<toolpath::SimuView*>(frame->ToolpathView());
    if (view == nullptr) {
        return kNoView;
    }
    // The load sets the fitted view and then enables the commands: a frame shown after
    // that shows the fitted picture, and the child ends as it is swapped (whatever else
    // the event loop would do after it is not waited for).
    double loadMs = 0;
    double firstFrameMs = 0;  // the view's first frame of all: its column shown, GL made
    QObject::connect(view, &QOpenGLWidget::frameSwapped, [&] {
        const double swappedMs = millisecondsSince(load);
        if (firstFrameMs == 0) {
            firstFrameMs = swappedMs;
        }
        if (!view->IsSimulationLoaded()) {
            return;
        }
        if (loadMs == 0) {
            loadMs = swappedMs;
        }
        const int lines = document->EditorView() != nullptr ? document->EditorView()->GetLineCount() : 0;
        std::printf("startup_ms=%.3f open_ms=%.3f first_frame_ms=%.3f load_ms=%.3f paint_ms=%.3f lines=%d items=%d\n",
                    startupMs, openMs, firstFrameMs, loadMs, swappedMs - loadMs, lines, view->Counts().items);
        leave(kShown);
    });
    runUntil(load, [&] {
        if (loadMs == 0 && view->IsSimulationLoaded()) {
            loadMs = millisecondsSince(load);
        }
        return false;
    });
    return kHung;
}
