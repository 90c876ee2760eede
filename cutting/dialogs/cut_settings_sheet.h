#pragma once

// "切削仿真设置": the cutting simulation settings sheet with the tabs "切削仿真" and
// "加工余量", over the values CuttingSetting.ini holds. It ends Accepted only through
// 确定, once the tolerances are above 0 and the default tool passes the cutting tool
// check; the settings command then writes ValuesToSave(). Enter does nothing; Enter and
// Escape inside a page close nothing.

#include "settings/cutting_settings.h"
#include "tools/ui/tool_page_services.h"

#include <QDialog>

class QPushButton;

namespace controls {
class CFlatTabCtrl;
}

namespace cutting::dialogs {

class CAllowanceColorPage;
class CCuttingDisplayPage;

class CCutSettingsSheet : public QDialog {
    Q_OBJECT
public:
    // stored: what the file holds (the unit's section); services give the unit and the
    // program folder.
    CCutSettingsSheet(const settings::CuttingSettings& stored, tools::ui::ToolPageServices services,
                      QWidget* parent = nullptr);

    // 确定: "设置错误" for a tolerance not above 0 and the check's message for a tool that
    // cannot cut, each on the first tab with its control focused; otherwise Accepted.
    void OnConfirm();
    // Tab 0 with the display page shown and focused.
    void ShowFirstPage();

    // After Accepted: both pages' values, the tool included (stored only when
    // ToolChanged()).
    settings::CuttingSettings ValuesToSave() const;
    bool ToolChanged() const;

    CCuttingDisplayPage& DisplayPage() const { return *m_DisplayPage; }
    CAllowanceColorPage& AllowancePage() const { return *m_AllowancePage; }
    controls::CFlatTabCtrl& Tabs() const { return *m_Tab; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    bool refuseTolerance(const std::string& text, int control);

    CCuttingDisplayPage* m_DisplayPage = nullptr;
    CAllowanceColorPage* m_AllowancePage = nullptr;
    controls::CFlatTabCtrl* m_Tab = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace cutting::dialogs
