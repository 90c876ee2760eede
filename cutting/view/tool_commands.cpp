/*
 * Registers the cutting view's tool commands and runs them, with the dialogs' services from
 * ToolDialogServices. The tool-and-holder dialog edits a copy of the view's tool, which is written
 * back only after acceptance, an agreed reset and the shape check. The library dialog runs modal
 * and nothing is taken back from it.
 */
#include "cutting/view/tool_commands.h"

#include "cutting/view/solid_cut_view.h"

#include "docview/command_ids.h"
#include "docview/frame_services.h"
#include "docview/simulation_command_rules.h"
#include "platform/app_paths.h"
#include "platform/ui/message_box.h"
#include "settings/general_settings.h"
#include "tools/ui/tool_holder_dlg.h"
#include "tools/ui/tool_library_dlg.h"
#include "zmap/tool_shape.h"

#include <QPointer>

namespace cutting {

void ToolCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    const auto enabled = [&view](int id) {
        return [&view, id] { return quorel::CuttingCommandEnabled(view, id).value_or(false); };
    };
    commands.add(cmd::CutToolAndHolder, {[&view] { OnToolAndHolder(view); }, enabled(cmd::CutToolAndHolder)});
    commands.add(cmd::CutToolLibrary, {[&view] { OnToolLibrary(view); }, enabled(cmd::CutToolLibrary)});
}

tools::ui::ToolPageServices ToolDialogServices(const CSolidCutView& view)
{
    const SolidCutViewServices& services = view.Services();
    quorel::IAppServices& app = services.app;
    // The tool getter holds the view through a QPointer, so once the view is destroyed it yields
    // no tool. The unit is read from the application at each call, and the folder falls back to
    // platform::appFolder when the view has no appFolder function.
    return {[guarded = QPointer<const CSolidCutView>(&view)]() -> std::optional<tools::ToolRecord> {
                return guarded != nullptr ? std::optional(guarded->Settings().tool) : std::nullopt;
            },
            [&app] { return app.General().metric; },
            services.appFolder ? services.appFolder : [] { return platform::appFolder(); }};
}

void OnToolAndHolder(CSolidCutView& view)
{
    const std::unique_ptr<tools::ui::CToolHolderDlg> dialog =
        tools::ui::CToolHolderDlg::ForRecord(view.Settings().tool, ToolDialogServices(view));
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    // Sampled once before the question, so the reset below follows what the user was asked about.
    const bool resetAfter = view.HasCutResult();
    if (resetAfter && !view.ConfirmResetCut()) {
        return;
    }
    // The shape check runs after the reset answer. A refused tool shows the error and leaves the
    // tool, the programs and the cut untouched.
    if (const auto error = zmap::toolShapeError(zmap::toolShapeFromRecord(dialog->Tool()))) {
        platform::ui::showMessage(QString::fromUtf8(error->data(), static_cast<qsizetype>(error->size())),
                                  QMessageBox::Critical);
        return;
    }
    view.Settings().tool = dialog->Tool();
    // The editor's program is cut with the current tool; the others keep their own.
    if (!view.Programs().empty()) {
        view.Programs().front().m_Tool = view.Settings().tool;
    }
    if (resetAfter) {
        view.ResetCut();
    }
}

void OnToolLibrary(const CSolidCutView& view)
{
    tools::ui::CToolLibraryDlg dialog(tools::ui::CToolLibraryDlg::Management, ToolDialogServices(view));
    dialog.exec();
}

}  // namespace cutting
