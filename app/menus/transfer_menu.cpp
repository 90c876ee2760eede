/*
 * Builds the NC communication menu and registers its send, receive, monitor and machine commands.
 * Only the monitor command is bound here, to the frame.
 */
#include "docview/command_ids.h"
#include "app/main_frame.h"
#include "app/menus/menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorel {

QMenu* buildTransferMenu(MenuContext& c)
{
    CommandTable& t = c.commands;
    QMenu* menu = c.bar.addMenu(QStringLiteral("NC通信(&C)"));
    menu->addAction(t.add(cmd::SendFile, QStringLiteral("发送文件(&S)")));
    menu->addAction(t.add(cmd::ReceiveProgram, QStringLiteral("接收程序(&R)")));
    menu->addAction(t.add(cmd::SendCurrentWindow, QStringLiteral("发送当前窗口(&W)")));
    menu->addSeparator();
    menu->addAction(t.add(cmd::ShowCommMonitor, QStringLiteral("通信监控(&M)")));
    menu->addAction(t.add(cmd::MachineSettings, QStringLiteral("机床设置(&P)")));

    CMainFrame& frame = c.frame;
    // The monitor command is enabled only while the frame has a communication monitor to show.
    t.bind(cmd::ShowCommMonitor,
           {[&frame] { frame.OnShowCommMonitor(); }, [&frame] { return frame.GetCommMonitor() != nullptr; }, {}});
    return menu;
}

}  // namespace quorel
