#include "docview/command_ids.h"
#include "app/app_commands.h"
#include "app/app_messages.h"
#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/menus/menus.h"
#include "app/quorel_app.h"

#include "editor/dialogs/editor_settings_sheet.h"
#include "platform/ui/message_box.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {
namespace {

// Every settings dialog that ends with OK has written its file; the program reads it at
// the next start.
void tellRestart()
{
    platform::ui::showMessage(QString::fromUtf8(msg::kRestartToApply), QMessageBox::Information);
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
        tellRestart();
    }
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
}

}  // namespace quorel
