/*
 * Builds and configures a CSerialComm. The constructors wire the monitor (the null monitor when
 * none is given), the row progress and the prompt. The Initial overloads read or take a machine's
 * settings, store them through the setters, then open and set up the port. Each refused setting
 * shows one message through the prompt and makes Initial return false before the port opens.
 * GetData hands the text back, releasing a receive buffer.
 */
#include "transfer/serial_comm.h"

#include "platform/app_paths.h"
#include "transfer/transfer_texts.h"

#include <algorithm>
#include <iostream>

#ifndef QUOREL_COMMUNICATE
// Counts transfers in progress across all objects; GetRunningTransferCount reads it.
std::atomic<int> CSerialComm::s_runningTransfers{0};
#endif

#ifdef QUOREL_COMMUNICATE
namespace {

// Where the library's own objects say what went wrong: it has no windows to show a box in.
class StandardErrorPrompt final : public platform::IUserPrompt {
public:
    void message(std::string_view text, platform::MessageIcon) override { std::cerr << text << '\n'; }
    int choose(std::string_view text, platform::MessageIcon, std::span<const std::string>, int escapeIndex) override
    {
        std::cerr << text << '\n';
        // With no one to answer, the choice falls back to the escape index.
        return escapeIndex;  // nobody to ask
    }
};

}  // namespace

// m_ownPrompt is declared first, so it exists before m_prompt binds to it. m_rows is bound to
// m_noMonitor because m_monitor is set just before it.
CSerialComm::CSerialComm()
    : m_ownPrompt(std::make_unique<StandardErrorPrompt>()),
      m_monitor(&m_noMonitor),
      m_rows(*m_monitor, 0),
      m_progress(&m_rows),
      m_prompt(*m_ownPrompt)
{
    m_line.reserve(100);
}
#endif

// m_rows needs m_monitor already chosen, which holds because m_monitor is declared before m_rows.
CSerialComm::CSerialComm(std::string_view data, transfer::ITransferMonitor* monitor, platform::IUserPrompt& prompt,
                         bool showData, int row)
    : m_monitor(monitor != nullptr ? monitor : &m_noMonitor),
      m_rows(*m_monitor, row),
      m_progress(&m_rows),
      m_prompt(prompt),
      m_data(data.data()),
      m_length(data.size())
{
    m_line.reserve(100);
    // A receive passes empty text, so its total is 0. The total counts LF bytes only, so "G0\nG1"
    // counts 1 line.
    m_totalLines = CalTotalNumOfDataLine(m_length);
    // The echo starts only when no other transfer holds the monitor's edit.
    if (!m_monitor->echoInUse()) {
        DisplayTransmittingData(showData);
    }
}

// The monitor's row gives the echo edit back by itself, also for an object whose
// Initial failed after the constructor took the edit.
CSerialComm::~CSerialComm() = default;

#ifdef QUOREL_COMMUNICATE
bool CSerialComm::Initial(std::string_view machine)
{
    return initialFrom(platform::configFile(transfer::kCommConfigFileName), machine);
}
#else
bool CSerialComm::Initial(std::string_view machine, bool keepProgram, bool keepProgress, bool keepStartTime)
{
    // An absolute path: the current directory is set once at start-up, not by workers.
    return Initial(platform::configFile(transfer::kCommConfigFileName), machine, keepProgram, keepProgress,
                   keepStartTime);
}

bool CSerialComm::Initial(const std::filesystem::path& configFile, std::string_view machine, bool keepProgram,
                          bool keepProgress, bool keepStartTime)
{
    m_rows.setKeptColumns({keepProgram, keepProgress, keepStartTime});
    return initialFrom(configFile, machine);
}

bool CSerialComm::Initial(const transfer::CommSettings& s, bool keepProgram, bool keepProgress, bool keepStartTime)
{
    m_rows.setKeptColumns({keepProgram, keepProgress, keepStartTime});
    return initialWith(s);
}
#endif

