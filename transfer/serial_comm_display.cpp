// Progress, echo and stopping of a transfer: the side threads and what they show.

#include "transfer/serial_comm.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace {

// The echo thread shows newly done text every 200 ms; the progress threads refresh the line count
// every second.
constexpr auto kEchoInterval = std::chrono::milliseconds(200);
constexpr auto kProgressInterval = std::chrono::milliseconds(1000);
// What the echo edit keeps when it is cut back.
constexpr std::size_t kEchoKeptAfterTrim = 100;

void appendNumber(std::string& out, unsigned long value)
{
    // 24 bytes hold any decimal unsigned long of up to 64 bits, so the conversion always fits.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

}  // namespace

void CSerialComm::DisplayData()
{
    std::lock_guard lock(m_mutex);
    displayDataLocked();
}

// Callers hold m_mutex. Past the trim limit the edit is first cut to its last 100 characters. Then
// only bytes between the echoed and the done position are appended: echoed 40 and done 75 append
// bytes 40 to 74 and add 35 to the length.
void CSerialComm::displayDataLocked()
{
    if (m_echoTextLength > m_echoTrimLimit) {
        m_monitor->keepLastOfEcho(kEchoKeptAfterTrim);
        m_echoTextLength = kEchoKeptAfterTrim;
    }
    const std::size_t done = m_donePosition.load(std::memory_order_acquire);
    if (m_data == nullptr || done <= m_echoedPosition) {
        return;
    }
    const std::size_t amount = done - m_echoedPosition;
    m_echoBuffer.assign(m_data + m_echoedPosition, amount);
    m_echoedPosition = done;
    m_echoTextLength += amount;
    m_monitor->appendEcho(m_echoBuffer);
}

void CSerialComm::DisplaySendProgress()
{
    std::lock_guard lock(m_mutex);
    displaySendProgressLocked();
}

void CSerialComm::displaySendProgressLocked()
{
    const unsigned done = m_linesDone.load();
    // Nothing is written before a line is done, so the cell keeps what beginRow left. A send shows
    // done/total, as 12/340; a receive shows only the count.
    if (done == 0) {
        return;
    }
    std::string text;
    appendNumber(text, done);
    text += '/';
    appendNumber(text, m_totalLines);
    m_monitor->setCellText(m_row.load(), transfer::ProgressColumn, text);
    m_monitor->repaintList();
}

void CSerialComm::DisplayReceiveProgress()
{
    std::lock_guard lock(m_mutex);
    displayReceiveProgressLocked();
}

void CSerialComm::displayReceiveProgressLocked()
{
    const unsigned done = m_linesDone.load();
    if (done == 0) {
        return;
    }
    std::string text;
    appendNumber(text, done);
    m_monitor->setCellText(m_row.load(), transfer::ProgressColumn, text);
    m_monitor->repaintList();
}

// The edit is cleared whichever way the switch goes. Once the transfer ended or the side threads
// were stopped, nothing more happens, so a late switch starts no thread.
void CSerialComm::DisplayTransmittingData(bool on)
{
    std::thread finished;
    {
        std::lock_guard lock(m_mutex);
        m_monitor->clearEcho();
        m_echoTextLength = 0;
        if (!m_running || m_sideStop) {
            return;
        }
        if (!on) {
            m_echoOn = false;
            m_monitor->setEchoInUse(false);
        } else {
            // A second switch-on while the echo is on changes nothing.
            if (m_echoOn) {
                return;
            }
            m_echoOn = true;
            m_monitor->setEchoInUse(true);
            // Only text done from now on is shown.
            m_echoedPosition = m_donePosition.load(std::memory_order_acquire);
            if (m_echoThreadAlive) {
                // The thread switched off a moment ago has not left yet: it goes on.
                return;
            }
            // The finished thread has cleared m_echoThreadAlive. Its object is moved out so a new
            // one can take its place, and it is joined after the lock is released.
            finished = std::move(m_echoThread);
            m_echoThreadAlive = true;
            m_echoThread = std::thread(&CSerialComm::MonitorThreadProc, this);
        }
    }
    m_wake.notify_all();
    if (finished.joinable()) {
        finished.join();  // it has already left its loop
    }
}

void CSerialComm::MonitorThreadProc()
{
    // The lock is held except while waiting, so each displayDataLocked runs alone. The predicate
    // ends the wait at once when the echo is switched off, the transfer ends or the side threads
    // stop.
    std::unique_lock lock(m_mutex);
    while (!m_sideStop && m_running && m_echoOn) {
        displayDataLocked();
        m_wake.wait_for(lock, kEchoInterval, [this] { return m_sideStop || !m_running || !m_echoOn; });
    }
    // Cleared under the lock, so DisplayTransmittingData can tell a thread still looping from one
    // about to return.
    m_echoThreadAlive = false;
}

