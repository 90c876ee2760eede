#pragma once

// "一般", the first page of the transfer parameter sheet: the machine's name and its serial
// line. Loaded once from the machine's section; the sheet reads its fields on OK. The port
// is chosen from the system's ports or typed as a device path; a port left as it was
// shown is read back as the file stores it, byte for byte.

#include "platform/ini_file.h"
#include "platform/serial/port_list.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace transfer::ui {

class CSerialPortPage : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kNameBytes = 20;

    CSerialPortPage(std::vector<platform::serial::SerialPortEntry> ports, QWidget* parent);

    // An empty name is a new machine: the first port the system lists is proposed.
    void LoadMachine(const platform::IniFile& file, const std::string& machine);
    void Disable();

    // The fields the sheet reads (GBK texts).
    std::string MachineName() const;
    void ClearMachineName();
    std::string PortName() const;
    int BaudIndex() const;
    int ParityIndex() const;
    int DataBitIndex() const;
    int StopBitIndex() const;
    int FlowControl() const { return m_flowControl; }
    std::string XonText() const;
    std::string XoffText() const;

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* PortList() const { return m_port; }
    QComboBox* BaudList() const { return m_baud; }
    QComboBox* ParityList() const { return m_parity; }
    QComboBox* DataBitList() const { return m_dataBits; }
    QComboBox* StopBitList() const { return m_stopBits; }
    QRadioButton* FlowButton(int mode) const { return m_flow[static_cast<std::size_t>(mode)]; }
    QLineEdit* XonEdit() const { return m_xon; }
    QLineEdit* XoffEdit() const { return m_xoff; }

private:
    void showStoredPort(const std::string& stored);
    void proposeFirstPort();
    // Whether the system has the port: listed under its name or device, or there by its path.
    bool portPresent(const std::string& portName) const;

    std::vector<platform::serial::SerialPortEntry> m_ports;
    std::string m_storedPort;  // GBK, as the file holds it
    QString m_shownPort;       // what the list showed for it

    QLineEdit* m_name = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_dataBits = nullptr;
    QComboBox* m_stopBits = nullptr;
    std::array<QRadioButton*, 4> m_flow{};
    QLineEdit* m_xon = nullptr;
    QLineEdit* m_xoff = nullptr;
    int m_flowControl = 1;
};

}  // namespace transfer::ui
