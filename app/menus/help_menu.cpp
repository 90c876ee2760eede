#include "docview/command_ids.h"
#include "app/command_table.h"
#include "app/menus/menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {

// The help file, the environment information and the About box bind these.
QMenu* buildHelpMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("帮助(&H)"));
    menu->addAction(t.add(cmd::Help, QStringLiteral("Quorel帮助(&H)")));
    menu->addAction(t.add(cmd::EnvironmentInfo, QStringLiteral("环境信息(&E)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::AppAbout, QStringLiteral("关于 Quorel(&A)...")));
    return menu;
}

}  // namespace quorel
