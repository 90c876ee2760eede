// Sending: the program goes out line by line, filtered on the way.

#include "transfer/serial_comm.h"

#include "transfer/transfer_texts.h"

#include <array>
#include <string>

namespace {

using platform::serial::IoStatus;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLineSpace(char c) { return c == '\r' || c == '\n' || c == ' '; }

// How long a finished send lets the port's output queue drain before it closes.
constexpr int kDrainMs = 500;

}  // namespace

bool CSerialComm::inIgnoreSet(char c) const
{
    // Searched like a C string, so a NUL byte counts as a member.
    return c == '\0' || m_ignoreSet.find(c) != std::string::npos;
}

void CSerialComm::WriteData()
{
    m_send = SendState {};
    m_send.beginSeen = m_beginChar == '\0';
    m_send.endSeen = m_endChar == '\0';
    m_sendPosition = 0;
    m_linesPassed = 0;
    m_sentWhole = false;
    beginTransfer(transfer::TransferDirection::Sending);

    bool finished = keepGoing();
    if (finished && m_waitXon) {
        finished = sendFirstCharacter();
    }
    if (finished) {
        finished = sendLines();
    }
    if (finished) {
        // Let the last line leave the port before it closes.
        m_port.drainOutput(kDrainMs, m_stop.fd());
    }
    m_sentWhole = finished;
    // The last count: a whole send went through every line, those after an end character
    // passed over; another through the lines that left whole, not the one under way.
    m_linesDone.store(finished ? m_totalLines : m_linesPassed);
    endTransfer();
    if (!finished && !m_stopAsked) {
        // A write error, time-out or hang-up: the row resets as after a whole program.
        reportSendCutShort();
    }
}

void CSerialComm::reportSendCutShort()
{
    std::string text = m_machineName;
    text += transfer::texts::kSendCutShort;
    appendNumber(text, m_linesPassed);
    text += '/';
    appendNumber(text, m_totalLines);
    text += transfer::texts::kLinesUnit;
    m_prompt.message(text, platform::MessageIcon::Warning);
}

void CSerialComm::passLine()
{
    ++m_linesPassed;
    m_linesDone.store(m_linesPassed);
}

bool CSerialComm::waitForXon()
{
    // The port was opened with the line's XON/XOFF output control off (OpenPort), so the
    // XON arrives here as data, even one that came before the send started.
    std::array<char, 256> block {};
    bool seen = false;
    while (!seen && keepGoing()) {
        std::size_t got = 0;
        if (readSomePolled(block, -1, got) != IoStatus::Done) {
            break;
        }
        for (std::size_t i = 0; i < got && !seen; ++i) {
            seen = block[i] == m_xonChar;
        }
    }
    if (seen && m_flowMode == 1) {
        m_port.setOutputFlowControl(true);
    }
    return seen && m_running;
}

bool CSerialComm::skipsAsComment(char c)
{
    if (m_ignoreSet.empty()) {
        return false;
    }
    // From an ignored character to the end of its line nothing is sent.
    if (!m_send.inComment && inIgnoreSet(c)) {
        m_send.inComment = true;
    }
    return m_send.inComment;
}

bool CSerialComm::skipsAsLineNumber(char c)
{
    if (!m_ignoreLineNumbers) {
        return false;
    }
    if (c == 'N' || c == 'n') {
        m_send.inLineNumber = true;
        return true;
    }
    if (m_send.inLineNumber && isDigit(c)) {
        return true;
    }
    m_send.inLineNumber = false;
    return false;
}

bool CSerialComm::sendFirstCharacter()
{
    if (!waitForXon()) {
        return false;
    }
    while (m_sendPosition < m_length) {
        const char c = m_data[m_sendPosition];
        if (m_send.previous == '\n') {
            m_send.inComment = false;
        }
        m_send.previous = c;
        bool skipped = skipsAsComment(c) || skipsAsLineNumber(c);
        if (!skipped && c == m_beginChar) {
            m_send.beginSeen = true;
        }
        skipped = skipped || (m_ignoreBlankLines && isLineSpace(c)) || !m_send.beginSeen;
        if (!skipped && writeAllPolled({&c, 1}, -1) != IoStatus::Done) {
            m_port.discardOutput();
            return false;
        }
        ++m_sendPosition;
        if (c == '\n') {
            passLine();
        }
        if (!skipped) {
            m_send.lineHasContent = !isLineSpace(c);
            return true;
        }
    }
    return true;
}

bool CSerialComm::sendLines()
{
    while (reportAndCheck() && m_sendPosition < m_length) {
        m_send.inComment = false;
        m_line.clear();
        bool lineEnded = false;
        while (m_sendPosition < m_length) {
            const char c = m_data[m_sendPosition];
            if (c == '\r') {
                m_line += c;
                ++m_sendPosition;
                continue;
            }
            if (c == '\n') {
                m_line += c;
                lineEnded = true;
                break;
            }
            if (skipsAsComment(c)) {
                ++m_sendPosition;
                continue;
            }
            if (m_send.beginSeen && !m_send.endSeen && c == m_endChar) {
                // The line of the end character is the last one sent.
                m_running = false;
                m_send.endSeen = true;
                m_line += c;
                m_send.lineHasContent |= !isLineSpace(c);
            }
            if (c == m_beginChar) {
                m_send.beginSeen = true;
            }
            if (skipsAsLineNumber(c)) {
                ++m_sendPosition;
                continue;
            }
            if (!m_send.beginSeen || (m_endChar != '\0' && m_send.endSeen)) {
                ++m_sendPosition;
                continue;
            }
            m_line += c;
            ++m_sendPosition;
            m_send.lineHasContent |= !isLineSpace(c);
        }

        // A line is blank when it holds nothing but CR, LF and spaces.
        const bool dropped = m_line.empty() || (m_ignoreBlankLines && !m_send.lineHasContent);
        if (!dropped) {
            if (m_lineDelayMs > 0 && !waitMs(m_lineDelayMs)) {
                return false;
            }
            if (lineEnded) {
                m_linesDone.store(m_linesPassed + 1);  // the line under way shows while it is written
            }
            if (!writeLine(m_line)) {
                // Stopped, timed out or failed: what the port still holds is abandoned.
                m_running = false;
                m_port.discardOutput();
                return false;
            }
        }
        if (lineEnded) {
            ++m_sendPosition;
            passLine();
        }
        m_donePosition.store(m_sendPosition, std::memory_order_release);
        m_send.lineHasContent = false;
    }
    // Used up, or ended by the end character; a stop between lines is not a finish.
    return m_sendPosition >= m_length || (m_endChar != '\0' && m_send.endSeen);
}

bool CSerialComm::writeLine(std::string_view line)
{
    if (m_flowMode == 3 && !waitForDataSetReady()) {
        return false;
    }
    return writeAllPolled(line, m_sendTimeoutMs) == IoStatus::Done;
}

bool CSerialComm::waitForDataSetReady()
{
    constexpr int kStepMs = 10;
    int waited = 0;
    for (;;) {
        const auto ready = m_lineSignals ? m_lineSignals->dsr() : std::nullopt;
        // A port without modem lines cannot hold the send back.
        if (!ready || *ready) {
            return m_running;
        }
        if (m_sendTimeoutMs >= 0 && waited >= m_sendTimeoutMs) {
            return false;
        }
        if (!waitMs(kStepMs)) {
            return false;
        }
        waited += kStepMs;
    }
}
