#include "docview/command_ids.h"
#include "app/app_commands.h"
#include "app/app_messages.h"
#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/menus/menus.h"
#include "app/quorel_app.h"

#include "editor/dialogs/editor_settings_sheet.h"
#include "platform/ui/message_box.h"
#include "settings/monitor_settings.h"
#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/comm_settings_dlg.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {
namespace {

// Every settings dialog that ends with OK has written its file; the program reads it at
// the next start. The box belongs to the main window.
void tellRestart(CQuorelApp& app)
{
    platform::ui::showMessage(QString::fromUtf8(msg::kRestartToApply), QMessageBox::Information, QMessageBox::Ok,
                              QMessageBox::NoButton, app.MainFrame());
}

void OnEditorSettings(CQuorelApp& app)
{
    // The print page's page set-up is the command's: the active program's, or nothing.
    const auto printSetup = [&app] {
        if (CMainFrame* frame = app.MainFrame()) {
            frame->Commands().execute(cmd::FilePrintSetup);
        }
    };
    editor::CEditorSettingsSheet sheet(app.ConfigFolder(), printSetup, app.MainFrame());
    if (sheet.exec() == QDialog::Accepted) {
        tellRestart(app);
    }
}

// The dialog works on the monitor's machine list with the machine dialogs' services, which
// the transfer commands hand the monitor.
transfer::ui::CCommMonitorDlg* commMonitorWithMachineDialogs(CQuorelApp& app)
{
    CMainFrame* frame = app.MainFrame();
    auto* monitor = frame != nullptr ? dynamic_cast<transfer::ui::CCommMonitorDlg*>(frame->GetCommMonitor()) : nullptr;
    return monitor != nullptr && monitor->MachineDialogs() ? monitor : nullptr;
}

// The options reach the file only through OK; the program reads them at its next start,
// so the hub keeps the values it started with.
void OnCommSettings(CQuorelApp& app)
{
    transfer::ui::CCommMonitorDlg* monitor = commMonitorWithMachineDialogs(app);
    if (monitor == nullptr) {
        return;
    }
    transfer::ui::CCommSettingsDlg dialog(app.MainFrame(), *monitor, *monitor->MachineDialogs(), app.ConfigFolder());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (settings::writeMonitorSettings(app.ConfigFolder(), dialog.Values())) {
        platform::ui::showMessage(QString::fromUtf8(msg::kSettingsNotSaved), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, app.MainFrame());
        return;
    }
    tellRestart(app);
}

}  // namespace

// The settings dialogs bind these when they are there; 机床及控制系统 is the
// application's (app/controller_settings_command.cpp).
QMenu* buildSettingsMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("环境设置(&O)"));
    menu->addAction(t.add(cmd::GeneralSettings, QStringLiteral("一般(&G)")));
    menu->addAction(t.add(cmd::EditorSettings, QStringLiteral("程序编辑(&E)")));
    menu->addAction(t.add(cmd::SimulatorSettings, QStringLiteral("程序模拟(&S)")));
    menu->addAction(t.add(cmd::CuttingSettings, QStringLiteral("切削仿真(&T)")));
    menu->addAction(t.add(cmd::CommSettings, QStringLiteral("通信(&C)")));
    menu->addAction(t.add(cmd::ControllerSettings, QStringLiteral("机床及控制系统(&Y)")));
    menu->addAction(t.add(cmd::FolderSettings, QStringLiteral("初始目录(&P)")));
    return menu;
}

void addSettingsCommands(CommandSet& commands, CQuorelApp& app)
{
    commands.add(cmd::EditorSettings, {[&app] { OnEditorSettings(app); }, {}, {}});
    commands.add(cmd::CommSettings, {[&app] { OnCommSettings(app); },
                                     [&app] { return commMonitorWithMachineDialogs(app) != nullptr; }, {}});
}

}  // namespace quorel
