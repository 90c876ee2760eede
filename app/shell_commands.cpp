/*
 * Binds the application's Help menu and its two settings dialogs to command ids on a command set,
 * each handler closing over the application. The settings handlers run their dialog modally and
 * act only on acceptance: they write the chosen values to a file in the config folder, then show
 * either the write's failure or the restart-to-apply message. The help command checks that the
 * help file exists and shows it in a browser window inside the program instead of the desktop's.
 */
#include "app/shell_commands.h"

#include "app/app_messages.h"
#include "app/dialogs/about_dlg.h"
#include "app/dialogs/environment_info_dlg.h"
#include "app/dialogs/general_settings_dlg.h"
#include "app/dialogs/help_browser_dlg.h"
#include "app/dialogs/initial_folders_dlg.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"
#include "app/save_failure.h"
#include "docview/command_ids.h"
#include "platform/app_paths.h"
#include "platform/ui/message_box.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorel {

namespace {

constexpr const char* kHelpFile = "Help/Quorel.html";

// A failed write shows only the failure box; the restart message appears only when the write
// reported no error.
void showRestartOrFailure(CQuorelApp& app, const std::filesystem::path& file, std::error_code ec)
{
    if (ShowSaveFailure(file, ec, app.MainFrame())) {
        return;
    }
    platform::ui::showMessage(QString::fromUtf8(msg::kRestartToApply), QMessageBox::Information, QMessageBox::Ok,
                              QMessageBox::NoButton, app.MainFrame());
}

bool launch(const CQuorelApp& app, const QUrl& url)
{
    // A set launcher replaces the desktop's opener, so tests can answer it without a browser.
    return app.UrlLauncherFn() ? app.UrlLauncherFn()(url) : QDesktopServices::openUrl(url);
}

void onAppAbout(CQuorelApp& app)
{
    CAboutDlg dialog([&app](const QUrl& url) { return launch(app, url); }, app.MainFrame());
    dialog.exec();
}

// The program shows its pages itself: a desktop may have no browser, and one that hands the
// page to a launcher which then finds none gives no sign of it. One window, brought forward
// when it is already open.
void showHelpInProgram(CQuorelApp& app, const QString& file)
{
    QWidget* owner = app.MainFrame();
    // Looking among the main frame's children reuses an open help window instead of making a
    // second; with no main frame, a new window without an owner is made on each call.
    CHelpBrowserDlg* help = owner != nullptr ? owner->findChild<CHelpBrowserDlg*>() : nullptr;
    if (help == nullptr) {
        help = new CHelpBrowserDlg(file, owner);
        // Deleted on close, so a closed window is no longer found and the next request makes a
        // fresh one.
        help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->show();
    help->raise();
    help->activateWindow();
}

void onHelp(CQuorelApp& app)
{
    app.SetCurrentDirToAppFolder();
    const std::filesystem::path file = app.AppFolder() / kHelpFile;
    const QString name = QString::fromStdString(file.string());
    std::error_code ec;
    // The error_code overload does not throw, so a missing file and a failed check both end in the
    // warning.
    if (!std::filesystem::is_regular_file(file, ec)) {
        platform::ui::showMessage(QStringLiteral("无法打开帮助文件 %1").arg(name), QMessageBox::Warning,
                                  QMessageBox::Ok, QMessageBox::NoButton, app.MainFrame());
        return;
    }
    showHelpInProgram(app, name);
}

void onEnvironmentInfo(CQuorelApp& app)
{
    CEnvironmentInfoDlg dialog("/", app.MainFrame());
    dialog.exec();
}

void onGeneralSettings(CQuorelApp& app)
{
    app.SetCurrentDirToAppFolder();
    GeneralDialogHost host;
    host.configFolder = app.ConfigFolder();
    // Each toolbar slot is null when no main frame exists.
    for (int i = 0; i < kToolbarCount; ++i) {
        host.toolbars[static_cast<std::size_t>(i)] = app.MainFrame() != nullptr ? app.MainFrame()->Toolbar(i) : nullptr;
    }
    host.applied = &app.General();
    CGeneralSettingsDlg dialog(host, app.MainFrame());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The error code returned by the write decides which of the two boxes appears.
    showRestartOrFailure(app, app.ConfigFolder() / settings::kGeneralSettingsFile,
                         settings::writeGeneralSettings(app.ConfigFolder(), dialog.Values()));
}

void onFolderSettings(CQuorelApp& app)
{
    app.SetCurrentDirToAppFolder();
    CInitialFoldersDlg dialog(app.ConfigFolder(), QString::fromStdString(platform::documentsFolder().string()),
                              app.FolderChooserFn(), app.MainFrame());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The error code from the dialog's write decides between the failure box, which names the path
    // settings file, and the restart message.
    showRestartOrFailure(app, app.ConfigFolder() / settings::kPathSettingsFile, dialog.WriteResult());
}

}  // namespace

void addShellCommands(CommandSet& commands, CQuorelApp& app)
{
    // The handlers capture app by reference, so the application must outlive this command set.
    commands.add(cmd::AppAbout, {[&app] { onAppAbout(app); }, {}, {}});
    commands.add(cmd::Help, {[&app] { onHelp(app); }, {}, {}});
    commands.add(cmd::EnvironmentInfo, {[&app] { onEnvironmentInfo(app); }, {}, {}});
    commands.add(cmd::GeneralSettings, {[&app] { onGeneralSettings(app); }, {}, {}});
    commands.add(cmd::FolderSettings, {[&app] { onFolderSettings(app); }, {}, {}});
}

}  // namespace quorel
