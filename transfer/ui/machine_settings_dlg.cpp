/*
 * Builds the machine settings dialog: a list filled from the monitor's machine rows, with cells
 * read from the config file, and buttons that open the parameter sheet, delete a machine's section
 * or reset its transfer settings. The selection signal keeps m_selectedRow. A viewport event
 * filter disables the row buttons when a click lands beside the rows. Each action that writes
 * reloads the config file first and refuses a row whose transfer is running. The parameter sheet
 * calls UpdateRow back after it saved, which inserts or renames the row and tells the monitor and
 * its host.
 */
#include "transfer/ui/machine_settings_dlg.h"

#include "transfer/comm_settings.h"
#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/comm_param_sheet.h"
#include "transfer/ui/machine_dialog_texts.h"
#include "transfer/ui/machine_row_cells.h"

#include "controls/widgets/icon_button.h"
#include "controls/widgets/resource_icon.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QCursor>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace transfer::ui {
namespace {

constexpr QSize kDialogSize{520, 300};
// Column order matches the headings passed to setUpMachineList in the constructor.
constexpr int kNameColumn = 0;
constexpr int kPortColumn = 1;
constexpr int kBaudColumn = 2;
constexpr int kParityColumn = 3;

}  // namespace

CMachineSettingsDlg::CMachineSettingsDlg(QWidget* parent, CCommMonitorDlg& monitor, MachineDialogServices services,
                                         int showRestore)
    : QDialog(parent), m_monitor(monitor), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("机床设置"));
    resize(kDialogSize);
    m_list = new QTreeWidget(this);
    setUpMachineList(*m_list, {QStringLiteral("机床"), QStringLiteral("端口"), QStringLiteral("波特率"),
                               QStringLiteral("奇偶性")});
    m_add = new QPushButton(QStringLiteral("增加机床..."), this);
    m_delete = new QPushButton(QStringLiteral("删除机床"), this);
    m_edit = new QPushButton(QStringLiteral("编辑参数..."), this);
    m_restore = new QPushButton(QStringLiteral("恢复默认"), this);
    m_close = new controls::CIconButton(this);
    m_close->SetIcon(kCloseIcon);
    m_close->setToolTip(QStringLiteral("关闭"));
    // Turning auto-default off keeps Enter from clicking whichever of these buttons has focus.
    for (QPushButton* button : {m_add, m_delete, m_edit, m_restore, static_cast<QPushButton*>(m_close)}) {
        button->setAutoDefault(false);
    }
    connect(m_add, &QPushButton::clicked, this, &CMachineSettingsDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CMachineSettingsDlg::OnDelete);
    connect(m_edit, &QPushButton::clicked, this, &CMachineSettingsDlg::OnEdit);
    connect(m_restore, &QPushButton::clicked, this, &CMachineSettingsDlg::OnRestore);
    connect(m_close, &QPushButton::clicked, this, &CMachineSettingsDlg::reject);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_add, m_delete, m_edit, m_restore}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addLayout(buttons, 0, 1);

    // When opened from the main frame's command, the reset button is hidden. enableRowButtons
    // still enables it on selection, but hidden it cannot be clicked.
    if (showRestore == 0) {
        move(QCursor::pos());
        m_restore->hide();
    }
    // One load serves every row, and the list follows the monitor's order, so row numbers here are
    // the ones busy passes to the host.
    const platform::IniFile file = platform::IniFile::load(m_services.configFile);
    for (const std::string& name : m_monitor.MachineRows()) {
        appendMachineRow(*m_list, file, name);
    }
    // Nothing is selected at first, so delete, edit and reset start disabled.
    enableRowButtons(false);
    // An emptied selection leaves m_selectedRow and the buttons as they were; only the event
    // filter and OnDelete turn the buttons off.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
        if (!selected.isEmpty()) {
            m_selectedRow = m_list->indexOfTopLevelItem(selected.front());
            enableRowButtons(true);
        }
    });
    // Clicks land on the viewport, not on the tree widget itself, so the filter goes there.
    m_list->viewport()->installEventFilter(this);
}

bool CMachineSettingsDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A press or double click of any mouse button on empty viewport space disables the row buttons
    // without clearing m_selectedRow; the event still goes on to the list.
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        if (m_list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == nullptr) {
            enableRowButtons(false);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CMachineSettingsDlg::enableRowButtons(bool on)
{
    for (QPushButton* button : {m_delete, m_edit, m_restore}) {
        button->setEnabled(on);
    }
}

// Names go back to GBK, the form in which OnDelete looks sections up in the config file.
std::vector<std::string> CMachineSettingsDlg::MachineNames() const
{
    std::vector<std::string> names;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        names.push_back(platform::toGbk(m_list->topLevelItem(row)->text(kNameColumn)));
    }
    return names;
}

// A row counts as busy while the host holds a transfer at that row number.
bool CMachineSettingsDlg::busy(int row) const { return m_monitor.Host().TransferAt(row) != nullptr; }

void CMachineSettingsDlg::error(const char* text)
{
    platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton,
                              this);
}

bool CMachineSettingsDlg::ask(const char* text)
{
    return platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::NoButton, this) == QMessageBox::Yes;
}

