/*
 * Registers and runs the program manager command. The dialog gets a copy of the view's programs,
 * its tool, whether a cut exists, and the interpreter's setup. Only an accepted dialog replaces
 * the view's program list, and it resets the cut only if one exists.
 */
#include "cutting/view/program_manager_command.h"

#include "cutting/view/solid_cut_view.h"

#include "cutting/dialogs/program_manager_dlg.h"
#include "docview/command_ids.h"
#include "docview/frame_services.h"
#include "docview/simulation_command_rules.h"
#include "nc/nc_interpreter.h"
#include "platform/app_paths.h"
#include "settings/general_settings.h"
#include "settings/simulator_settings.h"

namespace cutting {

void ProgramManagerCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    // The third slot is empty: the command has no checked state.
    commands.add(cmd::ProgramManager,
                 {[&view] { OnProgramManager(view); },
                  [&view] { return quorel::CuttingCommandEnabled(view, cmd::ProgramManager).value_or(false); },
                  {}});
}

void OnProgramManager(CSolidCutView& view)
{
    quorel::IAppServices& app = view.Services().app;
    dialogs::ProgramManagerSetup setup;
    setup.tool = view.Settings().tool;
    setup.hasCut = view.HasCutResult();
    const nc::CNcInterpreter* interpreter = app.Interpreter();
    setup.run.hasInterpreter = interpreter != nullptr;
    if (interpreter != nullptr) {
        setup.run.definition = interpreter->Definition();
    }
    // The grammar check and decimal comma are read once, when the dialog is prepared.
    setup.run.settings = {app.General().checkGrammar, app.Simulator().decimalComma};
    // These callbacks read the view's tool and the metric setting when the dialog calls them, not
    // when it opens.
    setup.toolServices = {[&view] { return std::optional(view.Settings().tool); },
                          [&app] { return app.General().metric; }, [] { return platform::appFolder(); }};

    // Owned by the frame: centred over it, and one window with it for the window manager.
    dialogs::CProgramManagerDlg dialog(view.Programs(), std::move(setup), view.window());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    view.Programs() = dialog.Entries();
    // Asked again after the dialog closes; with nothing cut, the new list is taken with no reset.
    if (view.HasCutResult()) {
        view.ResetCut();
    }
}

}  // namespace cutting
