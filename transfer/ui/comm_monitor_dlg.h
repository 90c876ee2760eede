#pragma once

// The modeless window "通信监控": every configured machine tool with the state of its
// transfer, and for the selected machine its name, program and the text being
// transferred. Created hidden by the main frame and kept while the program runs; closing
// only hides it. Transfers reach it through the monitors it hands out (posted calls), the
// main frame through ICommMonitor, and it reaches the transfers through the frame's slots.

#include "docview/comm_monitor.h"
#include "transfer/ui/machine_dialog_services.h"
#include "transfer/ui/posted_transfer_monitor.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSizeGrip;

namespace controls {
class CIconButton;
}

namespace transfer::ui {

class CDefinedEdit;
class CMachineListCtrl;

class CCommMonitorDlg : public QDialog, public quorel::ICommMonitor, private ITransferRowSink {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kListFontPixels = 14;
    static constexpr int kWindowIcon = 128;
    static constexpr int kCloseIcon = 307;

    // configFolder holds CommMonitor.ini and CommConfig.ini; resourceFolder the machine
    // icon and the row picture.
    CCommMonitorDlg(QWidget* parent, quorel::ICommMonitorHost& host, std::filesystem::path configFolder,
                    std::filesystem::path resourceFolder);
    ~CCommMonitorDlg() override;

    // ICommMonitor
    QWidget* Window() override { return this; }
    QSize WindowSize() const override { return size(); }
    int ViewMode() const override { return m_viewMode; }
    void SetViewMode(int mode) override { m_viewMode = mode; }
    std::array<int, 6> ColumnWidths() const override;
    std::vector<std::string> MachineRows() const override;
    void OnMachineRemoved(int row) override;
    void BringToFront() override;
    QRect MachineListScreenRect() const override;

    // The main frame the monitor serves.
    quorel::ICommMonitorHost& Host() const { return m_host; }
    // What "机床信息" needs to show a machine's settings sheet.
    void SetMachineDialogs(MachineDialogServices services) { m_machineDialogs = std::move(services); }
    // The same services for the communication settings dialog; nullopt until they are set.
    const std::optional<MachineDialogServices>& MachineDialogs() const { return m_machineDialogs; }
    // The machine list follows the machine settings dialogs: a new machine's last row, a
    // renamed machine's row, and a deleted machine's row (its slot goes with it).
    void AppendMachine(const std::string& name);
    void RenameMachine(const std::string& oldName, const std::string& newName);
    void RemoveMachine(const std::string& name);

    // A transfer's own monitor for the machine in row; it must not outlive the transfer's
    // reports being needed (a monitor that outlives this window shows nothing).
    std::unique_ptr<transfer::ITransferMonitor> MakeTransferMonitor(int row);

    // The context menu's operations.
    void Stop();
    void ToggleDetails();
    void ShowMachineInfo();
    bool ToggleLockColumnWidths();
    bool ToggleLockRows();
    // The context menu, its items enabled and checked as the monitor stands now.
    std::unique_ptr<QMenu> MakeContextMenu();

    int SelectedRow() const { return m_selectedRow; }
    bool DetailsShown() const;
    CMachineListCtrl* MachineList() const { return m_list; }
    CDefinedEdit* EchoEdit() const { return m_echo; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* DetailsButton() const { return m_details; }
    QLineEdit* MachineText() const { return m_machineText; }
    QLineEdit* ProgramText() const { return m_programText; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // ITransferRowSink, on the UI thread.
    void setTransferCell(int tag, int column, const std::string& text) override;
    void repaintTransferRow(int tag) override;
    void clearEcho() override;
    void appendEcho(const std::string& programBytes) override;
    void keepLastOfEcho(std::size_t characters) override;
    void forgetTransfer(int tag) override;

    void buildControls();
    void loadLayout();
    void applyColumnWidths();
    void LoadMachineList();
    void layOut();
    void bringToFront();
    void OnDetailsClicked();
    void OnMachineSelChange(int row);
    void SelectMachine(int oldRow, int newRow);
    void OnStop();
    void OnCancel();
    int rowOfTransfer(int tag) const;
    void echoOf(int row, bool on);
    void clearTexts();

    quorel::ICommMonitorHost& m_host;
    std::filesystem::path m_configFolder;
    std::filesystem::path m_resourceFolder;
    controls::CIconButton* m_close = nullptr;
    CDefinedEdit* m_echo = nullptr;
    QPushButton* m_details = nullptr;
    QPushButton* m_stop = nullptr;
    CMachineListCtrl* m_list = nullptr;
    QFrame* m_separator = nullptr;
    QLabel* m_machineLabel = nullptr;
    QLabel* m_programLabel = nullptr;
    QLineEdit* m_machineText = nullptr;
    QLineEdit* m_programText = nullptr;
    QSizeGrip* m_grip = nullptr;
    int m_selectedRow = -1;
    int m_viewMode = 1;
    bool m_alwaysShowDetails = false;
    std::array<int, 6> m_storedWidths{-1, -1, -1, -1, -1, -1};
    std::shared_ptr<TransferPostBox> m_postBox;
    std::optional<MachineDialogServices> m_machineDialogs;
    int m_nextTag = 0;
    // The echo reaches the edit a slice per turn of the event loop, so that a large
    // report never holds the UI thread: the GBK bytes still to show (from m_pendingStart,
    // which is a character's start) and whether a turn is asked.
    void queueEchoFlush();
    void flushEcho();
    std::string m_pendingEcho;
    std::size_t m_pendingStart = 0;
    bool m_echoFlushQueued = false;
};

}  // namespace transfer::ui
