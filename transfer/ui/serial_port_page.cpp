/*
 * Builds the general page of the parameter sheet, loads one machine's serial settings into it and
 * returns them for saving. The constructor fills the port list from the system's ports, and fixed
 * lists for baud, parity, data and stop bits, four flow buttons and the Xon/Xoff edits.
 * LoadMachine picks list indexes with fallbacks, then proposes the first port for a new machine or
 * shows the stored one, warning when it is absent. PortName returns the stored bytes unless the
 * shown text was changed.
 */
#include "transfer/ui/serial_port_page.h"

#include "transfer/comm_settings.h"
#include "transfer/ui/machine_row_cells.h"
#include "transfer/ui/port_list_delegate.h"

#include "controls/widgets/name_length_validator.h"
#include "controls/widgets/number_edits.h"
#include "platform/gbk.h"
#include "platform/serial/port_names.h"
#include "platform/ui/message_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace transfer::ui {
namespace {

// Each default is an index into the matching list built in the constructor: parity 1 is 偶, data
// bits 3 is 7, stop bits 0 is one, flow 1 is the Xon/Xoff button.
constexpr int kDefaultBaud = 7;  // 19200: this page's default, not the engine's
constexpr int kDefaultParity = 1;
constexpr int kDefaultDataBits = 3;
constexpr int kDefaultStopBits = 0;
constexpr int kDefaultFlow = 1;
// A code outside 1..126 shows an empty edit, so the reading default 0 shows nothing.
constexpr int kXonShownFrom = 1;
constexpr int kXonShownTo = 126;
constexpr std::size_t kPortBuffer = 260;  // the longest name the file is read back with, NUL included
constexpr int kPopupMargin = 24;

QComboBox* fixedList(const QStringList& entries, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    return list;
}

void selectIndex(QComboBox* list, int stored, int fallback)
{
    // An out-of-range stored index falls back: Baudrate=20 in the 14-entry list selects 7.
    list->setCurrentIndex(stored >= 0 && stored < list->count() ? stored : fallback);
}

// A control character's code as the page shows it: 1..126 in decimal, else nothing.
QString controlCharText(int code)
{
    return code >= kXonShownFrom && code <= kXonShownTo ? QString::number(code) : QString();
}

}  // namespace

CSerialPortPage::CSerialPortPage(std::vector<platform::serial::SerialPortEntry> ports, QWidget* parent)
    : QWidget(parent), m_ports(std::move(ports))
{
    m_name = new QLineEdit(this);
    m_name->setValidator(new controls::NameLengthValidator(kNameBytes, m_name));
    m_port = new QComboBox(this);
    // A port the system does not list (unplugged now, a pseudo-terminal) is typed as its path.
    m_port->setEditable(true);
    // NoInsert keeps typed paths out of the items, so item indexes keep matching m_ports, which
    // showStoredPort relies on.
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->setValidator(new controls::NameLengthValidator(kPortBuffer - 1, m_port));
    m_port->setItemDelegate(new PortListDelegate(m_port));
    for (const platform::serial::SerialPortEntry& port : m_ports) {
        // Each item shows the port's name and keeps its device as item data.
        m_port->addItem(platform::fromGbk(port.name), platform::fromGbk(port.device));
    }
    // The popup, not the closed box, is widened to the longest text the delegate shows, which can
    // differ from the item text.
    int popupWidth = 0;
    for (int i = 0; i < m_port->count(); ++i) {
        popupWidth = std::max(popupWidth, m_port->fontMetrics().horizontalAdvance(
                                              PortListDelegate::shownText(m_port->model()->index(i, 0))));
    }
    m_port->view()->setMinimumWidth(popupWidth + kPopupMargin);
    m_baud = fixedList({"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600",
                        "115200", "128000", "256000"},
                       this);
    m_parity = fixedList({"无", "偶", "奇", "标号", "空"}, this);
    m_dataBits = fixedList({"4", "5", "6", "7", "8"}, this);
    m_stopBits = fixedList({"1", "2"}, this);

    auto* lines = new QFormLayout;
    lines->addRow(QStringLiteral("机床名称"), m_name);
    lines->addRow(QStringLiteral("通信端口"), m_port);
    lines->addRow(QStringLiteral("波特率"), m_baud);
    lines->addRow(QStringLiteral("数据位"), m_dataBits);
    lines->addRow(QStringLiteral("停止位"), m_stopBits);
    lines->addRow(QStringLiteral("奇偶校验"), m_parity);

    auto* flowGroup = new QGroupBox(QStringLiteral("流控制"), this);
    auto* flowLayout = new QVBoxLayout(flowGroup);
    const QString flowTexts[] = {QStringLiteral("无"), QStringLiteral("Xon/Xoff"), QStringLiteral("CTS/RTS"),
                                 QStringLiteral("DTR/DSR")};
    for (int mode = 0; mode < static_cast<int>(m_flow.size()); ++mode) {
        auto* button = new QRadioButton(flowTexts[mode], flowGroup);
        flowLayout->addWidget(button);
        // Only a click stores a mode; setChecked from code emits no clicked signal, so loading
        // leaves m_flowControl as read.
        connect(button, &QRadioButton::clicked, this, [this, mode] { m_flowControl = mode; });
        m_flow[static_cast<std::size_t>(mode)] = button;
    }
    auto* charGroup = new QGroupBox(QStringLiteral("控制字符"), this);
    auto* charLayout = new QFormLayout(charGroup);
    m_xon = new controls::CIntegerEdit(charGroup);
    m_xoff = new controls::CIntegerEdit(charGroup);
    charLayout->addRow(QStringLiteral("Xon"), m_xon);
    charLayout->addRow(QStringLiteral("Xoff"), m_xoff);

    auto* groups = new QVBoxLayout;
    groups->addWidget(flowGroup);
    groups->addWidget(charGroup);
    groups->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lines);
    layout->addLayout(groups);
}

