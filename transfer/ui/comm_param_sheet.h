#pragma once

// "设置通信参数": every setting of one machine on three pages ("一般", "发送", "接收").
// Opened for a new machine or an existing one by the machine list dialog, which it then
// updates with the monitor; or read-only by the monitor. OK checks every field of the
// three pages first and only then writes the machine's section (renaming it when the name
// changed) and updates both lists; a refusal leaves the sheet open and the file as it was.

#include "transfer/ui/machine_dialog_services.h"

#include <QDialog>

#include <string>

class QPushButton;

namespace controls {
class CFlatTabCtrl;
}

namespace transfer::ui {

class CCommMonitorDlg;
class CMachineSettingsDlg;
class CReceiveParamPage;
class CSendParamPage;
class CSerialPortPage;

class CCommParamSheet : public QDialog {
    Q_OBJECT
public:
    // The pages' distances inside the tab control.
    static constexpr int kPageLeft = 2;
    static constexpr int kPageBelowTab = 5;
    static constexpr int kPageRight = 4;
    static constexpr int kPageBottom = 4;

    // A new machine (row -1, empty name) or the machine in that row of the machine list;
    // monitor and machines may be null.
    CCommParamSheet(const MachineDialogServices& services, CMachineSettingsDlg* machines, CCommMonitorDlg* monitor,
                    const std::string& machine, int row, QWidget* parent);
    // The monitor's read-only view of the machine.
    CCommParamSheet(const MachineDialogServices& services, const std::string& machine, QWidget* parent);

    CSerialPortPage* PortPage() const { return m_portPage; }
    CSendParamPage* SendPage() const { return m_sendPage; }
    CReceiveParamPage* ReceivePage() const { return m_receivePage; }
    controls::CFlatTabCtrl* Tabs() const { return m_tabs; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(bool editable);
    void placePages();
    void showPage(int index);
    void refuse(const char* text);

    const MachineDialogServices& m_services;
    CMachineSettingsDlg* m_machines = nullptr;
    CCommMonitorDlg* m_monitor = nullptr;
    std::string m_machine;
    int m_row = -1;
    controls::CFlatTabCtrl* m_tabs = nullptr;
    CSerialPortPage* m_portPage = nullptr;
    CSendParamPage* m_sendPage = nullptr;
    CReceiveParamPage* m_receivePage = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace transfer::ui
