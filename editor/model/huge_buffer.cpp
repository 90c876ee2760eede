#include "editor/model/huge_buffer.h"

#include "platform/large_block.h"

#include <new>
#include <utility>

namespace editor {

// Owns one block from platform::mapBlock, which reports in m_mapped the length it mapped; that
// length, not m_size, is what unmapBlock and releasePagesFrom get.
HugeBuffer::HugeBuffer(std::size_t bytes) : m_size(bytes)
{
    void* p = platform::mapBlock(bytes, platform::BlockRounding::HugePages, m_mapped);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    m_data = static_cast<char*>(p);
}

HugeBuffer::~HugeBuffer()
{
    // A default-built or moved-from buffer holds null and unmaps nothing.
    if (m_data != nullptr) {
        platform::unmapBlock(m_data, m_mapped);
    }
}

HugeBuffer::HugeBuffer(HugeBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0))
{
}

HugeBuffer& HugeBuffer::operator=(HugeBuffer&& other) noexcept
{
    if (this != &other) {
        // The old block is unmapped before the other's is taken, so assigning over a live buffer
        // does not keep both.
        if (m_data != nullptr) {
            platform::unmapBlock(m_data, m_mapped);
        }
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void HugeBuffer::ReleaseFrom(std::size_t offset) { platform::releasePagesFrom(m_data, m_mapped, offset); }

}  // namespace editor
