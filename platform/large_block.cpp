#include "platform/large_block.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

std::size_t pageSize()
{
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

void adviseHuge(void* p, std::size_t bytes)
{
    if (bytes >= kHugePagesFrom) {
        ::madvise(p, bytes, MADV_HUGEPAGE);
    }
}

// Address space of bytes (whole huge pages) starting on a huge-page boundary, with no
// access; nullptr when there is none. Growing a block moves its page tables to such a
// place: there the kernel moves each huge page whole. At any other offset it splits them
// into small pages, and on a virtual machine the first read of each small page after the
// move then costs microseconds (hundreds of milliseconds for a large run's records).
void* reserveAligned(std::size_t bytes)
{
    const std::size_t spare = bytes + kHugePageSize;
    void* p = ::mmap(nullptr, spare, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = roundUp(start, kHugePageSize);
    if (aligned > start) {
        ::munmap(p, aligned - start);
    }
    if (const std::uintptr_t tail = start + spare - (aligned + bytes); tail > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    }
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* mapBlock(std::size_t bytes, BlockRounding rounding, std::size_t& mapped)
{
    const bool hugeSteps = rounding == BlockRounding::HugePages && bytes >= kHugePagesFrom;
    mapped = roundUp(bytes == 0 ? 1 : bytes, hugeSteps ? kHugePageSize : pageSize());
    void* at = hugeSteps ? reserveAligned(mapped) : nullptr;
    void* p = ::mmap(at, mapped, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | (at != nullptr ? MAP_FIXED : 0), -1, 0);
    if (p == MAP_FAILED) {
        if (at != nullptr) {
            ::munmap(at, mapped);
        }
        mapped = 0;
        return nullptr;
    }
    adviseHuge(p, mapped);
    return p;
}

void* remapBlock(void* data, std::size_t mapped, std::size_t bytes, std::size_t& newMapped)
{
    newMapped = roundUp(bytes == 0 ? 1 : bytes, pageSize());
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer does not see mremap move pages: an address one thread's block left
    // and another's took would look shared. Under it the block moves by map, copy, unmap.
    std::size_t freshMapped = 0;
    if (void* fresh = mapBlock(bytes, BlockRounding::HugePages, freshMapped); fresh != nullptr) {
        std::memcpy(fresh, data, mapped);
        unmapBlock(data, mapped);
        newMapped = freshMapped;
        return fresh;
    }
    newMapped = mapped;
    return nullptr;
#else
    if (newMapped < kHugePagesFrom) {
        void* p = ::mremap(data, mapped, newMapped, MREMAP_MAYMOVE);
        if (p == MAP_FAILED) {
            newMapped = mapped;
            return nullptr;
        }
        return p;
    }
    // A block of huge-page size grows into whole huge pages on a huge-page boundary: in
    // place when it lies so and the room after it is free, else moved to such a place
    // (see reserveAligned).
    newMapped = roundUp(newMapped, kHugePageSize);
    const bool aligned = reinterpret_cast<std::uintptr_t>(data) % kHugePageSize == 0 && mapped % kHugePageSize == 0;
    if (void* p = aligned ? ::mremap(data, mapped, newMapped, 0) : MAP_FAILED; p != MAP_FAILED) {
        adviseHuge(p, newMapped);
        return p;
    }
    void* at = reserveAligned(newMapped);
    void* p = at == nullptr ? MAP_FAILED : ::mremap(data, mapped, newMapped, MREMAP_MAYMOVE | MREMAP_FIXED, at);
    if (p == MAP_FAILED) {
        if (at != nullptr) {
            ::munmap(at, newMapped);
        }
        newMapped = mapped;
        return nullptr;
    }
    adviseHuge(p, newMapped);
    return p;
#endif
}

void* mapReadyBlock(std::size_t bytes, std::size_t& mapped)
{
    mapped = roundUp(bytes == 0 ? 1 : bytes, pageSize());
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) {
        mapped = 0;
        return nullptr;
    }
    return p;
}

void unmapBlock(void* data, std::size_t mapped) { ::munmap(data, mapped); }

void adviseHugePagesWithin(void* data, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = roundUp(start, kHugePageSize);
    const std::uintptr_t end = (start + bytes) / kHugePageSize * kHugePageSize;
    if (data != nullptr && bytes >= kHugePagesFrom && end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}

void releasePagesFrom(void* data, std::size_t mapped, std::size_t offset)
{
    const std::size_t from = roundUp(offset, pageSize());
    if (data != nullptr && from < mapped) {
        ::madvise(static_cast<char*>(data) + from, mapped - from, MADV_DONTNEED);
    }
}

struct ReadyBlocks::Shelf {
    std::size_t mapped = 0;
    std::size_t keep = 0;
    std::mutex mutex;
    std::vector<char*> kept;  // room for keep reserved, so giving back never allocates
    ~Shelf()
    {
        for (char* block : kept) {
            unmapBlock(block, mapped);
        }
    }
};

ReadyBlocks::ReadyBlocks(std::size_t bytes, std::size_t keep) : m_shelf(std::make_shared<Shelf>())
{
    m_shelf->mapped = roundUp(bytes == 0 ? 1 : bytes, pageSize());
    m_shelf->keep = keep;
    m_shelf->kept.reserve(keep);
}

std::size_t ReadyBlocks::size() const { return m_shelf->mapped; }

std::shared_ptr<char> ReadyBlocks::take()
{
    char* block = nullptr;
    {
        const std::lock_guard lock(m_shelf->mutex);
        if (!m_shelf->kept.empty()) {
            block = m_shelf->kept.back();
            m_shelf->kept.pop_back();
        }
    }
    if (block == nullptr) {
        std::size_t mapped = 0;
        block = static_cast<char*>(mapReadyBlock(m_shelf->mapped, mapped));
        if (block == nullptr) {
            return nullptr;
        }
    }
    const auto giveBack = [shelf = m_shelf](char* p) {
        {
            const std::lock_guard lock(shelf->mutex);
            if (shelf->kept.size() < shelf->keep) {
                shelf->kept.push_back(p);
                return;
            }
        }
        unmapBlock(p, shelf->mapped);
    };
    try {
        return std::shared_ptr<char>(block, giveBack);
    } catch (const std::bad_alloc&) {
        return nullptr;  // the shared pointer gave the block back itself
    }
}

}  // namespace platform
