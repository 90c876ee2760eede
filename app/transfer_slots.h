#pragma once

// One slot per machine row of the communication monitor: the transfer running for that
// machine, or none. Only the UI thread touches the slots: a transfer command checks that
// the machine is free and puts its job into the slot in one step, before the job's worker
// starts; the worker's end, posted to the UI thread, clears the slot that holds that job,
// whichever row it has moved to.

#include "docview/comm_monitor.h"

#include <memory>
#include <vector>

namespace quorel {

class TransferSlots {
public:
    static constexpr int kInitialSlots = 5;

    TransferSlots();

    int SlotCount() const { return static_cast<int>(m_slots.size()); }
    // The transfer of the row; null when none runs or the row has no slot.
    std::shared_ptr<ITransfer> At(int row) const;
    bool InUse(int row) const { return At(row) != nullptr; }
    bool AnyInUse() const;

    // Rows beyond the slots grow the array to row + 5 first; a negative row does nothing.
    void Set(int row, std::shared_ptr<ITransfer> transfer);
    void Clear(int row);
    // Empties the slot that holds transfer; false when none does.
    bool ClearTransfer(const ITransfer* transfer);

    // A new machine row beyond the slots grows the array to row + 5; a removed row loses
    // its slot and the slots below it move up one row.
    void UpdateMachineSlots(int row, bool removed);

    // Every running transfer, for the exit's TerminateComm.
    std::vector<std::shared_ptr<ITransfer>> Running() const;

private:
    void growFor(int row);

    std::vector<std::shared_ptr<ITransfer>> m_slots;
};

}  // namespace quorel
