#include "platform/pages_ahead.h"

#include "platform/large_block.h"
#include "tests/support/hang_bound.h"
#include "tests/support/resident_pages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

using testsupport::residentPages;

constexpr std::size_t kMiB = std::size_t{1} << 20;

bool systemFaultsPagesIn()
{
    std::size_t mapped = 0;
    void* probe = platform::mapBlock(1, platform::BlockRounding::Pages, mapped);
    const bool ok = probe != nullptr && ::madvise(probe, mapped, MADV_POPULATE_WRITE) == 0;
    platform::unmapBlock(probe, mapped);
    return ok;
}

bool waitForPopulated(const platform::PagesAhead& ahead, std::size_t lane, std::size_t bytes)
{
    const auto until = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (ahead.Populated(lane) < bytes) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

// Pages are faulted in from the writer's position up to the lead past it, never through
// the rest of the reserved block, and not at all in a block nobody has written yet.
TEST(PagesAhead, FaultsInOnlyALeadPastTheWriter)
{
    if (!systemFaultsPagesIn()) {
        GTEST_SKIP() << "no MADV_POPULATE_WRITE here";
    }
    constexpr std::size_t kBlock = 64 * kMiB;
    constexpr std::size_t kLead = 8 * kMiB;
    std::size_t mapped = 0;
    std::size_t idleMapped = 0;
    char* block = static_cast<char*>(platform::mapBlock(kBlock, platform::BlockRounding::HugePages, mapped));
    char* idle = static_cast<char*>(platform::mapBlock(kBlock, platform::BlockRounding::HugePages, idleMapped));
    ASSERT_NE(block, nullptr);
    ASSERT_NE(idle, nullptr);
    {
        platform::PagesAhead ahead(2, kLead);
        ahead.Place(0, block, mapped);
        ahead.Place(1, idle, idleMapped);
        ASSERT_TRUE(ahead.Start());
        ahead.Written(0, 5 * kMiB);
        // Up to the end of the huge page that holds the lead's end.
        ASSERT_TRUE(waitForPopulated(ahead, 0, 14 * kMiB));
        ahead.Stop();
        EXPECT_EQ(ahead.Populated(0), 14 * kMiB);
        EXPECT_EQ(ahead.Populated(1), 0u);
    }
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(residentPages(block, 5 * kMiB, 13 * kMiB), 8 * kMiB / page);
    EXPECT_EQ(residentPages(block, 14 * kMiB, mapped), 0u);
    EXPECT_EQ(residentPages(idle, 0, idleMapped), 0u);
    platform::unmapBlock(block, mapped);
    platform::unmapBlock(idle, idleMapped);
}

// A block that moves while pages are faulted in: what was faulted in moves with it, and
// the faulting goes on at the new place (the old one is unmapped, so pages faulted in
// there would fail the thread and stop it).
TEST(PagesAhead, FollowsABlockThatMovesUnderHoldStill)
{
    if (!systemFaultsPagesIn()) {
        GTEST_SKIP() << "no MADV_POPULATE_WRITE here";
    }
    constexpr std::size_t kLead = 4 * kMiB;
    std::size_t mapped = 0;
    void* block = platform::mapBlock(8 * kMiB, platform::BlockRounding::HugePages, mapped);
    ASSERT_NE(block, nullptr);
    platform::PagesAhead ahead(1, kLead);
    ahead.Place(0, block, mapped);
    ASSERT_TRUE(ahead.Start());
    std::size_t written = 0;
    for (int move = 0; move < 6; ++move) {
        written = mapped - kMiB;
        ahead.Written(0, written);
        {
            const std::unique_lock still = ahead.HoldStill();
            std::size_t grown = 0;
            // Taking the room after the block first makes it move rather than grow in place.
            std::size_t blockerMapped = 0;
            void* blocker = ::mmap(static_cast<char*>(block) + mapped, kMiB, PROT_READ,
                                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            blockerMapped = blocker == MAP_FAILED ? 0 : kMiB;
            void* moved = platform::remapBlock(block, mapped, 2 * mapped, grown);
            if (blockerMapped != 0) {
                ::munmap(blocker, blockerMapped);
            }
            ASSERT_NE(moved, nullptr);
            block = moved;
            mapped = grown;
            ahead.Place(0, block, mapped);
        }
    }
    ASSERT_TRUE(waitForPopulated(ahead, 0, written + kLead));
    ahead.Stop();
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(residentPages(block, written, written + kLead), kLead / page);
    platform::unmapBlock(block, mapped);
}
