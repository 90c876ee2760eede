/*
 * Builds the program-simulation menu: start and end, program and part import, tool choices, the
 * run controls, picking, gouge checking, queries and view output. Commands are only registered in
 * the table; none of them gets a handler in this code.
 */
#include "docview/command_ids.h"
#include "app/command_table.h"
#include "app/menus/menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {

// The child frame and the tool-path view bind these.
QMenu* buildSimulationMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("程序模拟(&S)"));
    // Start and end use the mnemonics B and E, as the cutting menu's pair does; each mnemonic
    // works only within its own menu.
    menu->addAction(t.add(cmd::StartSimulation, QStringLiteral("开始(&B)")));
    menu->addAction(t.add(cmd::EndSimulation, QStringLiteral("结束(&E)")));
    menu->addSeparator();
    // Importing a program sits at the top level, while the part import has its own sub-menu
    // together with the part operation and saving the part.
    menu->addAction(t.add(cmd::ImportProgram, QStringLiteral("导入程序")));
    QMenu* part = menu->addMenu(QStringLiteral("零件(&I)"));
    part->addAction(t.add(cmd::SimImportPart, QStringLiteral("导入零件(&P)")));
    part->addAction(t.add(cmd::SimPartOperation, QStringLiteral("操作(&O)")));
    part->addAction(t.add(cmd::SavePart, QStringLiteral("保存零件(&S)")));
    QMenu* tools = menu->addMenu(QStringLiteral("刀具和夹头(&H)"));
    tools->addAction(t.add(cmd::SimToolAndHolder, QStringLiteral("当前刀具和夹头(&C)")));
    tools->addAction(t.add(cmd::SimToolLibrary, QStringLiteral("刀具库(&L)")));
    // ToolList is the same id that the cutting menu adds, but here it sits directly in the menu
    // rather than in the tool sub-menu.
    menu->addAction(t.add(cmd::ToolList, QStringLiteral("刀具列表(&T)")));
    menu->addSeparator();
    QMenu* run = menu->addMenu(QStringLiteral("模拟操作"));
    // Only run forward, the panel and the tool-path report pass a key sequence; in the other items
    // the text after a tab is display text only.
    run->addAction(
        t.add(cmd::RunForward, QStringLiteral("向前模拟(&K)\tCtrl+H"), QKeySequence(Qt::CTRL | Qt::Key_H)));
    run->addAction(t.add(cmd::RunBackward, QStringLiteral("向后模拟(&H)")));
    run->addAction(t.add(cmd::Pause, QStringLiteral("暂停(&P)\tCtrl+P")));
    run->addAction(t.add(cmd::StepForward, QStringLiteral("向前步(&F)")));
    run->addAction(t.add(cmd::StepBack, QStringLiteral("向后步(&C)")));
    run->addAction(t.add(cmd::ForwardByLayer, QStringLiteral("向前层(&A)")));
    run->addAction(t.add(cmd::BackByLayer, QStringLiteral("向后层(&D)")));
    run->addAction(t.add(cmd::BackToStart, QStringLiteral("向后至开头(&G)")));
    run->addAction(t.add(cmd::ForwardToEnd, QStringLiteral("向前至最后(&Y)")));
    menu->addAction(
        t.add(cmd::ShowSimPanel, QStringLiteral("模拟操作面板\tCtrl+L"), QKeySequence(Qt::CTRL | Qt::Key_L)));
    QMenu* pick = menu->addMenu(QStringLiteral("选择"));
    pick->addAction(t.add(cmd::PickPath, QStringLiteral("选取刀轨定位程序")));
    pick->addAction(t.add(cmd::PickProgram, QStringLiteral("选取程序定位刀轨")));
    QMenu* gouge = menu->addMenu(QStringLiteral("过切检查"));
    gouge->addAction(t.add(cmd::GougeCheck, QStringLiteral("过切碰撞检查(&M)")));
    gouge->addAction(t.add(cmd::GougeCheckSettings, QStringLiteral("设置(&S)")));
    QMenu* query = menu->addMenu(QStringLiteral("查询(&Q)"));
    query->addAction(
        t.add(cmd::ToolPathReport, QStringLiteral("刀轨报告(&R)\tCtrl+J"), QKeySequence(Qt::CTRL | Qt::Key_J)));
    query->addAction(t.add(cmd::MachiningTime, QStringLiteral("加工时间估算(&P)")));
    query->addAction(t.add(cmd::ScreenDistance, QStringLiteral("屏幕距离(&D)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::RefreshView, QStringLiteral("刷新(&R)")));
    menu->addAction(t.add(cmd::SaveAsPicture, QStringLiteral("保存为位图(&X)")));
    return menu;
}

}  // namespace quorel
