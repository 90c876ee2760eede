#pragma once

// One slot per machine row of the communication monitor: the transfer running for that
// machine, or none. The transfer commands fill a slot on the UI thread, the transfer's
// worker clears it when it ends; the lock is held only to copy or change the slots.

#include "docview/comm_monitor.h"

#include <memory>
#include <mutex>
#include <vector>

namespace quorel {

class TransferSlots {
public:
    static constexpr int kInitialSlots = 5;

    TransferSlots();

    int SlotCount() const;
    // The transfer of the row; null when none runs or the row has no slot.
    std::shared_ptr<ITransfer> At(int row) const;
    bool InUse(int row) const;
    bool AnyInUse() const;

    // Rows beyond the slots grow the array to row + 5 first; a negative row does nothing.
    void Set(int row, std::shared_ptr<ITransfer> transfer);
    void Clear(int row);

    // A new machine row beyond the slots grows the array to row + 5; a removed row loses
    // its slot and the transfers below it move up one row.
    void UpdateMachineSlots(int row, bool removed);

    // Every running transfer, for the exit's TerminateComm (called without the lock).
    std::vector<std::shared_ptr<ITransfer>> Running() const;

private:
    void growFor(int row);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<ITransfer>> m_slots;
};

}  // namespace quorel
