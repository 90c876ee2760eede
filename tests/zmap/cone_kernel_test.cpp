// The taper and chamfer kernels: their stamps, tables and moves, cell by cell.

#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using zmaptest::ChamferRig;
using zmaptest::GridRig;
using zmaptest::TaperRig;

constexpr float kCell = 0.25f;
constexpr int kSide = 81;  // the axis at (10, 10) is cell (40, 40)

std::vector<float> cellsOf(const GridRig& rig)
{
    std::vector<float> cells;
    for (int r = 0; r < rig.setup.rows; ++r) {
        cells.insert(cells.end(), rig.grid.row(r), rig.grid.row(r) + rig.setup.columns);
    }
    return cells;
}

bool untouched(const GridRig& rig)
{
    for (const float v : cellsOf(rig)) {
        if (v != 0.0f) {
            return false;
        }
    }
    return true;
}

float lowest(const GridRig& rig)
{
    float low = std::numeric_limits<float>::max();
    for (const float v : cellsOf(rig)) {
        low = std::min(low, v);
    }
    return low;
}

// Bottom D2, top D4 at 45 degrees: r 1, R 2, h 8.
TaperRig taperRig(float bottom = 2.0f)
{
    return TaperRig(zmaptest::taperTool(bottom, 4.0f, 45.0f), kCell, kSide, kSide);
}

// D4 at 45 degrees: R 2, h 8.
ChamferRig chamferRig(float angle = 45.0f)
{
    return ChamferRig(zmaptest::chamferTool(4.0f, angle), kCell, kSide, kSide);
}

// Cells a whole stamp centred on the grid visits.
template <class Rig>
std::uint64_t stampCells(const std::function<void(Rig&)>& stamp, Rig rig)
{
    stamp(rig);
    return rig.kernel.cellsVisited();
}

TEST(TaperKernel, TangentZeroFailsBeforeAnythingIsMadeAndCutsNothing)
{
    TaperRig rig(zmaptest::taperTool(2.0f, 4.0f, 0.0f), kCell, kSide, kSide);
    zmaptest::ProgramRecords path;
    path.line(5, 5, -1, 15, 12, -2);
    path.line(15, 12, -2, 15, 5, -2);
    rig.setup.path = {path.items, path.lines, path.arcs, {}};
    rig.kernel.Setup(rig.setup);  // as the gouge check fills it
    EXPECT_FALSE(rig.kernel.BuildTables());
    EXPECT_EQ(rig.kernel.BeginCut(), zmap::kCutFailed);
    EXPECT_TRUE(rig.kernel.profileRowLimits().empty());
    EXPECT_TRUE(rig.kernel.topRowWidths().empty());
    EXPECT_TRUE(untouched(rig));

    ChamferRig cone(zmaptest::chamferTool(4.0f, 0.0f), kCell, kSide, kSide);
    cone.setup.path = rig.setup.path;
    cone.kernel.Setup(cone.setup);
    EXPECT_EQ(cone.kernel.BeginCut(), zmap::kCutFailed);
    EXPECT_TRUE(cone.kernel.rowLimits().empty());
    EXPECT_TRUE(untouched(cone));
}

struct CellCase {
    const char* name;
    int column;
    int row;
    float height;  // above the tip, or NaN for a cell left alone
};

TEST(TaperKernel, StampTaperGivesEachCellTheToolAtItsOuterEdge)
{
    TaperRig rig = taperRig();
    const float m = rig.kernel.flankSlope();
    ASSERT_EQ(rig.footprint.n, 16);
    rig.kernel.StampTaper(-1.0f, 40, 40);
    const float nan = std::nanf("");
    const CellCase cases[] = {
        {"axis", 40, 40, 0.0f},
        {"outer edge 0.875 within r", 43, 40, 0.0f},
        {"outer edge 1.125 on the flank", 44, 40, (1.0f - 0.875f) * m},
        {"flank", 47, 40, (1.75f - 0.875f) * m},
        {"diagonal", 45, 45, (std::sqrt(3.125f) - 0.875f) * m},
        {"centre on R", 48, 40, nan},
        {"outer edge beyond R", 46, 46, nan},
    };
    for (const CellCase& c : cases) {
        if (std::isnan(c.height)) {
            EXPECT_EQ(rig.at(c.column, c.row), 0.0f) << c.name;
        } else {
            EXPECT_FLOAT_EQ(rig.at(c.column, c.row), -1.0f + c.height) << c.name;
        }
    }
}

