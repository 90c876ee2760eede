#pragma once

// The communication monitor's side of a transfer: turns TransferStatus values into the
// cells of the machine's row (status, program, lines, H:MM start time, with the columns
// the options keep after the end) and into the echo edit. The default progress of a
// CSerialComm, so the library's exported class shows itself as it always did (there with
// its own texts, HH:MM, and a finished row that keeps its program and lines).

#include "transfer/transfer_monitor.h"
#include "transfer/transfer_status.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace transfer {

struct KeptColumns {
    bool program = false;
    bool progress = false;
    bool startTime = false;
};

class MonitorRowProgress final : public ITransferProgress {
public:
    MonitorRowProgress(ITransferMonitor& monitor, int row);
    ~MonitorRowProgress() override;
    MonitorRowProgress(const MonitorRowProgress&) = delete;
    MonitorRowProgress& operator=(const MonitorRowProgress&) = delete;

    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t) override {}
    bool cancelled() const override { return false; }
    void transferStatus(const TransferStatus& status) override;

    void setKeptColumns(KeptColumns kept);
    int row() const { return m_row.load(); }
    void moveRow(int delta) { m_row += delta; }

    // Empties the echo edit; on takes it (when the transfer may still show something)
    // and shows text done after position from, off gives it back.
    void setEcho(bool on, bool transferActive, std::size_t from);
    // No report but the last one reaches the monitor any more.
    void silence();
    // Gives the echo edit back if this transfer holds it.
    void releaseEcho();

private:
    void beginRowLocked(const TransferStatus& status);
    void showProgressLocked(const TransferStatus& status);
    void echoLocked(std::string_view doneText);
    void endRowLocked(const TransferStatus& status);

    ITransferMonitor& m_monitor;
    std::atomic<int> m_row;
    std::mutex m_mutex;  // reports come from the worker, echo switches from the UI thread
    KeptColumns m_kept;
    bool m_silenced = false;
    bool m_echoOn = false;
    std::size_t m_echoedPosition = 0;
    std::size_t m_echoTextLength = 0;
};

}  // namespace transfer
