// The surface area and volume of the stock left after cutting: grids built by hand with
// their values worked out on paper, the failures, and random grids against an integrator
// that triangulates every quad without blocks, flat shortcuts or wall runs.
#include "stock_fixture.h"

#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"
#include "zmap/stock_measure.h"
#include "zmap/stock_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using zmaptest::StockShape;

// The ok field is true only if both float queries succeed. The exact values come from the
// double-precision measures of the query's snapshot, and are 0 when those give no value.
struct Measured {
    bool ok = false;
    float area = 0, volume = 0;
    double exactArea = 0, exactVolume = 0;  // before the float store
};

// This builds the cull-block table the query needs. If the table is missing, the query gets null,
// and the failure test shows that both queries then return false.
Measured measure(const zmap::CStockGrid& grid)
{
    const auto table = zmap::buildCullBlocks(grid);
    EXPECT_TRUE(table.has_value());
    zmap::CStockQuery query(grid, table ? &*table : nullptr);
    Measured m;
    // Because && short-circuits, GetVolume is not called when GetArea fails.
    m.ok = query.GetArea(m.area) && query.GetVolume(m.volume);
    m.exactArea = zmap::stockSurfaceArea(query.snapshot()).value_or(0);
    m.exactVolume = zmap::stockVolume(query.snapshot()).value_or(0);
    return m;
}

struct UncutCase {
    const char* name;
    StockShape shape;
};

// Every case gives the same blank of 100 x 50 x 20. For example, in "all four bands" the cut box
// runs over x 10 to 90 and y 5 to 45, and the 10 and 5 margins widen it to 0..100 by 0..50. The
// last case has top 30 and bottom 10, so it is 20 thick too.
TEST(StockMeasure, UncutBlankIsItsBoxWhateverTheBands)
{
    // A 100 x 50 x 20 blank: 2 (100*50 + 100*20 + 50*20) and 100*50*20.
    const UncutCase cases[] = {
        {"no bands", {101, 51, 1.0f, 0, 0, 20, 0, 0, 0, 0, 0}},
        {"all four bands", {81, 41, 1.0f, 10, 5, 20, 0, 10, 10, 5, 5}},
        {"x-min band", {91, 51, 1.0f, 10, 0, 20, 0, 10, 0, 0, 0}},
        {"y-max and x-max bands", {81, 46, 1.0f, 0, 0, 20, 0, 0, 20, 5, 0}},
        {"y-min band, half cells, blank above 0", {201, 97, 0.5f, -50, 2, 30, 10, 0, 0, 0, 2}},
    };
    // SCOPED_TRACE tags any failure with the case's name.
    for (const UncutCase& c : cases) {
        SCOPED_TRACE(c.name);
        zmap::CStockGrid grid;
        zmaptest::makeStock(grid, c.shape);
        const Measured m = measure(grid);
        ASSERT_TRUE(m.ok);
        EXPECT_FLOAT_EQ(m.area, 16000.0f);
        EXPECT_FLOAT_EQ(m.volume, 100000.0f);
    }
}

struct HandCase {
    const char* name;
    StockShape shape;
    float (*height)(int row, int col);
    double area;
    double volume;
};

// Each case gives a shape, a node height as a function of row and column, and the area and volume
// in doubles. The doubles are cast to float only at the comparison.
const HandCase kHandCases[] = {
    // The cut box is the blank: no band rectangles. Column 0 lowered to 2 of 4: its quads
    // slope 2 over a cell (sqrt 5 each), its wall is 4 x 2, the y walls are 3 + 4 x 3.
    {"step along the x-min wall",
     {5, 5, 1.0f, 0, 0, 4, 0},
     [](int, int c) { return c == 0 ? 2.0f : 4.0f; },
     12 + 4 * std::sqrt(5.0) + 16 + 15 + 15 + 8 + 16,
     48 + 12},
    // Columns 99 on cut through a blank of 200 x 2 x 10: the second block lies wholly below
    // the bottom and adds nothing; the first block ends in a slope of 10 over a cell.
    {"block cut wholly below the bottom",
     {201, 3, 1.0f, 0, 0, 10, 0},
     [](int, int c) { return c >= 99 ? -5.0f : 10.0f; },
     (196 + 2 * std::sqrt(101.0)) + 198 + 2 * 985 + 20 + 0,
     1960 + 10},
    // One node of the y-min wall below the bottom: that wall falls to 0 over the cell before
    // and rises from 0 over the cell after (8 + 2 + 2 + 8); the quads beside it slope.
    {"wall node below the bottom",
     {7, 3, 1.0f, 0, 0, 4, 0},
     [](int r, int c) { return r == 0 && c == 3 ? -1.0f : 4.0f; },
     (10 + 0.5 + 0.5 * std::sqrt(33.0) + std::sqrt(17.0)) + 12 + 20 + 24 + 8 + 8,
     40 + 2 + 4.0 / 3 + 8.0 / 3},
};