TEST(TaperKernel, BottomNarrowerThanACellHasAOneIndexFlatSpanAndAFlatAxisCell)
{
    // r 0.1: the cells within cell / 2 - r of the axis count as flat.
    TaperRig rig = taperRig(0.2f);
    EXPECT_EQ(rig.kernel.flatSpanFirst(), 8);
    EXPECT_EQ(rig.kernel.flatSpanLast(), 8);
    rig.kernel.StampTaper(-1.0f, 40, 40);
    EXPECT_EQ(rig.at(40, 40), -1.0f);
    EXPECT_FLOAT_EQ(rig.at(41, 40), -1.0f + (0.25f + 0.025f) * rig.kernel.flankSlope());
    TaperRig wide = taperRig();
    EXPECT_EQ(wide.kernel.flatSpanFirst(), 4);  // centres within r = 4 cells
    EXPECT_EQ(wide.kernel.flatSpanLast(), 12);
}

TEST(TaperKernel, TablesFollowTheBottomAndTopCircles)
{
    TaperRig rig = taperRig();
    const auto& k = rig.kernel;
    // The centre column: r is 4 cells, R 8; trunc(h / 2) = 4 off the row cells.
    EXPECT_EQ(k.bottomRowCells()[8], 0);
    EXPECT_EQ(k.topRowCells()[8], 4);
    EXPECT_EQ(k.profileRowLimits()[8], 5);  // row 4 is the last flat one
    EXPECT_EQ(k.heightRowLimits()[8], 8);
    EXPECT_FLOAT_EQ(k.bottomRowWidths()[8], 1.0f);
    EXPECT_FLOAT_EQ(k.topRowWidths()[8], 2.0f);
    EXPECT_EQ(k.bottomRowWidths()[3], 0.0f);  // 1.25 across: beyond r
    EXPECT_FLOAT_EQ(k.topRowWidths()[0], 0.0f);
    for (int j = 0; j <= 16; ++j) {
        EXPECT_EQ(k.topRowCells()[j], k.topRowCells()[16 - j]) << j;
        EXPECT_EQ(k.heightRowLimits()[j], k.heightRowLimits()[16 - j]) << j;
    }
}

TEST(TaperKernel, RampAlongYShorterThanACellIsOneStampAtItsLowerEndRaisedByTheOffset)
{
    TaperRig rig = taperRig();
    rig.setup.rampZOffset = 0.01f;
    rig.setUp();
    rig.kernel.CutRampAlongY(10.0f, 10.0f, -1.0f, 10.0f, 10.2f, -2.0f);
    TaperRig stamp = taperRig();
    stamp.kernel.StampTaper(-2.0f + 0.01f, 40, 41);
    EXPECT_EQ(cellsOf(rig), cellsOf(stamp));
    EXPECT_EQ(rig.kernel.cellsVisited(), stamp.kernel.cellsVisited());
}

// The rise of a ramp whose slope over run is exactly m in floats, or the least above it.
float riseOf(float m, float run, bool steeper)
{
    float rise = m * run;
    while (rise / run > m) {
        rise = std::nextafter(rise, 0.0f);
    }
    while (steeper ? rise / run <= m : rise / run < m) {
        rise = std::nextafter(rise, 1e9f);
    }
    return rise;
}

