/*
 * Builds the simulation settings dialog: a tool-path page and a gouge-check page under two tabs,
 * with OK and Cancel buttons below. OK checks the tool-path page and then the gouge page, and
 * accepts only when both pass. A page that refuses is brought to the front with its refused field
 * focused again. After acceptance, ValuesToSave combines the tool-path page's values, its default
 * tool when it has one, and the gouge page's encoded setting.
 */
#include "toolpath/ui/sim_settings_sheet.h"

#include "controls/widgets/flat_tab_ctrl.h"
#include "controls/widgets/own_ok_button.h"
#include "gouge/overcut_setting.h"
#include "gouge/ui/gouge_settings_page.h"
#include "tools/stored_tool_keys.h"
#include "toolpath/ui/tool_path_settings_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolpath::ui {

namespace {
constexpr int kOkId = 1231;
constexpr int kCancelId = 2;
}  // namespace

CSimSettingsSheet::CSimSettingsSheet(tools::ui::ToolPageServices services, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("程序模拟设置"));
    // The folder and the metric flag are read from services before services is moved into the
    // tool-path page; the gouge page gets the folder that holds the simulator file.
    const std::filesystem::path configFolder = tools::ui::simulatorFile(services).parent_path();
    const bool metric = services.isMetric();
    m_Tab = new controls::CFlatTabCtrl(this);
    m_toolPathPage = new CToolPathSettingsPage(std::move(services));
    m_gougePage = new gouge::ui::CGougeSettingsPage(configFolder, metric);
    m_Tab->addTab(m_toolPathPage, QStringLiteral("刀轨"));
    m_Tab->addTab(m_gougePage, QStringLiteral("过切检查"));
    m_Tab->setCurrentIndex(0);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QString::number(kOkId));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QString::number(kCancelId));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tab);
    layout->addLayout(buttons);

    controls::UseOwnOkButton(*this, *m_ok);
    // The own-OK helper accepts at once; this sheet has both pages check first.
    disconnect(m_ok, &QPushButton::clicked, this, nullptr);
    connect(m_ok, &QPushButton::clicked, this, &CSimSettingsSheet::OnOkButton);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_Tab, &QTabWidget::currentChanged, this, [this](int index) {
        // A field of the page that a check refused keeps the focus it was given.
        QWidget* page = m_Tab->widget(index);
        if (page != nullptr && !page->isAncestorOf(QApplication::focusWidget())) {
            page->setFocus();
        }
    });
}

void CSimSettingsSheet::OnOkButton()
{
    // The gouge page is checked only after the tool-path page passes, so a refusal on the first
    // page stops the check and brings only that page forward.
    if (!m_toolPathPage->Validate()) {
        bringForward(*m_toolPathPage);
        return;
    }
    if (!m_gougePage->Validate()) {
        bringForward(*m_gougePage);
        return;
    }
    accept();
}

void CSimSettingsSheet::bringForward(QWidget& page)
{
    // A page behind the other tab focused its refused field while hidden: focus it again
    // once shown (the tab change itself focuses the page).
    QWidget* field = page.focusWidget();
    // Switching tabs emits currentChanged, whose handler focuses the page only when the focus is
    // not already inside it; the field was saved beforehand so it can be focused again afterwards.
    m_Tab->setCurrentWidget(&page);
    if (field != nullptr) {
        field->setFocus();
    }
}

bool CSimSettingsSheet::ToolChanged() const { return m_toolPathPage->ToolChanged(); }

settings::SimulatorSettings CSimSettingsSheet::ValuesToSave() const
{
    settings::SimulatorSettings values = m_toolPathPage->Values();
    // With no default tool, currentTool keeps the value that Values() returned.
    if (const auto& tool = m_toolPathPage->DefaultTool()) {
        values.currentTool = tools::toStoredToolKeys(*tool);
    }
    values.overCut = gouge::encodeOverCutSetting(m_gougePage->Setting());
    return values;
}

}  // namespace toolpath::ui
