#pragma once

// The storage of one record array: an anonymous mapping grown in place (the kernel
// moves the pages, nothing is copied), so a run of millions of moves never holds an old
// and a new copy at once, and reserved but unused capacity takes no memory.

#include "platform/large_block.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace nc {

template <class Record>
class RecordBlock {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    RecordBlock() = default;
    ~RecordBlock() { release(); }
    RecordBlock(RecordBlock&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)), m_mapped(std::exchange(other.m_mapped, 0))
    {
    }
    RecordBlock& operator=(RecordBlock&& other) noexcept
    {
        if (this != &other) {
            release();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
            m_mapped = std::exchange(other.m_mapped, 0);
        }
        return *this;
    }
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    // Room for capacity records in all; false (nothing changed) when it cannot be had.
    bool Reserve(std::size_t capacity)
    {
        if (capacity <= m_capacity) {
            return true;
        }
        if (capacity > static_cast<std::size_t>(-1) / sizeof(Record)) {
            return false;
        }
        const std::size_t bytes = capacity * sizeof(Record);
        std::size_t mapped = 0;
        void* p = m_data == nullptr ? platform::mapBlock(bytes, platform::BlockRounding::HugePages, mapped)
                                    : platform::remapBlock(m_data, m_mapped, bytes, mapped);
        if (p == nullptr) {
            return false;
        }
        m_data = static_cast<Record*>(p);
        m_mapped = mapped;
        m_capacity = mapped / sizeof(Record);
        return true;
    }

    // Callers reserve first; a block without room drops the record.
    void push_back(const Record& record)
    {
        if (m_size < m_capacity) {
            m_data[m_size++] = record;
        }
    }

    // Appends count records; false (nothing appended) when they do not fit the room.
    bool Append(const Record* records, std::size_t count)
    {
        if (count > m_capacity - m_size) {
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            m_data[m_size + i] = records[i];
        }
        m_size += count;
        return true;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    void clear() { m_size = 0; }
    Record* data() { return m_data; }
    const Record* data() const { return m_data; }
    Record& operator[](std::size_t i) { return m_data[i]; }
    const Record& operator[](std::size_t i) const { return m_data[i]; }
    Record* begin() { return m_data; }
    Record* end() { return m_data + m_size; }
    const Record* begin() const { return m_data; }
    const Record* end() const { return m_data + m_size; }
    // Bytes of the records in use (what a consumer holds).
    std::size_t bytesInUse() const { return m_size * sizeof(Record); }
    // Bytes of the mapping, reserved room included.
    std::size_t mappedBytes() const { return m_mapped; }

private:
    void release()
    {
        if (m_data != nullptr) {
            platform::unmapBlock(m_data, m_mapped);
        }
        m_data = nullptr;
        m_size = m_capacity = m_mapped = 0;
    }

    Record* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;  // records that fit the mapping
    std::size_t m_mapped = 0;
};

}  // namespace nc
