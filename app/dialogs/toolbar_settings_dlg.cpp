/*
 * Lists the main frame's eight toolbars with a check box each, seeded from whether each toolbar is
 * hidden. Checking a row asks the host to show or hide that toolbar. Pressing a row makes it the
 * selected toolbar and enables the text-label box, which then toggles labels on that toolbar only.
 * The large-icons box switches every toolbar, updates the host's flag and writes DisLargeIcons to
 * Quorel.ini at once. m_shown, m_withText and m_large hold the dialog's own state, and the check
 * boxes are set from them.
 */
#include "app/dialogs/toolbar_settings_dlg.h"

#include "app/toolbar_style.h"
#include "controls/widgets/icon_button.h"
#include "platform/ui/message_box.h"
#include "settings/general_settings.h"
#include "settings/settings_file.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quorel {

namespace {

constexpr int kCloseIcon = 307;
constexpr const char* kToolbarNames[kToolbarCount]{"标准工具", "视图工具", "NC功能", "NC通信",
                                                    "模拟工具", "模拟向导", "切削工具", "切削向导"};
constexpr const char* kWriteFailed = "Quorel.ini 写入失败";

}  // namespace

CToolbarSettingsDlg::CToolbarSettingsDlg(ToolbarDialogHost host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host))
{
    setWindowTitle(QStringLiteral("工具栏"));
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_textLabels = new QCheckBox(QStringLiteral("同时显示文本"), this);
    m_largeIcons = new QCheckBox(QStringLiteral("大图标"), this);
    m_close = new controls::CIconButton(QStringLiteral("关闭"), this);
    m_close->SetFlat(false);
    m_close->SetIcon(kCloseIcon);
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setMinimumSize(80, 26);

    auto* side = new QVBoxLayout;
    side->addWidget(m_textLabels);
    side->addWidget(m_largeIcons);
    side->addStretch();
    side->addWidget(m_close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(side);

    // Without a host flag the dialog starts with small icons.
    m_large = m_host.largeIcons != nullptr && *m_host.largeIcons;
    m_largeIcons->setChecked(m_large);
    m_textLabels->setChecked(false);
    // The text-label box stays off and disabled until a toolbar is selected, since it acts on one
    // toolbar at a time.
    m_textLabels->setEnabled(false);
    for (int i = 0; i < kToolbarCount; ++i) {
        const QToolBar* bar = m_host.toolbars[static_cast<std::size_t>(i)];
        // A missing toolbar counts as hidden.
        m_shown[static_cast<std::size_t>(i)] = bar != nullptr && !bar->isHidden();
        m_withText[static_cast<std::size_t>(i)] = hasTextLabels(bar);
        auto* item = new QListWidgetItem(QString::fromUtf8(kToolbarNames[i]), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Check states are set before itemChanged is connected below, so filling the list never
        // calls showToolbar.
        item->setCheckState(m_shown[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    }

    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged also fires for changes other than the check; onCheckChanged drops calls
        // whose state already matches m_shown.
        onCheckChanged(m_list->row(item), item->checkState() == Qt::Checked);
    });
    connect(m_list, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) { selectToolbar(m_list->row(item)); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // A click beside the rows keeps the toolbar chosen before.
        if (m_list->selectedItems().isEmpty() && m_selected >= 0 && m_selected < kToolbarCount) {
            m_list->item(m_selected)->setSelected(true);
        }
    });
    // Connected to clicked, which setChecked does not emit, so the handlers can set the boxes back
    // from their own flags without running again.
    connect(m_textLabels, &QCheckBox::clicked, this, &CToolbarSettingsDlg::onTextLabels);
    connect(m_largeIcons, &QCheckBox::clicked, this, &CToolbarSettingsDlg::onLargeIcons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void CToolbarSettingsDlg::selectToolbar(int index)
{
    if (index < 0 || index >= kToolbarCount) {
        return;
    }
    m_selected = index;
    m_list->setCurrentRow(index);
    m_textLabels->setEnabled(true);
    m_textLabels->setChecked(m_withText[static_cast<std::size_t>(index)]);
}

void CToolbarSettingsDlg::onCheckChanged(int index, bool checked)
{
    // Out-of-range rows and repeats of the current state are ignored, so showToolbar runs only on
    // a real change.
    if (index < 0 || index >= kToolbarCount || m_shown[static_cast<std::size_t>(index)] == checked) {
        return;
    }
    m_shown[static_cast<std::size_t>(index)] = checked;
    if (m_host.showToolbar) {
        m_host.showToolbar(index, checked);
    }
}

void CToolbarSettingsDlg::onTextLabels()
{
    // With no toolbar selected the text-label click does nothing.
    if (m_selected < 0 || m_selected >= kToolbarCount) {
        return;
    }
    auto& flag = m_withText[static_cast<std::size_t>(m_selected)];
    // The stored flag is flipped and the box is set from it, keeping the box and m_withText the
    // same.
    flag = !flag;
    m_textLabels->setChecked(flag);
    applyTextLabels(m_host.toolbars[static_cast<std::size_t>(m_selected)], flag);
}

void CToolbarSettingsDlg::onLargeIcons()
{
    m_large = !m_large;
    m_largeIcons->setChecked(m_large);
    // Large icons apply to all toolbars together, unlike text labels.
    applyLargeIcons(m_host.toolbars, m_large);
    if (m_host.largeIcons != nullptr) {
        *m_host.largeIcons = m_large;
    }
    // The toolbars and the host flag are already switched, so a failed write leaves them changed
    // for this run and only warns.
    const std::error_code ec = settings::updateSettingsFile(
        m_host.configFolder / settings::kGeneralSettingsFile,
        [this](platform::IniFile& ini) { ini.writeInt("Setting", "DisLargeIcons", m_large ? 1 : 0); });
    if (ec) {
        platform::ui::showMessage(QString::fromUtf8(kWriteFailed), QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
    }
}

}  // namespace quorel
