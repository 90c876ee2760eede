#pragma once

// A growable queue of ints: the instruction rows of one program line in line order.
// The interpreter fills it, patches entries while filling, then takes every item.

#include <vector>

namespace nc {

class CIntQueue {
public:
    CIntQueue() = default;
    CIntQueue(const CIntQueue&) = delete;
    CIntQueue& operator=(const CIntQueue&) = delete;
    CIntQueue(CIntQueue&&) = default;
    CIntQueue& operator=(CIntQueue&&) = default;

    // Drops the items; a capacity above 0 is reserved at once, 0 or less leaves the
    // queue without storage.
    void Init(int capacity);
    // Appends behind the unread items; the storage starts at 10 and doubles when full.
    // Returns false (value not stored) when the storage cannot grow.
    // Inline while there is room behind the unread items: a run pushes once a line.
    bool Push(int value)
    {
        if (m_head + m_count < GetCapacity()) {
            m_items[static_cast<std::size_t>(m_head + m_count)] = value;
            ++m_count;
            return true;
        }
        return pushGrowing(value);
    }
    // The oldest unread item, or 0 when none is left.
    int PopFront()
    {
        if (m_count <= 0) {
            return 0;
        }
        const int value = m_items[static_cast<std::size_t>(m_head)];
        ++m_head;
        --m_count;
        return value;
    }
    int GetCount() const { return m_count; }
    int GetCapacity() const { return static_cast<int>(m_items.size()); }
    void Reset();
    // Position (0 = oldest unread) of the newest item equal to key, -1 when absent.
    int FindLast(int key) const;
    // Overwrites the unread item at a position; positions outside are ignored.
    void SetAt(int position, int value);

private:
    bool pushGrowing(int value);

    std::vector<int> m_items;  // size() is the capacity
    int m_head = 0;
    int m_count = 0;
};

}  // namespace nc
