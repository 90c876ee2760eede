/*
 * Lays out the items dialog: the three boxes stack inside the group box, which sits above a button
 * box whose accept and reject roles are wired to QDialog's accept and reject, so either button
 * ends exec with the matching result and callers then read the boxes through the getters.
 */
#include "transfer/ui/comm_monitor_items_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer::ui {

CCommMonitorItemsDlg::CCommMonitorItemsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("通信监控项"));
    auto* group = new QGroupBox(QStringLiteral("通信结束保留项"), this);
    m_program = new QCheckBox(QStringLiteral("程序"), group);
    m_progress = new QCheckBox(QStringLiteral("进度"), group);
    m_startTime = new QCheckBox(QStringLiteral("开始时间"), group);
    auto* boxes = new QVBoxLayout(group);
    // The list fixes the order from top to bottom: program, progress, start time.
    for (QCheckBox* box : {m_program, m_progress, m_startTime}) {
        boxes->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

}  // namespace transfer::ui
