// The culling blocks of a stock grid: how many, what each records, and a build that runs
// out of memory.
#include "zmap/cull_blocks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid of cols x rows samples from the origin at cell 1, every sample at the blank top 0,
// bottom -20.
void makeGrid(zmap::CStockGrid& g, int cols, int rows)
{
    g.m_CellSize = 1.0f;
    g.m_Cols = cols;
    g.m_Rows = rows;
    g.m_GridMaxX = static_cast<float>(cols - 1);
    g.m_GridMaxY = static_cast<float>(rows - 1);
    g.m_BlankMaxX = g.m_GridMaxX;
    g.m_BlankMaxY = g.m_GridMaxY;
    g.m_BlankMaxZ = 0.0f;
    g.m_BlankMinZ = -20.0f;
    g.m_HoleZ = -20.1f;
    g.m_Heights.allocate(cols, rows, 0.0f, zmap::defaultRowAllocator());
}

void lower(zmap::CStockGrid& g, int c0, int c1, int r0, int r1, float h)
{
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            g.m_Heights.row(r)[c] = h;
        }
    }
}

struct CountCase {
    int cols, rows;
    int blockCols, blockRows;
};

TEST(CullBlocks, OneBlockPerHundredCellsAndOneMoreForARemainder)
{
    const CountCase cases[] = {{201, 3, 2, 1}, {202, 101, 3, 1}, {3, 102, 1, 2}, {1001, 1000, 10, 10}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        zmap::CStockGrid grid;
        makeGrid(grid, c.cols, c.rows);
        const auto table = zmap::buildCullBlocks(grid);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(table->blockCols(), c.blockCols);
        EXPECT_EQ(table->blockRows(), c.blockRows);
        EXPECT_EQ(table->blockSize(), 100);
        EXPECT_FLOAT_EQ(table->extent(), 100.0f);
        const zmap::CullBlock& last = table->block(c.blockRows - 1, c.blockCols - 1);
        EXPECT_EQ(last.firstCol, 100 * (c.blockCols - 1));
        EXPECT_EQ(last.firstRow, 100 * (c.blockRows - 1));
    }
}

TEST(CullBlocks, GridOfTwoSamplesOrFewerAlongASideBuildsNone)
{
    for (const auto& [cols, rows] : {std::pair{2, 50}, std::pair{50, 2}, std::pair{1, 1}}) {
        zmap::CStockGrid grid;
        makeGrid(grid, cols, rows);
        EXPECT_FALSE(zmap::buildCullBlocks(grid).has_value());
    }
}

// Gives out the first rows, then refuses.
class RationedBlocks final : public zmap::ICullBlockSource {
public:
    explicit RationedBlocks(int rows) : m_left(rows) {}
    std::unique_ptr<zmap::CullBlock[]> allocateRow(std::size_t count) override
    {
        if (m_left-- <= 0) {
            return nullptr;
        }
        ++given;
        return std::make_unique<zmap::CullBlock[]>(count);
    }
    int given = 0;

private:
    int m_left;
};

TEST(CullBlocks, BuildThatRunsOutOfMemoryLeavesNothing)
{
    zmap::CStockGrid grid;
    makeGrid(grid, 450, 450);
    RationedBlocks source(3);  // of 5 block rows
    EXPECT_FALSE(zmap::buildCullBlocks(grid, source).has_value());
    EXPECT_EQ(source.given, 3);  // and the sanitizer sees them freed
}

TEST(CullBlocks, RecordsTheHeightRangeWithinTheBlankAndCutsThrough)
{
    zmap::CStockGrid grid;
    makeGrid(grid, 401, 301);
    // Each block spans its samples with one before and one past: block (0, 0) rows and
    // columns 0 to 101, block (0, 2) columns 199 to 300.
    lower(grid, 0, 101, 0, 101, -30.0f);      // block (0, 0) wholly through
    lower(grid, 199, 300, 0, 101, -7.5f);     // block (0, 2) planed flat below the top
    lower(grid, 340, 345, 150, 160, -12.0f);  // block (1, 3) a pocket
    grid.m_Heights.row(250)[150] = 5.0f;      // block (2, 1) a sample above the blank: held to it
    const auto table = zmap::buildCullBlocks(grid);
    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(table->hasThroughCut());

    const zmap::CullBlock& through = table->block(0, 0);
    EXPECT_FLOAT_EQ(through.MaxZ, -20.0f);
    EXPECT_FLOAT_EQ(through.MinZ, -20.0f);
    EXPECT_TRUE(through.BelowFloor);

    const zmap::CullBlock& planed = table->block(0, 2);
    EXPECT_FLOAT_EQ(planed.MaxZ, -7.5f);
    EXPECT_FLOAT_EQ(planed.MinZ, -7.5f);
    EXPECT_FALSE(planed.BelowFloor);

    const zmap::CullBlock& pocket = table->block(1, 3);
    EXPECT_FLOAT_EQ(pocket.MaxZ, 0.0f);
    EXPECT_FLOAT_EQ(pocket.MinZ, -12.0f);

    const zmap::CullBlock& untouched = table->block(2, 1);
    EXPECT_FLOAT_EQ(untouched.MaxZ, 0.0f);
    EXPECT_FLOAT_EQ(untouched.MinZ, 0.0f);
    EXPECT_FALSE(untouched.BelowFloor);

    // Block (0, 1) reaches one sample back into the cut-through block and one sample past
    // its own end: it is cut through at its edge and sees the planed block's first column.
    const zmap::CullBlock& between = table->block(0, 1);
    EXPECT_TRUE(between.BelowFloor);
    EXPECT_FLOAT_EQ(between.MinZ, -20.0f);
    EXPECT_FLOAT_EQ(between.MaxZ, 0.0f);
}

TEST(CullBlocks, NoSampleBelowTheFloorNoThroughCut)
{
    zmap::CStockGrid grid;
    makeGrid(grid, 150, 150);
    lower(grid, 10, 20, 10, 20, -20.0f);  // at the floor exactly is not through
    const auto table = zmap::buildCullBlocks(grid);
    ASSERT_TRUE(table.has_value());
    EXPECT_FALSE(table->hasThroughCut());
    EXPECT_FALSE(table->block(0, 0).BelowFloor);
}

}  // namespace
