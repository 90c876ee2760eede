/*
 * Builds the Edit menu on the bar and registers its undo, clipboard, select-all and find commands
 * in the command table without binding any handler.
 */
#include "docview/command_ids.h"
#include "app/command_table.h"
#include "app/menus/menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {

// The editor view binds these commands to itself.
QMenu* buildEditMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("编辑(&E)"));
    // The key after the tab is only part of the displayed text; no QKeySequence is passed to add
    // anywhere in this menu.
    menu->addAction(t.add(cmd::EditUndo, QStringLiteral("撤消(&U)\tCtrl+Z")));
    menu->addAction(t.add(cmd::EditRedo, QStringLiteral("恢复(&R)\tCtrl+R")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::EditCut, QStringLiteral("剪切(&T)\tCtrl+X")));
    menu->addAction(t.add(cmd::EditCopy, QStringLiteral("复制(&C)\tCtrl+C")));
    menu->addAction(t.add(cmd::EditPaste, QStringLiteral("粘贴(&P)\tCtrl+V")));
    menu->addAction(t.add(cmd::EditDelete, QStringLiteral("删除(&D)\tCtrl+D")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::EditSelectAll, QStringLiteral("全选(&A)\tCtrl+A")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::EditFind, QStringLiteral("查找(&F)")));
    menu->addAction(t.add(cmd::EditReplace, QStringLiteral("替换(&E)")));
    return menu;
}

}  // namespace quorel
