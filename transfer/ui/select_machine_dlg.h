#pragma once

// "选择机床": the machine tool of a transfer, chosen among the rows of the communication
// monitor's machine list, with the machines that are transferring marked "通信中…". OK
// gives the machine's row in the monitor's list, looked up again by name, and refuses a
// machine that is busy or has left the list; the dialog then stays open.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace transfer::ui {

// What the chooser reads of the main frame, each time it needs it.
struct MachineSource {
    // The monitor's rows, in order (GBK names, "" for an empty row).
    std::function<std::vector<std::string>()> machineRows;
    // A transfer runs in the row's slot.
    std::function<bool(int row)> busy;
    std::filesystem::path configFile;  // CommConfig.ini
};

class CSelectMachineDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kStatusColumn = 4;

    CSelectMachineDlg(QWidget* parent, MachineSource source);

    // The chosen row of the monitor's list; -1 until OK succeeded.
    int GetSelectedRow() const { return m_chosenRow; }

    QTreeWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void OnSelectionChanged();

    MachineSource m_source;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    int m_selectedRow = -1;
    std::string m_selectedMachine;
    int m_chosenRow = -1;
};

}  // namespace transfer::ui
