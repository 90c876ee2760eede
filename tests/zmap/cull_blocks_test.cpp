// The culling blocks of a stock grid: how many, what each records (to the sign of a zero
// bound), and a build that runs out of memory.
#include "zmap/cull_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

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

// The bounds a block must record: its samples scanned row by row, each row's first
// smallest and last largest kept unless an earlier row's ties them, then held within the
// blank. Of two equal zeros this keeps one sign, which a bound at the blank top 0 shows.
zmap::CullBlock scannedBlock(const zmap::CStockGrid& g, int row, int col)
{
    const int r0 = std::max(row - 1, 0);
    const int c0 = std::max(col - 1, 0);
    const int r1 = std::min(r0 + 101, g.m_Rows - 1);
    const int c1 = std::min(c0 + 101, g.m_Cols - 1);
    float hi = -FLT_MAX;
    float lo = FLT_MAX;
    for (int r = r0; r <= r1; ++r) {
        const float* h = g.m_Heights.row(r);
        const auto [least, most] = std::minmax_element(h + c0, h + c1 + 1);
        hi = std::max(hi, *most);
        lo = std::min(lo, *least);
    }
    zmap::CullBlock b;
    hi = std::min(hi, g.m_BlankMaxZ);
    lo = std::min(lo, g.m_BlankMaxZ);
    b.BelowFloor = hi < g.m_BlankMinZ || lo < g.m_BlankMinZ;
    b.MaxZ = hi < g.m_BlankMinZ ? g.m_BlankMinZ : hi;
    b.MinZ = lo < g.m_BlankMinZ ? g.m_BlankMinZ : lo;
    return b;
}

bool anySampleBelow(const zmap::CStockGrid& g)
{
    for (int r = 0; r < g.m_Rows; ++r) {
        const float* h = g.m_Heights.row(r);
        if (std::any_of(h, h + g.m_Cols, [&](float v) { return v < g.m_BlankMinZ; })) {
            return true;
        }
    }
    return false;
}

void expectScanned(const zmap::CStockGrid& g, const zmap::CullBlockTable& table)
{
    for (int j = 0; j < table.blockRows(); ++j) {
        for (int k = 0; k < table.blockCols(); ++k) {
            SCOPED_TRACE("block " + std::to_string(j) + "," + std::to_string(k));
            const zmap::CullBlock& got = table.block(j, k);
            const zmap::CullBlock want = scannedBlock(g, got.firstRow, got.firstCol);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.MaxZ), std::bit_cast<std::uint32_t>(want.MaxZ)) << got.MaxZ;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.MinZ), std::bit_cast<std::uint32_t>(want.MinZ)) << got.MinZ;
            EXPECT_EQ(got.BelowFloor, want.BelowFloor);
        }
    }
    EXPECT_EQ(table.hasSampleBelowFloor(), anySampleBelow(g));
}

// Where the blank top is 0, cut cells may hold -0 beside uncut +0 ones.
TEST(CullBlocks, ZeroBoundsKeepTheSignTheRowByRowScanFinds)
{
    struct Case {
        const char* name;
        float first, rest, lastOfFirstRow;
        bool maxNegative, minNegative;
    };
    const Case cases[] = {
        {"-0 first, +0 last of the first row", -0.0f, -0.0f, 0.0f, false, true},
        {"+0 first, -0 last of the first row", 0.0f, 0.0f, -0.0f, true, false},
        {"all -0", -0.0f, -0.0f, -0.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zmap::CStockGrid grid;
        makeGrid(grid, 103, 103);
        lower(grid, 0, 102, 0, 102, c.rest);
        grid.m_Heights.row(0)[0] = c.first;
        grid.m_Heights.row(0)[101] = c.lastOfFirstRow;  // the block's last column
        const auto table = zmap::buildCullBlocks(grid);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(std::signbit(table->block(0, 0).MaxZ), c.maxNegative);
        EXPECT_EQ(std::signbit(table->block(0, 0).MinZ), c.minNegative);
        expectScanned(grid, *table);
    }
}

// Random stocks of every width remainder, with signed zeros, infinities and NaNs about.
TEST(CullBlocks, EveryBlockHoldsTheBoundsOfARowByRowScan)
{
    struct Case {
        const char* name;
        int cols, rows;
        double zeros, specials;  // shares of the samples
        float highest, bottom;  // of the other samples, from -30; the blank's
    };
    const Case cases[] = {
        {"cut stock", 343, 215, 0.3, 0.0, 1.0f, -20.0f},
        {"signed zeros only", 206, 205, 1.0, 0.0, 1.0f, -20.0f},
        {"a few zeros, nothing above them", 301, 302, 0.0005, 0.0, -0.5f, -20.0f},
        {"NaN and infinities", 257, 131, 0.2, 0.001, 1.0f, -20.0f},
        {"bottom at the top", 150, 149, 0.1, 0.0, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zmap::CStockGrid grid;
        makeGrid(grid, c.cols, c.rows);
        grid.m_BlankMinZ = c.bottom;
        std::mt19937 random(11);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        std::uniform_real_distribution<float> depth(-30.0f, c.highest);
        const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()};
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < c.cols; ++col) {
                float& h = grid.m_Heights.row(r)[col];
                const double pick = share(random);
                if (pick < c.specials) {
                    h = specials[random() % 3];
                } else if (pick < c.specials + c.zeros) {
                    h = random() % 2 != 0 ? -0.0f : 0.0f;
                } else {
                    h = depth(random);
                }
            }
        }
        const auto table = zmap::buildCullBlocks(grid);
        ASSERT_TRUE(table.has_value());
        expectScanned(grid, *table);
    }
}

