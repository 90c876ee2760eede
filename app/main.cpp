// Quorel: the program's entry.
//
// Environment: QUOREL_APP_FOLDER, when set, stands for the executable's folder (the
// folder that holds Config/, Controller/, Resource/ and Help/); the single-instance lock
// lives in XDG_RUNTIME_DIR (else /tmp).

#include "app/quorel_app.h"

#include "app/command_line.h"
#include "app/cutting_settings_command.h"
#include "app/doc/part_dialogs.h"
#include "app/doc/part_document_commands.h"
#include "app/doc/quorel_doc.h"
#include "app/find_view.h"
#include "app/frame/cutting_view_install.h"
#include "app/frame/program_doc_template.h"
#include "app/doc/toolpath_part_commands.h"
#include "app/frame/toolpath_view_install.h"
#include "app/main_frame.h"
#include "app/running_transfers.h"
#include "app/simulator_settings_command.h"
#include "app/transfer_commands.h"
#include "cutting/dialogs/part_operation_dlg.h"
#include "modelgate/out_of_memory.h"
#include "platform/ui/gl_format.h"
#include "platform/ui/message_box.h"
#include "platform/ui/translations.h"
#include "tools/ui/tool_list_dlg.h"
#include "toolpath/ui/simu_view.h"
#include "transfer/ui/comm_monitor_dlg.h"

int main(int argc, char** argv)
{
    // Runs before the application object is made, so the default GL format is already set for
    // every window created after.
    platform::ui::setDefaultGlFormat();
    // The part library has no UI of its own: its out-of-memory report is our message box,
    // shown from whichever thread met it.
    modelgate::SetOutOfMemoryHandler(
        [] { platform::ui::showMessage(QStringLiteral("内存不足"), QMessageBox::Critical); });

    // Lives on main's stack; every callback registered below holds it by reference, so it must
    // stay alive until ExitInstance has returned.
    quorel::CQuorelApp app(argc, argv);
    platform::ui::installChineseTranslations(app);
    quorel::InstallProgramDocTemplate(app, [&app](quorel::CProgramDocTemplate& documents) {
        // The simulation columns' views.
        quorel::InstallToolpathView(documents, app);
        // Part commands for the tool-path side join the document's command groups right after the
        // tool-path view is installed.
        documents.CommandGroups().document.add(quorel::ToolpathPartCommands);
        quorel::InstallCuttingView(documents, app);
        // A new dialog is built on each call and shown modally, so it always edits the current
        // tool list of the document passed in.
        documents.SetToolListDialog([&app](quorel::CQuorelDoc& document) {
            // The current tool on offer is the active document's tool-path view's.
            const auto currentTool = []() -> std::optional<tools::ToolRecord> {
                const auto* view = quorel::FindActiveViewOfClass<toolpath::SimuView>();
                // With no active tool-path view there is no current tool to offer, and the dialog
                // gets nullopt.
                return view != nullptr ? std::optional(view->GetCurrentTool()) : std::nullopt;
            };
            tools::ui::ToolPageServices services{currentTool,
                                                 [&app] { return app.General().metric; },
                                                 [&app] { return app.AppFolder(); }};
            // Uses the same file-name length check that the tool-path view's services use.
            tools::ui::CToolListDlg dialog(document.ToolList(), std::move(services),
                                           tools::ui::toolListFileDialogs(&quorel::isValidFileNameLength));
            dialog.exec();
        });
        documents.SetPartOperationDialog([&app](quorel::CQuorelDoc& document) {
            // The refresh callback lets the dialog redraw only this document's part views when the
            // part changes.
            cutting::dialogs::CPartOperationDlg dialog(document.GetPartTriangles(), app.General().smallLength(),
                                                       [&document] { document.RefreshPartViews(); });
            dialog.exec();
        });
        documents.SetPartImportDialog(&quorel::partImportDialogFor);
        documents.SetPartExportDialog(&quorel::runSavePartDialog);
        documents.CommandGroups().document.add(&quorel::addPartDocumentCommands);
    });
    // CMainFrame's constructor applies the frame groups and builds the monitor from the factory,
    // so all of these registrations must come before InitInstance.
    app.AppCommandGroups().add(&quorel::addSimulatorSettingsCommand);
    app.AppCommandGroups().add(&quorel::addCuttingSettingsCommand);
    app.FrameCommandGroups().add([&app](quorel::CommandSet& commands, quorel::CMainFrame&) {
        quorel::addSimulatorColorsCommand(commands, app);
    });
    // The frame's IsTransferRunning is true when this count is above zero.
    app.SetRunningTransferCount(&quorel::runningTransferCount);
    app.FrameCommandGroups().add([](quorel::CommandSet& commands, quorel::CMainFrame& frame) {
        quorel::addTransferCommands(commands, frame, quorel::transferDialogs());
    });
    app.SetCommMonitorFactory([&app](QWidget* parent, quorel::ICommMonitorHost& host) {
        return std::make_unique<transfer::ui::CCommMonitorDlg>(parent, host, app.ConfigFolder(),
                                                               app.AppFolder() / "Resource");
    });
    // On a failed start the event loop is skipped, but ExitInstance still runs and its result
    // becomes the exit code.
    if (!app.InitInstance(quorel::startupOptionsFromEnvironment(), QCoreApplication::arguments())) {
        return app.ExitInstance();
    }
    const int result = QApplication::exec();
    const int exitResult = app.ExitInstance();
    // A nonzero event-loop code wins. For example, exec 1 and ExitInstance 3 give 1, while exec 0
    // and ExitInstance 3 give 3.
    return result != 0 ? result : exitResult;
}
