// The walks the kernels share: the band of a straight move against a brute-force scan
// of the grid, and the one-axis walk in both orientations.

#include "tests/zmap/kernel_rig.h"
#include "zmap/sweep_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using zmap::SweepAxis;
using zmap::SweepBand;
using zmap::SweepGrid;

// A grid of its own with one counter a cell.
struct CountGrid {
    // Lays the cells out row after row in one zero-filled buffer and gives the walker a table of
    // row starts, so the walker and the checks read the same cells. The grid keeps the address of
    // that table, so a copy of a CountGrid would still point into the first one's rows.
    CountGrid(int columns, int rows) : cells(static_cast<std::size_t>(columns * rows), 0.0f)
    {
        for (int r = 0; r < rows; ++r) {
            pointers.push_back(cells.data() + static_cast<std::size_t>(r * columns));
        }
        grid = {pointers.data(), columns, rows};
    }
    // Indexes the row table first, so the arguments run column then row while the storage runs row
    // then column.
    float at(int column, int row) const { return pointers[static_cast<std::size_t>(row)][column]; }

    std::vector<float> cells;
    std::vector<float*> pointers;
    SweepGrid grid;
};

// Cell (column, row) stands at (column * kCell, row * kCell), so the 100 by 100 grid spans 0 to
// 24.75 on each axis.
constexpr float kCell = 0.25f;
constexpr int kSide = 100;
// Cells this close to the band's edge may fall either way.
constexpr float kEdge = 1e-3f;

// A segment with its half width; the along limits reach `before` behind P0 and `beyond`
// past P1 (negative: short of them).
struct BandCase {
    const char* name;
    float x0, y0, x1, y1;
    float halfWidth;
    float before, beyond;
    bool endDiscs;
    bool visitsNothing;

    // Example for limitsBeyondBothEnds: the segment from (4,6) to (20,10) is about 16.49 long, so
    // the along limits run from -3 to about 18.99.
    SweepBand band() const
    {
        const float length = std::hypot(x1 - x0, y1 - y0);
        return {x0, y0, x1, y1, halfWidth, -before, length + beyond, endDiscs};
    }
};

void PrintTo(const BandCase& c, std::ostream* out)
{
    *out << c.name;
}

// Where a cell lies against the band, worked out cell by cell in double precision.
enum class Side { inside, outside, edge };

