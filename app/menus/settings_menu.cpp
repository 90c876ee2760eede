#include "docview/command_ids.h"
#include "app/command_table.h"
#include "app/menus/menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {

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

}  // namespace quorel