TEST(ConeKernels, SlopeOfTheFlankIsShallowAndOnlySteeperIsSteep)
{
    struct Case {
        const char* name;
        bool general;
        bool steeper;
    };
    const Case cases[] = {
        {"along y at m", false, false},
        {"along y just above m", false, true},
        {"general at m", true, false},
        {"general just above m", true, true},
    };
    for (const bool chamfer : {false, true}) {
        for (const Case& c : cases) {
            TaperRig taper = taperRig();
            ChamferRig cone = chamferRig(30.0f);
            zmap::CTaperCutKernel& k = chamfer ? static_cast<zmap::CTaperCutKernel&>(cone.kernel) : taper.kernel;
            const float m = k.flankSlope();
            // Runs of 2 along y and of 5 along (3, 4).
            const float rise = riseOf(m, c.general ? 5.0f : 2.0f, c.steeper);
            if (c.general) {
                k.CutRamp(5.0f, 5.0f, 0.0f, 8.0f, 9.0f, rise);
            } else {
                k.CutRampAlongY(10.0f, 5.0f, 0.0f, 10.0f, 7.0f, rise);
            }
            const std::string name = std::string(chamfer ? "chamfer " : "taper ") + c.name;
            EXPECT_EQ(k.rampSlope() > m, c.steeper) << name;
            EXPECT_EQ(k.steepRamps(), c.steeper ? 1u : 0u) << name;
            EXPECT_EQ(k.shallowRamps(), c.steeper ? 0u : 1u) << name;
        }
    }
}

// Rows a ramp along y from y 5 to y 10 (rows 20..40) walks: its cells visited less its
// two end stamps, over the footprint's 17 columns.
TEST(ConeKernels, RampsAlongYWalkTheirRowsAndTheirExtensions)
{
    struct Case {
        const char* name;
        bool chamfer;
        bool steep;
        bool rising;
        int rows;
    };
    const Case cases[] = {
        // w = trunc(r / cell + 2) = 6 beyond the higher end; trunc(R / cell + 2) = 10 steep.
        {"taper shallow rising", false, false, true, 21 + 6},
        {"taper shallow falling", false, false, false, 21 + 6},
        {"taper steep rising", false, true, true, 21 + 10},
        {"taper steep falling", false, true, false, 21 + 10},
        // The chamfer's shallow ramps walk r0 .. r1 + 1, whichever way they run.
        {"chamfer shallow rising", true, false, true, 21 + 1},
        {"chamfer shallow falling", true, false, false, 21 + 1},
        {"chamfer steep rising", true, true, true, 21 + 10},
        {"chamfer steep falling", true, true, false, 21 + 10},
    };
    for (const Case& c : cases) {
        TaperRig taper = taperRig();
        ChamferRig cone = chamferRig();
        zmap::CTaperCutKernel& k = c.chamfer ? static_cast<zmap::CTaperCutKernel&>(cone.kernel) : taper.kernel;
        const float dz = c.steep ? 10.0f : 1.0f;  // slope 2 or 0.2 against m = 1
        const float z0 = c.rising ? -5.0f : -5.0f + dz;
        const float z1 = c.rising ? -5.0f + dz : -5.0f;
        k.CutRampAlongY(10.0f, 5.0f, z0, 10.0f, 10.0f, z1);
        const std::uint64_t stamps = c.chamfer ? stampCells<ChamferRig>(
                                                     [](ChamferRig& r) { r.kernel.StampCone(0.0f, 40, 40); }, chamferRig())
                                               : stampCells<TaperRig>(
                                                     [](TaperRig& r) { r.kernel.StampTaper(0.0f, 40, 40); }, taperRig());
        EXPECT_EQ((k.cellsVisited() - 2 * stamps) / 17, static_cast<std::uint64_t>(c.rows)) << c.name;
        EXPECT_EQ((k.cellsVisited() - 2 * stamps) % 17, 0u) << c.name;
    }
}

