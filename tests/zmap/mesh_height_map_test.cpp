/*
 * Checks that CMeshHeightMap turns a triangle mesh into a grid of heights. Each cell takes the
 * highest triangle plane over its sample point, and uncovered cells hold kEmpty. The cases cover
 * both vertex windings, exact cell coverage and overlaps, snapping vertices to three decimals, and
 * the RoundToDecimals rule it uses. They also check that degenerate inputs give an empty grid with
 * no message, that a failed row allocation gives one error prompt, and that the stock-grid
 * constructor matches explicit values.
 */
#include "zmap/mesh_height_map.h"
#include "zmap/stock_grid.h"

#include "tests/support/mesh_fixture.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/rationed_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using testsupport::makeMesh;
using testsupport::Triangle;
using zmaptest::RationedAllocator;

// The value the tests expect in every cell that no triangle covers; being the lowest float, any
// real height lies above it.
constexpr float kEmpty = std::numeric_limits<float>::lowest();

// 11 x 11 cells of 1 over x and y 0..10.
zmap::HeightRows rasterizeOnTenByTen(QLTriangles* mesh, testsupport::RecordingPrompt& prompt)
{
    // Argument order, as the stock-grid test confirms: columns, rows, cell size, max x, min x, max
    // y, min y. With 11 samples a side at a step of 1, column c samples x = c and row r samples y
    // = r.
    zmap::CMeshHeightMap map(11, 11, 1.0f, 10.0f, 0.0f, 10.0f, 0.0f, mesh, prompt);
    return map.Rasterize();
}

// Copies each row into a vector so whole grids compare with EXPECT_EQ and print cell by cell on a
// mismatch.
std::vector<std::vector<float>> cellsOf(const zmap::HeightRows& grid)
{
    std::vector<std::vector<float>> cells;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // A row is read as a pointer to columnCount() consecutive floats.
        cells.emplace_back(grid.row(r), grid.row(r) + grid.columnCount());
    }
    return cells;
}

struct WindingCase {
    const char* name;
    Triangle triangle;
};

// Both parameters hold the triangle (0,0,0), (10,0,0), (0,10,10), whose plane is z = y, listed in
// opposite orders.
class SlopedTriangle : public testing::TestWithParam<WindingCase> {};

// The plane z = y over the half of the raster where c + r <= 10, edge included.
TEST_P(SlopedTriangle, HoldsItsPlaneOverItsCellsAndEmptyElsewhere)
{
    testsupport::RecordingPrompt prompt;
    auto mesh = makeMesh({GetParam().triangle});
    const zmap::HeightRows grid = rasterizeOnTenByTen(mesh.get(), prompt);
    ASSERT_EQ(grid.rowCount(), 11);
    ASSERT_EQ(grid.columnCount(), 11);
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 11; ++c) {
            // Sample (c, r) lies inside iff c + r <= 10 and takes height y = r. For example, row 3
            // column 7 gives 10, so the cell holds 3; row 3 column 8 gives 11, so it stays kEmpty.
            EXPECT_EQ(grid.row(r)[c], c + r <= 10 ? static_cast<float>(r) : kEmpty) << "row " << r << " column " << c;
        }
    }
    // Cell (5, 5) sits exactly on the hypotenuse, so this pins down that edge samples count.
    EXPECT_EQ(grid.row(5)[5], 5.0f);
    // A successful raster must not prompt the user.
    EXPECT_TRUE(prompt.entries().empty());
}

// Both windings must give the same grid, so neither vertex order is dropped as back-facing.
INSTANTIATE_TEST_SUITE_P(
    Windings, SlopedTriangle,
    testing::Values(WindingCase{"CounterClockwise", {{{0, 0, 0}, {10, 0, 0}, {0, 10, 10}}}},
                    WindingCase{"Clockwise", {{{0, 0, 0}, {0, 10, 10}, {10, 0, 0}}}}),
    [](const testing::TestParamInfo<WindingCase>& info) { return std::string(info.param.name); });

struct CoverageCase {
    const char* name;
    std::vector<Triangle> triangles;
    // Cells expected to hold a height (row, column, z); every other cell stays empty.
    std::vector<std::array<float, 3>> covered;
};

class Coverage : public testing::TestWithParam<CoverageCase> {};

TEST_P(Coverage, WritesExactlyTheExpectedCells)
{
    const CoverageCase& c = GetParam();
    // Builds the mesh triangle by triangle, giving each one an upward normal; AddTriangle must
    // accept every triangle, or the case stops.
    modelgate::TrianglesHandle mesh = modelgate::makeTriangles();
    const float up[3] = {0, 0, 1};
    for (const Triangle& t : c.triangles) {
        ASSERT_TRUE(mesh->AddTriangle(t[0].data(), t[1].data(), t[2].data()));
        mesh->AddNormal(up);
    }
    testsupport::RecordingPrompt prompt;
    const zmap::HeightRows grid = rasterizeOnTenByTen(mesh.get(), prompt);
    ASSERT_EQ(grid.rowCount(), 11);
    std::vector<std::vector<float>> expected(11, std::vector<float>(11, kEmpty));
    for (const auto& cell : c.covered) {
        // Each covered entry is (row, column, z), so the first two floats become indices into the
        // expected grid.
        expected[static_cast<std::size_t>(cell[0])][static_cast<std::size_t>(cell[1])] = cell[2];
    }
    EXPECT_EQ(cellsOf(grid), expected);
}

