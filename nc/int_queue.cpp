/*
 * A FIFO of ints held in a vector: m_head is the first unread slot and m_count the number of
 * unread items, and positions given to FindLast and SetAt count from m_head.
 */
#include "nc/int_queue.h"

#include <algorithm>
#include <new>

namespace nc {

void CIntQueue::Init(int capacity)
{
    std::vector<int>().swap(m_items);
    m_head = 0;
    m_count = 0;
    if (capacity > 0) {
        try {
            m_items.resize(static_cast<std::size_t>(capacity));
        } catch (const std::bad_alloc&) {
            std::vector<int>().swap(m_items);
        }
    }
}

bool CIntQueue::pushGrowing(int value)
{
    if (m_items.empty()) {
        // Storage starts at ten slots on the first push.
        Init(10);
        if (m_items.empty()) {
            return false;
        }
    }
    // With capacity 10, head 4 and count 6, the items shift to the front and the vector does not
    // grow; with head 0 and count 10, it doubles to 20.
    if (m_head + m_count == GetCapacity()) {
        // Unread items move to the front so that room freed by reading is reused.
        if (m_head > 0) {
            std::copy(m_items.begin() + m_head, m_items.begin() + m_head + m_count, m_items.begin());
            m_head = 0;
        }
        if (m_count == GetCapacity()) {
            try {
                m_items.resize(m_items.size() * 2);
            } catch (const std::bad_alloc&) {
                // A failed growth empties the queue and loses the unread items.
                Init(0);
                return false;
            }
        }
    }
    m_items[static_cast<std::size_t>(m_head + m_count)] = value;
    ++m_count;
    return true;
}

void CIntQueue::Reset()
{
    m_head = 0;
    m_count = 0;
}

int CIntQueue::FindLast(int key) const
{
    for (int i = m_count - 1; i >= 0; --i) {
        if (m_items[static_cast<std::size_t>(m_head + i)] == key) {
            return i;
        }
    }
    return -1;
}

void CIntQueue::SetAt(int position, int value)
{
    if (position >= 0 && position < m_count) {
        m_items[static_cast<std::size_t>(m_head + position)] = value;
    }
}

}  // namespace nc