// Reloads the file because the parameter sheet has just written it; a refused port is reported but
// still written into the port cell.
void CMachineSettingsDlg::fillCells(int row, const std::string& name)
{
    const platform::IniFile file = platform::IniFile::load(m_services.configFile);
    const MachineRowCells cells = machineRowCells(file, name);
    if (cells.portRefused) {
        platform::ui::showMessage(portMissingText(cells.port), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
    }
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    item->setText(kPortColumn, cells.port);
    item->setText(kBaudColumn, cells.baudRate);
    item->setText(kParityColumn, cells.parity);
}

// For a new row the item is inserted and the host's slots updated before fillCells, which needs an
// item at row; the monitor gets the machine last, after its cells are shown.
void CMachineSettingsDlg::UpdateRow(int row, const std::string& name, bool edited)
{
    if (edited) {
        m_list->topLevelItem(row)->setText(kNameColumn, platform::fromGbk(name));
    } else {
        // A fresh item carries only the name; alignment is set for every column so the cells
        // filled later are centred like the other rows.
        auto* item = new QTreeWidgetItem({platform::fromGbk(name)});
        for (int column = 0; column < m_list->columnCount(); ++column) {
            item->setTextAlignment(column, Qt::AlignCenter);
        }
        m_list->insertTopLevelItem(row, item);
        m_monitor.Host().UpdateMachineSlots(row, false);
    }
    fillCells(row, name);
    if (!edited) {
        m_monitor.AppendMachine(name);
    }
}

void CMachineSettingsDlg::OnAdd()
{
    // An empty name and row -1 open the sheet for a new machine, which reaches the list through
    // UpdateRow.
    CCommParamSheet sheet(m_services, this, &m_monitor, std::string(), -1, this);
    sheet.exec();
}

void CMachineSettingsDlg::OnEdit()
{
    // m_selectedRow may be stale after rows changed, so it is range-checked before use.
    if (m_selectedRow < 0 || m_selectedRow >= m_list->topLevelItemCount()) {
        return;
    }
    if (busy(m_selectedRow)) {
        return error(texts::kBusyNoEdit);
    }
    const std::string name = platform::toGbk(m_list->topLevelItem(m_selectedRow)->text(kNameColumn));
    CCommParamSheet sheet(m_services, this, &m_monitor, name, m_selectedRow, this);
    sheet.exec();
}

void CMachineSettingsDlg::OnDelete()
{
    if (m_selectedRow < 0 || m_selectedRow >= m_list->topLevelItemCount()) {
        return;
    }
    if (busy(m_selectedRow)) {
        return error(texts::kBusyNoDelete);
    }
    if (!ask(texts::kAskDelete)) {
        return;
    }
    // The name is read before the row goes, since both the section and the monitor's entry are
    // found by it.
    const std::string name = platform::toGbk(m_list->topLevelItem(m_selectedRow)->text(kNameColumn));
    platform::IniFile file = platform::IniFile::load(m_services.configFile);
    file.removeSection(name);
    // If the file was not saved, the message names its path and the row stays, so list and file
    // still agree.
    if (file.save(m_services.configFile)) {
        platform::ui::showMessage(QString::fromUtf8(texts::kSettingsNotSaved) +
                                      QString::fromStdString(m_services.configFile.string()),
                                  QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    const int removed = m_selectedRow;
    {
        // The list's own choice of a next row is not the dialog's.
        const QSignalBlocker quiet(m_list);
        // With signals blocked the selection lambda does not run, so m_selectedRow still names the
        // deleted row until it is set below.
        delete m_list->takeTopLevelItem(removed);
        m_list->clearSelection();
    }
    // The monitor drops the machine only after the list row is gone.
    m_monitor.RemoveMachine(name);
    // The row above is selected next, the first when the top one went.
    m_selectedRow = m_list->topLevelItemCount() > 0 ? std::max(removed - 1, 0) : -1;
    // Examples: deleting row 0 of three selects the former row 1 (now 0); deleting row 2 of three
    // selects row 1; deleting the only row leaves -1 and disables the buttons. setCurrentItem
    // fires the selection signal, which re-enables them.
    if (m_selectedRow >= 0) {
        m_list->setCurrentItem(m_list->topLevelItem(m_selectedRow), 0, QItemSelectionModel::ClearAndSelect);
    } else {
        enableRowButtons(false);
    }
}

// Each call loads the file afresh, so settings saved elsewhere in the meantime are kept apart from
// the reset machine's.
bool CMachineSettingsDlg::RestoreDefaults(const std::string& machine)
{
    platform::IniFile file = platform::IniFile::load(m_services.configFile);
    restoreDefaultCommSettings(file, machine);
    if (file.save(m_services.configFile)) {
        platform::ui::showMessage(QString::fromUtf8(texts::kSettingsNotSaved) +
                                      QString::fromStdString(m_services.configFile.string()),
                                  QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, this);
        return false;
    }
    return true;
}

void CMachineSettingsDlg::OnRestore()
{
    if (m_selectedRow < 0 || m_selectedRow >= m_list->topLevelItemCount()) {
        return;
    }
    // A running transfer blocks a reset with the same message as an edit.
    if (busy(m_selectedRow)) {
        return error(texts::kBusyNoEdit);
    }
    if (!ask(texts::kAskRestore)) {
        return;
    }
    // The row keeps showing the old values until the dialog opens again.
    RestoreDefaults(platform::toGbk(m_list->topLevelItem(m_selectedRow)->text(kNameColumn)));
}

}  // namespace transfer::ui