TEST(StockMeasure, GridsWorkedOutByHand)
{
    for (const HandCase& c : kHandCases) {
        SCOPED_TRACE(c.name);
        zmap::CStockGrid grid;
        zmaptest::makeStock(grid, c.shape);
        zmaptest::setHeights(grid, c.height);
        const Measured m = measure(grid);
        ASSERT_TRUE(m.ok);
        EXPECT_FLOAT_EQ(m.area, static_cast<float>(c.area));
        EXPECT_FLOAT_EQ(m.volume, static_cast<float>(c.volume));
    }
}

// The grid is faulted only after its table is built, so the table itself is valid. The fault then
// has to be caught by the query: a blank with no thickness, a cell size of 0, or no table at all.
TEST(StockMeasure, FailuresLeaveTheOutputUntouched)
{
    enum Fault { kFlatBlank, kNoCellSize, kNoBlocks };
    for (const Fault fault : {kFlatBlank, kNoCellSize, kNoBlocks}) {
        SCOPED_TRACE(fault);
        zmap::CStockGrid grid;
        zmaptest::makeStock(grid, {5, 5, 1.0f, 0, 0, 4, 0});
        const auto table = zmap::buildCullBlocks(grid);
        ASSERT_TRUE(table.has_value());
        if (fault == kFlatBlank) {
            grid.m_BlankMinZ = grid.m_BlankMaxZ;
        } else if (fault == kNoCellSize) {
            grid.m_CellSize = 0;
        }
        zmap::CStockQuery query(grid, fault == kNoBlocks ? nullptr : &*table);
        // These are sentinel values; a failing query must leave its output as it was.
        float area = 123.0f;
        float volume = 456.0f;
        EXPECT_FALSE(query.GetArea(area));
        EXPECT_FALSE(query.GetVolume(volume));
        EXPECT_EQ(area, 123.0f);
        EXPECT_EQ(volume, 456.0f);
    }
}

struct SplitCase {
    double cell;
    zmap::QuadHeights q;  // ll, lr, ul, ur
    bool alongUlLr;
};

TEST(StockMeasure, SplitDiagonalTurnsAtTenCells)
{
    // The cases bear out this rule: split along ul-lr when |ur - ll| - |lr - ul| reaches ten
    // cells. For example, at cell 0.5 the threshold is 5, so {0, 1, 1, 6} gives 6 - 0 = 6, which
    // splits. By contrast, {2, 3, 4, 11} gives 9 - 1 = 8 at cell 1, which does not.
    const SplitCase cases[] = {
        {1.0, {0, 0, 0, 9.99f}, false},
        {1.0, {0, 0, 0, 10}, true},
        {1.0, {2, 3, 4, 11}, false},  // 9 - 1 = 8
        {1.0, {2, 3, 3, 14}, true},   // 12 - 0
        {0.5, {0, 1, 1, 6}, true},    // 6 - 0 >= 5
        {0.5, {0, 1, 0.01f, 5.99f}, false},
        {1.0, {10, 0, 0, 0}, true},    // the sign does not matter, only the size
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.q.ur) + " cell " + std::to_string(c.cell));
        EXPECT_EQ(zmap::splitsAlongUlLr(c.q, c.cell), c.alongUlLr);
    }
}

