/*
 * Builds the read-only check-info dialog: three rows, each a label box and a value box, in a group
 * box, with 关闭 alone at the bottom right. The values are shown as given, in the order of the
 * labels: gouge, shank, holder.
 */
#include "gouge/ui/check_info_dlg.h"

#include "controls/widgets/number_edits.h"
#include "gouge/ui/close_button.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace gouge::ui {

namespace {

constexpr std::array<const char*, 3> kLabels{"最大过切量 ：", "刀柄碰撞 ：", "夹头碰撞 ："};

}  // namespace

CCheckInfoDlg::CCheckInfoDlg(QString gouge, QString shank, QString holder, QWidget* parent)
    : QDialog(parent), m_close(makeCloseButton(this))
{
    setWindowTitle(QStringLiteral("检查信息"));
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    // Moved into an array so that row i shows the i-th value beside the i-th label.
    const std::array<QString, 3> values{std::move(gouge), std::move(shank), std::move(holder)};
    for (int row = 0; row < 3; ++row) {
        m_labels[row] = new controls::CDisplayOnlyEdit(box);
        m_values[row] = new controls::CDisplayOnlyEdit(box);
        m_labels[row]->setReadOnly(true);
        m_values[row]->setReadOnly(true);
        m_labels[row]->setText(QString::fromUtf8(kLabels[row]));
        m_values[row]->setText(values[row]);
        grid->addWidget(m_labels[row], row, 0);
        grid->addWidget(m_values[row], row, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    // 关闭 rejects, the same result Esc gives; the dialog has no accept path.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace gouge::ui
