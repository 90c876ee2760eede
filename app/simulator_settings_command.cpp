/*
 * Binds the simulation settings sheet and the simulation colours dialog to commands. The sheet is
 * fed through callbacks that read the active tool-path view's current tool, the metric flag and
 * the app folder at the moment they are called. On OK, its values go to the simulator settings
 * file in the config folder, followed by the restart or failure box and a repaint of an active
 * simulation view. The colours dialog receives a lookup function instead of a view.
 */
#include "app/simulator_settings_command.h"

#include "app/app_messages.h"
#include "app/find_view.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"
#include "app/save_failure.h"
#include "docview/command_ids.h"
#include "platform/ui/message_box.h"
#include "settings/simulator_settings.h"
#include "toolpath/ui/sim_colors_dlg.h"
#include "toolpath/ui/sim_settings_sheet.h"
#include "toolpath/ui/simu_view.h"

namespace quorel {

namespace {

toolpath::SimuView* activeToolpathView() { return FindActiveViewOfClass<toolpath::SimuView>(); }

tools::ui::ToolPageServices toolPageServices(CQuorelApp& app)
{
    // Yields nullopt when no tool-path view is active, instead of a made-up tool.
    const auto currentTool = []() -> std::optional<tools::ToolRecord> {
        const toolpath::SimuView* view = activeToolpathView();
        return view != nullptr ? std::optional(view->GetCurrentTool()) : std::nullopt;
    };
    // These lambdas read the general settings and folder when called, not when the services are
    // built.
    return {currentTool, [&app] { return app.General().metric; }, [&app] { return app.AppFolder(); }};
}

}  // namespace

void addSimulatorSettingsCommand(CommandSet& commands, CQuorelApp& app)
{
    commands.add(cmd::SimulatorSettings, {[&app] { OnSimulatorSettings(app); }, {}, {}});
}

void addSimulatorColorsCommand(CommandSet& commands, CQuorelApp& app)
{
    commands.add(cmd::SimulatorColors, {[&app] { OnSimulatorColors(app); }, {}, {}});
}

void OnSimulatorSettings(CQuorelApp& app)
{
    app.SetCurrentDirToAppFolder();
    toolpath::ui::CSimSettingsSheet sheet(toolPageServices(app), app.MainFrame());
    if (sheet.exec() != QDialog::Accepted) {
        return;
    }
    storeSimulatorSettings(app, sheet.ValuesToSave(), sheet.ToolChanged());
}

void storeSimulatorSettings(CQuorelApp& app, const settings::SimulatorSettings& values, bool toolChanged)
{
    app.SetCurrentDirToAppFolder();
    const std::filesystem::path folder = app.ConfigFolder();
    // The written units follow the loaded general settings' metric flag.
    const std::error_code error = settings::writeSimulatorSettings(folder, values, app.General().metric, toolChanged);
    if (!ShowSaveFailure(folder / settings::kSimulatorSettingsFile, error, app.MainFrame())) {
        platform::ui::showMessage(QString::fromUtf8(msg::kRestartToApply), QMessageBox::Information, QMessageBox::Ok,
                                  QMessageBox::NoButton, app.MainFrame());
    }
    // The program's copy of the settings is not changed: the view draws as before.
    if (toolpath::SimuView* view = activeToolpathView(); view != nullptr && view->IsSimulationActive()) {
        view->update();
    }
}

void OnSimulatorColors(CQuorelApp& app)
{
    // The dialog gets the lookup function instead of a view pointer; that function returns null
    // when no tool-path view is active.
    toolpath::ui::CSimColorsDlg dialog(app.ConfigFolder(), &activeToolpathView, app.MainFrame());
    dialog.exec();
}

}  // namespace quorel