// ---- the brute-force integrator ----------------------------------------------------

struct P3 {
    double x, y, z;
};

// The area is half the length of the cross product of the two edges from a.
double triangleArea3d(const P3& a, const P3& b, const P3& c)
{
    const P3 u{b.x - a.x, b.y - a.y, b.z - a.z};
    const P3 v{c.x - a.x, c.y - a.y, c.z - a.z};
    const P3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
}

struct Brute {
    double area = 0, volume = 0;
};

// Every quad split by its own test of the diagonal, every wall as the exact polyline.
Brute bruteForce(const zmap::CStockGrid& g)
{
    const double b = g.m_BlankMinZ;
    const double top = g.m_BlankMaxZ;
    const double cell = g.m_CellSize;
    // The last column and row take GridMaxX and GridMaxY exactly. This way the final node sits on
    // the box edge instead of at min + c * cell.
    auto px = [&](int c) { return c == g.m_Cols - 1 ? double(g.m_GridMaxX) : g.m_GridMinX + c * cell; };
    auto py = [&](int r) { return r == g.m_Rows - 1 ? double(g.m_GridMaxY) : g.m_GridMinY + r * cell; };
    auto h = [&](int r, int c) { return double(g.m_Heights.row(r)[c]); };
    double topArea = 0, bottomArea = 0, volume = 0;
    for (int r = 0; r + 1 < g.m_Rows; ++r) {
        for (int c = 0; c + 1 < g.m_Cols; ++c) {
            // corners: 0 LL, 1 LR, 2 UL, 3 UR
            const int rr[] = {r, r, r + 1, r + 1};
            const int cc[] = {c, c + 1, c, c + 1};
            double fl[4];
            P3 p[4];
            bool above[4];
            for (int k = 0; k < 4; ++k) {
                const double v = h(rr[k], cc[k]);
                // A node counts as above when it is at or above the bottom. For the diagonal test,
                // nodes below the bottom take HoleZ, while the surface point is clamped up to the
                // bottom.
                above[k] = v >= b;
                fl[k] = above[k] ? v : g.m_HoleZ;
                p[k] = {px(cc[k]), py(rr[k]), std::max(v, b)};
            }
            if (!above[0] && !above[1] && !above[2] && !above[3]) {
                continue;
            }
            // When this is true, the quad splits into triangles sharing the lr-ul edge (1-2);
            // otherwise they share ll-ur (0-3). The rule is the same as the one splitsAlongUlLr is
            // tested for above.
            const bool other = std::fabs(fl[3] - fl[0]) - std::fabs(fl[1] - fl[2]) >= 10 * cell;
            const std::array<std::array<int, 3>, 2> tris =
                other ? std::array<std::array<int, 3>, 2>{{{3, 1, 2}, {1, 2, 0}}}
                      : std::array<std::array<int, 3>, 2>{{{2, 0, 3}, {3, 0, 1}}};
            // This is the quad's area in plan. Each triangle covers half of it.
            const double plan = (p[1].x - p[0].x) * (p[2].y - p[0].y);
            const bool whole = above[0] && above[1] && above[2] && above[3];
            for (const auto& t : tris) {
                if (!above[t[0]] && !above[t[1]] && !above[t[2]]) {
                    continue;
                }
                topArea += triangleArea3d(p[t[0]], p[t[1]], p[t[2]]);
                // This is a prism over the triangle's plan area, whose height is the mean of its
                // three clamped corner heights above the bottom. That is exact for a plane through
                // the corners.
                volume += plan / 2 * ((p[t[0]].z + p[t[1]].z + p[t[2]].z) / 3 - b);
                if (!whole) {
                    bottomArea += plan / 2;
                }
            }
            if (whole) {
                bottomArea += plan;
            }
        }
    }
    const double thick = top - b;
    const double bw = g.m_BlankMaxX - g.m_BlankMinX, bh = g.m_BlankMaxY - g.m_BlankMinY;
    const double cutW = g.m_GridMaxX - g.m_GridMinX, cutH = g.m_GridMaxY - g.m_GridMinY;
    // The y-side bands span the whole blank width, while the x-side bands span only the cut box's
    // height. This way each corner of the blank is counted once.
    const double bands[] = {g.m_MarginMaxY ? bw * (g.m_BlankMaxY - g.m_GridMaxY) : 0,
                            g.m_MarginMinY ? bw * (g.m_GridMinY - g.m_BlankMinY) : 0,
                            g.m_MarginMinX ? (g.m_GridMinX - g.m_BlankMinX) * cutH : 0,
                            g.m_MarginMaxX ? (g.m_BlankMaxX - g.m_GridMaxX) * cutH : 0};
    double bandSum = 0;
    for (double a : bands) {
        bandSum += a;
    }
    topArea += bandSum;
    volume += bandSum * thick;
    // Without a through cut, the bottom is the whole blank rectangle. With one, it is only the
    // kept triangles plus the bands, which are uncut blank.
    bottomArea = g.m_HasThroughCut ? bottomArea + bandSum : bw * bh;
    // walls: the polyline of node heights above the bottom, heights below taken as 0
    auto profile = [&](bool alongX, int line) {
        const int n = alongX ? g.m_Cols : g.m_Rows;
        double sum = 0;
        for (int k = 0; k + 1 < n; ++k) {
            const double ha = std::max((alongX ? h(line, k) : h(k, line)) - b, 0.0);
            const double hb = std::max((alongX ? h(line, k + 1) : h(k + 1, line)) - b, 0.0);
            const double w = alongX ? px(k + 1) - px(k) : py(k + 1) - py(k);
            sum += w * (ha + hb) / 2;
        }
        return sum;
    };
    // A side with its own band is an uncut flat wall, spanning the full blank length at the full
    // thickness. Otherwise, the grid edge's profile is used, plus full-height rectangles for any
    // bands at its two ends.
    auto wall = [&](bool own, bool alongX, int line, bool lowBand, double lowW, bool highBand, double highW) {
        if (own) {
            return (alongX ? bw : bh) * thick;
        }
        return profile(alongX, line) + (lowBand ? lowW * thick : 0) + (highBand ? highW * thick : 0);
    };
    const double xl = g.m_GridMinX - g.m_BlankMinX, xh = g.m_BlankMaxX - g.m_GridMaxX;
    const double yl = g.m_GridMinY - g.m_BlankMinY, yh = g.m_BlankMaxY - g.m_GridMaxY;
    const double walls = wall(g.m_MarginMinY, true, 0, g.m_MarginMinX, xl, g.m_MarginMaxX, xh) +
                         wall(g.m_MarginMaxY, true, g.m_Rows - 1, g.m_MarginMinX, xl, g.m_MarginMaxX, xh) +
                         wall(g.m_MarginMinX, false, 0, g.m_MarginMaxY, yh, g.m_MarginMinY, yl) +
                         wall(g.m_MarginMaxX, false, g.m_Cols - 1, g.m_MarginMaxY, yh, g.m_MarginMinY, yl);
    (void)cutW;
    // The total area is top plus bottom plus the four walls.
    return {topArea + bottomArea + walls, volume};
}