bool CSerialComm::initialFrom(const std::filesystem::path& configFile, std::string_view machine)
{
    // When the section yields no settings, the bad-settings message is shown here; initialWith's
    // own failures show their own message.
    const auto settings = transfer::readCommSettings(platform::IniFile::load(configFile), machine);
    if (!settings) {
        refuseSettings();
        return false;
    }
    if (!initialWith(*settings)) {
        return false;
    }
    // Replaces the port name initialWith stored, so the section name is kept whenever one was
    // given.
    m_machineName = machine;
    return true;
}

bool CSerialComm::initialWith(const transfer::CommSettings& s)
{
    if (!applySettings(s)) {
        return false;
    }
    m_machineName = s.portName;
    // A bad port name gets the bad-settings message here; OpenPort resolves the name again and
    // shows its own port message.
    const auto device = transfer::devicePathOfPortName(s.portName);
    if (!device) {
        refuseSettings();
        return false;
    }
    // The port opens last, so a refused setting never leaves it open.
    return OpenPort(*device);
}

bool CSerialComm::applySettings(const transfer::CommSettings& s)
{
    // Stops at the first refused index; that setter has already shown the message.
    if (!SetBaudRate(s.baudIndex) || !SetParity(s.parityIndex) || !SetByteSize(s.dataBitIndex) ||
        !SetStopBits(s.stopBitIndex)) {
        return false;
    }
    // termios has no 4-bit frame.
    if (m_dataBits < 5 || !transfer::flowControlOfMode(s.flowControl)) {
        refuseSettings();
        return false;
    }
    SetTypeOfFlowContol(s.flowControl);
    SetXonChar(s.xonChar);
    SetXoffChare(s.xoffChar);
    m_sendTimeoutMs = s.sendTimeoutMs;
    m_receiveTimeoutMs = s.receiveTimeoutMs;
    // A negative line delay becomes 0.
    m_lineDelayMs = std::max(0, s.lineDelayMs);
    // Keeps at most 11 characters; a shorter set is kept whole. The delete set below is cut the
    // same way.
    m_ignoreSet = s.ignoreChars.substr(0, 11);
    m_beginChar = s.beginChar;
    m_endChar = s.endChar;
    SetWaitXon(s.waitXon);
    SkipNull(s.ignoreNull);
    m_ignoreBlankLines = s.ignoreBlankLines;
    m_ignoreLineNumbers = s.ignoreLineNumbers;
    m_receiveBeginChar = s.receiveBeginChar;
    m_receiveEndChar = s.receiveEndChar;
    m_deleteSet = s.deleteChars.substr(0, 11);
    SetSendXon(s.sendXon);
    m_deleteBlankLines = s.deleteBlankLines;
    return true;
}

void CSerialComm::refuseSettings()
{
    m_prompt.message(transfer::texts::kBadSettings, platform::MessageIcon::Error);
}

void CSerialComm::SetNameOfProcedure(std::string name) { m_programName = std::move(name); }

// A refused index leaves the current rate unchanged; the other index setters behave alike.
bool CSerialComm::SetBaudRate(int index)
{
    const auto rate = transfer::baudRateOfIndex(index);
    if (!rate) {
        refuseSettings();
        return false;
    }
    m_baudRate = *rate;
    return true;
}

bool CSerialComm::SetParity(int index)
{
    const auto parity = transfer::parityOfIndex(index);
    if (!parity) {
        refuseSettings();
        return false;
    }
    m_parity = *parity;
    return true;
}

bool CSerialComm::SetStopBits(int index)
{
    const auto bits = transfer::stopBitsOfIndex(index);
    if (!bits) {
        refuseSettings();
        return false;
    }
    m_stopBits = *bits;
    return true;
}

bool CSerialComm::SetByteSize(int index)
{
    const auto bits = transfer::dataBitsOfIndex(index);
    if (!bits) {
        refuseSettings();
        return false;
    }
    m_dataBits = *bits;
    return true;
}

