#pragma once

// "程序模拟设置": the simulation settings sheet with the tabs "刀轨" and "过切检查". It ends
// Accepted only through 确定, once both pages accepted their values; the settings command
// then writes ValuesToSave() into Simulator.ini. Enter does nothing; Escape inside a page
// is swallowed there, and cancels the sheet only from its own buttons or tabs.

#include "settings/simulator_settings.h"
#include "tools/ui/tool_page_services.h"

#include <QDialog>

class QPushButton;

namespace controls {
class CFlatTabCtrl;
}

namespace gouge::ui {
class CGougeSettingsPage;
}

namespace toolpath::ui {

class CToolPathSettingsPage;

class CSimSettingsSheet : public QDialog {
    Q_OBJECT
public:
    explicit CSimSettingsSheet(tools::ui::ToolPageServices services, QWidget* parent = nullptr);

    // 确定: the tool-path page's checks, then the gouge page's; accepts when both pass.
    void OnOkButton();

    // After Accepted: the page's colours, options and tolerance, its default tool (stored
    // only when ToolChanged()) and the gouge page's record.
    settings::SimulatorSettings ValuesToSave() const;
    bool ToolChanged() const;

    CToolPathSettingsPage& ToolPathPage() const { return *m_toolPathPage; }
    gouge::ui::CGougeSettingsPage& GougePage() const { return *m_gougePage; }
    controls::CFlatTabCtrl& Tabs() const { return *m_Tab; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    // Shows the page whose check refused a value, with that value's field focused.
    void bringForward(QWidget& page);

    controls::CFlatTabCtrl* m_Tab = nullptr;
    CToolPathSettingsPage* m_toolPathPage = nullptr;
    gouge::ui::CGougeSettingsPage* m_gougePage = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace toolpath::ui
