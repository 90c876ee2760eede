#pragma once

// The read-only tab "夹头" of the tool library: the holder of the selected entry.

#include "tools/ui/tab_page.h"
#include "tools/ui/tool_page_services.h"

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;

namespace tools::ui {

class CHolderDefDlg : public CTabPage {
    Q_OBJECT
public:
    explicit CHolderDefDlg(ToolPageServices services, QWidget* parent = nullptr);

    // The holder of that library entry; an empty name, a missing entry or an undefined
    // holder clears the tab, and an out-of-range value shows as an empty field.
    void ShowTool(const std::string& name);

private:
    void clear();

    ToolPageServices m_services;
    QCheckBox* m_definedCheck = nullptr;
    std::array<QLineEdit*, 4> m_edits{};
};

}  // namespace tools::ui
