/*
 * Builds the communication settings dialog, fills its five boxes from the monitor settings folder
 * and copies them into m_values only when 确定 is clicked, so Values() holds the boxes' states only
 * after OnOK. 恢复默认 changes the boxes alone. The machine list opens as a modal child that shares
 * the monitor and services. 所有机床恢复默认 asks once, then rewrites every named machine's section of the
 * config file in one load and one save, whatever later closes the dialog.
 */
#include "transfer/ui/comm_settings_dlg.h"

#include "transfer/comm_settings.h"
#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/machine_dialog_texts.h"
#include "transfer/ui/machine_settings_dlg.h"

#include "platform/ini_file.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace transfer::ui {
namespace {

// The machine list dialog as this dialog opens it: at its normal place, with "恢复默认".
constexpr int kShowRestore = 1;

}  // namespace

CCommSettingsDlg::CCommSettingsDlg(QWidget* parent, CCommMonitorDlg& monitor, MachineDialogServices services,
                                   std::filesystem::path monitorSettingsFolder)
    : QDialog(parent), m_monitor(monitor), m_services(std::move(services)), m_folder(std::move(monitorSettingsFolder))
{
    setWindowTitle(QStringLiteral("通信设置"));
    auto* kept = new QGroupBox(QStringLiteral("通信结束监控面板保留项"), this);
    m_keepProgram = new QCheckBox(QStringLiteral("程序"), kept);
    m_keepProgress = new QCheckBox(QStringLiteral("进度"), kept);
    m_keepTime = new QCheckBox(QStringLiteral("开始时间"), kept);
    auto* keptLayout = new QHBoxLayout(kept);
    // The three kept columns sit side by side in one row of their group, in the order program,
    // progress, start time.
    for (QCheckBox* box : {m_keepProgram, m_keepProgress, m_keepTime}) {
        keptLayout->addWidget(box);
    }
    m_message = new QCheckBox(QStringLiteral("提示通信结束"), this);
    m_alwaysShow = new QCheckBox(QStringLiteral("程序列表不可隐藏"), this);

    auto* machines = new QGroupBox(QStringLiteral("通信参数"), this);
    m_machines = new QPushButton(QStringLiteral("设置..."), machines);
    m_restoreAll = new QPushButton(QStringLiteral("所有机床恢复默认"), machines);
    auto* machinesLayout = new QHBoxLayout(machines);
    machinesLayout->addWidget(m_machines);
    machinesLayout->addWidget(m_restoreAll);

    m_restore = new QPushButton(QStringLiteral("恢复默认"), this);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    // Enter alone closes nothing: only a click on 确定 or 取消 does.
    for (QPushButton* button : {m_machines, m_restoreAll, m_restore, m_ok, m_cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_restore, &QPushButton::clicked, this, &CCommSettingsDlg::OnRestoreDefaults);
    connect(m_machines, &QPushButton::clicked, this, &CCommSettingsDlg::OnMachineSettings);
    connect(m_restoreAll, &QPushButton::clicked, this, &CCommSettingsDlg::OnRestoreAllMachines);
    connect(m_ok, &QPushButton::clicked, this, &CCommSettingsDlg::OnOK);
    // 取消 goes straight to reject, so m_values keeps whatever it held before; the caller should
    // read Values() only after the dialog was accepted.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kept);
    layout->addWidget(m_message);
    layout->addWidget(m_alwaysShow);
    layout->addWidget(machines);
    layout->addLayout(buttons);

    // The boxes start from the folder's settings with false as the loader's second argument;
    // OnRestoreDefaults reloads with true, and neither writes the file.
    showValues(settings::loadMonitorSettingsAsShown(m_folder, false));
}

// Only the five boxes change here; m_values is left alone until OnOK.
void CCommSettingsDlg::showValues(const settings::MonitorSettings& values)
{
    m_keepProgram->setChecked(values.keepProgramAfterFinishing);
    m_keepProgress->setChecked(values.keepProgressAfterFinishing);
    m_keepTime->setChecked(values.keepTimeAfterFinishing);
    m_message->setChecked(values.announceEndOfTransfer);
    m_alwaysShow->setChecked(values.alwaysShowDetailWindow);
}

void CCommSettingsDlg::OnRestoreDefaults() { showValues(settings::loadMonitorSettingsAsShown(m_folder, true)); }

void CCommSettingsDlg::OnMachineSettings()
{
    // exec blocks in its own event loop until the machine list closes; none of this dialog's boxes
    // depends on what is changed there.
    CMachineSettingsDlg dialog(this, m_monitor, m_services, kShowRestore);
    dialog.exec();
}

void CCommSettingsDlg::OnRestoreAllMachines()
{
    // An empty row names no machine: a section without a name would be no machine either.
    std::vector<std::string> machines = m_monitor.MachineRows();
    // Example: rows {"A", "", "B"} leave {"A", "B"}; a list of only empty rows returns before the
    // question is asked.
    std::erase(machines, std::string());
    if (machines.empty()) {
        return;
    }
    // Anything but Yes, including closing the question box, leaves the file untouched.
    const auto answer =
        platform::ui::showMessage(QString::fromUtf8(texts::kAskRestoreAll), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this);
    if (answer != QMessageBox::Yes) {
        return;
    }
    // A running transfer keeps the settings it read at its start; the file is saved once.
    platform::IniFile file = platform::IniFile::load(m_services.configFile);
    // Every section is reset in the one loaded copy, so the machines' resets never reread the file
    // from disk between them.
    for (const std::string& machine : machines) {
        restoreDefaultCommSettings(file, machine);
    }
    if (file.save(m_services.configFile)) {
        // The message text is followed by the config file's full path.
        platform::ui::showMessage(QString::fromUtf8(texts::kSettingsNotSaved) +
                                      QString::fromStdString(m_services.configFile.string()),
                                  QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, this);
    }
}

void CCommSettingsDlg::OnOK()
{
    // The boxes are copied field by field just before accept, so Values() reflects them exactly as
    // they stood at the click.
    m_values.keepProgramAfterFinishing = m_keepProgram->isChecked();
    m_values.keepProgressAfterFinishing = m_keepProgress->isChecked();
    m_values.keepTimeAfterFinishing = m_keepTime->isChecked();
    m_values.announceEndOfTransfer = m_message->isChecked();
    m_values.alwaysShowDetailWindow = m_alwaysShow->isChecked();
    accept();
}

}  // namespace transfer::ui
