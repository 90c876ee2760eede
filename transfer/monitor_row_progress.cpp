/*
 * Shows one transfer's progress in one row of the monitor's list and, when switched on, echoes the
 * transferred text into the monitor's echo view. Every public entry point takes m_mutex, and the
 * helpers named Locked expect it held. transferStatus drives them by phase: Started clears and
 * fills the row, Running echoes and updates the progress cell until the row is silenced, and Ended
 * does both once more before clearing cells and giving the echo view back. setEcho, silence and
 * releaseEcho change the echo and silenced state between updates.
 */
#include "transfer/monitor_row_progress.h"

#include "transfer/communicate_export.h"
#include "transfer/transfer_texts.h"

#include <charconv>

namespace transfer {

namespace {

// Past this many echoed bytes the edit is cut back to its last kEchoKeptAfterTrim.
constexpr std::size_t kEchoTrimLimit = 0x100000;
constexpr std::size_t kEchoKeptAfterTrim = 100;
constexpr int kFirstTwoDigitNumber = 10;

template <class Number>
void appendNumber(std::string& out, Number value)
{
    // 24 bytes hold any 64-bit integer in decimal with its sign.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void appendTwoDigits(std::string& out, int value)
{
    // Pads one-digit numbers, e.g. 7 becomes "07".
    if (value < kFirstTwoDigitNumber) {
        out += '0';
    }
    appendNumber(out, value);
}

// H:MM in local time; the library's clients show HH:MM.
std::string clockText(std::time_t time)
{
    std::tm local {};
    // localtime_r fills the local struct, so concurrent rows do not share the C library's static
    // time buffer. E.g. 9:05 shows as "9:05" in the program build and "09:05" in the library
    // build.
    localtime_r(&time, &local);
    std::string text;
    if constexpr (kCommunicateFlavour) {
        appendTwoDigits(text, local.tm_hour);
    } else {
        appendNumber(text, local.tm_hour);
    }
    text += ':';
    appendTwoDigits(text, local.tm_min);
    return text;
}

}  // namespace

MonitorRowProgress::MonitorRowProgress(ITransferMonitor& monitor, int row) : m_monitor(monitor), m_row(row) {}

// The destructor hands the echo view back, so a row destroyed mid-transfer does not leave it
// marked in use.
MonitorRowProgress::~MonitorRowProgress() { releaseEcho(); }

void MonitorRowProgress::setKeptColumns(KeptColumns kept)
{
    std::lock_guard lock(m_mutex);
    m_kept = kept;
}

void MonitorRowProgress::transferStatus(const TransferStatus& status)
{
    std::lock_guard lock(m_mutex);
    switch (status.phase) {
    case TransferPhase::Started:
        // The echo length restarts with each transfer, so the trim limit counts only this
        // transfer's text.
        m_echoTextLength = 0;
        beginRowLocked(status);
        break;
    case TransferPhase::Running:
        // Once silenced, running updates change neither echo nor progress, but the Ended update
        // below still does.
        if (!m_silenced) {
            echoLocked(status.doneText);
            showProgressLocked(status);
        }
        break;
    case TransferPhase::Ended:
        // The final counts are shown even when silenced, before endRowLocked clears the cells that
        // are not kept.
        echoLocked(status.doneText);
        showProgressLocked(status);
        endRowLocked(status);
        break;
    }
}

void MonitorRowProgress::beginRowLocked(const TransferStatus& status)
{
    const int row = m_row.load();
    // Clearing the four cells first drops a previous transfer's texts, e.g. a kept program name;
    // the progress cell stays empty until a nonzero count arrives.
    for (int column : {StatusColumn, ProgramColumn, ProgressColumn, StartTimeColumn}) {
        m_monitor.setCellText(row, column, {});
    }
    m_monitor.setCellText(row, StatusColumn,
                          status.direction == TransferDirection::Sending ? texts::kSending : texts::kReceiving);
    m_monitor.setCellText(row, ProgramColumn, status.programName);
    m_monitor.setCellText(row, StartTimeColumn, clockText(status.startTime));
}

void MonitorRowProgress::showProgressLocked(const TransferStatus& status)
{
    // With no lines done yet the progress cell is left as it is.
    if (status.linesDone == 0) {
        return;
    }
    std::string text;
    // Sending shows done/total, e.g. 120/500; receiving shows only the count.
    if (status.direction == TransferDirection::Sending) {
        appendNumber(text, status.linesDone);
        text += '/';
        appendNumber(text, status.linesTotal);
    } else if constexpr (kCommunicateFlavour) {
        appendNumber(text, static_cast<int>(status.linesDone));  // the library's clients count signed
    } else {
        appendNumber(text, status.linesDone);
    }
    m_monitor.setCellText(m_row.load(), ProgressColumn, text);
    if constexpr (!kCommunicateFlavour) {
        m_monitor.repaintList();  // the library leaves the repaint to its client's list
    }
}

void MonitorRowProgress::echoLocked(std::string_view doneText)
{
    if (!m_echoOn) {
        return;
    }
    // The trim runs before new text is appended, so the view can pass the limit by one update's
    // text before it is cut back.
    if (m_echoTextLength > kEchoTrimLimit) {
        m_monitor.keepLastOfEcho(kEchoKeptAfterTrim);
        m_echoTextLength = kEchoKeptAfterTrim;
    }
    // doneText holds all text done so far and m_echoedPosition how much was already echoed; e.g.
    // at 40 echoed and 55 done, only the last 15 characters are appended.
    if (doneText.size() <= m_echoedPosition) {
        return;
    }
    const std::string_view fresh = doneText.substr(m_echoedPosition);
    m_echoedPosition = doneText.size();
    m_echoTextLength += fresh.size();
    m_monitor.appendEcho(fresh);
}

void MonitorRowProgress::endRowLocked(const TransferStatus&)
{
    const int row = m_row.load();
    m_monitor.setCellText(row, StatusColumn, {});
    if constexpr (kCommunicateFlavour) {
        // The library has no options: a finished row keeps its program and lines.
        m_monitor.setCellText(row, StartTimeColumn, {});
    } else {
        if (!m_kept.program) {
            m_monitor.setCellText(row, ProgramColumn, {});
        }
        if (!m_kept.progress) {
            m_monitor.setCellText(row, ProgressColumn, {});
        }
        if (!m_kept.startTime) {
            m_monitor.setCellText(row, StartTimeColumn, {});
        }
    }
    m_monitor.repaintList();
    m_silenced = true;  // the transfer is over: later switches show nothing
    // The echo view is handed back only if this row held it.
    if (m_echoOn) {
        m_echoOn = false;
        m_monitor.setEchoInUse(false);
    }
}

void MonitorRowProgress::setEcho(bool on, bool transferActive, std::size_t from)
{
    std::lock_guard lock(m_mutex);
    // The echo view is cleared on every call, even when the transfer is inactive or silenced and
    // nothing else changes.
    m_monitor.clearEcho();
    m_echoTextLength = 0;
    if (!transferActive || m_silenced) {
        return;
    }
    if (!on) {
        m_echoOn = false;
        m_monitor.setEchoInUse(false);
        return;
    }
    // Switching on while already on keeps the current position instead of jumping to from.
    if (m_echoOn) {
        return;
    }
    m_echoOn = true;
    m_monitor.setEchoInUse(true);
    m_echoedPosition = from;  // only text done from now on is shown
}

void MonitorRowProgress::silence()
{
    std::lock_guard lock(m_mutex);
    m_silenced = true;
}

void MonitorRowProgress::releaseEcho()
{
    std::lock_guard lock(m_mutex);
    if (m_echoOn) {
        m_echoOn = false;
        m_monitor.setEchoInUse(false);
    }
}

}  // namespace transfer
