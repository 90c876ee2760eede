#pragma once

// "刀具库": the tools of Config/ToolLib.ini by type, the selected one shown read-only on
// the tabs "刀具" and "夹头". Management mode adds, modifies (renaming in place) and
// deletes entries; selection mode lets the tool-and-holder dialog pick one.

#include "tools/tool_record.h"
#include "tools/ui/tool_holder_dlg.h"
#include "tools/ui/tool_page_services.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QPushButton;
class QTreeWidgetItem;

namespace controls {
class CFlatTabCtrl;
class CIconListCtrl;
}  // namespace controls

namespace tools::ui {

class CHolderDefDlg;
class CToolDefPage;

// Edits a library tool: "TOOL" in mode 0 for a new entry, the entry's name in mode 1. The
// edited tool, or none when cancelled.
using LibraryToolEditor = std::function<std::optional<ToolRecord>(const std::string& libraryName, std::uint8_t mode)>;

class CToolLibraryDlg : public QDialog {
    Q_OBJECT
public:
    enum Mode : std::uint8_t { Management = 0, Selection = 1 };

    CToolLibraryDlg(Mode mode, ToolPageServices services, QWidget* parent = nullptr);
    ~CToolLibraryDlg() override;

    // Replaces the tool-and-holder dialog that "添加..." and "修改..." run.
    void SetToolEditor(LibraryToolEditor editor) { m_editor = std::move(editor); }

    // The section name of the selected row; empty without one.
    const std::string& SelectedName() const { return m_selectedName; }

    controls::CIconListCtrl& List() const { return *m_list; }
    QComboBox& Filter() const { return *m_filter; }
    CToolDefPage& ToolTab() const { return *m_toolTab; }
    CHolderDefDlg& HolderTab() const { return *m_holderTab; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* ModifyButton() const { return m_modify; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void select(int row);
    void setRow(QTreeWidgetItem* item, const std::string& name, const ToolSummary& summary);
    void markCurrent(QTreeWidgetItem* item);
    void reportFileError();
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnFilterChange();

    Mode m_mode;
    ToolPageServices m_services;
    LibraryToolEditor m_editor;
    std::string m_selectedName;
    int m_currentRow = -1;

    QComboBox* m_filter = nullptr;
    controls::CIconListCtrl* m_list = nullptr;
    controls::CFlatTabCtrl* m_tabs = nullptr;
    CToolDefPage* m_toolTab = nullptr;
    CHolderDefDlg* m_holderTab = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The chooser of "从刀库载入...": the library in selection mode.
LibraryChooser libraryChooser(ToolPageServices services);

}  // namespace tools::ui
