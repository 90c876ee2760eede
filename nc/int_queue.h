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
    bool Push(int value);
    // The oldest unread item, or 0 when none is left.
    int PopFront();
    int GetCount() const { return m_count; }
    int GetCapacity() const { return static_cast<int>(m_items.size()); }
    void Reset();
    // Position (0 = oldest unread) of the newest item equal to key, -1 when absent.
    int FindLast(int key) const;
    // Overwrites the unread item at a position; positions outside are ignored.
    void SetAt(int position, int value);

private:
    std::vector<int> m_items;  // size() is the capacity
    int m_head = 0;
    int m_count = 0;
};

}  // namespace nc
