/*
 * Builds the View menu from three groups. The first is editor appearance in a sub-menu, plus the
 * simulator and monitor display items. The second holds the simulation views' transformations and
 * fixed viewpoints, and the third the toolbar and statistics items. All commands are registered in
 * the table, and only the toolbar settings get a handler here.
 */
#include "docview/command_ids.h"
#include "app/main_frame.h"
#include "app/menus/menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {

QMenu* buildViewMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("视图(&V)"));

    // Editor appearance: the editor view binds these.
    QMenu* editor = menu->addMenu(QStringLiteral("编辑器(&E)"));
    editor->addAction(t.add(cmd::EditorFont, QStringLiteral("字体(&F)")));
    editor->addAction(t.add(cmd::EditorBackColor, QStringLiteral("背景色(&B)")));
    editor->addAction(t.add(cmd::EditorWordColor, QStringLiteral("字颜色(&W)")));
    editor->addAction(t.add(cmd::ShowLineNumbers, QStringLiteral("显示行号(&N)")));
    // Simulator colours and monitor items sit beside the editor sub-menu, not inside it, and they
    // stay unbound here.
    menu->addAction(t.add(cmd::SimulatorColors, QStringLiteral("模拟器(&U)")));
    menu->addAction(t.add(cmd::CommMonitorItems, QStringLiteral("通信监控项(&I)")));
    menu->addSeparator();

    // View changes of the simulation views: they bind these.
    QMenu* transforms = menu->addMenu(QStringLiteral("视图变换(&O)"));
    transforms->addAction(t.add(cmd::ZoomWindow, QStringLiteral("局部放大(&W)")));
    transforms->addAction(t.add(cmd::PanMode, QStringLiteral("动态平移(&M)")));
    transforms->addAction(t.add(cmd::ZoomMode, QStringLiteral("动态缩放(&X)")));
    transforms->addAction(t.add(cmd::RotateMode, QStringLiteral("动态旋转(&Q)")));
    transforms->addAction(t.add(cmd::ZoomFit, QStringLiteral("全屏显示(&N)")));
    // The fixed viewpoints form their own sub-menu, separate from the interactive transformations
    // above.
    QMenu* views = menu->addMenu(QStringLiteral("视图(&C)"));
    views->addAction(t.add(cmd::ViewTop, QStringLiteral("顶视图(&T)")));
    views->addAction(t.add(cmd::ViewFront, QStringLiteral("前视图(&F)")));
    views->addAction(t.add(cmd::ViewLeft, QStringLiteral("左视图(&L)")));
    views->addAction(t.add(cmd::ViewRight, QStringLiteral("右视图(&R)")));
    views->addAction(t.add(cmd::ViewIso, QStringLiteral("等角视图(&I)")));
    views->addAction(t.add(cmd::ViewBottom, QStringLiteral("底视图(&B)")));
    views->addAction(t.add(cmd::ViewBack, QStringLiteral("后视图(&A)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::ToolbarSettings, QStringLiteral("工具栏(&T)")));
    menu->addAction(t.add(cmd::ProgramStatistics, QStringLiteral("程序统计(&P)")));
    // The capture binds the frame by reference, so the frame must outlive the handler held by the
    // command table; the second field, which holds a condition in other binds, is left empty.
    t.bind(cmd::ToolbarSettings, {[&frame = c.frame] { frame.OnToolbarSettings(); }, {}, {}});
    return menu;
}

}  // namespace quorel