void CSerialComm::startProgressThread(void (CSerialComm::*proc)())
{
    std::lock_guard lock(m_mutex);
    // At most one progress thread per object, and none once the side threads were stopped.
    if (!m_sideStop && !m_progressThread.joinable()) {
        m_progressThread = std::thread(proc, this);
    }
}

void CSerialComm::SendProgressThreadProc()
{
    std::unique_lock lock(m_mutex);
    while (!m_sideStop && m_running) {
        displaySendProgressLocked();
        m_wake.wait_for(lock, kProgressInterval, [this] { return m_sideStop || !m_running; });
    }
}

void CSerialComm::ReceiveProgressThreadProc()
{
    std::unique_lock lock(m_mutex);
    while (!m_sideStop && m_running) {
        displayReceiveProgressLocked();
        m_wake.wait_for(lock, kProgressInterval, [this] { return m_sideStop || !m_running; });
    }
}

void CSerialComm::StopSendOrReceive()
{
    m_running = false;
    // Raising the stop event ends a pending port wait; the notify below ends waitMs and the side
    // threads' waits.
    m_stop.raise();
    {
        // Taken so that a side thread between its check and its wait cannot miss the wake.
        std::lock_guard lock(m_mutex);
    }
    m_wake.notify_all();
}

void CSerialComm::TerminateComm()
{
    {
        std::lock_guard lock(m_mutex);
        // Only the side threads' loops stop; the transfer goes on, and endTransfer still draws the
        // last echo and progress.
        m_sideStop = true;
    }
    m_wake.notify_all();
}

// Threads are moved out under the lock and joined outside it, because each needs m_mutex to leave
// its wait.
void CSerialComm::stopSideThreads()
{
    std::thread progress;
    std::thread echo;
    {
        std::lock_guard lock(m_mutex);
        m_sideStop = true;
        progress = std::move(m_progressThread);
        echo = std::move(m_echoThread);
    }
    m_wake.notify_all();
    if (progress.joinable()) {
        progress.join();
    }
    if (echo.joinable()) {
        echo.join();
    }
}

bool CSerialComm::waitMs(int ms)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_running.load(); });
    // False when the wait ended because the transfer was stopped, true when the whole delay
    // passed.
    return m_running;
}

void CSerialComm::beginRow(const char* status)
{
    const int row = m_row.load();
    // All four cells are emptied first, so nothing from an earlier transfer in this row stays.
    for (int column : {transfer::StatusColumn, transfer::ProgramColumn, transfer::ProgressColumn,
                       transfer::StartTimeColumn}) {
        m_monitor->setCellText(row, column, {});
    }
    m_monitor->setCellText(row, transfer::StatusColumn, status);
    m_monitor->setCellText(row, transfer::ProgramColumn, m_programName);

    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::string start;
    appendNumber(start, static_cast<unsigned long>(local.tm_hour));
    start += ':';
    // Only the minute is padded: 9:05, not 09:05.
    if (local.tm_min < 10) {
        start += '0';
    }
    appendNumber(start, static_cast<unsigned long>(local.tm_min));
    m_monitor->setCellText(row, transfer::StartTimeColumn, start);
}

void CSerialComm::endTransfer(bool sending)
{
    m_running = false;
    // The side threads are joined before the final echo and progress are drawn, so no thread
    // writes after those last values.
    stopSideThreads();
    bool echoOn = false;
    {
        std::lock_guard lock(m_mutex);
        echoOn = m_echoOn;
        if (echoOn) {
            displayDataLocked();
        }
        if (sending) {
            displaySendProgressLocked();
        } else {
            displayReceiveProgressLocked();
        }
    }
    const int row = m_row.load();
    m_monitor->setCellText(row, transfer::StatusColumn, {});
    // The status cell is always emptied; each other column stays only when its keep flag is set.
    if (!m_keepProgram) {
        m_monitor->setCellText(row, transfer::ProgramColumn, {});
    }
    if (!m_keepProgress) {
        m_monitor->setCellText(row, transfer::ProgressColumn, {});
    }
    if (!m_keepStartTime) {
        m_monitor->setCellText(row, transfer::StartTimeColumn, {});
    }
    m_monitor->repaintList();
    --s_runningTransfers;
    m_port.close();
    // The echo edit is handed back only after the port is closed and the row is drawn.
    if (echoOn) {
        std::lock_guard lock(m_mutex);
        m_echoOn = false;
        m_monitor->setEchoInUse(false);
    }
}