// What each block of a random grid is made of.
enum BlockKind { kFlat, kRelief, kRuns, kThrough };

TEST(StockMeasure, RandomGridsAgreeWithTheBruteForce)
{
    // The seed is fixed, and setHeights visits nodes row by row. Each trial's grid is therefore
    // the same from run to run.
    std::mt19937 random(83);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        StockShape shape;
        // With up to 260 nodes a side, a grid spans at most 3 x 3 blocks of 100. The 64 entries
        // below are indexed as (r / 100) * 8 + c / 100.
        shape.cols = std::uniform_int_distribution<int>(3, 260)(random);
        shape.rows = std::uniform_int_distribution<int>(3, 260)(random);
        shape.cell = trial % 2 == 0 ? 0.5f : 0.25f;
        shape.originX = -10;
        shape.originY = 5;
        shape.top = 2.0f;
        shape.bottom = 0.0f;
        // Each side independently gets either no band or a band of 1.5.
        auto margin = [&] { return random() % 2 == 0 ? 0.0f : 1.5f; };
        shape.marginMinX = margin();
        shape.marginMaxX = margin();
        shape.marginMaxY = margin();
        shape.marginMinY = margin();
        zmap::CStockGrid grid;
        zmaptest::makeStock(grid, shape);
        // Per block of 100 cells: one height, random steps of 0.01, a few levels in runs, or
        // cut through; steps from -0.5 to the top.
        std::vector<int> kinds(64);
        std::vector<float> levels(64);
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            kinds[k] = static_cast<int>(random() % 4);
            levels[k] = static_cast<float>(std::uniform_int_distribution<int>(1, 200)(random)) * 0.01f;
        }
        // Steps run from -0.5 to 2.0, which is the top. Any node below 0 lies under the bottom,
        // and setHeights then sets the through-cut flag.
        std::uniform_int_distribution<int> step(-50, 200);
        zmaptest::setHeights(grid, [&](int r, int c) {
            const std::size_t k = static_cast<std::size_t>((r / 100) * 8 + c / 100);
            switch (kinds[k]) {
            case kFlat:
                return levels[k];
            case kRuns:
                // In a runs block, about a quarter of the nodes leave the block's level for a
                // random step.
                return random() % 4 == 0 ? static_cast<float>(step(random)) * 0.01f : levels[k];
            case kThrough:
                // In a through block, about a third of the nodes sit at -0.5, below the bottom of
                // 0.
                return random() % 3 == 0 ? -0.5f : static_cast<float>(step(random)) * 0.01f;
            default:
                return static_cast<float>(step(random)) * 0.01f;
            }
        });
        const Brute expected = bruteForce(grid);
        const Measured m = measure(grid);
        ASSERT_TRUE(m.ok);
        // The double results must agree to a relative 1e-9. The float area must also agree within
        // the ULP bound of EXPECT_FLOAT_EQ.
        EXPECT_NEAR(m.exactArea, expected.area, expected.area * 1e-9);
        EXPECT_NEAR(m.exactVolume, expected.volume, expected.volume * 1e-9);
        EXPECT_FLOAT_EQ(m.area, static_cast<float>(expected.area));
    }
}

