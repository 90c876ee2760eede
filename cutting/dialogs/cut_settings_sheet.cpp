/*
 * Assembles the two-tab cutting simulation sheet and gates its acceptance. 确定 first makes the
 * display page save its controls. It then checks both tolerance texts and the default tool's
 * shape, and on the first failure shows the first tab with the faulty control focused.
 * ValuesToSave merges the display page's record, the parsed tolerances, the tool as stored keys
 * and the allowance page's bands into one settings record.
 */
#include "cutting/dialogs/cut_settings_sheet.h"

#include "controls/widgets/flat_tab_ctrl.h"
#include "controls/widgets/own_ok_button.h"
#include "cutting/dialogs/allowance_color_page.h"
#include "cutting/dialogs/cutting_display_page.h"
#include "platform/number_scan.h"
#include "platform/ui/message_box.h"
#include "tools/stored_tool_keys.h"
#include "zmap/tool_shape.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace cutting::dialogs {

namespace {

constexpr int kOkId = 1231;
constexpr int kCancelId = 2;
constexpr const char* kBadSetting = "设置错误";

// A tolerance text's value; a text beyond a float holds no tolerance either.
float toleranceOf(const std::string& text)
{
    // A non-finite value, such as an overflowing text, becomes 0, so refuseTolerance counts it as
    // not above zero.
    const auto value = static_cast<float>(platform::leadingNumber(text));
    return std::isfinite(value) ? value : 0.0f;
}

void showError(std::string_view text, QWidget* owner)
{
    // The length is passed explicitly because a string_view need not end with a null.
    platform::ui::showMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                              QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, owner);
}

}  // namespace

CCutSettingsSheet::CCutSettingsSheet(const settings::CuttingSettings& stored, tools::ui::ToolPageServices services,
                                     QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("切削仿真设置"));
    // Read before services is moved into the display page below.
    const bool metric = services.isMetric();
    m_Tab = new controls::CFlatTabCtrl(this);
    // The pages are created without a parent; addTab reparents them into the tab control.
    m_DisplayPage = new CCuttingDisplayPage(stored, std::move(services));
    m_AllowancePage = new CAllowanceColorPage(stored.allowance, metric);
    m_Tab->addTab(m_DisplayPage, QStringLiteral("切削仿真"));
    m_Tab->addTab(m_AllowancePage, QStringLiteral("加工余量"));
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
    // The own-OK helper accepts at once; this sheet checks first.
    disconnect(m_ok, &QPushButton::clicked, this, nullptr);
    connect(m_ok, &QPushButton::clicked, this, &CCutSettingsSheet::OnConfirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_Tab, &QTabWidget::currentChanged, this, [this](int index) {
        // A control that a check focused keeps the focus it was given.
        QWidget* page = m_Tab->widget(index);
        if (page != nullptr && !page->isAncestorOf(QApplication::focusWidget())) {
            page->setFocus();
        }
    });
}

void CCutSettingsSheet::ShowFirstPage()
{
    m_Tab->setCurrentWidget(m_DisplayPage);
    m_DisplayPage->setFocus();
}

bool CCutSettingsSheet::refuseTolerance(const std::string& text, int control)
{
    // Returns true when it refused, so OnConfirm chains the two checks with || and stops at the
    // first failure.
    if (toleranceOf(text) > 0.0f) {
        return false;
    }
    showError(kBadSetting, this);
    ShowFirstPage();
    auto* edit = m_DisplayPage->ControlAs<QLineEdit>(control);
    edit->setFocus();
    edit->selectAll();
    return true;
}

void CCutSettingsSheet::OnConfirm()
{
    // SaveValues must run first, because the tolerance texts and the tool checked below are only
    // refreshed from the controls by it.
    m_DisplayPage->SaveValues();
    if (refuseTolerance(m_DisplayPage->CutTolerance(), cutpage::CutTolerance) ||
        refuseTolerance(m_DisplayPage->ModelTolerance(), cutpage::ModelTolerance)) {
        return;
    }
    // Any message the shape check returns is shown as given, and focus goes to the tool button on
    // the first tab.
    if (const auto error = zmap::toolShapeError(zmap::toolShapeFromRecord(m_DisplayPage->Tool()))) {
        showError(*error, this);
        ShowFirstPage();
        m_DisplayPage->Control(cutpage::SetTool)->setFocus();
        return;
    }
    accept();
}

bool CCutSettingsSheet::ToolChanged() const { return m_DisplayPage->ToolChanged(); }

settings::CuttingSettings CCutSettingsSheet::ValuesToSave() const
{
    // The page's record supplies colours and options. Tolerances and tool are filled in from the
    // page's separate text and record, parsed as in the check, so the stored values are the ones
    // that passed it.
    settings::CuttingSettings values = m_DisplayPage->Values();
    values.cutTolerance = toleranceOf(m_DisplayPage->CutTolerance());
    values.modelTolerance = toleranceOf(m_DisplayPage->ModelTolerance());
    values.defaultTool = tools::toStoredToolKeys(m_DisplayPage->Tool());
    values.allowance = m_AllowancePage->SaveValues();
    return values;
}

}  // namespace cutting::dialogs
