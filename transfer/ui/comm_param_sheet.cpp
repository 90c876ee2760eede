/*
 * The sheet that shows or edits one machine's serial, send and receive settings, kept in the INI
 * section named after the machine. build creates three pages as children of the tab control, fills
 * each from one load of the config file, and shows only the chosen page, placing the pages by hand
 * whenever the tab control is shown or resized. accept checks the name, then every typed field,
 * and only then reloads the file, writes the section, saves, and updates the machine list and the
 * monitor. The read-only constructor disables the pages and hides OK, leaving only Close.
 */
#include "transfer/ui/comm_param_sheet.h"

#include "transfer/comm_settings.h"
#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/machine_dialog_texts.h"
#include "transfer/ui/machine_settings_dlg.h"
#include "transfer/ui/receive_param_page.h"
#include "transfer/ui/send_param_page.h"
#include "transfer/ui/serial_port_page.h"

#include "controls/widgets/flat_tab_ctrl.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <charconv>
#include <limits>

namespace transfer::ui {
namespace {

constexpr QSize kSheetSize{470, 420};
// These counts are inclusive upper bounds for the index checks in accept: an index must lie in
// 0..count-1, so a baud index of 13 passes and 14 is refused.
constexpr int kBaudEntries = 14;
constexpr int kParityEntries = 5;
constexpr int kDataBitEntries = 5;
constexpr int kStopBitEntries = 2;
constexpr int kFlowModes = 4;
// XON and XOFF codes must lie in 0..127.
constexpr int kMaxControlChar = 127;

// Leading decimal digits with an optional sign, as the settings file reads numbers; an
// empty text is 0.
long long leadingNumber(std::string_view text)
{
    // The sign is stripped by hand because from_chars takes no leading '+'; the digits are then
    // read up to the first non-digit, so "-5abc" gives -5, and "abc" leaves value at 0 because
    // from_chars fails.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow from_chars leaves value untouched, so it is pinned to the maximum: a 20-digit
    // text gives LLONG_MAX, or -LLONG_MAX with a minus sign.
    if (ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<long long>::max();
    }
    return negative ? -value : value;
}

// Both bounds are inclusive.
bool within(long long value, long long low, long long high) { return value >= low && value <= high; }

// Edits hold Unicode text; the settings are written as GBK bytes.
std::string gbkOf(const QLineEdit* edit) { return platform::toGbk(edit->text()); }

}  // namespace

// The editable sheet; machines and monitor may be null, and a negative row stands for a machine
// not yet in the list, which accept appends.
CCommParamSheet::CCommParamSheet(const MachineDialogServices& services, CMachineSettingsDlg* machines,
                                 CCommMonitorDlg* monitor, const std::string& machine, int row, QWidget* parent)
    : QDialog(parent), m_services(services), m_machines(machines), m_monitor(monitor), m_machine(machine), m_row(row)
{
    build(true);
}

// The read-only sheet keeps no list, monitor or row.
CCommParamSheet::CCommParamSheet(const MachineDialogServices& services, const std::string& machine, QWidget* parent)
    : QDialog(parent), m_services(services), m_machine(machine)
{
    build(false);
}

void CCommParamSheet::build(bool editable)
{
    setWindowTitle(QStringLiteral("设置通信参数"));
    resize(kSheetSize);
    m_tabs = new controls::CFlatTabCtrl(this);
    // The tabs only choose; the pages are the tab control's own children, placed by hand.
    for (const QString& title : {QStringLiteral("一般"), QStringLiteral("发送"), QStringLiteral("接收")}) {
        m_tabs->addTab(new QWidget, title);
    }
    // With no ports service the port page gets an empty list.
    m_portPage = new CSerialPortPage(
        m_services.ports ? m_services.ports() : std::vector<platform::serial::SerialPortEntry>{}, m_tabs);
    m_sendPage = new CSendParamPage(m_services, m_tabs);
    m_receivePage = new CReceiveParamPage(m_services, m_tabs);
    const platform::IniFile file = platform::IniFile::load(m_services.configFile);
    m_portPage->LoadMachine(file, m_machine);
    m_sendPage->LoadMachine(file, m_machine);
    m_receivePage->LoadMachine(file, m_machine);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    // Without auto-default no button becomes the default, so Enter cannot press OK behind the key
    // handling below.
    for (QPushButton* button : {m_ok, m_cancel}) {
        button->setAutoDefault(false);
    }
    connect(m_ok, &QPushButton::clicked, this, &CCommParamSheet::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CCommParamSheet::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    // Selecting tab 0 may not emit currentChanged when it is already current, so the first page is
    // shown explicitly.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CCommParamSheet::showPage);
    // The pages are in no layout, so the filter re-places them when the tab control is resized or
    // shown.
    m_tabs->installEventFilter(this);
    m_tabs->setCurrentIndex(0);
    showPage(0);
    if (!editable) {
        m_portPage->Disable();
        m_sendPage->Disable();
        m_receivePage->Disable();
        setWindowTitle(platform::fromGbk(m_machine));
        m_ok->hide();
        m_cancel->setText(QStringLiteral("关闭"));
    }
}

bool CCommParamSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabs && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        placePages();
    }
    return QDialog::eventFilter(watched, event);
}