// Among these cases, the half-cell one has hypotenuse x + y = 1, so it covers samples (0,0), (1,0)
// and (0,1). In the snapped case, 1.0004 rounds to 1.000, so the triangle x >= 1, y >= 1, x + y <=
// 4 takes the six listed cells.
INSTANTIATE_TEST_SUITE_P(
    Triangles, Coverage,
    testing::Values(
        CoverageCase{"VerticalInPlanAddsNothing", {{{{0, 0, 0}, {10, 0, 0}, {5, 0, 10}}}}, {}},
        // A flat triangle at 2 over (1,1)..(2,2) and one at 5 over the same cells, both orders.
        CoverageCase{"OverlapKeepsTheHigherPlaneLowFirst",
                     {{{{1, 1, 2}, {2, 1, 2}, {1, 2, 2}}}, {{{1, 1, 5}, {2, 1, 5}, {1, 2, 5}}}},
                     {{1, 1, 5}, {1, 2, 5}, {2, 1, 5}}},
        CoverageCase{"OverlapKeepsTheHigherPlaneHighFirst",
                     {{{{1, 1, 5}, {2, 1, 5}, {1, 2, 5}}}, {{{1, 1, 2}, {2, 1, 2}, {1, 2, 2}}}},
                     {{1, 1, 5}, {1, 2, 5}, {2, 1, 5}}},
        // Starts half a cell left of and below the region and spans the sample point (0, 0).
        CoverageCase{"StartingLessThanACellOutsideCoversTheFirstCell",
                     {{{{-0.5f, -0.5f, 3}, {1.5f, -0.5f, 3}, {-0.5f, 1.5f, 3}}}},
                     {{0, 0, 3}, {0, 1, 3}, {1, 0, 3}}},
        CoverageCase{"OutsideTheRegionWritesNothing",
                     {{{{20, 20, 1}, {25, 20, 1}, {20, 25, 1}}}, {{{-9, 2, 1}, {-2, 2, 1}, {-9, 8, 1}}}},
                     {}},
        // Its left edge at x = 1.0004 is snapped onto the samples of column 1.
        CoverageCase{"VerticesAreSnappedBeforeTheCellsAreChosen",
                     {{{{1.0004f, 1, 4}, {3, 1, 4}, {1.0004f, 3, 4}}}},
                     {{1, 1, 4}, {1, 2, 4}, {1, 3, 4}, {2, 1, 4}, {2, 2, 4}, {3, 1, 4}}}),
    [](const testing::TestParamInfo<CoverageCase>& info) { return std::string(info.param.name); });

struct RoundCase {
    const char* name;
    float x;
    float rounded;
};

