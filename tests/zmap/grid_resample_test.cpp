#include "zmap/grid_resample.h"
#include "zmap/height_rows.h"

#include "tests/zmap/grid_hash.h"
#include "tests/zmap/rationed_allocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A grid of side 60 at cell 0.1 with a slope, a bump and a wall, so that every case of
// the interpolation is met.
zmap::HeightRows slopedGrid(int nodes)
{
    zmaptest::RationedAllocator rows(nodes);
    zmap::HeightRows grid;
    EXPECT_TRUE(grid.allocate(nodes, nodes, 0.0f, rows));
    for (int j = 0; j < nodes; ++j) {
        for (int k = 0; k < nodes; ++k) {
            const float wall = k > nodes / 2 ? -20.0f : 0.0f;
            grid.row(j)[k] = 0.01f * static_cast<float>(j) - 0.02f * static_cast<float>(k) +
                             std::sin(0.05f * static_cast<float>(j * k)) + wall;
        }
    }
    return grid;
}

bool sameBits(const zmap::HeightRows& a, const zmap::HeightRows& b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount()) {
        return false;
    }
    for (int j = 0; j < a.rowCount(); ++j) {
        if (std::memcmp(a.row(j), b.row(j), sizeof(float) * static_cast<std::size_t>(a.columnCount())) != 0) {
            return false;
        }
    }
    return true;
}

// The heap gives the new grid in one block, filled on several threads; a source that gives
// rows one at a time gets them so. Both must hold the same nodes to the bit.
TEST(GridResample, OneBlockOnSeveralThreadsMatchesRowByRow)
{
    constexpr int kOldNodes = 601;
    const zmap::HeightRows source = slopedGrid(kOldNodes);
    const zmap::GridBox box{0.0f, 60.0f, 0.0f, 60.0f};
    zmap::HeightRows inBlock;
    ASSERT_TRUE(zmap::resampleHeights(source, 0.1f, box, 0.07f, zmap::defaultRowAllocator(), inBlock));
    zmaptest::RationedAllocator oneByOne(1 << 20);
    zmap::HeightRows byRow;
    ASSERT_TRUE(zmap::resampleHeights(source, 0.1f, box, 0.07f, oneByOne, byRow));
    ASSERT_TRUE(inBlock.complete());
    EXPECT_GT(inBlock.rowCount(), kOldNodes);
    EXPECT_TRUE(sameBits(inBlock, byRow));
}

TEST(GridResample, ARowThatCannotBeHadLeavesNoGrid)
{
    const zmap::HeightRows source = slopedGrid(101);
    zmaptest::RationedAllocator fewRows(20);
    zmap::HeightRows target;
    EXPECT_FALSE(zmap::resampleHeights(source, 0.1f, {0.0f, 10.0f, 0.0f, 10.0f}, 0.05f, fewRows, target));
    EXPECT_TRUE(target.empty());
}

}  // namespace

namespace {

// A tool change makes the finer grid in the block of a grid made before it (its pages are
// in memory already), when that block has room; the nodes are those of a fresh block, to
// the bit, whatever the block held.
TEST(GridResample, ASpareBlockWithRoomHoldsTheNewGridBitForBit)
{
    constexpr int kOldNodes = 601;
    const zmap::HeightRows source = slopedGrid(kOldNodes);
    const zmap::GridBox box{0.0f, 60.0f, 0.0f, 60.0f};
    zmap::HeightRows fresh;
    ASSERT_TRUE(zmap::resampleHeights(source, 0.1f, box, 0.08f, zmap::defaultRowAllocator(), fresh));
    struct Case {
        const char* name;
        int spareNodes;  // the side of the grid whose block is spare
        bool used;
    };
    for (const Case& c : {Case{"older grid", kOldNodes, true}, Case{"much smaller grid", 50, false}}) {
        SCOPED_TRACE(c.name);
        zmap::HeightRows older;
        ASSERT_TRUE(older.allocate(c.spareNodes, c.spareNodes, 7.5f, zmap::defaultRowAllocator()));
        const float* spareRows = older.row(0);
        zmap::HeightRows reused;
        ASSERT_TRUE(
            zmap::resampleHeights(source, 0.1f, box, 0.08f, zmap::defaultRowAllocator(), reused, older.takeBlock()));
        EXPECT_TRUE(older.empty());
        EXPECT_EQ(reused.row(0) == spareRows, c.used);
        EXPECT_TRUE(sameBits(fresh, reused));
    }
}

}  // namespace

namespace {

// The nodes of a resampled grid pinned by their hash, for new cells a little and much finer
// and coarser than the old, so that a faster fill keeps every node to the bit: planes,
// walls taken from either side, and the last nodes that stand at the grid's edge.
struct PinnedResample {
    float newCell;
    std::uint64_t hash;
    bool inPlace;  // whether the old grid's block (room for twice its size) can take it so
};

void PrintTo(const PinnedResample& row, std::ostream* os) { *os << "new cell " << row.newCell; }

class GridResamplePinned : public ::testing::TestWithParam<PinnedResample> {};

TEST_P(GridResamplePinned, EveryNodeAsBefore)
{
    const zmap::HeightRows source = slopedGrid(601);
    zmap::HeightRows target;
    ASSERT_TRUE(zmap::resampleHeights(source, 0.1f, {0.0f, 60.0f, 0.0f, 60.0f}, GetParam().newCell,
                                      zmap::defaultRowAllocator(), target));
    EXPECT_EQ(zmaptest::gridHash(target, target.columnCount(), target.rowCount()), GetParam().hash)
        << std::hex << zmaptest::gridHash(target, target.columnCount(), target.rowCount());
}

// Into the grid's own block, where it lies: a grid that fits to the same bits, its rows in
// the block (a coarser one, whose rows would overwrite old rows still to be read, made
// aside whole); one too large for the block declined, the grid as it was.
TEST_P(GridResamplePinned, InPlaceEveryNodeAsBeforeOrDeclined)
{
    zmap::HeightRows grid;
    constexpr int kOldNodes = 601;
    ASSERT_TRUE(grid.allocate(kOldNodes, kOldNodes, 0.0f, zmap::defaultRowAllocator()));
    ASSERT_NE(grid.blockData(), nullptr);
    const zmap::HeightRows source = slopedGrid(kOldNodes);
    for (int j = 0; j < kOldNodes; ++j) {
        std::memcpy(grid.row(j), source.row(j), sizeof(float) * kOldNodes);
    }
    const bool inPlace = GetParam().inPlace;
    EXPECT_EQ(zmap::resampleHeightsInPlace(grid, 0.1f, {0.0f, 60.0f, 0.0f, 60.0f}, GetParam().newCell), inPlace);
    if (inPlace) {
        EXPECT_EQ(grid.row(0), grid.blockData());
        EXPECT_EQ(zmaptest::gridHash(grid, grid.columnCount(), grid.rowCount()), GetParam().hash);
    } else {
        EXPECT_TRUE(sameBits(grid, source));
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, GridResamplePinned,
                         ::testing::Values(PinnedResample{0.097f, 0x20b30f3d1078c6ebull, true},
                                           PinnedResample{0.085f, 0xd1708dbb9fddba51ull, true},
                                           PinnedResample{0.075f, 0x38867c20bb9524f2ull, true},
                                           PinnedResample{0.07f, 0xde554ad7ec135992ull, false},
                                           PinnedResample{0.031f, 0xc6abf17957db8107ull, false},
                                           PinnedResample{0.13f, 0x0975c9eceb1d6147ull, true},
                                           PinnedResample{0.45f, 0xdc7569a378962579ull, true}));

}  // namespace
