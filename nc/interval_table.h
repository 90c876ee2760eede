#pragma once

// Where the recognised words of one line lie: non-overlapping byte intervals in text
// order, each with the row it stands for (value) and whether it is an instruction (data).
// A new interval may only extend the table to the right; one that swallows the trailing
// intervals replaces them (a two-letter code found after its first letter).

#include <vector>

namespace nc {

struct IntervalRecord {
    int start = -1;
    int end = -1;
    int value = -1;
    int data = -1;
};

class CIntervalTable {
public:
    // No storage until Allocate (the interpreter sizes it per run).
    CIntervalTable() = default;
    // Storage for capacity records at once (the NC text transforms).
    explicit CIntervalTable(int capacity);
    CIntervalTable(const CIntervalTable&) = delete;
    CIntervalTable& operator=(const CIntervalTable&) = delete;
    CIntervalTable(CIntervalTable&&) = default;
    CIntervalTable& operator=(CIntervalTable&&) = default;

    // New storage for capacity records, empty; false (capacity 0) when it cannot be had.
    bool Allocate(int capacity);
    // Empties the table. Costs what the last line used, not the capacity.
    void Clear();
    int GetCount() const { return m_count; }
    int GetCapacity() const { return static_cast<int>(m_records.size()); }
    // The record at a position in text order; {-1, -1, -1, -1} outside 0..count-1.
    IntervalRecord GetAt(int position) const
    {
        if (position < 0 || position >= m_count) {
            return IntervalRecord{};
        }
        return GetAtUnchecked(position);
    }
    // Appends [start, end] after removing the trailing intervals that lie inside it.
    // Refused, leaving the table as it was, when every record was used since the last
    // Clear, when the interval is not a valid byte range, or when it overlaps an
    // interval it does not wholly contain.
    bool Insert(int start, int end, int value, int data)
    {
        // The usual case, a word after the last one, without the walk back.
        if (m_used < GetCapacity() && 0 <= start && start <= end
            && (m_count == 0 || GetAtUnchecked(m_count - 1).end < start)) {
            m_order[static_cast<std::size_t>(m_count++)] = m_used;
            m_records[static_cast<std::size_t>(m_used++)] = IntervalRecord{start, end, value, data};
            return true;
        }
        return insert(start, end, value, data);
    }
    void RemoveAt(int position);

private:
    bool insert(int start, int end, int value, int data);
    bool allocate(int capacity, const IntervalRecord& blank);
    const IntervalRecord& GetAtUnchecked(int position) const
    {
        return m_records[static_cast<std::size_t>(m_order[static_cast<std::size_t>(position)])];
    }

    std::vector<IntervalRecord> m_records;
    std::vector<int> m_order;  // record index of each position
    int m_count = 0;
    int m_used = 0;
};

}  // namespace nc
