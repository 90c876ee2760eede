#pragma once

// What the main frame needs of the communication monitor panel and of a running transfer.
// The transfer subsystem implements these.

#include <QSize>

#include <array>
#include <string>
#include <vector>

class QWidget;

namespace quorel {

class ICommMonitor {
public:
    virtual ~ICommMonitor() = default;
    virtual QWidget* Window() = 0;
    virtual QSize WindowSize() const = 0;
    // 0 or 1 when valid.
    virtual int ViewMode() const = 0;
    virtual void SetViewMode(int mode) = 0;
    virtual std::array<int, 6> ColumnWidths() const = 0;
    // The machine name (GBK) of every row of the machine list, empty for an empty row.
    virtual std::vector<std::string> MachineRows() const = 0;
};

class ITransfer {
public:
    virtual ~ITransfer() = default;
    // Ends the transfer's threads for good; called when the program exits during it.
    virtual void TerminateComm() = 0;
};

}  // namespace quorel
