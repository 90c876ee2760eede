#pragma once

// "设置刀具和夹头": the one editor of complete tools. The tab "刀具" holds the tool and its
// shank, the tab "夹头" the holder. "确定" checks both pages and leaves the tool in
// Tool(); "存入刀库" and "从刀库载入..." move tools between the dialog and the library.

#include "tools/tool_record.h"
#include "tools/ui/tool_holder_checks.h"
#include "tools/ui/tool_page_services.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPushButton;

namespace controls {
class CFlatTabCtrl;
}

namespace tools::ui {

class CHolderPage;
class CToolPage;

// Runs the tool library in its selection mode: the chosen name, or none when it was not
// confirmed.
using LibraryChooser = std::function<std::optional<std::string>()>;

class CToolHolderDlg : public QDialog {
    Q_OBJECT
public:
    // The tool-path view's current tool (mode 0) or the stored default tool (mode 1).
    static std::unique_ptr<CToolHolderDlg> ForSimulator(std::uint8_t mode, ToolPageServices services);
    // The settings page's own tool: both pages start from it in mode 0.
    static std::unique_ptr<CToolHolderDlg> ForSimulatorTool(const ToolRecord& tool, std::uint8_t mode,
                                                            ToolPageServices services);
    // A new library entry ("TOOL", 0, false), the chosen entry (its name, 1, false) or a new
    // numbered tool of a tool list ("TOOL", 0, true).
    static std::unique_ptr<CToolHolderDlg> ForLibrary(const std::string& libraryName, std::uint8_t mode,
                                                      bool numbered, ToolPageServices services);
    // A numbered tool of a tool list or of the cutting simulation.
    static std::unique_ptr<CToolHolderDlg> ForRecord(const ToolRecord& tool, ToolPageServices services);

    ~CToolHolderDlg() override;

    // Replaces the tool library in selection mode that "从刀库载入..." runs.
    void SetLibraryChooser(LibraryChooser chooser) { m_chooser = std::move(chooser); }

    // The result after Accepted; values written by a rejected check before.
    const ToolRecord& Tool() const { return m_Tool; }

    CToolPage& ToolPage() const { return *m_ToolPage; }
    CHolderPage& HolderPage() const { return *m_HolderPage; }
    controls::CFlatTabCtrl& Tabs() const { return *m_Tab; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* LoadButton() const { return m_load; }

    void OnOkButton();
    void OnSaveToLibrary();
    void OnLoadFromLibrary();

private:
    struct Opening {
        std::string libraryName;
        std::uint8_t mode = 0;
        bool numbered = false;
        std::optional<ToolRecord> givenTool;  // both pages are constructed with it
        bool fromRecord = false;              // both pages are loaded from it
    };
    CToolHolderDlg(Opening opening, ToolPageServices services);

    bool libraryHolds(std::string_view name) const;
    void report(const CheckFailure& failure);
    void showTab(CheckTab tab);

    ToolPageServices m_services;
    Opening m_opening;
    ToolRecord m_Tool;
    LibraryChooser m_chooser;

    controls::CFlatTabCtrl* m_Tab = nullptr;
    CToolPage* m_ToolPage = nullptr;
    CHolderPage* m_HolderPage = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_load = nullptr;
};

}  // namespace tools::ui
