#pragma once

// A large zero-filled block of memory from the system (platform::mapBlock in whole huge
// pages when it is big): filling a 100 MB program through ordinary 4 KiB pages costs more
// in page faults than reading and splitting it. Only the pages touched take memory.

#include <cstddef>

namespace editor {

class HugeBuffer {
public:
    HugeBuffer() = default;
    // Throws std::bad_alloc when the system has no such block.
    explicit HugeBuffer(std::size_t bytes);
    ~HugeBuffer();
    HugeBuffer(HugeBuffer&& other) noexcept;
    HugeBuffer& operator=(HugeBuffer&& other) noexcept;
    HugeBuffer(const HugeBuffer&) = delete;
    HugeBuffer& operator=(const HugeBuffer&) = delete;

    char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // Gives the pages from offset on back to the system (their bytes become zero).
    void ReleaseFrom(std::size_t offset);

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0;
};

}  // namespace editor