// Projects the cell onto the segment: along is the distance from P0 towards P1, and across is the
// signed offset, which is negative on the left of the direction of travel. Horizontal case, point
// (5,6): dx 3, dy 1, length 18, so along is 3 and across is -1. A zero-length segment divides by
// zero here.
Side sideOf(const SweepBand& b, double x, double y)
{
    const double ex = static_cast<double>(b.x1) - b.x0;
    const double ey = static_cast<double>(b.y1) - b.y0;
    const double length = std::hypot(ex, ey);
    const double dx = x - b.x0;
    const double dy = y - b.y0;
    const double along = (dx * ex + dy * ey) / length;
    const double across = (dx * ey - dy * ex) / length;
    const double w = b.halfWidth;
    // A value within kEdge of a limit counts as edge. A NaN fails every comparison and so comes
    // out edge, which is why the NaN cases are checked through visitsNothing instead.
    const auto within = [](double v, double lo, double hi) {
        if (v > lo + kEdge && v < hi - kEdge) {
            return Side::inside;
        }
        return v < lo - kEdge || v > hi + kEdge ? Side::outside : Side::edge;
    };
    std::vector<Side> parts;
    const Side alongSide = within(along, b.alongFirst, b.alongLast);
    const Side acrossSide = within(across, -w, w);
    if (alongSide == Side::outside || acrossSide == Side::outside) {
        parts.push_back(Side::outside);
    } else {
        parts.push_back(alongSide == Side::inside && acrossSide == Side::inside ? Side::inside : Side::edge);
    }
    if (b.endDiscs) {
        // A distance is never below -1, so only the radius w can decide a disc.
        parts.push_back(within(std::hypot(dx, dy), -1.0, w));
        parts.push_back(within(std::hypot(x - b.x1, y - b.y1), -1.0, w));
    }
    // The band is the union of its parts: any part inside makes the cell inside, and only all
    // parts outside make it outside.
    bool allOutside = true;
    for (const Side part : parts) {
        if (part == Side::inside) {
            return Side::inside;
        }
        allOutside = allOutside && part == Side::outside;
    }
    return allOutside ? Side::outside : Side::edge;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Fields: name, P0, P1, half width, before, beyond, end discs, visits nothing. Cases off the grid,
// at huge coordinates or with a NaN must visit no cell at all.
const BandCase kBands[] = {
    {"horizontal", 2, 5, 20, 5, 2, 0, 0, false, false},
    {"vertical", 5, 20, 5, 2, 1.5f, 0, 0, false, false},
    {"diagonal", 2, 2, 20, 20, 2, 0, 0, false, false},
    {"justPastDiagonal", 2, 2, 12, 12.001f, 2, 0, 0, false, false},
    {"steep", 10, 2, 10.5f, 23, 1, 0, 0, false, false},
    {"backwardsDown", 20, 18, 3, 6, 2.2f, 0, 0, false, false},
    {"limitsBeyondBothEnds", 4, 6, 20, 10, 2, 3, 2.5f, false, false},
    {"limitsInside", 4, 6, 20, 10, 2, -2, -4, false, false},
    {"withEndDiscs", 4, 6, 20, 10, 2, 0, 0, true, false},
    {"discsBehindExtendedLimits", 4, 6, 20, 13, 2, 1, 0.7f, true, false},
    {"discsBeyondShortLimits", 20, 13, 4, 6, 2, -1.5f, -0.5f, true, false},
    {"partlyOffTheGrid", -5, -3, 10, 8, 2, 0, 0, true, false},
    {"offTheGrid", -50, -50, -30, -20, 2, 0, 0, true, true},
    {"farAway", 1e30f, 5, 5, 5, 2, 0, 0, true, true},
    {"farAwayBothEnds", -1e30f, -1e30f, 1e30f, 1e30f, 2, 0, 0, false, true},
    {"notANumber", kNaN, 5, 5, 5, 2, 0, 0, true, true},
    {"widthNotANumber", 2, 5, 20, 5, kNaN, 0, 0, false, true},
    {"limitNotANumber", 2, 5, 20, 5, 2, kNaN, 0, false, true},
};

class BandWalk : public testing::TestWithParam<BandCase> {};

TEST_P(BandWalk, VisitsExactlyTheBruteForceCellsOnce)
{
    const BandCase& c = GetParam();
    const SweepBand band = c.band();
    CountGrid counts(kSide, kSide);
    // Counts calls whose row or column lies off the grid, or whose cell reference is not the
    // grid's own cell at that row and column.
    int offGrid = 0;
    // The largest gap between the along and across values the walker passes and a double-precision
    // recomputation from the cell's position.
    float worstAlong = 0.0f;
    float worstAcross = 0.0f;
    const double ex = static_cast<double>(band.x1) - band.x0;
    const double ey = static_cast<double>(band.y1) - band.y0;
    const double length = std::hypot(ex, ey);
    const std::uint64_t visited =
        zmap::walkBand(counts.grid, kCell, band, [&](float& cell, int row, int column, float along, float across) {
            if (row < 0 || row >= kSide || column < 0 || column >= kSide || &cell != &counts.pointers[row][column]) {
                ++offGrid;
                return;
            }
            // A second visit leaves a 2 here, which the check below reports.
            cell += 1.0f;
            const double dx = column * kCell - band.x0;
            const double dy = row * kCell - band.y0;
            worstAlong = std::max(worstAlong, static_cast<float>(std::fabs(along - (dx * ex + dy * ey) / length)));
            worstAcross = std::max(worstAcross, static_cast<float>(std::fabs(across - (dx * ey - dy * ex) / length)));
        });
    EXPECT_EQ(offGrid, 0);
    std::uint64_t counted = 0;
    for (int r = 0; r < kSide; ++r) {
        for (int col = 0; col < kSide; ++col) {
            const float n = counts.at(col, r);
            counted += static_cast<std::uint64_t>(n);
            ASSERT_LE(n, 1.0f) << "cell " << col << "," << r << " visited twice";
            // The brute-force scan is skipped for these cases, because every cell must stay
            // untouched.
            if (c.visitsNothing) {
                ASSERT_EQ(n, 0.0f) << "cell " << col << "," << r;
                continue;
            }
            // Edge cells may go either way and are not checked.
            const Side side = sideOf(band, col * kCell, r * kCell);
            if (side == Side::inside) {
                ASSERT_EQ(n, 1.0f) << "cell " << col << "," << r << " inside the band not visited";
            } else if (side == Side::outside) {
                ASSERT_EQ(n, 0.0f) << "cell " << col << "," << r << " outside the band visited";
            }
        }
    }
    // The walker's count must match the marks left, so each cell it reports was marked exactly
    // once.
    EXPECT_EQ(visited, counted);
    EXPECT_LT(worstAlong, 1e-3f);
    EXPECT_LT(worstAcross, 1e-3f);
    if (!c.visitsNothing) {
        EXPECT_GT(counted, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Segments, BandWalk, testing::ValuesIn(kBands),
                         [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST(AxisWalk, AlongYOnTheTransposedGridGivesTheTransposedCells)
{
    struct Range {
        int walkFirst, walkLast, crossFirst, crossLast;
    };
    // The second and third ranges reach past the grid, and the last runs from a higher walk index
    // down to a lower one. Only agreement between the two orientations is checked.
    const Range ranges[] = {{3, 17, 2, 9}, {-4, 40, -3, 5}, {25, 50, 0, 3}, {5, 2, 0, 3}};
    for (const Range& range : ranges) {
        CountGrid alongX(30, 20);
        CountGrid alongY(20, 30);  // the same grid turned
        // Each cell gets a value unique to its (walk, cross) pair: walk 3, cross 2 gives 303.
        // In-grid cells get at least 1, so any nonzero cell was touched.
        const auto rule = [](float& cell, int walk, int cross) { cell += static_cast<float>(1 + walk * 100 + cross); };
        const auto a = zmap::walkAxis(alongX.grid, SweepAxis{false}, range.walkFirst, range.walkLast, range.crossFirst,
                                      range.crossLast, rule);
        const auto b = zmap::walkAxis(alongY.grid, SweepAxis{true}, range.walkFirst, range.walkLast, range.crossFirst,
                                      range.crossLast, rule);
        EXPECT_EQ(a, b);
        std::uint64_t touched = 0;
        for (int r = 0; r < 20; ++r) {
            for (int c = 0; c < 30; ++c) {
                // The cell at (c, r) of the 30 by 20 grid must equal the cell at (r, c) of the 20
                // by 30 one.
                ASSERT_EQ(alongX.at(c, r), alongY.at(r, c)) << c << "," << r;
                touched += alongX.at(c, r) != 0.0f ? 1 : 0;
            }
        }
        EXPECT_EQ(touched, a) << range.walkFirst << ".." << range.walkLast;
    }
}

TEST(AxisWalk, FlatLevelMovesAlongXAndYAreTransposes)
{
    zmaptest::FlatRig alongX(5.0f, 0.25f, 120, 90);
    zmaptest::FlatRig alongY(5.0f, 0.25f, 90, 120);
    // Each call on alongY is the alongX call with x and y swapped. The second pair runs backwards,
    // from 29 down to 1.
    alongX.kernel.CutLevelAlongX(3.1f, 7.2f, -2.0f, 26.3f, 7.2f);
    alongY.kernel.CutLevelAlongY(7.2f, 3.1f, -2.0f, 7.2f, 26.3f);
    alongX.kernel.CutLevelAlongX(29.0f, 20.0f, -3.0f, 1.0f, 20.0f);
    alongY.kernel.CutLevelAlongY(20.0f, 29.0f, -3.0f, 20.0f, 1.0f);
    int cut = 0;
    for (int r = 0; r < 90; ++r) {
        for (int c = 0; c < 120; ++c) {
            ASSERT_EQ(alongX.at(c, r), alongY.at(r, c)) << c << "," << r;
            cut += alongX.at(c, r) < 0.0f ? 1 : 0;
        }
    }
    // Makes sure the moves lowered many cells, so the transpose comparison is not between two
    // untouched grids.
    EXPECT_GT(cut, 1000);
    EXPECT_EQ(alongX.kernel.cellsVisited(), alongY.kernel.cellsVisited());
}

TEST(LastStamp, MatchesOnlyTheSameCellOrPointAtTheSameHeight)
{
    // A fresh stamp matches nothing.
    zmap::LastStamp last;
    EXPECT_FALSE(last.isCell(0, 0, 0.0f));
    last.recordCell(3, 4, -1.0f);
    EXPECT_TRUE(last.isCell(3, 4, -1.0f));
    // Heights must match exactly: one step of the float towards zero already fails.
    EXPECT_FALSE(last.isCell(3, 4, std::nextafter(-1.0f, 0.0f)));
    // Swapping column and row does not match.
    EXPECT_FALSE(last.isCell(4, 3, -1.0f));
    // The round kernels keep both: each answers at its own height only, so that a stamp
    // laid at one height is never taken for one laid at the other's.
    last.recordPoint(1.5f, 2.5f, -2.0f);
    EXPECT_TRUE(last.isPoint(1.5f, 2.5f, -2.0f));
    EXPECT_TRUE(last.isCell(3, 4, -1.0f));
    EXPECT_FALSE(last.isCell(3, 4, -2.0f));
    // A new cell replaces the old one, height included, and leaves the point untouched.
    last.recordCell(3, 4, -3.0f);
    EXPECT_TRUE(last.isPoint(1.5f, 2.5f, -2.0f));
    EXPECT_FALSE(last.isPoint(1.5f, 2.5f, -3.0f));
    // Clearing drops both the cell and the point.
    last.clear();
    EXPECT_FALSE(last.isPoint(1.5f, 2.5f, -2.0f));
    EXPECT_FALSE(last.isCell(3, 4, -3.0f));
}

}  // namespace
