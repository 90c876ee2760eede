/*
 * Adds the cutting-simulation menu to the menu bar and registers each of its commands in the
 * shared command table, with sub-menus for the part, the stock, the tools, display and queries. No
 * handler is bound in this code, so each command stays as the table leaves an unbound one until
 * some other code binds it.
 */
#include "docview/command_ids.h"
#include "app/command_table.h"
#include "app/menus/menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {

// The child frame, the document and the cutting view bind these.
QMenu* buildCuttingMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    // The menu is appended to the bar, so its place there depends on the order in which the build
    // functions are called.
    QMenu* menu = c.bar.addMenu(QStringLiteral("切削仿真(&D)"));
    // Each add both registers the id with its text and returns the action that the menu then
    // shows.
    menu->addAction(t.add(cmd::StartCutting, QStringLiteral("开始(&B)")));
    menu->addAction(t.add(cmd::EndCutting, QStringLiteral("结束(&E)")));
    menu->addSeparator();
    QMenu* part = menu->addMenu(QStringLiteral("零件(&I)"));
    part->addAction(t.add(cmd::CutImportPart, QStringLiteral("导入零件(&A)")));
    part->addAction(t.add(cmd::CutPartOperation, QStringLiteral("操作")));
    QMenu* stock = menu->addMenu(QStringLiteral("毛胚(&K)"));
    stock->addAction(t.add(cmd::StockCube, QStringLiteral("立方体(&U)")));
    stock->addAction(t.add(cmd::StockFromPart, QStringLiteral("由零件包围盒(&X)")));
    QMenu* tools = menu->addMenu(QStringLiteral("刀具"));
    tools->addAction(t.add(cmd::CutToolAndHolder, QStringLiteral("当前刀具和夹头(&T)")));
    tools->addAction(t.add(cmd::CutToolLibrary, QStringLiteral("刀具库(&L)")));
    // The simulation menu also adds ToolList, under another text, so both menus refer to one
    // command id.
    tools->addAction(t.add(cmd::ToolList, QStringLiteral("刀具列表(&I)")));
    menu->addAction(t.add(cmd::ProgramManager, QStringLiteral("程序管理器(&P)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::StartCut, QStringLiteral("开始(&W)")));
    menu->addAction(t.add(cmd::StopCut, QStringLiteral("停止(&Z)")));
    menu->addAction(t.add(cmd::ResetCut, QStringLiteral("切削重置(&R)")));
    menu->addSeparator();
    QMenu* show = menu->addMenu(QStringLiteral("显示"));
    show->addAction(t.add(cmd::ShowBlank, QStringLiteral("毛胚模型(&F)")));
    show->addAction(t.add(cmd::ShowPart, QStringLiteral("零件模型(&D)")));
    show->addAction(t.add(cmd::ShowCutModel, QStringLiteral("切削模型(&M)")));
    menu->addAction(t.add(cmd::Allowance, QStringLiteral("加工余量(&O)")));
    QMenu* query = menu->addMenu(QStringLiteral("查询(&Q)"));
    query->addAction(t.add(cmd::QueryPoint, QStringLiteral("点信息(&C)")));
    query->addAction(t.add(cmd::QueryDistance, QStringLiteral("距离(&D)")));
    query->addAction(t.add(cmd::QueryArea, QStringLiteral("表面积(&A)")));
    query->addAction(t.add(cmd::QueryVolume, QStringLiteral("体积(&V)")));
    menu->addAction(t.add(cmd::Section, QStringLiteral("截面(&N)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::CuttingSettingsCurrent, QStringLiteral("切削设置(&S)")));
    return menu;
}

}  // namespace quorel
