/*
 * Shows the machines in the source's order with their port settings and a busy mark, and closes
 * with a chosen row only when OK finds the selected machine still listed and idle. Selection
 * tracks both row and name, and the event filter disables OK on clicks beside the rows. accept
 * looks the name up again in a fresh machine list, so rows added or removed meanwhile do not pick
 * the wrong machine.
 */
#include "transfer/ui/select_machine_dlg.h"

#include "transfer/ui/machine_row_cells.h"
#include "transfer/ui/transfer_command_texts.h"

#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace transfer::ui {
namespace {

constexpr QSize kDialogSize{460, 260};

}  // namespace

CSelectMachineDlg::CSelectMachineDlg(QWidget* parent, MachineSource source)
    : QDialog(parent), m_source(std::move(source))
{
    setWindowTitle(QStringLiteral("选择机床"));
    resize(kDialogSize);
    move(QCursor::pos());

    m_list = new QTreeWidget(this);
    setUpMachineList(*m_list, {QStringLiteral("机床"), QStringLiteral("端口"), QStringLiteral("波特率"),
                               QStringLiteral("奇偶性"), QStringLiteral("状态")});
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    connect(m_ok, &QPushButton::clicked, this, &CSelectMachineDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectMachineDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    fill();
    // OK stays disabled until a row is selected, so Enter does nothing at first.
    m_ok->setEnabled(false);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CSelectMachineDlg::OnSelectionChanged);
    m_list->viewport()->installEventFilter(this);
}

void CSelectMachineDlg::fill()
{
    const platform::IniFile file = platform::IniFile::load(m_source.configFile);
    const std::vector<std::string> rows = m_source.machineRows();
    // appendMachineRow adds rows in order, so source row n is list row n and busy takes the same
    // index.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        appendMachineRow(*m_list, file, rows[row]);
        if (m_source.busy(static_cast<int>(row))) {
            m_list->topLevelItem(static_cast<int>(row))->setText(kStatusColumn, QString::fromUtf8(texts::kBusy));
        }
    }
}

void CSelectMachineDlg::OnSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // An emptied selection keeps the last choice and OK's state.
    if (selected.isEmpty()) {
        return;
    }
    m_selectedRow = m_list->indexOfTopLevelItem(selected.front());
    // The name is turned to GBK to compare with machineRows' names in accept.
    m_selectedMachine = platform::toGbk(selected.front()->text(0));
    m_ok->setEnabled(true);
}

bool CSelectMachineDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A click of any button, or a double click, beside the rows leaves nothing chosen.
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_list->itemAt(mouse->position().toPoint()) == nullptr) {
            m_ok->setEnabled(false);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CSelectMachineDlg::accept()
{
    // A click beside the rows disables OK but keeps m_selectedRow, so OK's enabled state decides.
    if (m_selectedRow < 0 || !m_ok->isEnabled()) {
        return;
    }
    const std::vector<std::string> rows = m_source.machineRows();
    const auto found = std::find(rows.begin(), rows.end(), m_selectedMachine);
    // Example: the selected machine was deleted elsewhere after the dialog opened; the error shows
    // and the dialog stays open.
    if (found == rows.end()) {
        m_chosenRow = -1;
        platform::ui::showMessage(QString::fromUtf8(texts::kMachineGone), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return;
    }
    // The index comes from the fresh list, not m_selectedRow: if a row above was removed, a
    // machine selected at row 3 is now found at 2.
    const int row = static_cast<int>(found - rows.begin());
    if (m_source.busy(row)) {
        m_chosenRow = -1;
        platform::ui::showMessage(QString::fromUtf8(texts::kMachineBusy), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return;
    }
    m_chosenRow = row;
    QDialog::accept();
}

}  // namespace transfer::ui
