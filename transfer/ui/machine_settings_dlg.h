#pragma once

// "机床设置": the machines of the communication monitor's list, in its order, with port,
// baud rate and parity; adds, edits, deletes and resets machines. A machine whose transfer
// runs is neither edited, deleted nor reset. Deletions and additions reach the monitor's
// list and the main frame's slots (through the monitor's host) at once.

#include "transfer/ui/machine_dialog_services.h"

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace controls {
class CIconButton;
}

namespace transfer::ui {

class CCommMonitorDlg;

class CMachineSettingsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCloseIcon = 307;

    // showRestore 0: opened by the main frame's command (at the cursor, no "恢复默认");
    // 1: by the communication settings dialog.
    CMachineSettingsDlg(QWidget* parent, CCommMonitorDlg& monitor, MachineDialogServices services, int showRestore);

    // After the parameter sheet saved a machine: an edited row gets its new name, a new
    // one is inserted here and appended to the monitor's list; both refill their cells.
    void UpdateRow(int row, const std::string& name, bool edited);
    // Writes the default transfer settings of the machine; false after its message when
    // the file could not be saved.
    bool RestoreDefaults(const std::string& machine);

    // The names of the rows (GBK).
    std::vector<std::string> MachineNames() const;
    int SelectedRow() const { return m_selectedRow; }

    QTreeWidget* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* RestoreButton() const { return m_restore; }
    controls::CIconButton* CloseButton() const { return m_close; }

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnRestore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillCells(int row, const std::string& name);
    void enableRowButtons(bool on);
    bool busy(int row) const;
    void error(const char* text);
    bool ask(const char* text);

    CCommMonitorDlg& m_monitor;
    MachineDialogServices m_services;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_restore = nullptr;
    controls::CIconButton* m_close = nullptr;
    int m_selectedRow = -1;
};

}  // namespace transfer::ui