void CCommParamSheet::placePages()
{
    const int top = m_tabs->TabRect(0).bottom() + 1 + kPageBelowTab;
    const QRect area(kPageLeft, top, m_tabs->width() - kPageLeft - kPageRight, m_tabs->height() - top - kPageBottom);
    for (QWidget* page : std::initializer_list<QWidget*>{m_portPage, m_sendPage, m_receivePage}) {
        page->setGeometry(area);
        // Raising keeps the pages above the empty widgets that were added as the tabs.
        page->raise();
    }
}

void CCommParamSheet::showPage(int index)
{
    // An index of -1 hides every page and focuses none.
    QWidget* pages[] = {m_portPage, m_sendPage, m_receivePage};
    for (int i = 0; i < 3; ++i) {
        pages[i]->setVisible(i == index);
    }
    if (index >= 0 && index < 3) {
        pages[index]->setFocus();
    }
    placePages();
    update();
}

void CCommParamSheet::keyPressEvent(QKeyEvent* event)
{
    // Enter never closes the sheet; Esc inside a page does nothing.
    const int key = event->key();
    const bool inPage = m_portPage->isAncestorOf(focusWidget()) || m_sendPage->isAncestorOf(focusWidget()) ||
                        m_receivePage->isAncestorOf(focusWidget());
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Escape && inPage)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CCommParamSheet::refuse(const char* text)
{
    platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton,
                              this);
}