// Two moves meeting at a cell: the second lays its start stamp only when it starts at
// exactly the height the first ended at.
TEST(ConeKernels, SharedEndStampIsLaidOnceAndAgainForADifferentLastBit)
{
    struct Case {
        const char* name;
        bool chamfer;
        bool general;
        float startZ;
        bool skipped;
    };
    const float z = -2.0f;
    const float nextZ = std::nextafter(z, 0.0f);
    const Case cases[] = {
        {"taper along y", false, false, z, true},
        {"taper along y, last bit", false, false, nextZ, false},
        {"chamfer along y", true, false, z, true},
        {"chamfer along y, last bit", true, false, nextZ, false},
        {"taper general", false, true, z, true},
        {"chamfer general, last bit", true, true, nextZ, false},
    };
    for (const Case& c : cases) {
        TaperRig taper = taperRig();
        ChamferRig cone = chamferRig();
        TaperRig freshTaper = taperRig();
        ChamferRig freshCone = chamferRig();
        zmap::CTaperCutKernel& k = c.chamfer ? static_cast<zmap::CTaperCutKernel&>(cone.kernel) : taper.kernel;
        zmap::CTaperCutKernel& fresh =
            c.chamfer ? static_cast<zmap::CTaperCutKernel&>(freshCone.kernel) : freshTaper.kernel;
        const auto second = [&](zmap::CTaperCutKernel& kernel) {
            if (c.general) {
                kernel.CutRamp(10.0f, 7.0f, c.startZ, 13.0f, 11.0f, -1.0f);
            } else {
                kernel.CutRampAlongY(10.0f, 7.0f, c.startZ, 10.0f, 9.0f, -1.0f);
            }
        };
        k.CutRampAlongY(10.0f, 5.0f, -1.5f, 10.0f, 7.0f, z);  // ends on row 28's centre
        const std::uint64_t first = k.cellsVisited();
        second(k);
        second(fresh);
        const std::uint64_t stamp =
            c.chamfer ? stampCells<ChamferRig>([](ChamferRig& r) { r.kernel.StampCone(0.0f, 40, 28); }, chamferRig())
                      : stampCells<TaperRig>([](TaperRig& r) { r.kernel.StampTaper(0.0f, 40, 28); }, taperRig());
        EXPECT_EQ(fresh.cellsVisited() - (k.cellsVisited() - first), c.skipped ? stamp : 0u) << c.name;
    }
}

// Nothing of a ramp's band stands below the tool: not a row centre carried on past the
// move's lower end, nor the cells beyond a falling ramp's lower end, which the tool at
// that end reaches only with the end stamp.
TEST(TaperKernel, RampBandsStayAboveTheToolAtTheirLowerEnds)
{
    TaperRig rising = taperRig();
    rising.kernel.CutRampAlongY(10.0f, 5.1f, -5.0f, 10.0f, 10.0f, -4.0f);  // row 20's centre lies before the start
    EXPECT_EQ(lowest(rising), -5.0f);

    TaperRig falling = taperRig();
    falling.kernel.CutRampAlongY(10.0f, 5.0f, -4.0f, 10.0f, 10.0f, -5.0f);  // ends on row 40's centre
    TaperRig stamp = taperRig();
    stamp.kernel.StampTaper(-5.0f, 40, 40);
    for (int r = 41; r <= 48; ++r) {
        for (int c = 32; c <= 48; ++c) {
            ASSERT_EQ(falling.at(c, r), stamp.at(c, r)) << c << "," << r;
        }
    }
    // 1.118 from the end's axis: the flank, not the lower end's height.
    EXPECT_GT(falling.at(44, 42), -5.0f);
}

TEST(TaperKernel, LevelMoveAlongXLaysTheFootprintAndItsProfileNeverBelowZ)
{
    TaperRig rig = taperRig();
    rig.kernel.CutLevelAlongX(5.0f, 10.0f, -1.0f, 15.0f, 10.0f);
    const auto& f = rig.footprint;
    const CellCase cases[] = {
        {"start cell, footprint axis", 20, 40, 0.0f},
        {"start cell, footprint rim", 12, 40, f.at(8, 0)},
        {"band on the flat", 30, 43, 0.0f},
        {"band on the flank", 30, 46, f.at(8, 14)},
        {"band at the rim", 30, 48, f.at(8, 16)},
        {"end stamp beyond the end", 67, 40, f.at(8, 15)},
    };
    for (const CellCase& c : cases) {
        EXPECT_FLOAT_EQ(rig.at(c.column, c.row), -1.0f + c.height) << c.name;
    }
    EXPECT_EQ(rig.at(30, 49), 0.0f);
    EXPECT_EQ(lowest(rig), -1.0f);

    TaperRig one = taperRig();
    one.kernel.CutLevelAlongX(10.1f, 10.0f, -1.0f, 10.2f, 10.0f);  // both ends in column 40
    TaperRig stamp = taperRig();
    stamp.kernel.StampTaper(-1.0f, 40, 40);
    EXPECT_EQ(cellsOf(one), cellsOf(stamp));
}

