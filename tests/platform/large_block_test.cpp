/*
 * Tests for the block mapper. mapBlock hands out zero-filled anonymous memory, rounded up to pages
 * or to whole huge pages. remapBlock grows a block while keeping its old bytes, releasePagesFrom
 * drops pages past an offset, and unmapBlock gives the memory back. Each test maps a block, fills
 * it with marker bytes, then checks lengths, alignment, contents, or residency through mincore.
 * ReadyBlocks is checked as a pool of prefaulted blocks of one size, handed out as shared_ptr;
 * once released, up to a set count are kept and the rest are unmapped.
 */
#include "platform/large_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

TEST(LargeBlock, GrowsInPlaceOrMovesWithItsBytesAndGivesPagesBack)
{
    std::size_t mapped = 0;
    // The real length comes back through mapped and is at least the 100 bytes asked for.
    void* block = platform::mapBlock(100, platform::BlockRounding::Pages, mapped);
    ASSERT_NE(block, nullptr);
    ASSERT_GE(mapped, 100u);
    EXPECT_EQ(static_cast<const char*>(block)[99], 0);
    // Fill the whole mapped length, not just 100 bytes, so the check at mapped - 1 after growing
    // reads a written byte.
    std::memset(block, 'x', mapped);

    std::size_t grown = 0;
    // Whether it grows in place or moves, the old bytes must come along and the added part must
    // read as zero.
    void* moved = platform::remapBlock(block, mapped, 3 * mapped, grown);
    ASSERT_NE(moved, nullptr);
    ASSERT_GE(grown, 3 * mapped);
    const auto* bytes = static_cast<const char*>(moved);
    EXPECT_EQ(bytes[mapped - 1], 'x');
    EXPECT_EQ(bytes[mapped], 0);

    std::memset(moved, 'y', grown);
    // Pages past offset 1 are dropped and read as zero again, while the page holding offset 1
    // keeps its bytes.
    platform::releasePagesFrom(moved, grown, 1);
    EXPECT_EQ(bytes[1], 'y');  // the page that holds offset 1 stays
    EXPECT_EQ(bytes[grown - 1], 0);
    platform::unmapBlock(moved, grown);
}

TEST(LargeBlock, BigBlocksTakeWholeHugePagesOnlyWhenAskedTo)
{
    // One byte past the threshold, so HugePages rounding has to add a whole huge page: the length
    // becomes kHugePagesFrom + kHugePageSize.
    const std::size_t bytes = platform::kHugePagesFrom + 1;
    std::size_t pages = 0;
    std::size_t huge = 0;
    void* a = platform::mapBlock(bytes, platform::BlockRounding::Pages, pages);
    void* b = platform::mapBlock(bytes, platform::BlockRounding::HugePages, huge);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Page rounding adds less than a huge page, whereas the huge-page length is exact.
    EXPECT_LT(pages, platform::kHugePagesFrom + platform::kHugePageSize);
    EXPECT_EQ(huge, platform::kHugePagesFrom + platform::kHugePageSize);
    platform::unmapBlock(a, pages);
    platform::unmapBlock(b, huge);
}

