#include "editor/model/huge_buffer.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace editor {
namespace {

constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kHugeFrom = 4u << 20;

std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

std::size_t pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

}  // namespace

HugeBuffer::HugeBuffer(std::size_t bytes) : m_size(bytes)
{
    const bool huge = bytes >= kHugeFrom;
    m_mapped = roundUp(bytes == 0 ? 1 : bytes, huge ? kHugePage : pageSize());
    void* p = ::mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    if (huge) {
        // Advice only: without huge pages the buffer works the same, more slowly.
        ::madvise(p, m_mapped, MADV_HUGEPAGE);
    }
    m_data = static_cast<char*>(p);
}

HugeBuffer::~HugeBuffer()
{
    if (m_data != nullptr) {
        ::munmap(m_data, m_mapped);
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
        if (m_data != nullptr) {
            ::munmap(m_data, m_mapped);
        }
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void HugeBuffer::ReleaseFrom(std::size_t offset)
{
    const std::size_t from = roundUp(offset, pageSize());
    if (m_data != nullptr && from < m_mapped) {
        ::madvise(m_data + from, m_mapped - from, MADV_DONTNEED);
    }
}

}  // namespace editor
