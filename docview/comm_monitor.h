#pragma once

// What the main frame needs of the communication monitor panel and of a running transfer,
// and what the monitor needs of the main frame. The transfer subsystem implements the
// first two, the main frame the third.

#include <QRect>
#include <QSize>

#include <array>
#include <memory>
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
    // Called after the machine's row was deleted from the list.
    virtual void OnMachineRemoved(int row) { (void)row; }
    // Shows the window, restored, in front of the others.
    virtual void BringToFront() {}
    // The machine list's rectangle on the screen (the end-of-transfer boxes are placed by it).
    virtual QRect MachineListScreenRect() const { return {}; }
};

class ITransfer {
public:
    virtual ~ITransfer() = default;
    // Ends the transfer's threads for good; called when the program exits during it.
    virtual void TerminateComm() = 0;
    // Asks the transfer to end; it does so at once.
    virtual void StopSendOrReceive() {}
    // Switches the monitor's echo of the transferred text on or off.
    virtual void DisplayTransmittingData(bool on) { (void)on; }
    // The transfer's machine row moved by delta (a row above it was deleted).
    virtual void UpdatePosOnMonitorPanel(int delta) { (void)delta; }
};

// What the monitor needs of the main frame that owns it; known from the monitor's
// construction on.
class ICommMonitorHost {
public:
    virtual ~ICommMonitorHost() = default;
    // The transfer running in the machine row's slot, or null.
    virtual std::shared_ptr<ITransfer> TransferAt(int row) const = 0;
    // Any transfer whose data moves now, in any row.
    virtual bool IsTransferRunning() const = 0;
    // A new machine row (removed false) or a deleted one.
    virtual void UpdateMachineSlots(int row, bool removed) = 0;
    // The communication settings' "always show the details" option.
    virtual bool AlwaysShowDetails() const = 0;
};

}  // namespace quorel
