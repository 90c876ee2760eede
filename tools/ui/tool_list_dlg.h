#pragma once

// "刀具列表": the numbered tools of the open program. New, edit, delete, clear, move up
// and down, import and export as tool-list files. Every change goes straight into the
// document's list; there is no OK and no undo.

#include "tools/tool_record.h"
#include "tools/ui/tool_page_services.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTreeWidgetItem;

namespace controls {
class CIconButton;
class CIconListCtrl;
}  // namespace controls

namespace tools::ui {

// The file dialogs of import and export and the file-name rule of the program.
struct ToolListFiles {
    // A chosen path, or empty when cancelled; the argument is the start folder.
    std::function<QString(const QString& folder)> chooseImport;
    std::function<QString(const QString& folder)> chooseExport;
    std::function<bool(const QString& path)> validFileName;
};

// Edits a numbered tool: none for a new one. The edited tool, or none when cancelled.
using NumberedToolEditor = std::function<std::optional<ToolRecord>(const std::optional<ToolRecord>& tool)>;

class CToolListDlg : public QDialog {
    Q_OBJECT
public:
    CToolListDlg(std::vector<ToolRecord>& tools, ToolPageServices services, ToolListFiles files,
                 QWidget* parent = nullptr);
    ~CToolListDlg() override;

    // Replaces the tool-and-holder dialog that "新建..." and "编辑..." run.
    void SetToolEditor(NumberedToolEditor editor) { m_editor = std::move(editor); }

    int SelectedRow() const { return m_selectedRow; }
    controls::CIconListCtrl& List() const { return *m_list; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* ClearButton() const { return m_clear; }
    QPushButton* UpButton() const;
    QPushButton* DownButton() const;
    QPushButton* ImportButton() const;
    QPushButton* ExportButton() const;
    QPushButton* CloseButton() const { return m_close; }

    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnClearAll();
    void OnMoveUp();
    void OnMoveDown();
    void OnImport();
    void OnExport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void EnableRowButtons(int row);
    void setRow(QTreeWidgetItem* item, const ToolRecord& tool);
    void reportDuplicate(const std::string& number, int skippedRow);
    void selectRow(int row);
    void swapRows(int first, int second);
    QString toolListFolder() const;

    std::vector<ToolRecord>& m_tools;
    ToolPageServices m_services;
    ToolListFiles m_files;
    NumberedToolEditor m_editor;
    int m_selectedRow = -1;

    controls::CIconListCtrl* m_list = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_clear = nullptr;
    controls::CIconButton* m_up = nullptr;
    controls::CIconButton* m_down = nullptr;
    controls::CIconButton* m_import = nullptr;
    controls::CIconButton* m_export = nullptr;
    QPushButton* m_close = nullptr;
};

// The program's own file dialogs for tool-list files ("lst 文件(*.lst)").
ToolListFiles toolListFileDialogs(std::function<bool(const QString& path)> validFileName);

}  // namespace tools::ui
