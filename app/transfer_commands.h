#pragma once

// The "NC通信" menu's transfer commands on the main frame's set: 发送文件 (32906),
// 接收程序 (32907) and 发送当前窗口 (32912), with 机床设置 (32909), the machine list, and
// 通信监控项 (32954). Each transfer command stops a running simulation, has the
// user choose a machine and a file, reserves the machine's slot and starts the transfer's
// job; the job's end brings the monitor to the front, announces the end when the settings
// ask for it and, after a reception, saves the program and opens it as a document. The
// group owns the jobs as long as the frame's commands live (the frame's life).

#include "docview/command_set.h"
#include "transfer/ui/machine_dialog_services.h"
#include "transfer/ui/select_machine_dlg.h"

#include <QString>

#include <functional>

class QWidget;

namespace quorel {

class CMainFrame;

// The dialogs of the commands, answered by tests.
struct TransferDialogs {
    // The machine chooser → the row of the monitor's list, -1 for Cancel.
    std::function<int(QWidget* owner, transfer::ui::MachineSource source)> chooseMachine;
    // The program file dialog at the cursor → the path, empty for Cancel.
    std::function<QString(QWidget* owner, bool save, const QString& title, const QString& folder)> chooseFile;
    // The machine settings dialogs' serial ports and folder browser (the group adds the
    // settings file and the application's folders).
    transfer::ui::MachineDialogServices machineDialogs;
};

// The real dialogs: CSelectMachineDlg, controls::CDefinedFileDialog, the system's serial
// ports and the application's folder browser.
TransferDialogs transferDialogs();

void addTransferCommands(CommandSet& commands, CMainFrame& frame, TransferDialogs dialogs);

}  // namespace quorel