TEST(TaperKernel, GeneralMoveShorterThanACellIsOneStampAndIsRecorded)
{
    TaperRig rig = taperRig();
    rig.kernel.CutRamp(10.0f, 10.0f, -1.0f, 10.1f, 10.1f, -2.0f);
    TaperRig stamp = taperRig();
    stamp.kernel.StampTaper(-2.0f, 40, 40);
    EXPECT_EQ(cellsOf(rig), cellsOf(stamp));
    const std::uint64_t before = rig.kernel.cellsVisited();
    rig.kernel.CutRamp(10.1f, 10.1f, -2.0f, 14.0f, 12.0f, -1.0f);
    TaperRig fresh = taperRig();
    fresh.kernel.CutRamp(10.1f, 10.1f, -2.0f, 14.0f, 12.0f, -1.0f);
    EXPECT_EQ(fresh.kernel.cellsVisited() - (rig.kernel.cellsVisited() - before), stamp.kernel.cellsVisited());
}

// The ends a move is ordered by show through the start stamp the next move skips.
TEST(TaperKernel, SlopeOneIsXMajorAndTheNegativeSweepsLeaveItsSize)
{
    struct Case {
        const char* name;
        float x1, y1;
        float slopeAfter;
        bool nextStartsWhereItEnded;
    };
    // From (12, 8) up and to the left: x major orders the ends by x, y major by y.
    const Case cases[] = {
        {"slope -1", 8.0f, 12.0f, 1.0f, true},
        {"slope -1.0001", 8.0f, 12.0004f, 1.0001f, false},
    };
    for (const Case& c : cases) {
        TaperRig rig = taperRig();
        rig.kernel.CutLevel(12.0f, 8.0f, -1.0f, c.x1, c.y1);
        EXPECT_NEAR(rig.kernel.moveSlope(), c.slopeAfter, 1e-4f) << c.name;  // the Neg sweeps leave |s|
        const std::uint64_t before = rig.kernel.cellsVisited();
        rig.kernel.CutLevel(12.0f, 8.0f, -1.0f, 15.0f, 10.0f);
        TaperRig fresh = taperRig();
        fresh.kernel.CutLevel(12.0f, 8.0f, -1.0f, 15.0f, 10.0f);
        const bool skipped = rig.kernel.cellsVisited() - before < fresh.kernel.cellsVisited();
        EXPECT_EQ(skipped, c.nextStartsWhereItEnded) << c.name;
    }
}

TEST(ConeKernels, DirectMovesWithoutAnXOrYChangeCutNothingNotEvenTheirEnds)
{
    for (const bool chamfer : {false, true}) {
        TaperRig taper = taperRig();
        ChamferRig cone = chamferRig();
        zmap::CTaperCutKernel& k = chamfer ? static_cast<zmap::CTaperCutKernel&>(cone.kernel) : taper.kernel;
        const GridRig& rig = chamfer ? static_cast<const GridRig&>(cone) : taper;
        k.CutRamp(5.0f, 10.0f, -1.0f, 15.0f, 10.0f, -2.0f);  // y0 = y1: s = 0, sin 0
        k.CutLevel(5.0f, 10.0f, -1.0f, 15.0f, 10.0f);
        k.CutRamp(10.0f, 5.0f, -1.0f, 10.0f, 15.0f, -2.0f);  // x0 = x1: cos 0
        k.CutLevel(10.0f, 5.0f, -1.0f, 10.0f, 15.0f);
        EXPECT_TRUE(untouched(rig)) << chamfer;
        EXPECT_EQ(k.cellsVisited(), 0u) << chamfer;
    }
}

