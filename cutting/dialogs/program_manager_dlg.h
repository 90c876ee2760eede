#pragma once

// "程序管理器": the programs one cutting simulation cuts, in cutting order, with their line
// counts and tools. 添加... reads and interprets a program file on the add job's worker
// while a progress bar and 取消 sit in its new row; 删除 drops the selected program; rows
// are dragged into a new order; a double click on a tool edits it. 确定 leaves the list in
// row order in Entries(); 取消 leaves the caller's list as it was.
//
// Ownership: the dialog works on a copy of the caller's entries, which shares their
// record owners. A program added here owns its records alone until 确定 hands it on, so
// deleting it again or 取消 frees them at once; a deleted program of the given list is
// only left out of the result, and goes when the caller replaces its list by it.

#include "controls/widgets/anchor_dialog.h"
#include "cutting/dialogs/program_add_job.h"
#include "tools/tool_record.h"
#include "tools/ui/tool_page_services.h"
#include "zmap/program_entry.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace controls {
class CCaptionProgressCtrl;
class CDragCheckListCtrl;
}  // namespace controls

namespace cutting::dialogs {

// The file 添加... adds, empty when none was chosen.
using ProgramFileChooser = std::function<QString(QWidget* parent)>;
// The edited tool, none when the editor was cancelled.
using ProgramToolEditor = std::function<std::optional<tools::ToolRecord>(const tools::ToolRecord& tool)>;

// What the dialog is opened with besides the list.
struct ProgramManagerSetup {
    tools::ToolRecord tool;  // the tool of every program added here
    bool hasCut = false;     // the view has cut already: 确定 asks before resetting it
    ProgramRunSetup run;
    tools::ui::ToolPageServices toolServices;
};

class CProgramManagerDlg : public controls::CAnchorDialog {
    Q_OBJECT
public:
    // Column widths as "%d,%d,%d" and the window placement, in the application's settings.
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr const char* kListLayoutEntry = "ProcListPos";
    static constexpr const char* kPlacementEntry = "ProcManagerWinPos";

    CProgramManagerDlg(std::vector<zmap::ProgramEntry> entries, ProgramManagerSetup setup, QWidget* parent = nullptr);
    // An add still running is stopped and its worker joined first.
    ~CProgramManagerDlg() override;

    // After 确定: the programs in row order.
    const std::vector<zmap::ProgramEntry>& Entries() const { return m_Entries; }

    void SetFileChooser(ProgramFileChooser chooser) { m_chooseFile = std::move(chooser); }
    void SetToolEditor(ProgramToolEditor editor) { m_editTool = std::move(editor); }

    // 添加...: the file chooser, then AddProgramFile. Ignored while adding.
    void AddProgram();
    // Reads and interprets the file on the worker; its row goes after the selected row,
    // or last. A path of more than 254 characters is refused.
    void AddProgramFile(const QString& path);
    // 删除, after the question. Ignored while adding.
    void OnDelete();
    // The in-row 取消.
    void StopInterpretation();
    // The tool of a row's program through the tool editor and the cutting tool check.
    void EditProgramTool(int row);
    bool IsAdding() const { return m_Adding; }
    int SelectedRow() const { return m_SelectedRow; }
    unsigned TotalLines() const { return m_TotalLines; }

    // 确定 and 取消 (also Esc and the close box); both refuse while adding.
    void accept() override;
    void reject() override;

    controls::CDragCheckListCtrl* List() const { return m_List; }
    QPushButton* AddButton() const { return m_addButton; }
    QPushButton* DeleteButton() const { return m_deleteButton; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    QLabel* ProgramCountText() const { return m_countText; }
    QLabel* TotalLinesText() const { return m_linesText; }
    // The row controls of the add in progress; null otherwise.
    controls::CCaptionProgressCtrl* RowProgress() const;
    QPushButton* RowCancelButton() const;

protected:
    void hideEvent(QHideEvent* event) override;
    // A double click on the list is hit-tested where it happened: the list's own signal
    // misses one on a row that was selected before.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void LoadListLayout();
    void SaveListLayout() const;
    void FillList();
    void OnRowSelected(int row);
    void OnListDblClk(QPoint position);
    // The index of the entry a row shows, or -1.
    int FindEntryForRow(int row) const;
    void setRowTexts(QTreeWidgetItem& item, const zmap::ProgramEntry& entry) const;
    void updateTotals();
    void refuseWhileAdding();

    // The add job's reports.
    void OnProgramRead(unsigned lineCount);
    void OnProgramAdded(zmap::ProgramEntry entry);
    void OnAddFailed(bool rowShown);
    void endAdd();
    void removeRowControls();

    std::vector<zmap::ProgramEntry> m_Entries;
    ProgramManagerSetup m_setup;
    ProgramFileChooser m_chooseFile;
    ProgramToolEditor m_editTool;

    controls::CDragCheckListCtrl* m_List = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_countText = nullptr;
    QLabel* m_linesText = nullptr;
    QPointer<controls::CCaptionProgressCtrl> m_Progress;
    QPointer<QPushButton> m_CancelButton;

    unsigned m_TotalLines = 0;
    int m_SelectedRow = -1;
    bool m_Adding = false;
    // The add in progress: its path and row, and whether a row was selected when it began.
    QString m_NewPath;
    QTreeWidgetItem* m_newRow = nullptr;
    bool m_selectNewRow = false;
    // Last: its worker's reports reach the members above until it is joined.
    ProgramAddJob m_job{this};
};

}  // namespace cutting::dialogs
