#include "platform/large_block.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LargeBlock, GrowsInPlaceOrMovesWithItsBytesAndGivesPagesBack)
{
    std::size_t mapped = 0;
    void* block = platform::mapBlock(100, platform::BlockRounding::Pages, mapped);
    ASSERT_NE(block, nullptr);
    ASSERT_GE(mapped, 100u);
    EXPECT_EQ(static_cast<const char*>(block)[99], 0);
    std::memset(block, 'x', mapped);

    std::size_t grown = 0;
    void* moved = platform::remapBlock(block, mapped, 3 * mapped, grown);
    ASSERT_NE(moved, nullptr);
    ASSERT_GE(grown, 3 * mapped);
    const auto* bytes = static_cast<const char*>(moved);
    EXPECT_EQ(bytes[mapped - 1], 'x');
    EXPECT_EQ(bytes[mapped], 0);

    std::memset(moved, 'y', grown);
    platform::releasePagesFrom(moved, grown, 1);
    EXPECT_EQ(bytes[1], 'y');  // the page that holds offset 1 stays
    EXPECT_EQ(bytes[grown - 1], 0);
    platform::unmapBlock(moved, grown);
}

TEST(LargeBlock, BigBlocksTakeWholeHugePagesOnlyWhenAskedTo)
{
    const std::size_t bytes = platform::kHugePagesFrom + 1;
    std::size_t pages = 0;
    std::size_t huge = 0;
    void* a = platform::mapBlock(bytes, platform::BlockRounding::Pages, pages);
    void* b = platform::mapBlock(bytes, platform::BlockRounding::HugePages, huge);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(pages, platform::kHugePagesFrom + platform::kHugePageSize);
    EXPECT_EQ(huge, platform::kHugePagesFrom + platform::kHugePageSize);
    platform::unmapBlock(a, pages);
    platform::unmapBlock(b, huge);
}
