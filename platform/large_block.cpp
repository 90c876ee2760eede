#include "platform/large_block.h"

#include <cstdint>
#include <cstring>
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

}  // namespace

void* mapBlock(std::size_t bytes, BlockRounding rounding, std::size_t& mapped)
{
    const bool hugeSteps = rounding == BlockRounding::HugePages && bytes >= kHugePagesFrom;
    mapped = roundUp(bytes == 0 ? 1 : bytes, hugeSteps ? kHugePageSize : pageSize());
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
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
    if (void* fresh = mapBlock(bytes, BlockRounding::Pages, freshMapped); fresh != nullptr) {
        std::memcpy(fresh, data, mapped);
        unmapBlock(data, mapped);
        newMapped = freshMapped;
        return fresh;
    }
    newMapped = mapped;
    return nullptr;
#else
    void* p = ::mremap(data, mapped, newMapped, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) {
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

void releasePagesFrom(void* data, std::size_t mapped, std::size_t offset)
{
    const std::size_t from = roundUp(offset, pageSize());
    if (data != nullptr && from < mapped) {
        ::madvise(static_cast<char*>(data) + from, mapped - from, MADV_DONTNEED);
    }
}

}  // namespace platform