// A block in huge pages starts on a huge-page boundary and stays on one when it grows,
// in place or moved (the second time the room after it is taken), with its bytes: moved elsewhere,
// its huge pages would be split into small ones.
TEST(LargeBlock, AHugePageBlockStaysAlignedWhenItGrows)
{
    const auto aligned = [](const void* p) {
        return reinterpret_cast<std::uintptr_t>(p) % platform::kHugePageSize == 0;
    };
    // With roomAfter false, a read-only page mapped right after the block (MAP_FIXED_NOREPLACE
    // fails rather than overwrite) forces remapBlock to move the block.
    for (const bool roomAfter : {true, false}) {
        std::size_t mapped = 0;
        void* block = platform::mapBlock(platform::kHugePagesFrom + 1, platform::BlockRounding::HugePages, mapped);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(aligned(block));
        std::memset(block, 'x', mapped);
        void* after = static_cast<char*>(block) + mapped;
        void* blocker = nullptr;
        if (!roomAfter) {
            blocker = ::mmap(after, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            ASSERT_EQ(blocker, after);
        }
        std::size_t grown = 0;
        // Asking one byte past twice the size must still round to a whole number of huge pages.
        void* moved = platform::remapBlock(block, mapped, 2 * mapped + 1, grown);
        ASSERT_NE(moved, nullptr) << roomAfter;
        EXPECT_TRUE(aligned(moved)) << roomAfter;
        EXPECT_EQ(grown % platform::kHugePageSize, 0u) << roomAfter;
        EXPECT_GE(grown, 2 * mapped + 1) << roomAfter;
        if (!roomAfter) {
            EXPECT_NE(moved, block);
        }
        const auto* bytes = static_cast<const char*>(moved);
        EXPECT_TRUE(std::all_of(bytes, bytes + mapped, [](char c) { return c == 'x'; })) << roomAfter;
        EXPECT_TRUE(std::all_of(bytes + mapped, bytes + grown, [](char c) { return c == 0; })) << roomAfter;
        platform::unmapBlock(moved, grown);
        if (blocker != nullptr) {
            ::munmap(blocker, 4096);
        }
    }
}

// A ready block is in memory, zero-filled, before it is written; a plain one is not.
TEST(LargeBlock, AReadyBlockIsInMemoryBeforeItIsWritten)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Counts the pages whose mincore low bit says resident. The vector holds bytes / page entries,
    // so bytes must be a page multiple.
    const auto residentPages = [page](void* block, std::size_t bytes) {
        std::vector<unsigned char> resident(bytes / page);
        EXPECT_EQ(::mincore(block, bytes, resident.data()), 0);
        return std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; });
    };
    std::size_t readyBytes = 0;
    std::size_t plainBytes = 0;
    // 64 pages plus one byte rounds to 65 pages, all resident before any write, while the plain
    // 64-page block has none resident.
    void* ready = platform::mapReadyBlock(64 * page + 1, readyBytes);
    void* plain = platform::mapBlock(64 * page, platform::BlockRounding::Pages, plainBytes);
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(readyBytes, 65 * page);
    EXPECT_EQ(residentPages(ready, readyBytes), 65);
    EXPECT_EQ(residentPages(plain, plainBytes), 0);
    const auto* bytes = static_cast<const char*>(ready);
    EXPECT_TRUE(std::all_of(bytes, bytes + readyBytes, [](char c) { return c == 0; }));
    platform::unmapBlock(ready, readyBytes);
    platform::unmapBlock(plain, plainBytes);
}

// Blocks given back are kept for the next takes, up to the number asked for; the rest are
// unmapped.
TEST(LargeBlock, ReadyBlocksGivenBackServeAgainUpToTheKeptNumber)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // mincore fails on an address that is no longer mapped, so success means the block is still
    // mapped.
    const auto mapped = [](const void* p) {
        unsigned char resident = 0;
        return ::mincore(const_cast<void*>(p), 1, &resident) == 0;
    };
    // 3 pages plus one byte rounds to 4 pages, and at most 2 released blocks are kept.
    platform::ReadyBlocks blocks(3 * page + 1, 2);
    EXPECT_EQ(blocks.size(), 4 * page);
    std::vector<std::shared_ptr<char>> taken{blocks.take(), blocks.take(), blocks.take()};
    std::vector<const char*> addresses;
    for (const auto& block : taken) {
        ASSERT_NE(block, nullptr);
        addresses.push_back(block.get());
    }
    taken.clear();  // the first two kept, the third unmapped
    EXPECT_TRUE(mapped(addresses[0]));
    EXPECT_TRUE(mapped(addresses[1]));
    EXPECT_FALSE(mapped(addresses[2]));
    const std::shared_ptr<char> again = blocks.take();
    // The block kept last is handed out first.
    EXPECT_EQ(again.get(), addresses[1]);
    std::memset(again.get(), 'x', blocks.size());
}