void expectSameBlocks(const zmap::CullBlockTable& got, const zmap::CullBlockTable& want)
{
    ASSERT_EQ(got.blockRows(), want.blockRows());
    ASSERT_EQ(got.blockCols(), want.blockCols());
    for (int j = 0; j < want.blockRows(); ++j) {
        for (int k = 0; k < want.blockCols(); ++k) {
            SCOPED_TRACE("block " + std::to_string(j) + "," + std::to_string(k));
            const zmap::CullBlock& a = got.block(j, k);
            const zmap::CullBlock& b = want.block(j, k);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a.MaxZ), std::bit_cast<std::uint32_t>(b.MaxZ));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a.MinZ), std::bit_cast<std::uint32_t>(b.MinZ));
            EXPECT_EQ(a.BelowFloor, b.BelowFloor);
            EXPECT_EQ(a.sampleBelowFloor, b.sampleBelowFloor);
        }
    }
    EXPECT_EQ(got.hasThroughCut(), want.hasThroughCut());
    EXPECT_EQ(got.hasSampleBelowFloor(), want.hasSampleBelowFloor());
}

// A cut changes cells c0..c1, r0..r1 and reports them: the table filled again over them
// equals one built anew, whichever blocks (one sample beyond their own cells) they reach.
TEST(CullBlocks, RefreshOverTheChangedCellsEqualsANewBuild)
{
    struct Case {
        const char* name;
        int c0, c1, r0, r1;
        float height;
    };
    const Case cases[] = {
        {"a pocket inside one block", 20, 30, 20, 30, -5.0f},
        {"the sample past a block's last", 100, 100, 250, 250, -6.0f},
        {"the sample before a block's first", 199, 199, 40, 40, -7.0f},
        {"across four blocks", 95, 105, 195, 205, -8.0f},
        {"through the bottom in the last block", 440, 449, 440, 449, -25.0f},
        {"up to the grid's corner", 445, 449, 0, 3, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zmap::CStockGrid grid;
        makeGrid(grid, 450, 450);
        lower(grid, 300, 320, 300, 320, -3.0f);  // an earlier cut
        auto table = zmap::buildCullBlocks(grid);
        ASSERT_TRUE(table.has_value());
        lower(grid, c.c0, c.c1, c.r0, c.r1, c.height);
        ASSERT_TRUE(zmap::refreshCullBlocks(*table, grid, {c.r0, c.r1, c.c0, c.c1}));
        expectSameBlocks(*table, *zmap::buildCullBlocks(grid));
    }
}

TEST(CullBlocks, RefreshReadsNoCellOutsideTheBlocksTheWindowReaches)
{
    zmap::CStockGrid grid;
    makeGrid(grid, 450, 450);
    auto table = zmap::buildCullBlocks(grid);
    ASSERT_TRUE(table.has_value());
    lower(grid, 20, 30, 20, 30, -5.0f);     // in block (0, 0), reported
    lower(grid, 350, 360, 350, 360, -9.0f);  // in block (3, 3), not
    ASSERT_TRUE(zmap::refreshCullBlocks(*table, grid, {20, 30, 20, 30}));
    EXPECT_FLOAT_EQ(table->block(0, 0).MinZ, -5.0f);
    EXPECT_FLOAT_EQ(table->block(3, 3).MinZ, 0.0f);
    ASSERT_TRUE(zmap::refreshCullBlocks(*table, grid, {}));  // nothing more changed
    EXPECT_FLOAT_EQ(table->block(0, 0).MinZ, -5.0f);
}

TEST(CullBlocks, RefreshOfAGridOfAnotherLayoutIsRefused)
{
    struct Case {
        const char* name;
        void (*change)(zmap::CStockGrid&);
    };
    const Case cases[] = {
        {"cell size", [](zmap::CStockGrid& g) { g.m_CellSize = 0.5f; }},
        {"blank bottom", [](zmap::CStockGrid& g) { g.m_BlankMinZ = -10.0f; }},
        {"blank top", [](zmap::CStockGrid& g) { g.m_BlankMaxZ = 1.0f; }},
        {"grid size", [](zmap::CStockGrid& g) { makeGrid(g, 300, 250); }},
        {"no grid", [](zmap::CStockGrid& g) { g.m_Heights.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zmap::CStockGrid grid;
        makeGrid(grid, 250, 250);
        auto table = zmap::buildCullBlocks(grid);
        ASSERT_TRUE(table.has_value());
        c.change(grid);
        EXPECT_FALSE(zmap::refreshCullBlocks(*table, grid, {0, 10, 0, 10}));
    }
}

}  // namespace