TEST(ConeKernels, FarAwayOrNotANumberChangesNothing)
{
    const float nan = std::nanf("");
    for (const bool chamfer : {false, true}) {
        TaperRig taper = taperRig();
        ChamferRig cone = chamferRig();
        zmap::CTaperCutKernel& k = chamfer ? static_cast<zmap::CTaperCutKernel&>(cone.kernel) : taper.kernel;
        const GridRig& rig = chamfer ? static_cast<const GridRig&>(cone) : taper;
        k.CutLevel(1e20f, 1e20f, -1, -1e20f, 3e19f);
        k.CutRamp(nan, 5, -1, 10, nan, -2);
        k.CutRamp(1e30f, 5, -1, -1e30f, 7, -2);
        k.CutRamp(5, 5, nan, 15, 8, -1);
        k.CutRamp(1e12f, 10, -1, 2e12f, 1e11f, -2);  // both ends held to one far cell: one stamp
        k.CutRampAlongY(1e30f, 5, -1, 1e30f, 60, -2);
        k.CutRampAlongY(10, 5, nan, 10, 15, -1);
        k.CutRampAlongX(nan, 10, -1, 15, 10, -2);
        k.CutLevelAlongX(-1e30f, 10, -1, -2e30f, 10);
        k.CutLevelAlongY(10, nan, -1, 10, 15);
        k.CutPoint(-1e30f, nan, -1);
        k.CutPoint(10, 10, nan);
        EXPECT_TRUE(untouched(rig)) << (chamfer ? "chamfer" : "taper");
    }
}

TEST(ChamferKernel, StampConeLiesHalfACellAboveTheCone)
{
    ChamferRig rig = chamferRig();
    const float m = rig.kernel.flankSlope();
    EXPECT_FLOAT_EQ(rig.kernel.flankHeight(), 2.0f * m);
    rig.kernel.StampCone(-5.0f, 40, 40);
    const float nan = std::nanf("");
    const CellCase cases[] = {
        {"axis", 40, 40, 0.125f * m},
        {"one cell", 41, 40, (0.25f + 0.125f) * m},
        {"diagonal", 43, 44, (std::sqrt(0.5625f + 1.0f) + 0.125f) * m},
        {"at R - cell / 2", 47, 40, (1.75f + 0.125f) * m},
        {"centre on R", 48, 40, nan},
        {"diagonal beyond R - cell / 2", 46, 45, nan},
    };
    for (const CellCase& c : cases) {
        if (std::isnan(c.height)) {
            EXPECT_EQ(rig.at(c.column, c.row), 0.0f) << c.name;
        } else {
            EXPECT_FLOAT_EQ(rig.at(c.column, c.row), -5.0f + c.height) << c.name;
        }
    }
}

TEST(ChamferKernel, PointRoundsHalvesAwayFromZeroWithoutTheRampOffset)
{
    ChamferRig rig = chamferRig();
    rig.setup.rampZOffset = 0.5f;
    rig.setUp();
    const float m = rig.kernel.flankSlope();
    rig.kernel.CutPoint(0.625f, 10.0f, -5.0f);  // x / cell = 2.5: column 3
    EXPECT_FLOAT_EQ(rig.at(3, 40), -5.0f + 0.125f * m);
    ChamferRig below = chamferRig();
    below.kernel.CutPoint(-0.625f, 10.0f, -5.0f);  // -2.5: column -3
    EXPECT_FLOAT_EQ(below.at(0, 40), -5.0f + (0.75f + 0.125f) * m);
    EXPECT_FLOAT_EQ(below.at(4, 40), -5.0f + (1.75f + 0.125f) * m);
    EXPECT_EQ(below.at(5, 40), 0.0f);
}

TEST(ChamferKernel, LevelMovesAlongOneAxisLayTheirEndsFromTheFootprint)
{
    ChamferRig rig = chamferRig();
    rig.kernel.CutLevelAlongY(10.0f, 5.0f, -5.0f, 10.0f, 15.0f);
    EXPECT_EQ(rig.at(40, 20), -5.0f);  // the start's axis cell: the footprint's 0
    EXPECT_FLOAT_EQ(rig.at(40, 12), -5.0f + rig.footprint.at(0, 8));
    EXPECT_FLOAT_EQ(rig.at(44, 30), -5.0f + rig.footprint.at(8, 12));
    ChamferRig shortMove = chamferRig();
    shortMove.kernel.CutLevelAlongY(10.0f, 10.0f, -5.0f, 10.0f, 10.1f);  // one stamp: the cone's
    EXPECT_FLOAT_EQ(shortMove.at(40, 40), -5.0f + 0.125f * shortMove.kernel.flankSlope());
}

