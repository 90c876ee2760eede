/*
 * Keeps a vector of shared transfer pointers indexed by machine row, where an empty pointer marks
 * a free machine. Set and UpdateMachineSlots grow it, UpdateMachineSlots also shrinks it, and
 * ClearTransfer finds a job by identity rather than by row.
 */
#include "app/transfer_slots.h"

#include <algorithm>

namespace quorel {

TransferSlots::TransferSlots() : m_slots(kInitialSlots) {}

std::shared_ptr<ITransfer> TransferSlots::At(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_slots.size())) {
        return nullptr;
    }
    return m_slots[static_cast<std::size_t>(row)];
}

bool TransferSlots::AnyInUse() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const auto& slot) { return slot != nullptr; });
}

void TransferSlots::growFor(int row)
{
    // Example: with 5 slots, row 7 resizes the vector to 12, slots 0 to 11.
    if (row >= static_cast<int>(m_slots.size())) {
        m_slots.resize(static_cast<std::size_t>(row) + kInitialSlots);
    }
}

void TransferSlots::Set(int row, std::shared_ptr<ITransfer> transfer)
{
    if (row < 0) {
        return;
    }
    growFor(row);
    m_slots[static_cast<std::size_t>(row)] = std::move(transfer);
}

void TransferSlots::Clear(int row)
{
    if (row >= 0 && row < static_cast<int>(m_slots.size())) {
        m_slots[static_cast<std::size_t>(row)].reset();
    }
}

bool TransferSlots::ClearTransfer(const ITransfer* transfer)
{
    // A null transfer would match the first empty slot, which is why null is refused after the
    // search.
    const auto it =
        std::find_if(m_slots.begin(), m_slots.end(), [transfer](const auto& slot) { return slot.get() == transfer; });
    if (transfer == nullptr || it == m_slots.end()) {
        return false;
    }
    it->reset();
    return true;
}

void TransferSlots::UpdateMachineSlots(int row, bool removed)
{
    if (row < 0) {
        return;
    }
    if (!removed) {
        growFor(row);
        return;
    }
    if (row < static_cast<int>(m_slots.size())) {
        // Example: removing row 1 of 5 slots leaves 4, and the job of old row 2 now sits at row 1.
        m_slots.erase(m_slots.begin() + row);
    }
}

std::vector<std::shared_ptr<ITransfer>> TransferSlots::Running() const
{
    std::vector<std::shared_ptr<ITransfer>> running;
    std::copy_if(m_slots.begin(), m_slots.end(), std::back_inserter(running), [](const auto& slot) { return slot != nullptr; });
    return running;
}

}  // namespace quorel
