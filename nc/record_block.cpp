#include "nc/record_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace nc::detail {
namespace {

std::size_t roundToPages(std::size_t bytes)
{
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t b = bytes == 0 ? 1 : bytes;
    return (b + page - 1) / page * page;
}

// Big record arrays are written page after page; in 2 MiB pages that costs far fewer
// faults. Advice only: without huge pages the block works the same.
constexpr std::size_t kHugeFrom = 4u << 20;

void adviseHuge(void* p, std::size_t bytes)
{
    if (bytes >= kHugeFrom) {
        ::madvise(p, bytes, MADV_HUGEPAGE);
    }
}

}  // namespace

void* MapBlock(std::size_t bytes, std::size_t& mapped)
{
    mapped = roundToPages(bytes);
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        mapped = 0;
        return nullptr;
    }
    adviseHuge(p, mapped);
    return p;
}

void* RemapBlock(void* data, std::size_t mapped, std::size_t bytes, std::size_t& newMapped)
{
    newMapped = roundToPages(bytes);
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer does not see mremap move pages: an address one thread's block left
    // and another's took would look shared. Under it the block moves by map, copy, unmap.
    if (void* fresh = MapBlock(bytes, newMapped); fresh != nullptr) {
        std::memcpy(fresh, data, mapped);
        UnmapBlock(data, mapped);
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

void UnmapBlock(void* data, std::size_t mapped) { ::munmap(data, mapped); }

}  // namespace nc::detail