// Along and across of a cell from a move's first end, as the band measures them.
struct Frame {
    float x0, y0, ux, uy;
    float along(int c, int r) const { return (c * kCell - x0) * ux + (r * kCell - y0) * uy; }
    float across(int c, int r) const { return (c * kCell - x0) * uy - (r * kCell - y0) * ux; }
};

Frame frameOf(float x0, float y0, float x1, float y1)
{
    const float length = std::hypot(x1 - x0, y1 - y0);
    return {x0, y0, (x1 - x0) / length, (y1 - y0) / length};
}

// A level chamfer move's cells: z + m |across| wherever the range between the caps
// through its end cells reaches, the end stamps alone elsewhere.
void expectLevelCone(float x0, float y0, float x1, float y1, int beyond)
{
    const float z = -1.0f;
    ChamferRig rig = chamferRig();
    rig.kernel.CutLevel(x0, y0, z, x1, y1);
    ChamferRig stamps = chamferRig();
    stamps.kernel.StampCone(z, zmap::CCutKernel::Round(x0 / kCell), zmap::CCutKernel::Round(y0 / kCell));
    stamps.kernel.StampCone(z, zmap::CCutKernel::Round(x1 / kCell), zmap::CCutKernel::Round(y1 / kCell));
    const Frame f = frameOf(x0, y0, x1, y1);
    const float length = std::hypot(x1 - x0, y1 - y0);
    const float first = (zmap::CCutKernel::Round(x0 / kCell) * kCell - x0) / f.ux;
    const float last = (zmap::CCutKernel::Round(x1 / kCell) * kCell - x0) / f.ux;
    const float m = rig.kernel.flankSlope();
    int outside = 0;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const float along = f.along(c, r);
            const float across = std::fabs(f.across(c, r));
            if (std::fabs(along - first) < 1e-4f || std::fabs(along - last) < 1e-4f || std::fabs(across - 2.0f) < 1e-4f) {
                continue;  // on a limit: either way
            }
            const bool inBand = along >= first && along <= last && across <= 2.0f;
            const float expected = inBand ? std::min(stamps.at(c, r), z + m * across) : stamps.at(c, r);
            ASSERT_NEAR(rig.at(c, r), expected, 1e-5f) << c << "," << r;
            outside += inBand && (along < 0.0f || along > length) ? 1 : 0;
        }
    }
    EXPECT_EQ(outside > 0, beyond > 0);
    EXPECT_GE(lowest(rig), z);
}

TEST(ChamferKernel, LevelMoveCutsTheConeAcrossItsWholeRangeAlsoBeyondItsEnds)
{
    // End cells beyond both ends (10.1 -> column 40 at 10.0, 14.9 -> 60 at 15.0).
    expectLevelCone(10.1f, 10.1f, 14.9f, 11.9f, 1);
    // A band a cell and a half long at slope 1: each row meets both caps.
    expectLevelCone(10.0f, 10.0f, 10.25f, 10.25f, 0);
}

// What the end stamps alone leave, to tell the band's cells from them.
template <class Rig, class Stamp>
std::vector<float> endStampsOf(Rig rig, float x0, float y0, float z0, float x1, float y1, float z1, Stamp stamp)
{
    stamp(rig, z0, zmap::CCutKernel::Round(x0 / kCell), zmap::CCutKernel::Round(y0 / kCell));
    stamp(rig, z1, zmap::CCutKernel::Round(x1 / kCell), zmap::CCutKernel::Round(y1 / kCell));
    return cellsOf(rig);
}

struct RampCase {
    const char* name;
    float x0, y0, z0, x1, y1, z1;
};

// Shallow and steep (slope 0.4 and 2.5 against m = 1), each major axis, each sign of the
// move's slope, rising and falling.
const RampCase kRamps[] = {
    {"x pos shallow rising", 6.0f, 8.0f, -3.0f, 14.0f, 10.0f, -3.0f + 0.4f * 8.246f},
    {"x pos shallow falling", 14.0f, 10.0f, -3.0f + 0.4f * 8.246f, 6.0f, 8.0f, -3.0f},
    {"x neg shallow rising", 6.0f, 12.0f, -3.0f, 14.0f, 10.0f, -3.0f + 0.4f * 8.246f},
    {"y pos shallow falling", 9.0f, 6.0f, -3.0f + 0.4f * 8.246f, 11.0f, 14.0f, -3.0f},
    {"y neg shallow rising", 11.0f, 6.0f, -3.0f, 9.0f, 14.0f, -3.0f + 0.4f * 8.246f},
    {"x pos steep rising", 6.0f, 8.0f, -10.0f, 14.0f, 10.0f, -10.0f + 2.5f * 8.246f},
    {"x neg steep falling", 14.0f, 10.0f, -10.0f, 6.0f, 12.0f, -10.0f + 2.5f * 8.246f},
    {"y pos steep falling", 11.0f, 14.0f, -10.0f, 9.0f, 6.0f, -10.0f + 2.5f * 8.246f},
};

