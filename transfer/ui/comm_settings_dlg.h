#pragma once

// "通信设置": what the communication monitor does with a finished transfer (the columns it
// keeps, whether it announces the end, whether its details always show), the way to the
// machine list, and the default transfer settings for every machine at once. The dialog
// reads CommMonitor.ini and writes nothing there: after OK the caller takes Values() and
// stores them. "所有机床恢复默认" writes CommConfig.ini at once, whatever closes the dialog.

#include "settings/monitor_settings.h"
#include "transfer/ui/machine_dialog_services.h"

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QPushButton;

namespace transfer::ui {

class CCommMonitorDlg;

class CCommSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // monitorSettingsFolder holds CommMonitor.ini; the monitor gives the machine list.
    CCommSettingsDlg(QWidget* parent, CCommMonitorDlg& monitor, MachineDialogServices services,
                     std::filesystem::path monitorSettingsFolder);

    // The five options as the boxes stood at OK.
    const settings::MonitorSettings& Values() const { return m_values; }

    void OnRestoreDefaults();
    void OnMachineSettings();
    void OnRestoreAllMachines();
    void OnOK();

    QCheckBox* KeepProgramBox() const { return m_keepProgram; }
    QCheckBox* KeepProgressBox() const { return m_keepProgress; }
    QCheckBox* KeepTimeBox() const { return m_keepTime; }
    QCheckBox* AnnounceEndBox() const { return m_message; }
    QCheckBox* AlwaysShowBox() const { return m_alwaysShow; }
    QPushButton* MachinesButton() const { return m_machines; }
    QPushButton* RestoreAllButton() const { return m_restoreAll; }
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void showValues(const settings::MonitorSettings& values);

    CCommMonitorDlg& m_monitor;
    MachineDialogServices m_services;
    std::filesystem::path m_folder;
    settings::MonitorSettings m_values;
    QCheckBox* m_keepProgram = nullptr;
    QCheckBox* m_keepProgress = nullptr;
    QCheckBox* m_keepTime = nullptr;
    QCheckBox* m_message = nullptr;
    QCheckBox* m_alwaysShow = nullptr;
    QPushButton* m_machines = nullptr;
    QPushButton* m_restoreAll = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace transfer::ui