TEST(StockMeasure, GridCutByTheFlatKernelAgreesWithTheBruteForce)
{
    constexpr int kCols = 230;
    constexpr int kRows = 210;
    zmaptest::FlatRig rig(2.5f, 0.25f, kCols, kRows, 0.0f);
    zmaptest::PathMix mix;
    mix.low = 2.0f;
    mix.high = 50.0f;
    mix.top = 0.0f;
    mix.floor = -8.0f;
    zmaptest::ProgramRecords path;
    zmaptest::generatePath(path, 600, mix, 7);
    rig.setup.path = {path.items, path.lines, path.arcs, {}};
    rig.kernel.Setup(rig.setup);
    ASSERT_EQ(rig.kernel.BeginCut(), zmap::kCutEndOfPath);

    zmap::CStockGrid grid;
    // The shape has top 0 and bottom -5, with a band of 2 on the x-min side and 3 on the y-max
    // side. The path's floor of -8 lies under that bottom, so the assert that follows requires a
    // through cut.
    zmaptest::makeStock(grid, {kCols, kRows, 0.25f, 0, 0, 0.0f, -5.0f, 2, 0, 3, 0});
    // The rig is indexed as (column, row), while setHeights passes (row, column).
    zmaptest::setHeights(grid, [&](int r, int c) { return rig.at(c, r); });
    ASSERT_TRUE(grid.m_HasThroughCut);
    const Brute expected = bruteForce(grid);
    const Measured m = measure(grid);
    ASSERT_TRUE(m.ok);
    // Here the float results are compared with a relative tolerance of 1e-4.
    EXPECT_NEAR(m.area, expected.area, expected.area * 1e-4);
    EXPECT_NEAR(m.volume, expected.volume, expected.volume * 1e-4);
}

struct ThroughCase {
    const char* name;
    std::function<void(zmaptest::ProgramRecords&)> program;
    bool through;  // some node ends below the blank's bottom
};

