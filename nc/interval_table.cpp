#include "nc/interval_table.h"

#include <algorithm>
#include <new>

namespace nc {

CIntervalTable::CIntervalTable(int capacity) { allocate(capacity, IntervalRecord{-1, -1, 0, 0}); }

bool CIntervalTable::Allocate(int capacity) { return allocate(capacity, IntervalRecord{}); }

bool CIntervalTable::allocate(int capacity, const IntervalRecord& blank)
{
    std::vector<IntervalRecord>().swap(m_records);
    std::vector<int>().swap(m_order);
    m_count = 0;
    m_used = 0;
    if (capacity <= 0) {
        return capacity == 0;
    }
    try {
        m_records.assign(static_cast<std::size_t>(capacity), blank);
        m_order.assign(static_cast<std::size_t>(capacity), 0);
    } catch (const std::bad_alloc&) {
        std::vector<IntervalRecord>().swap(m_records);
        std::vector<int>().swap(m_order);
        return false;
    }
    return true;
}

void CIntervalTable::Clear()
{
    std::fill_n(m_order.begin(), m_count, 0);
    m_count = 0;
    m_used = 0;
}

bool CIntervalTable::insert(int start, int end, int value, int data)
{
    if (m_used >= GetCapacity() || start < 0 || end < start) {
        return false;
    }
    // Positions are sorted and disjoint, so the intervals the new one swallows are a
    // run at the end and everything before them must end before it starts. Checking
    // from the back first means a refused insert removes nothing.
    int keep = m_count;
    while (keep > 0) {
        const IntervalRecord& r = GetAtUnchecked(keep - 1);
        if (start <= r.start && r.end <= end) {
            --keep;
        } else {
            break;
        }
    }
    if (keep > 0 && !(GetAtUnchecked(keep - 1).end < start)) {
        return false;
    }
    m_count = keep;
    m_order[static_cast<std::size_t>(m_count)] = m_used;
    m_records[static_cast<std::size_t>(m_used)] = IntervalRecord{start, end, value, data};
    ++m_used;
    ++m_count;
    return true;
}

void CIntervalTable::RemoveAt(int position)
{
    if (position < 0 || position >= m_count) {
        return;
    }
    std::copy(m_order.begin() + position + 1, m_order.begin() + m_count, m_order.begin() + position);
    --m_count;
}

}  // namespace nc
