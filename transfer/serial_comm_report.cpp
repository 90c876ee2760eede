// What a transfer reports while it runs, how it is stopped, and its port waits that a
// cancel can end: all on the transfer's own thread.

#include "transfer/serial_comm.h"

#include <algorithm>
#include <charconv>

namespace {

using platform::serial::IoStatus;
using Clock = std::chrono::steady_clock;

// How often the worker reports (the echo's pace; the lines count rides along).
constexpr auto kReportInterval = std::chrono::milliseconds(200);
// The longest a port wait goes without looking at the progress's cancel.
constexpr int kPollSliceMs = 50;

// Milliseconds until deadline, rounded up so a slice never ends before it.
int msUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already passed gives 0 rather than a negative wait for the port call.
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

void CSerialComm::appendNumber(std::string& out, unsigned long value)
{
    // 24 bytes hold any unsigned long in decimal: a 64-bit value has at most 20 digits.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void CSerialComm::SetProgress(transfer::ITransferProgress* progress)
{
    // A null progress falls back to m_rows, so after this call report, keepGoing and beginTransfer
    // can call through m_progress without a check.
    m_progress = progress != nullptr ? progress : &m_rows;
}

transfer::TransferStatus CSerialComm::statusNow(transfer::TransferPhase phase) const
{
    transfer::TransferStatus status;
    status.direction = m_direction;
    status.phase = phase;
    status.linesDone = m_linesDone.load();
    // A receive reports 0, matching the range of 0 that beginTransfer sets for it.
    status.linesTotal = m_direction == transfer::TransferDirection::Sending ? m_totalLines : 0;
    status.startTime = m_startTime;
    status.programName = m_programName;
    if (m_data != nullptr) {
        // The acquire load pairs with the release stores of m_donePosition in the send and receive
        // paths, so the bytes before that position are in place when the view is taken.
        status.doneText = std::string_view(m_data, m_donePosition.load(std::memory_order_acquire));
    }
    return status;
}

void CSerialComm::report(transfer::TransferPhase phase)
{
    m_progress->setPosition(m_linesDone.load());
    m_progress->transferStatus(statusNow(phase));
    m_lastReport = Clock::now();
}

bool CSerialComm::reportAndCheck()
{
    // The first finished line is reported at once instead of after up to 200 ms; m_reportedOnce,
    // reset in beginTransfer, limits this to once per transfer.
    const bool firstLine = !m_reportedOnce && m_linesDone.load() > 0;
    if (firstLine || Clock::now() - m_lastReport >= kReportInterval) {
        m_reportedOnce = m_reportedOnce || firstLine;
        report(transfer::TransferPhase::Running);
    }
    return keepGoing();
}

bool CSerialComm::keepGoing()
{
    // A cancel from the progress becomes the same stop as the operator's Stop, so every loop that
    // checks keepGoing ends the same way.
    if (m_running && m_progress->cancelled()) {
        StopSendOrReceive();
    }
    return m_running;
}

void CSerialComm::DisplayData()
{
    // The lock keeps ensureReceiveRoom from swapping m_data while statusNow builds its view, and
    // pairs with beginTransfer's locked writes of the direction and start time.
    std::lock_guard lock(m_mutex);
    m_progress->transferStatus(statusNow(transfer::TransferPhase::Running));
}

void CSerialComm::DisplaySendProgress() { DisplayData(); }

void CSerialComm::DisplayReceiveProgress() { DisplayData(); }

void CSerialComm::DisplayTransmittingData(bool on)
{
    m_rows.setEcho(on, m_running, m_donePosition.load(std::memory_order_acquire));
}

void CSerialComm::StopSendOrReceive()
{
    // m_stopAsked tells WriteData that an operator stopped the send, so no cut-short warning
    // follows; raising m_stop ends port waits that pass its fd.
    m_stopAsked = true;
    m_running = false;
    m_stop.raise();
    {
        // Taken so that a line delay between its check and its wait cannot miss the wake.
        std::lock_guard lock(m_mutex);
    }
    // Wakes waitMs at once instead of after the rest of its 50 ms slice.
    m_wake.notify_all();
}

void CSerialComm::TerminateComm() { m_rows.silence(); }

bool CSerialComm::waitMs(int ms)
{
    // The wait runs in slices of at most 50 ms with a cancel check between them, and returns false
    // when the transfer stopped before or during it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (keepGoing() && Clock::now() < deadline) {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::min<Clock::duration>(deadline - Clock::now(), std::chrono::milliseconds(kPollSliceMs)),
                        [this] { return !m_running.load(); });
    }
    return keepGoing();
}

IoStatus CSerialComm::writeAllPolled(std::string_view bytes, int timeoutMs)
{
    const bool limited = timeoutMs >= 0;
    // A negative timeout leaves the deadline unused: the loop goes on until the write ends or the
    // transfer stops.
    const auto deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    std::size_t sent = 0;
    for (;;) {
        const int slice = limited ? std::min(kPollSliceMs, msUntil(deadline)) : kPollSliceMs;
        std::size_t written = 0;
        const IoStatus status = m_port.writeAll(bytes.substr(sent), slice, m_stop.fd(), written);
        // Partial writes add up, so the next slice sends only the rest: with 60 of 100 bytes
        // written, it resumes at byte 60.
        sent += written;
        if (status != IoStatus::TimedOut) {
            return status;
        }
        if (limited && Clock::now() >= deadline) {
            return IoStatus::TimedOut;
        }
        if (!reportAndCheck()) {
            return IoStatus::Stopped;
        }
    }
}

IoStatus CSerialComm::readSomePolled(std::span<char> out, int timeoutMs, std::size_t& got)
{
    const bool limited = timeoutMs >= 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    for (;;) {
        if (transfer::kCommunicateFlavour && m_readPaused && m_direction == transfer::TransferDirection::Receiving) {
            // Nothing is read while paused, and the pause does not count as the machine's
            // silence.
            m_stop.wait(kPollSliceMs);
            // Each pause slice pushes the deadline out to a whole timeout again.
            deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
            if (!reportAndCheck()) {
                return IoStatus::Stopped;
            }
            continue;
        }
        const int slice = limited ? std::min(kPollSliceMs, msUntil(deadline)) : kPollSliceMs;
        const IoStatus status = m_port.readSome(out, slice, m_stop.fd(), got);
        if (status != IoStatus::TimedOut) {
            return status;
        }
        if (limited && Clock::now() >= deadline) {
            return IoStatus::TimedOut;
        }
        if (!reportAndCheck()) {
            return IoStatus::Stopped;
        }
    }
}

void CSerialComm::beginTransfer(transfer::TransferDirection direction)
{
#ifndef QUOREL_COMMUNICATE
    // Counts the transfers running in this process; QUOREL_COMMUNICATE builds do not count.
    ++s_runningTransfers;
#endif
    {
        // DisplayData may read them from another thread.
        std::lock_guard lock(m_mutex);
        m_direction = direction;
        m_startTime = std::time(nullptr);
    }
    m_reportedOnce = false;
    // A receive's range is 0 because its line count is not known ahead.
    m_progress->setRange(direction == transfer::TransferDirection::Sending ? m_totalLines : 0);
    report(transfer::TransferPhase::Started);
}

void CSerialComm::endTransfer()
{
    // m_running is cleared before the Ended report, so the last status comes from a stopped
    // transfer, and the port closes only after that report.
    m_running = false;
    report(transfer::TransferPhase::Ended);
#ifndef QUOREL_COMMUNICATE
    --s_runningTransfers;
#endif
    m_port.close();
}