class Rounding : public testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, SnapsHalfAwayFromZeroToThreeDecimals)
{
    // 5000000 times 1000 overflows a 32-bit integer, so the larger cases show that values past
    // that range come back unchanged.
    EXPECT_EQ(zmap::RoundToDecimals(GetParam().x, 3), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Values, Rounding,
                         testing::Values(RoundCase{"JustBelowHalf", 0.00049f, 0.0f},
                                         RoundCase{"Half", 0.0005f, 0.001f},
                                         RoundCase{"NegativeHalf", -0.0005f, -0.001f}, RoundCase{"Zero", 0.0f, 0.0f},
                                         RoundCase{"BeyondThirtyTwoBits", 5000000.0f, 5000000.0f},
                                         RoundCase{"FarBeyond", -3.0e20f, -3.0e20f}),
                         [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

// Inside the range a 32-bit integer can carry, the rounding is the one the stored
// grids were made with.
TEST(Rounding, MatchesTheThirtyTwoBitRoundingInsideItsRange)
{
    // Rounds by scaling by 1000, moving half a unit away from zero, then truncating through the
    // int32 cast. For example, -0.0625 scales to -62.5, becomes -63.0, truncates to -63 and gives
    // -0.063.
    const auto narrow = [](float x) {
        const double scaled = static_cast<double>(x) * 1000.0;
        const auto whole = static_cast<std::int32_t>(x > 0 ? scaled + 0.5 : x < 0 ? scaled - 0.5 : 0.0);
        return static_cast<float>(static_cast<double>(whole) / 1000.0);
    };
    // At ±2147483 the scaled value is ±2147483000, which fits in int32. The odd step lands on many
    // different fractions, and the scaled-down copy tests values below about 2.15, where the third
    // decimal carries the result.
    for (float x = -2147483.0f; x <= 2147483.0f; x += 9973.3217f) {
        ASSERT_EQ(zmap::RoundToDecimals(x, 3), narrow(x)) << x;
        const float small = x * 1.0e-6f;
        ASSERT_EQ(zmap::RoundToDecimals(small, 3), narrow(small)) << small;
    }
}

struct EmptyCase {
    const char* name;
    int columns;
    int rows;
    float cellSize;
    // Selects which mesh input the case hands to the map.
    enum Source { Mesh, EmptyContainer, NoVertexArray, NoContainer } source;
};

class EmptyResult : public testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyResult, ComesBackWithoutAMessage)
{
    const EmptyCase& c = GetParam();
    auto mesh = makeMesh({{{{0, 0, 0}, {10, 0, 0}, {0, 10, 10}}}});
    auto emptyContainer = modelgate::makeTriangles();
    testsupport::StubTriangles arrayless({}, {}, 3);
    // NoContainer passes a null mesh pointer; NoVertexArray passes a stub whose vertex and index
    // lists are empty.
    QLTriangles* source = c.source == EmptyCase::Mesh             ? mesh.get()
                          : c.source == EmptyCase::EmptyContainer ? emptyContainer.get()
                          : c.source == EmptyCase::NoVertexArray  ? static_cast<QLTriangles*>(&arrayless)
                                                                  : nullptr;
    testsupport::RecordingPrompt prompt;
    // A budget of 1000 blocks is far more than an 11 x 11 grid takes, so any empty result here
    // comes from the inputs and not from memory.
    RationedAllocator counting(1000);
    zmap::CMeshHeightMap map(c.columns, c.rows, c.cellSize, 10, 0, 10, 0, source, prompt, counting);
    EXPECT_TRUE(map.Rasterize().empty());
    EXPECT_TRUE(prompt.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EmptyResult,
    testing::Values(EmptyCase{"NoColumns", 0, 11, 1.0f, EmptyCase::Mesh},
                    EmptyCase{"NoRows", 11, 0, 1.0f, EmptyCase::Mesh},
                    EmptyCase{"NoCellSize", 11, 11, 0.0f, EmptyCase::Mesh},
                    EmptyCase{"NegativeColumns", -4, 11, 1.0f, EmptyCase::Mesh},
                    EmptyCase{"EmptyContainer", 11, 11, 1.0f, EmptyCase::EmptyContainer},
                    EmptyCase{"NoVertexArray", 11, 11, 1.0f, EmptyCase::NoVertexArray},
                    EmptyCase{"NoContainer", 11, 11, 1.0f, EmptyCase::NoContainer}),
    [](const testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

TEST(MeshHeightMapMemory, AFailedRowIsToldOnceAndNothingIsReturned)
{
    auto mesh = makeMesh({{{{0, 0, 0}, {10, 0, 0}, {0, 10, 10}}}});
    testsupport::RecordingPrompt prompt;
    // The budget covers the prepared row and two grid rows, so the third of eleven rows fails. The
    // map must then return nothing and show exactly one error.
    RationedAllocator preparedRowAndTwoRows(3);
    zmap::CMeshHeightMap map(11, 11, 1.0f, 10, 0, 10, 0, mesh.get(), prompt, preparedRowAndTwoRows);
    EXPECT_TRUE(map.Rasterize().empty());
    const auto entries = prompt.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "内存不足或分配错误");
    EXPECT_EQ(entries[0].icon, platform::MessageIcon::Error);
}

TEST(MeshHeightMapMemory, AMissingPreparedRowIsSilent)
{
    auto mesh = makeMesh({{{{0, 0, 0}, {10, 0, 0}, {0, 10, 10}}}});
    testsupport::RecordingPrompt prompt;
    // With no budget the very first request, the prepared row, fails, and unlike a failed grid row
    // this must stay silent.
    RationedAllocator nothing(0);
    zmap::CMeshHeightMap map(11, 11, 1.0f, 10, 0, 10, 0, mesh.get(), prompt, nothing);
    EXPECT_TRUE(map.Rasterize().empty());
    EXPECT_TRUE(prompt.entries().empty());
}

// The stock grid's raster gives the same grid as the same values given one by one.
TEST(MeshHeightMapStockGrid, TakesTheRasterOfTheStockGrid)
{
    auto mesh = makeMesh({{{{-3, -2, 1}, {9, -2, 7}, {-3, 8, 4}}}});
    zmap::CStockGrid stock;
    // These fields carry the same seven values that the explicit constructor below receives in
    // order.
    stock.m_Cols = 13;
    stock.m_Rows = 9;
    stock.m_CellSize = 0.75f;
    stock.m_GridMaxX = 6.0f;
    stock.m_GridMinX = -3.0f;
    stock.m_GridMaxY = 4.0f;
    stock.m_GridMinY = -2.0f;
    testsupport::RecordingPrompt prompt;
    zmap::CMeshHeightMap fromStock(stock, mesh.get(), prompt);
    zmap::CMeshHeightMap explicitValues(13, 9, 0.75f, 6.0f, -3.0f, 4.0f, -2.0f, mesh.get(), prompt);
    const auto expected = cellsOf(explicitValues.Rasterize());
    // Checking that nine rows came back keeps the comparison from passing on two empty grids.
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(cellsOf(fromStock.Rasterize()), expected);
}

}  // namespace