void CSerialPortPage::LoadMachine(const platform::IniFile& file, const std::string& machine)
{
    // A name longer than kNameBytes is cut before it is shown, within the same limit the edit's
    // validator applies.
    m_name->setText(platform::fromGbk(controls::cutName(machine, kNameBytes)));
    selectIndex(m_baud, file.readInt(machine, "Baudrate", kDefaultBaud), kDefaultBaud);
    selectIndex(m_parity, file.readInt(machine, "Parity", kDefaultParity), kDefaultParity);
    selectIndex(m_dataBits, file.readInt(machine, "DataBit", kDefaultDataBits), kDefaultDataBits);
    selectIndex(m_stopBits, file.readInt(machine, "StopBit", kDefaultStopBits), kDefaultStopBits);
    // An unknown mode shows Xon/Xoff but stays as stored until a button is clicked.
    m_flowControl = file.readInt(machine, "TypeControl", kDefaultFlow);
    const bool known = m_flowControl >= 0 && m_flowControl < static_cast<int>(m_flow.size());
    m_flow[static_cast<std::size_t>(known ? m_flowControl : kDefaultFlow)]->setChecked(true);
    if (machine.empty()) {
        proposeFirstPort();
    } else {
        // A missing PortName key shows COM1.
        showStoredPort(file.readString(machine, "PortName", "COM1", kPortBuffer));
    }
    m_xon->setText(controlCharText(file.readInt(machine, "XonChar", 0)));
    m_xoff->setText(controlCharText(file.readInt(machine, "XoffChar", 0)));
}

void CSerialPortPage::proposeFirstPort()
{
    // None when the system lists none.
    m_port->setCurrentIndex(m_port->count() > 0 ? 0 : -1);
    // Recording the shown text and its GBK form lets PortName return the proposed port when the
    // user leaves it untouched.
    m_shownPort = m_port->currentText();
    m_storedPort = platform::toGbk(m_shownPort);
}

void CSerialPortPage::showStoredPort(const std::string& stored)
{
    m_storedPort = stored;
    // When devicePathOfPortName gives nothing for the stored name, no entry can match and no
    // warning follows; the name is shown as typed text.
    const auto device = platform::serial::devicePathOfPortName(stored);
    const auto named = std::find_if(m_ports.begin(), m_ports.end(), [&](const auto& port) {
        return device && platform::serial::devicePathOfPortName(port.name) == device;
    });
    if (named != m_ports.end()) {
        // An entry's position in m_ports is its item index, since the list was filled in that
        // order and never inserted into.
        m_port->setCurrentIndex(static_cast<int>(named - m_ports.begin()));
    } else {
        // Not listed by that name: shown as stored, whether the system has it or not.
        m_port->setCurrentIndex(-1);
        m_port->setEditText(platform::fromGbk(stored));
    }
    // Recorded after selection so PortName can tell whether the user has changed the text.
    m_shownPort = m_port->currentText();
    // A name that can name no port the machine lists report as they show it.
    if (device && !portPresent(stored)) {
        platform::ui::showMessage(portMissingText(platform::fromGbk(stored)), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, window());
    }
}

bool CSerialPortPage::portPresent(const std::string& portName) const
{
    const auto device = platform::serial::devicePathOfPortName(portName);
    const bool listed = std::any_of(m_ports.begin(), m_ports.end(), [&](const auto& port) {
        // An entry matches when its name maps to the same device path or its device is that path.
        return platform::serial::devicePathOfPortName(port.name) == device || port.device == device;
    });
    // A port missing from the list still counts as present when its device exists on the system.
    return listed || platform::serial::portDevicePresent(portName);
}

void CSerialPortPage::Disable()
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_name, m_xon, m_xoff, m_port, m_baud, m_parity,
                                                            m_dataBits, m_stopBits}) {
        control->setEnabled(false);
    }
    for (QRadioButton* button : m_flow) {
        button->setEnabled(false);
    }
}

std::string CSerialPortPage::MachineName() const { return platform::toGbk(m_name->text()); }
void CSerialPortPage::ClearMachineName() { m_name->clear(); }
std::string CSerialPortPage::PortName() const
{
    const QString shown = m_port->currentText();
    // Unchanged text returns the stored bytes exactly; edited text is trimmed and converted, so "
    // COM3 " is returned as "COM3".
    return shown == m_shownPort ? m_storedPort : platform::toGbk(shown.trimmed());
}
int CSerialPortPage::BaudIndex() const { return m_baud->currentIndex(); }
int CSerialPortPage::ParityIndex() const { return m_parity->currentIndex(); }
int CSerialPortPage::DataBitIndex() const { return m_dataBits->currentIndex(); }
int CSerialPortPage::StopBitIndex() const { return m_stopBits->currentIndex(); }
// toStdString gives UTF-8, not GBK as the page's other texts do.
std::string CSerialPortPage::XonText() const { return m_xon->text().toStdString(); }
std::string CSerialPortPage::XoffText() const { return m_xoff->text().toStdString(); }

}  // namespace transfer::ui
