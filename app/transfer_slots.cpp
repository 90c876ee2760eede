#include "app/transfer_slots.h"

#include <algorithm>

namespace quorel {

TransferSlots::TransferSlots() : m_slots(kInitialSlots) {}

int TransferSlots::SlotCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_slots.size());
}

std::shared_ptr<ITransfer> TransferSlots::At(int row) const
{
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_slots.size())) {
        return nullptr;
    }
    return m_slots[static_cast<std::size_t>(row)];
}

bool TransferSlots::InUse(int row) const { return At(row) != nullptr; }

bool TransferSlots::AnyInUse() const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_slots.begin(), m_slots.end(), [](const auto& slot) { return slot != nullptr; });
}

void TransferSlots::growFor(int row)
{
    if (row >= static_cast<int>(m_slots.size())) {
        m_slots.resize(static_cast<std::size_t>(row) + kInitialSlots);
    }
}

void TransferSlots::Set(int row, std::shared_ptr<ITransfer> transfer)
{
    if (row < 0) {
        return;
    }
    std::lock_guard lock(m_mutex);
    growFor(row);
    m_slots[static_cast<std::size_t>(row)] = std::move(transfer);
}

void TransferSlots::Clear(int row)
{
    std::lock_guard lock(m_mutex);
    if (row >= 0 && row < static_cast<int>(m_slots.size())) {
        m_slots[static_cast<std::size_t>(row)].reset();
    }
}

void TransferSlots::UpdateMachineSlots(int row, bool removed)
{
    if (row < 0) {
        return;
    }
    std::lock_guard lock(m_mutex);
    if (!removed) {
        growFor(row);
        return;
    }
    if (row < static_cast<int>(m_slots.size())) {
        m_slots.erase(m_slots.begin() + row);
    }
}

std::vector<std::shared_ptr<ITransfer>> TransferSlots::Running() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<ITransfer>> running;
    for (const auto& slot : m_slots) {
        if (slot) {
            running.push_back(slot);
        }
    }
    return running;
}

}  // namespace quorel