void PrintTo(const ThroughCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutThrough : public ::testing::TestWithParam<ThroughCase> {};

// The measured area of a stock the model has cut: its bottom opens where the cut went
// through, as it does for the same nodes with the flag taken from a look at each one.
TEST_P(CutThrough, TheMeasuredBottomOpensWhereTheCutWentThrough)
{
    zmap::NullStockDisplay display;
    testsupport::RecordingPrompt prompt;
    zmap::CCuttingModel model(display, prompt, 0.001f);
    zmaptest::ProgramRecords records;
    GetParam().program(records);
    // The programs' box leaves bands of blank on every side.
    const std::vector<zmap::ProgramEntry> programs = {records.entry(zmaptest::flatToolRecord("10"), 45, 15, 45, 15)};
    const std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.5f;
    // The cases treat -20 as the bottom: cuts to -21, -22 and -25 go through it, and one to -19
    // does not.
    model.SetBlankBox(0, 60, 0, 60, 0, -20);
    ASSERT_TRUE(model.PrepareCut(settings));
    platform::NullProgress progress;
    model.Cut(progress);

    const Measured cut = measure(model);
    bool below = false;
    for (int r = 0; r < model.m_Rows; ++r) {
        const float* row = model.m_Heights.row(r);
        below = below || std::any_of(row, row + model.m_Cols, [&](float h) { return h < model.m_BlankMinZ; });
    }
    // The scan has to match what the case expects before the model's own flag can be judged
    // against it.
    ASSERT_EQ(below, GetParam().through);
    EXPECT_EQ(model.m_HasThroughCut != 0, below);
    // The flag is overwritten with the scanned value, so the second measure differs from the first
    // only if the model's flag was wrong.
    model.m_HasThroughCut = below ? 1 : 0;
    const Measured looked = measure(model);
    ASSERT_TRUE(cut.ok);
    EXPECT_EQ(cut.area, looked.area);
    EXPECT_EQ(cut.volume, looked.volume);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CutThrough,
    ::testing::Values(
        ThroughCase{"SlotThroughTheBottom",
                    [](zmaptest::ProgramRecords& p) {
                        p.line(20, 30, 5, 20, 30, -25);
                        p.line(20, 30, -25, 40, 30, -25);
                    },
                    true},
        ThroughCase{"ArcThroughTheBottom",
                    [](zmaptest::ProgramRecords& p) {
                        nc::PathArc arc{};
                        arc.startX = 40;
                        arc.startY = 30;
                        arc.endX = 20;
                        arc.endY = 30;
                        arc.startZ = arc.endZ = -22;
                        arc.centreX = 30;
                        arc.centreY = 30;
                        arc.centreZ = -22;
                        arc.radius = 10;
                        arc.startAngle = 0;
                        // acos(-1) is pi, so the arc runs from angle 0 to pi about (30, 30).
                        arc.endAngle = std::acos(-1.0f);  // the upper half, counter-clockwise
                        arc.plane = nc::kPlaneXY;
                        p.line(40, 30, 5, 40, 30, -22);
                        p.arc(arc, false);
                    },
                    true},
        ThroughCase{"DrilledThroughTheBottom", [](zmaptest::ProgramRecords& p) { p.point(30, 30, -21); }, true},
        ThroughCase{"PocketAboveTheBottom",
                    [](zmaptest::ProgramRecords& p) {
                        p.line(20, 30, 5, 20, 30, -19);
                        p.line(20, 30, -19, 40, 30, -19);
                    },
                    false},
        ThroughCase{"BelowTheBottomBesideTheBlank",
                    [](zmaptest::ProgramRecords& p) {
                        // Only the move from x 80 to 90 goes below the bottom, and it runs beside
                        // the blank. No node may end below the bottom, so the flag must stay
                        // clear.
                        p.line(20, 30, -10, 40, 30, -10);
                        p.line(80, 30, -25, 90, 30, -25);
                    },
                    false}),
    [](const ::testing::TestParamInfo<ThroughCase>& info) { return std::string(info.param.name); });

}  // namespace
