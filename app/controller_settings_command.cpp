/*
 * Registers the machine-and-controller command and opens its dialog on the current controller
 * path. After OK the choice is written to the configuration folder only when the dialog reports a
 * change. The in-memory path is updated only after a successful write.
 */
#include "app/controller_settings_command.h"

#include "app/app_messages.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"
#include "docview/command_ids.h"
#include "nc/ui/controller/controller_setup_dlg.h"
#include "platform/ui/message_box.h"
#include "settings/simulator_settings.h"

namespace quorel {

void addControllerSettingsCommand(CommandSet& commands, CQuorelApp& app)
{
    commands.add(cmd::ControllerSettings, {[&app] { OnControllerSettings(app); }, {}, {}});
}

void OnControllerSettings(CQuorelApp& app)
{
    nc::ui::CControllerSetupDlg dialog(QString::fromStdString(app.Simulator().controllerPath), app.AppFolder(),
                                       app.MainFrame());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    storeControllerChoice(app, dialog.Path(), dialog.Changed());
}

void storeControllerChoice(CQuorelApp& app, const QString& path, bool changed)
{
    // The current directory goes back to the application folder first, even when the choice is
    // unchanged.
    app.SetCurrentDirToAppFolder();
    const std::string bytes = path.toStdString();
    if (!changed) {
        return;
    }
    if (const std::error_code error = settings::writeControllerPath(app.ConfigFolder(), bytes)) {
        // An invalid_argument error shows the invalid-file-name text and any other error the
        // settings-not-saved text. In both cases the in-memory path and the restart notice are
        // skipped.
        const bool badName = error == std::errc::invalid_argument;
        platform::ui::showMessage(QString::fromUtf8(badName ? msg::kInvalidFileName : msg::kSettingsNotSaved),
                                  QMessageBox::Critical);
        return;
    }
    // The dialog opened again in this session starts from the new choice.
    app.Simulator().controllerPath = bytes;
    platform::ui::showMessage(QString::fromUtf8(msg::kRestartToApply), QMessageBox::Information, QMessageBox::Ok,
                              QMessageBox::NoButton, app.MainFrame());
}

}  // namespace quorel