void CSerialComm::SetTypeOfFlowContol(int mode) { m_flowMode = mode; }
void CSerialComm::SetXonChar(char c) { m_xonChar = c; }
void CSerialComm::SetXoffChare(char c) { m_xoffChar = c; }
void CSerialComm::SkipNull(bool on) { m_discardNull = on; }
void CSerialComm::SetWaitXon(bool on) { m_waitXon = on; }
void CSerialComm::SetSendXon(bool on) { m_sendXon = on; }

void CSerialComm::SetLineSignals(std::unique_ptr<platform::serial::ILineSignals> lineSignals)
{
    m_lineSignals = std::move(lineSignals);
}

bool CSerialComm::OpenPort(std::string_view name)
{
    // The flow mode is checked before the device opens, so an unknown mode never leaves the port
    // open.
    const auto mode = transfer::flowControlOfMode(m_flowMode);
    if (!mode) {
        m_prompt.message(transfer::texts::kBadParameter, platform::MessageIcon::Error);
        return false;
    }
    const auto device = transfer::devicePathOfPortName(name);
    // A result that converts to true from open or configure is treated as failure.
    if (!device || m_port.open(*device)) {
        m_prompt.message(transfer::texts::kPortUnavailable, platform::MessageIcon::Error);
        return false;
    }
    platform::serial::LineSettings line;
    line.baudRate = m_baudRate;
    line.dataBits = m_dataBits;
    line.parity = m_parity;
    line.stopBits = m_stopBits;
    line.flow = *mode;
    line.xonChar = m_xonChar;
    line.xoffChar = m_xoffChar;
    // A failed configure closes the port again, so false always leaves it closed.
    if (m_port.configure(line)) {
        m_port.close();
        m_prompt.message(transfer::texts::kPortUnavailable, platform::MessageIcon::Error);
        return false;
    }
    if (*mode == platform::serial::FlowControl::XonXoff && m_waitXon) {
        // A send first waits for the machine's XON and reads it as data; an XON that
        // comes early must stay in the input instead of being taken by the line.
        m_port.setOutputFlowControl(false);
    }
    // Line signals given through SetLineSignals beforehand are kept; otherwise the port's own
    // modem lines on its descriptor are used.
    if (!m_lineSignals) {
        m_lineSignals = std::make_unique<platform::serial::ModemLineSignals>(m_port.fd());
    }
    if (*mode == platform::serial::FlowControl::DtrDsr) {
        m_lineSignals->setDtr(true);
    }
    return true;
}

std::string CSerialComm::GetData()
{
    // text holds exactly the first done bytes. After a receive the buffer and done position are
    // reset, so a second call returns empty text. After a send nothing is reset, so repeated calls
    // return the same prefix.
    const std::size_t done = m_donePosition.load();
    std::string text;
    {
        std::lock_guard lock(m_mutex);
        if (m_data != nullptr) {
            text.assign(m_data, done);
        }
        if (m_received) {
            m_received.reset();
            m_receivedCapacity = 0;
            m_data = nullptr;
            m_donePosition = 0;
        }
    }
    return text;
}

int CSerialComm::GetPosOnMonitorPanel() const { return m_rows.row(); }

void CSerialComm::UpdatePosOnMonitorPanel(int delta) { m_rows.moveRow(delta); }

#ifdef QUOREL_COMMUNICATE
void CSerialComm::PauseRead()
{
    // A failed exchange reloads paused, so the flip is atomic: two concurrent calls toggle twice,
    // not once.
    bool paused = m_readPaused.load();
    while (!m_readPaused.compare_exchange_weak(paused, !paused)) {
    }
}
#else
int CSerialComm::GetRunningTransferCount() { return s_runningTransfers.load(); }
#endif

unsigned CSerialComm::CalTotalNumOfDataLine(std::size_t length) const
{
    // A null text gives 0 whatever length says.
    return m_data == nullptr ? 0u : static_cast<unsigned>(std::count(m_data, m_data + length, '\n'));
}
