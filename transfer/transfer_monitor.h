#pragma once

// Where a transfer shows itself: its machine's row in the communication monitor's list
// and the monitor's echo edit. Calls come from the transfer's worker, progress and echo
// threads while the transfer holds its own lock, so an implementation must return at once
// (post to the UI thread, never wait for it) and must not call back into the transfer.

#include <cstddef>
#include <string_view>

namespace transfer {

// Columns of the machine list that a transfer writes.
enum MonitorColumn : int {
    StatusColumn = 2,
    ProgramColumn = 3,
    ProgressColumn = 4,
    StartTimeColumn = 5,
};

class ITransferMonitor {
public:
    virtual ~ITransferMonitor() = default;

    // UTF-8 text of one cell of the machine list.
    virtual void setCellText(int row, int column, std::string_view text) = 0;
    // Redraws the list now.
    virtual void repaintList() = 0;

    // The echo edit: program bytes (GBK) appended at its end, emptied, or cut back to its
    // last characters.
    virtual void clearEcho() = 0;
    virtual void appendEcho(std::string_view programBytes) = 0;
    virtual void keepLastOfEcho(std::size_t characters) = 0;

    // The edit echoes one transfer at a time; this flag marks it taken.
    virtual bool echoInUse() const = 0;
    virtual void setEchoInUse(bool inUse) = 0;
};

// A monitor that shows nothing, for transfers run without one.
class NullTransferMonitor final : public ITransferMonitor {
public:
    void setCellText(int, int, std::string_view) override {}
    void repaintList() override {}
    void clearEcho() override {}
    void appendEcho(std::string_view) override {}
    void keepLastOfEcho(std::size_t) override {}
    bool echoInUse() const override { return false; }
    void setEchoInUse(bool) override {}
};

}  // namespace transfer
