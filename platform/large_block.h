#pragma once

// Large blocks of memory from the system for big arrays (record arrays, program text,
// part models). Blocks of several megabytes are asked for in transparent huge pages:
// first touching fresh memory 4 KiB page by page costs more than filling it. The huge-page
// requests are advice only: without them every block works the same, more slowly.
// Standard library and POSIX only, so libmodelgate.so can carry it.

#include <cstddef>
#include <memory>

namespace platform {

// Blocks from this size on are asked for in huge pages.
constexpr std::size_t kHugePagesFrom = std::size_t{4} << 20;
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// How a mapping's size is rounded: to system pages, or (for a block of kHugePagesFrom or
// more) to whole huge pages.
enum class BlockRounding { Pages, HugePages };

// A zero-filled anonymous mapping of at least bytes (at least one page); pages take memory
// only when touched. mapped receives its size; nullptr (mapped 0) when the system has none.
// A block in whole huge pages starts on a huge-page boundary.
void* mapBlock(std::size_t bytes, BlockRounding rounding, std::size_t& mapped);
// The mapping grown to at least bytes (rounded to pages), possibly at a new address,
// without copying; nullptr (the old mapping untouched, newMapped = mapped) when it cannot
// grow. A block grown to kHugePagesFrom or more lies in whole huge pages on a huge-page
// boundary.
void* remapBlock(void* data, std::size_t mapped, std::size_t bytes, std::size_t& newMapped);
void unmapBlock(void* data, std::size_t mapped);
// A block like mapBlock's (in system pages) whose pages are in memory already: writing it
// later costs no page faults, which on a virtual machine cost microseconds each. For
// memory made ready while the user waits for nothing, used while he waits.
void* mapReadyBlock(std::size_t bytes, std::size_t& mapped);
// Asks for huge pages over the whole huge pages that lie inside [data, data + bytes): for
// a large block from elsewhere (the heap) before it is first written. Advice only.
void adviseHugePagesWithin(void* data, std::size_t bytes);
// Gives the pages of a mapping from offset on back to the system (their bytes become zero).
void releasePagesFrom(void* data, std::size_t mapped, std::size_t offset);

// Ready blocks (mapReadyBlock) of one size, handed out as shared storage. A block given
// back (its last owner gone) is kept for the next take, up to keep of them, instead of
// being unmapped: neither taking one nor giving it back then costs page faults or an
// unmapping, which may happen where the user waits. Safe to use from any thread.
class ReadyBlocks {
public:
    ReadyBlocks(std::size_t bytes, std::size_t keep);
    // A ready block of size() bytes; nullptr when the system has none.
    std::shared_ptr<char> take();
    std::size_t size() const;

private:
    struct Shelf;
    std::shared_ptr<Shelf> m_shelf;
};

}  // namespace platform