TEST(ChamferKernel, ShallowBandsNeverCutBehindTheStartNorAnyBandBelowItsFloor)
{
    for (const RampCase& c : kRamps) {
        ChamferRig rig = chamferRig();
        rig.kernel.CutRamp(c.x0, c.y0, c.z0, c.x1, c.y1, c.z1);
        const bool steep = rig.kernel.rampSlope() > rig.kernel.flankSlope();
        ASSERT_EQ(steep, std::string(c.name).find("steep") != std::string::npos) << c.name;
        const std::vector<float> stamps = endStampsOf(chamferRig(), c.x0, c.y0, c.z0, c.x1, c.y1, c.z1,
                                                      [](ChamferRig& r, float z, int col, int row) {
                                                          r.kernel.StampCone(z, col, row);
                                                      });
        // The band runs from the first end along the major axis.
        const bool xMajor = std::fabs(c.y1 - c.y0) <= std::fabs(c.x1 - c.x0);
        const bool swap = xMajor ? c.x1 < c.x0 : c.y1 < c.y0;
        const Frame f = swap ? frameOf(c.x1, c.y1, c.x0, c.y0) : frameOf(c.x0, c.y0, c.x1, c.y1);
        const float floor = std::min(c.z0, c.z1) + (steep ? rig.kernel.flankHeight() : 0.0f);
        int band = 0;
        for (int r = 0; r < kSide; ++r) {
            for (int col = 0; col < kSide; ++col) {
                const float v = rig.at(col, r);
                const float stamp = stamps[static_cast<std::size_t>(r * kSide + col)];
                ASSERT_LE(v, stamp) << c.name;
                if (v == stamp) {
                    continue;
                }
                ++band;  // lowered by the band
                ASSERT_GE(v, floor) << c.name << " " << col << "," << r;
                if (!steep) {
                    ASSERT_GE(f.along(col, r), -1e-4f) << c.name << " " << col << "," << r;
                }
            }
        }
        EXPECT_GT(band, 100) << c.name;
    }
}

// The chamfer's rising shallow ramp along x with s > 0 walks two cells beyond its last
// end cell; with s < 0 one. A walked cell on the line beyond the end gets the tool at the
// end itself, lower than the end stamp's half-cell lift; an unwalked one keeps the stamp.
TEST(ChamferKernel, ShallowSweepXPosWalksTwoCellsBeyondItsEndsTheOthersOne)
{
    struct Case {
        const char* name;
        float y1;
        int walked;  // columns beyond the end cell 56 that the walk reaches
    };
    const Case cases[] = {{"x pos", 10.5f, 2}, {"x neg", 9.5f, 1}};
    for (const Case& c : cases) {
        ChamferRig rig = chamferRig();
        rig.kernel.CutRamp(6.0f, 10.0f, -3.0f, 14.0f, c.y1, -2.0f);
        const std::vector<float> stamps =
            endStampsOf(chamferRig(), 6.0f, 10.0f, -3.0f, 14.0f, c.y1, -2.0f,
                        [](ChamferRig& r, float z, int col, int row) { r.kernel.StampCone(z, col, row); });
        const int row = zmap::CCutKernel::Round(c.y1 / kCell);
        for (int beyond = 1; beyond <= 3; ++beyond) {
            const int col = 56 + beyond;
            const bool lower = rig.at(col, row) < stamps[static_cast<std::size_t>(row * kSide + col)];
            EXPECT_EQ(lower, beyond <= c.walked) << c.name << " column " << col;
        }
    }
}

}  // namespace