void CCommParamSheet::accept()
{
    // In the read-only sheet OK is hidden and nothing may be written.
    if (m_ok->isHidden()) {
        return;
    }
    const std::string name = m_portPage->MachineName();
    if (name.empty()) {
        return refuse(texts::kNoName);
    }
    // The row being edited is skipped so a machine can keep its own name; a new machine has a
    // negative row, so every listed name counts.
    const std::vector<std::string> names = m_machines != nullptr ? m_machines->MachineNames() : std::vector<std::string>{};
    for (int row = 0; row < static_cast<int>(names.size()); ++row) {
        if (row != m_row && names[static_cast<std::size_t>(row)] == name) {
            m_portPage->ClearMachineName();
            return refuse(texts::kNameTaken);
        }
    }
    // The limit is in bytes of the string, not characters.
    if (name.size() > CSerialPortPage::kNameBytes) {
        m_portPage->ClearMachineName();
        return refuse(texts::kNameTooLong);
    }
    // The name becomes the INI section name, where a line break or ']' would break the section
    // header.
    if (!platform::fitsOnOneLine(name) || name.find(']') != std::string::npos) {
        return refuse(texts::kNameUnusable);
    }
    TypedCommSettings typed;
    typed.portName = m_portPage->PortName();
    typed.baudIndex = m_portPage->BaudIndex();
    typed.parityIndex = m_portPage->ParityIndex();
    typed.dataBitIndex = m_portPage->DataBitIndex();
    typed.stopBitIndex = m_portPage->StopBitIndex();
    typed.flowControl = m_portPage->FlowControl();
    typed.xonChar = m_portPage->XonText();
    typed.xoffChar = m_portPage->XoffText();
    typed.sendTimeout = gbkOf(m_sendPage->TimeoutEdit());
    typed.lineDelay = gbkOf(m_sendPage->DelayEdit());
    typed.ignoreChars = gbkOf(m_sendPage->IgnoreEdit());
    typed.beginChar = gbkOf(m_sendPage->BeginEdit());
    typed.endChar = gbkOf(m_sendPage->EndEdit());
    typed.sendPath = gbkOf(m_sendPage->FolderEdit());
    typed.waitXon = m_sendPage->WaitXonBox()->isChecked();
    typed.ignoreNull = m_sendPage->IgnoreNullBox()->isChecked();
    typed.ignoreBlankLines = m_sendPage->IgnoreBlankLinesBox()->isChecked();
    typed.ignoreLineNumbers = m_sendPage->IgnoreLineNumbersBox()->isChecked();
    typed.receiveTimeout = gbkOf(m_receivePage->TimeoutEdit());
    typed.receiveBeginChar = gbkOf(m_receivePage->BeginEdit());
    typed.receiveEndChar = gbkOf(m_receivePage->EndEdit());
    typed.deleteChars = gbkOf(m_receivePage->DeleteEdit());
    typed.receivePath = gbkOf(m_receivePage->FolderEdit());
    typed.sendXon = m_receivePage->SendXonBox()->isChecked();
    typed.deleteBlankLines = m_receivePage->DeleteBlankLinesBox()->isChecked();

    // Every field is checked before anything is written.
    const std::pair<bool, const char*> checks[] = {
        {devicePathOfPortName(typed.portName).has_value(), texts::kBadPort},
        {within(typed.baudIndex, 0, kBaudEntries - 1), texts::kBadBaud},
        {within(typed.parityIndex, 0, kParityEntries - 1), texts::kBadParity},
        {within(typed.dataBitIndex, 0, kDataBitEntries - 1), texts::kBadDataBits},
        {within(typed.stopBitIndex, 0, kStopBitEntries - 1), texts::kBadStopBits},
        {within(typed.flowControl, 0, kFlowModes - 1), texts::kBadFlow},
        {within(leadingNumber(typed.xonChar), 0, kMaxControlChar), texts::kBadXon},
        {within(leadingNumber(typed.xoffChar), 0, kMaxControlChar), texts::kBadXoff},
        {leadingNumber(typed.sendTimeout) >= 0, texts::kBadSendTimeout},
        {leadingNumber(typed.lineDelay) >= 0, texts::kBadLineDelay},
        {leadingNumber(typed.receiveTimeout) >= 0, texts::kBadReceiveTimeout},
    };
    for (const auto& [passed, message] : checks) {
        if (!passed) {
            return refuse(message);
        }
    }

    std::error_code loadError;
    // The file is read again so the write starts from its current contents; the load error is not
    // consulted.
    platform::IniFile file = platform::IniFile::load(m_services.configFile, &loadError);
    // Only an existing row can be renamed; the old section is dropped first so the file does not
    // keep both, e.g. renaming "A" to "B" removes [A] and writes [B].
    const bool renamed = m_row >= 0 && name != m_machine;
    if (renamed) {
        file.removeSection(m_machine);
    }
    // When the write fails nothing is saved and the sheet stays open.
    if (!writeTypedCommSettings(file, name, typed)) {
        return refuse(texts::kNameUnusable);
    }
    // A failed save keeps the sheet open and names the file's path in the message.
    if (const std::error_code saveError = file.save(m_services.configFile)) {
        platform::ui::showMessage(QString::fromUtf8(texts::kSettingsNotSaved) +
                                      QString::fromStdString(m_services.configFile.string()),
                                  QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    // The list and the monitor change only after a successful save; a new machine is appended at
    // index names.size(), just after the last row, and the monitor is not told here.
    if (m_machines != nullptr) {
        if (m_row >= 0) {
            m_machines->UpdateRow(m_row, name, true);
            if (m_monitor != nullptr) {
                m_monitor->RenameMachine(m_machine, name);
            }
        } else {
            m_machines->UpdateRow(static_cast<int>(names.size()), name, false);
        }
    }
    QDialog::accept();
}

}  // namespace transfer::ui
