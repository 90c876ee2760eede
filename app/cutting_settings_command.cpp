/*
 * Registers the cutting simulation settings command and opens its sheet over the values read from
 * the configuration folder. After OK the sheet's values are written back there, with the sheet's
 * tool-changed flag passed to the writer. The restart message appears only when ShowSaveFailure
 * reports no failure.
 */
#include "app/cutting_settings_command.h"

#include "app/app_messages.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"
#include "app/save_failure.h"
#include "cutting/dialogs/cut_settings_sheet.h"
#include "docview/command_ids.h"
#include "platform/ui/message_box.h"
#include "settings/cutting_settings.h"

namespace quorel {

void addCuttingSettingsCommand(CommandSet& commands, CQuorelApp& app)
{
    commands.add(cmd::CuttingSettings, {[&app] { OnCuttingSettings(app); }, {}, {}});
}

void OnCuttingSettings(CQuorelApp& app)
{
    app.SetCurrentDirToAppFolder();
    const bool metric = app.General().metric;
    // What the file holds now: an earlier OK of this sheet is not in the program's copy
    // until the restart, and 切削设置 changed that copy's bands without storing them.
    const settings::CuttingSettings stored = settings::loadCuttingSettings(app.ConfigFolder(), metric);
    // The tool page gets no current tool (an empty optional), the unit flag read when the sheet
    // opened, and the application folder on request.
    tools::ui::ToolPageServices services{[] { return std::optional<tools::ToolRecord>(); }, [metric] { return metric; },
                                         [&app] { return app.AppFolder(); }};
    cutting::dialogs::CCutSettingsSheet sheet(stored, std::move(services), app.MainFrame());
    if (sheet.exec() != QDialog::Accepted) {
        return;
    }
    storeCuttingSettings(app, sheet.ValuesToSave(), sheet.ToolChanged());
}

void storeCuttingSettings(CQuorelApp& app, const settings::CuttingSettings& values, bool toolChanged)
{
    app.SetCurrentDirToAppFolder();
    const std::filesystem::path folder = app.ConfigFolder();
    const std::error_code error = settings::writeCuttingSettings(folder, values, app.General().metric, toolChanged);
    // When ShowSaveFailure has reported an error for the cutting settings file, the restart notice
    // is withheld.
    if (!ShowSaveFailure(folder / settings::kCuttingSettingsFile, error, app.MainFrame())) {
        platform::ui::showMessage(QString::fromUtf8(msg::kRestartToApply), QMessageBox::Information, QMessageBox::Ok,
                                  QMessageBox::NoButton, app.MainFrame());
    }
}

}  // namespace quorel
