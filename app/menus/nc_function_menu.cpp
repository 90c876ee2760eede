/*
 * Builds the NC function menu, covering line numbers, spaces, letter case, translation, rotation,
 * mirroring and feed or spindle adjustment. It only registers the commands; none of them is bound
 * here.
 */
#include "docview/command_ids.h"
#include "app/command_table.h"
#include "app/menus/menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {

// The editor view binds the NC functions to itself.
QMenu* buildNcFunctionMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("NC功能(&A)"));
    menu->addAction(t.add(cmd::GoToLine, QStringLiteral("跳至行(&J)")));
    menu->addAction(t.add(cmd::AddLineNumbers, QStringLiteral("添加行号(&L)")));
    menu->addAction(t.add(cmd::DeleteLineNumbers, QStringLiteral("删除行号(&E)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::DeleteSpaces, QStringLiteral("删除空格(&P)")));
    menu->addAction(t.add(cmd::AddSpaces, QStringLiteral("添加空格(&C)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::UpperCase, QStringLiteral("全部大写(&U)")));
    menu->addAction(t.add(cmd::LowerCase, QStringLiteral("全部小写(&W)")));
    menu->addSeparator();
    // The two forms of translation, by two points and by increments, share a sub-menu, while
    // rotate and mirror sit directly in the menu.
    QMenu* translate = menu->addMenu(QStringLiteral("平移(&T)"));
    translate->addAction(t.add(cmd::TranslateByTwoPoints, QStringLiteral("通过两点(&O)")));
    translate->addAction(t.add(cmd::TranslateByIncrements, QStringLiteral("增量(&D)")));
    menu->addAction(t.add(cmd::Rotate, QStringLiteral("旋转(&R)")));
    menu->addAction(t.add(cmd::Mirror, QStringLiteral("镜像(&M)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::AdjustFeed, QStringLiteral("调整进给速度(&F)")));
    menu->addAction(t.add(cmd::AdjustSpindle, QStringLiteral("调整主轴转速(&N)")));
    return menu;
}

}  // namespace quorel
