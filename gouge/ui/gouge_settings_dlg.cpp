/*
 * Builds the modal settings dialog around the shared overcut controls and shows the given record.
 * 确定 runs the dialog-order checks into the working copy and accepts only when they pass; 取消
 * rejects.
 */
#include "gouge/ui/gouge_settings_dlg.h"

#include "controls/widgets/own_ok_button.h"
#include "gouge/ui/overcut_controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace gouge::ui {

CGougeSettingsDlg::CGougeSettingsDlg(const OverCutSetting& setting, QWidget* parent)
    : QDialog(parent), m_Setting(setting)
{
    setWindowTitle(QStringLiteral("过切碰撞检查设置"));
    m_controls = new COverCutControls(this);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    // Each button's object name is its control id as text, which Control(int) finds with
    // findChild.
    m_ok->setObjectName(QString::number(overcut::Ok));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QString::number(overcut::Cancel));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_controls);
    layout->addLayout(buttons);

    controls::UseOwnOkButton(*this, *m_ok);
    // The own-OK helper accepts at once; this dialog checks and stores first.
    disconnect(m_ok, &QPushButton::clicked, this, nullptr);
    connect(m_ok, &QPushButton::clicked, this, &CGougeSettingsDlg::OnOkButton);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_controls->ShowSetting(m_Setting);
}

QWidget* CGougeSettingsDlg::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CGougeSettingsDlg::OnOkButton()
{
    // A refusal keeps the dialog open; the caller should read Setting() only after the dialog ends
    // Accepted.
    if (m_controls->ValidateInto(CheckOrder::Dialog, m_Setting)) {
        accept();
    }
}

}  // namespace gouge::ui
