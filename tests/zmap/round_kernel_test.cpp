// The ball and bull-nose kernels: their stamps, tables and moves, cell by cell.

#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "tests/zmap/reference_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zmaptest::BallRig;
using zmaptest::BullNoseRig;
using zmaptest::GridRig;

constexpr float kZ = -10.0f;

std::vector<float> cellsOf(const GridRig& rig)
{
    std::vector<float> cells;
    for (int r = 0; r < rig.setup.rows; ++r) {
        cells.insert(cells.end(), rig.grid.row(r), rig.grid.row(r) + rig.setup.columns);
    }
    return cells;
}

// R 5 at cell 0.25 over 201 x 201 cells at z 0: the axis at cell (100, 100) is (25, 25).
struct StampCase {
    const char* name;
    int column;
    int row;
    float height;
};

TEST(BallStamp, AnalyticSphereOnTheAxis)
{
    BallRig rig(zmaptest::ballTool(10.0f), 0.25f, 201, 201, 0.0f, true);
    ASSERT_EQ(rig.footprint.n, 40);
    rig.kernel.StampBall(25.0f, 25.0f, kZ, 100, 100);
    const StampCase cases[] = {
        {"axis", 100, 100, -10.0f},
        {"fourFromTheAxis", 100, 116, -8.0f},
        {"atTheRim", 100, 120, -5.0f},
        {"beyondTheReach", 100, 122, 0.0f},
    };
    for (const StampCase& c : cases) {
        EXPECT_EQ(rig.at(c.column, c.row), c.height) << c.name;
    }
}

TEST(BallStamp, ReachEndsHalfACellBeyondTheRim)
{
    BallRig rig(zmaptest::ballTool(10.0f), 0.25f, 201, 201, 0.0f, true);
    // The axis half a cell past column 100: column 121 lies exactly R + cell / 2 away.
    rig.kernel.StampBall(25.125f, 25.0f, kZ, 101, 100);
    EXPECT_EQ(rig.at(121, 100), kZ + 5.0f);
    EXPECT_EQ(rig.at(122, 100), 0.0f);
}

// The profile stamp and the tables, from the edge cases of the ball and bull-nose kernels.
TEST(BallStamp, ProfileStampIsTheFootprintWhereTheAxisIsOnACell)
{
    BallRig rig(zmaptest::ballTool(10.0f), 0.25f, 201, 201);
    rig.kernel.StampProfile(25.0f, 25.0f, kZ, 100, 100);
    const auto& f = rig.footprint;
    struct Case {
        const char* name;
        int j, k;
        float height;
    };
    const Case cases[] = {
        {"axis", 20, 20, kZ},
        {"inside", 38, 20, kZ + f.at(38, 20)},
        {"inside diagonal", 30, 27, kZ + f.at(30, 27)},
        {"next row reaches the rim", 39, 20, kZ + 5.0f},
        {"next column reaches the rim", 20, 39, kZ + 5.0f},
        {"last row", 40, 20, kZ + 5.0f},
        {"first column", 20, 0, kZ + 5.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.at(80 + c.k, 80 + c.j), c.height) << c.name;
    }
}

TEST(BallStamp, ProfileCorrectionsAtTheEdges)
{
    BallRig rig(zmaptest::ballTool(10.0f), 0.25f, 201, 201);
    // The axis 0.1 before the centre cell in x: the first column has no backward slope.
    rig.kernel.StampProfile(25.1f, 25.0f, kZ, 100, 100);
    EXPECT_EQ(rig.at(80, 100), kZ + 5.0f);
    // An axis a whole unit off its cell would put cells below the tip: they stay at z.
    BallRig far(zmaptest::ballTool(10.0f), 0.25f, 201, 201);
    far.kernel.StampProfile(26.0f, 25.0f, kZ, 100, 100);
    EXPECT_EQ(far.at(101, 100), kZ);
    EXPECT_EQ(far.at(102, 100), kZ);
}

TEST(BallStamp, ContactRowsForFlatAndSteepRamps)
{
    BallRig rig(zmaptest::ballTool(10.0f), 0.25f, 201, 201);
    rig.kernel.BuildContactRows(0.0f);
    for (int k = 0; k <= 40; ++k) {
        EXPECT_EQ(rig.kernel.contactRows()[static_cast<std::size_t>(k)], 0) << k;
    }
    rig.kernel.BuildContactRows(1e6f);
    const auto& rows = rig.kernel.contactRows();
    EXPECT_EQ(rows[20], 20);  // the centre column's slopes run to the last row
    EXPECT_EQ(rows[0], 0);    // the rim column has no slope at all
    EXPECT_EQ(rows[40], 0);
    EXPECT_EQ(rows[8], 16);  // 3 from the axis: the rim lies 4 = 16 rows out
    EXPECT_EQ(rows[32], 16);
}

TEST(BallStamp, PointHalfWayBetweenCellsRoundsAwayFromZero)
{
    BallRig rig(zmaptest::ballTool(10.0f), 0.25f, 201, 201);
    rig.kernel.CutPoint(25.125f, 25.0f, kZ);  // x / cell = 100.5: centred on column 101
    EXPECT_EQ(rig.at(121, 100), kZ + 5.0f);
    BallRig below(zmaptest::ballTool(10.0f), 0.25f, 201, 201);
    below.kernel.CutPoint(-0.125f, 25.0f, kZ);  // -0.5: centred on column -1
    EXPECT_EQ(below.at(19, 100), kZ + 5.0f);
    EXPECT_EQ(below.at(20, 100), 0.0f);
}

TEST(TorusStamp, FlatBottomCornerAndRim)
{
    // R 5, rc 2: the flat bottom reaches 3.
    BullNoseRig rig(zmaptest::bullNoseTool(10.0f, 2.0f), 0.25f, 201, 201, 0.0f, true);
    rig.kernel.StampTorus(25.0f, 25.0f, kZ, 100, 100);
    EXPECT_EQ(rig.kernel.flatRadius(), 3.0f);
    for (int k = 0; k <= 12; ++k) {
        EXPECT_EQ(rig.at(100 + k, 100), kZ) << k;
    }
    EXPECT_GT(rig.at(113, 100), kZ);
    EXPECT_EQ(rig.at(120, 100), kZ + 2.0f);
    EXPECT_EQ(rig.at(100, 80), kZ + 2.0f);
    EXPECT_EQ(rig.at(122, 100), 0.0f);
    // The corner at 45 degrees, Rf + rc sin 45 from the axis.
    const float s45 = std::sqrt(0.5f);
    BullNoseRig corner(zmaptest::bullNoseTool(10.0f, 2.0f), 0.25f, 201, 201, 0.0f, true);
    corner.kernel.StampTorus(30.0f - (3.0f + 2.0f * s45), 25.0f, kZ, 100, 100);
    EXPECT_NEAR(corner.at(120, 100), kZ + 2.0f * (1.0f - s45), 1e-4f);
    // The profile stamp falls back to the corner's top, not to R.
    BullNoseRig profile(zmaptest::bullNoseTool(10.0f, 2.0f), 0.25f, 201, 201);
    profile.kernel.StampTorus(25.0f, 25.0f, kZ, 100, 100);
    EXPECT_EQ(profile.at(120, 100), kZ + 2.0f);
    EXPECT_EQ(profile.at(100, 100), kZ);
}

TEST(TorusStamp, CornerOfTheToolRadiusIsTheBallAndNoCornerAFlatDisc)
{
    for (const bool analytic : {true, false}) {
        BallRig ball(zmaptest::ballTool(10.0f), 0.25f, 201, 201, 0.0f, analytic);
        BullNoseRig round(zmaptest::bullNoseTool(10.0f, 5.0f), 0.25f, 201, 201, 0.0f, analytic);
        ball.kernel.StampBall(25.07f, 24.96f, kZ, 100, 100);
        round.kernel.StampTorus(25.07f, 24.96f, kZ, 100, 100);
        EXPECT_EQ(cellsOf(ball), cellsOf(round)) << (analytic ? "analytic" : "profile");
    }
    BullNoseRig disc(zmaptest::bullNoseTool(10.0f, 0.0f), 0.25f, 201, 201, 0.0f, true);
    disc.kernel.StampTorus(25.0f, 25.0f, kZ, 100, 100);
    EXPECT_EQ(disc.at(120, 100), kZ);
    EXPECT_EQ(disc.at(114, 114), kZ);  // 4.95 from the axis
    EXPECT_EQ(disc.at(115, 115), 0.0f);  // 5.30: beyond R + cell / 2
}

class BallMoves : public testing::Test {
protected:
    BallRig rig{zmaptest::ballTool(10.0f), 0.25f, 201, 201};
};

TEST_F(BallMoves, MoveShorterThanACellIsOneStampAtItsStart)
{
    rig.kernel.CutLevelAlongX(25.2f, 25.0f, kZ, 25.05f, 25.0f);
    BallRig stamp(zmaptest::ballTool(10.0f), 0.25f, 201, 201);
    stamp.kernel.StampBall(25.2f, 25.0f, kZ, 101, 100);
    EXPECT_EQ(cellsOf(rig), cellsOf(stamp));
}

TEST_F(BallMoves, LevelMoveThatContinuesTheLastOneLaysNoStartStamp)
{
    // A start stamp lays the footprint's cells behind the move's start cell; the prism
    // lowers the others at least as deep.
    int footprintCells = 0;
    for (int j = 0; j <= rig.footprint.n; ++j) {
        const int behind = std::min(rig.footprint.rowEnds[j], rig.footprint.h - 1);
        footprintCells += std::max(behind - rig.footprint.rowStarts[j] + 1, 0);
    }
    rig.kernel.CutLevelAlongX(10, 25, -1, 20, 25);
    const auto first = rig.kernel.cellsVisited();
    rig.kernel.CutLevelAlongX(20, 25, -1, 30, 25);
    const auto continued = rig.kernel.cellsVisited() - first;
    rig.kernel.CutLevelAlongX(20, 25, -2, 30, 25);
    const auto deeper = rig.kernel.cellsVisited() - first - continued;
    EXPECT_EQ(deeper - continued, static_cast<std::uint64_t>(footprintCells));
}

TEST(BallAxisRamp, StepsOneHeightARowAndNeverBelowItsLowerEnd)
{
    // D1 at 0.25: h = 2; a ramp of slope 4 touches two rows ahead, at the rim (0.5).
    BallRig rig(zmaptest::ballTool(1.0f), 0.25f, 60, 60, 20.0f);
    rig.kernel.CutRampAlongY(5.0f, 5.0f, 0.0f, 5.0f, 7.5f, 10.0f);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(rig.at(20, 22 + i), static_cast<float>(i) + 0.5f) << i;
    }
    // Falling, with its ends off the row centres: nothing below the lower end.
    BallRig falling(zmaptest::ballTool(1.0f), 0.25f, 60, 60, 20.0f);
    falling.kernel.CutRampAlongX(5.07f, 5.0f, 3.0f, 9.96f, 5.0f, -1.0f);
    float lowest = 20.0f;
    for (int r = 0; r < 60; ++r) {
        for (int c = 0; c < 60; ++c) {
            lowest = std::min(lowest, falling.at(c, r));
        }
    }
    EXPECT_GE(lowest, -1.0f);
}

// Ends exchanged by the major axis become visible through the stamp the next move skips.
TEST_F(BallMoves, SlopeOneIsXMajorAndJustSteeperIsYMajor)
{
    struct Case {
        const char* name;
        float x1, y1;
        bool nextStartsWhereItEnded;
    };
    // From (30, 20) up and to the left: x major orders the ends by x, y major by y.
    const Case cases[] = {
        {"slopeMinusOne", 20.0f, 30.0f, true},
        {"slopeMinusOnePointNoughtOne", 20.0f, 30.001f, false},
    };
    for (const Case& c : cases) {
        BallRig one(zmaptest::ballTool(4.0f), 0.25f, 201, 201);
        one.kernel.CutLevel(30.0f, 20.0f, kZ, c.x1, c.y1);
        EXPECT_EQ(one.kernel.moveSlope(), std::fabs((c.y1 - 20.0f) / (c.x1 - 30.0f))) << c.name;
        const auto before = one.kernel.cellsVisited();
        one.kernel.CutLevel(30.0f, 20.0f, kZ, 35.0f, 28.0f);  // starts at (30, 20)
        BallRig fresh(zmaptest::ballTool(4.0f), 0.25f, 201, 201);
        fresh.kernel.CutLevel(30.0f, 20.0f, kZ, 35.0f, 28.0f);
        const bool skipped = one.kernel.cellsVisited() - before < fresh.kernel.cellsVisited();
        EXPECT_EQ(skipped, c.nextStartsWhereItEnded) << c.name;
    }
}

TEST_F(BallMoves, FarAwayOrNotANumberChangesNothing)
{
    const float nan = std::nanf("");
    rig.kernel.CutLevel(1e20f, 1e20f, -1, -1e20f, 3e19f);
    rig.kernel.CutRamp(nan, 5, -1, 10, nan, -2);
    rig.kernel.CutRamp(1e30f, 5, -1, -1e30f, 7, -2);
    rig.kernel.CutRampAlongY(1e30f, 5, -1, 1e30f, 60, -2);
    rig.kernel.CutPoint(-1e30f, nan, -1);
    BallRig analytic(zmaptest::ballTool(10.0f), 0.25f, 201, 201, 0.0f, true);
    analytic.kernel.CutPoint(1e30f, 25, -1);
    analytic.kernel.CutPoint(25, -1e30f, -1);
    analytic.kernel.CutPoint(nan, 25, -1);
    for (const BallRig* grid : {&rig, &analytic}) {
        for (int row = 0; row < 201; ++row) {
            for (int column = 0; column < 201; ++column) {
                ASSERT_EQ(grid->at(column, row), 0.0f) << column << "," << row;
            }
        }
    }
}

TEST(RoundKernels, BullNoseOfTheToolRadiusCutsTheBallsGrid)
{
    zmaptest::PathMix mix;
    mix.low = 5.0f;
    mix.high = 55.0f;
    mix.level = 0.7f;
    mix.ramp = 0.0f;  // the two lead a ramp's contact point differently
    mix.minArcRadius = 0.5f;
    zmaptest::ProgramRecords path;
    zmaptest::generatePath(path, 2000, mix, 42);
    for (const bool analytic : {true, false}) {
        BallRig ball(zmaptest::ballTool(4.0f), 0.25f, 241, 241, 0.0f, analytic);
        BullNoseRig round(zmaptest::bullNoseTool(4.0f, 2.0f), 0.25f, 241, 241, 0.0f, analytic);
        for (GridRig* rig : {static_cast<GridRig*>(&ball), static_cast<GridRig*>(&round)}) {
            rig->setup.path = {path.items, path.lines, path.arcs, {}};
            rig->cutKernel().Setup(rig->setup);
            ASSERT_EQ(rig->cutKernel().BeginCut(), zmap::kCutEndOfPath);
        }
        EXPECT_EQ(cellsOf(ball), cellsOf(round)) << (analytic ? "analytic" : "profile");
    }
}

// Two passes of a contour at two depths meet at P, off its cell's centre: the first comes
// to P on a slant and goes on along x; after a step down and a move along y at the second
// depth the second comes back to P on a slant and ends there. A stamp was laid at P (at the
// first depth) and the last axis move was at the second: neither may stand for the second
// pass's stamp at P.
struct MeetingCase {
    const char* name;
    std::function<std::unique_ptr<GridRig>()> makeRig;
    zmaptest::Profile profile;
};

void PrintTo(const MeetingCase& c, std::ostream* out) { *out << c.name; }

template <class Rig>
std::function<std::unique_ptr<GridRig>()> meetingRig(zmap::ToolShape tool, bool analyticStamps)
{
    return [tool, analyticStamps] { return std::make_unique<Rig>(tool, 0.25f, 160, 120, 0.0f, analyticStamps); };
}

class PassesMeetingAtAPoint : public testing::TestWithParam<MeetingCase> {};

TEST_P(PassesMeetingAtAPoint, TheDeeperPassIsCutToItsDepthWhereItEnds)
{
    const MeetingCase& c = GetParam();
    const std::unique_ptr<GridRig> rig = c.makeRig();
    constexpr float kPx = 20.1f;
    constexpr float kPy = 15.1f;
    zmaptest::ProgramRecords path;
    path.line(10.1f, 10.1f, 1.0f, 10.1f, 10.1f, -1.0f);
    path.line(10.1f, 10.1f, -1.0f, kPx, kPy, -1.0f);
    path.line(kPx, kPy, -1.0f, 30.1f, kPy, -1.0f);
    path.line(30.1f, kPy, -1.0f, 30.1f, kPy, -2.0f);
    path.line(30.1f, kPy, -2.0f, 30.1f, 25.1f, -2.0f);
    path.line(30.1f, 25.1f, -2.0f, kPx, kPy, -2.0f);
    rig->setup.path = {path.items, path.lines, path.arcs, {}};
    rig->cutKernel().Setup(rig->setup);
    ASSERT_EQ(rig->cutKernel().BeginCut(), zmap::kCutEndOfPath);

    // What the tool shrunk by two cells, swept at fine steps, must at least have cut.
    const float cell = rig->cell;
    const int columns = rig->setup.columns;
    const int rows = rig->setup.rows;
    const float reach = zmaptest::reachOf(rig->footprint);
    const auto shrunk = [cell](float d) { return d + 2.0f * cell; };
    std::vector<float> inner(static_cast<std::size_t>(columns * rows), 0.0f);
    for (const nc::PathLine& l : path.lines) {
        const float length = std::hypot(l.endX - l.startX, l.endY - l.startY);
        const int steps = std::max(1, static_cast<int>(std::ceil(2.0f * length / cell)));
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            const zmaptest::Sample s{l.startX + t * (l.endX - l.startX), l.startY + t * (l.endY - l.startY),
                                     l.startZ + t * (l.endZ - l.startZ)};
            zmaptest::stampReference(inner, columns, rows, cell, s, reach, c.profile, shrunk, 0.0f);
        }
    }
    int shallow = 0;
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col) {
            const float wanted = inner[static_cast<std::size_t>(r * columns + col)];
            if (rig->at(col, r) > wanted + 1e-4f && shallow++ == 0) {
                ADD_FAILURE() << "cell " << col << "," << r << " at " << rig->at(col, r) << " above " << wanted;
            }
        }
    }
    EXPECT_EQ(shallow, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, PassesMeetingAtAPoint,
    testing::Values(
        MeetingCase{"BallProfile", meetingRig<BallRig>(zmaptest::ballTool(4.0f), false), zmaptest::ballProfile(2.0f)},
        MeetingCase{"BallAnalytic", meetingRig<BallRig>(zmaptest::ballTool(4.0f), true), zmaptest::ballProfile(2.0f)},
        MeetingCase{"BullNoseProfile", meetingRig<BullNoseRig>(zmaptest::bullNoseTool(4.0f, 0.5f), false),
                    zmaptest::bullNoseProfile(0.5f)(2.0f)},
        MeetingCase{"BullNoseAnalytic", meetingRig<BullNoseRig>(zmaptest::bullNoseTool(4.0f, 0.5f), true),
                    zmaptest::bullNoseProfile(0.5f)(2.0f)}),
    [](const testing::TestParamInfo<MeetingCase>& info) { return std::string(info.param.name); });

// A stamp over a pocket cut deeper finds its rows cut already, and the kernel remembers
// them so. Once the cells are raised again and the kernel forgets, or once it cuts other
// rows (of another size too), the same stamp must cut as on a fresh grid.
TEST(RoundKernels, StampAfterRaisedCellsOrOtherRowsCutsAsOnAFreshGrid)
{
    struct Case {
        const char* name;
        bool analytic;
        bool bullNose;
        bool otherRows;  // else the cells are raised and the kernel told to forget
        int otherSide;   // the other grid's columns and rows
        float lastY;     // where the last stamp is laid (on rows the first grid lacks)
    };
    const Case cases[] = {
        {"ball profile, raised", false, false, false, 201, 25.0f},
        {"bull-nose profile, raised", false, true, false, 201, 25.0f},
        {"ball analytic, raised", true, false, false, 201, 25.0f},
        {"ball profile, other rows", false, false, true, 201, 25.0f},
        {"bull-nose profile, other rows", false, true, true, 201, 25.0f},
        {"bull-nose profile, larger other rows", false, true, true, 241, 55.0f},
    };
    const auto rigOf = [](const Case& c, int side) -> std::unique_ptr<GridRig> {
        if (c.bullNose) {
            return std::make_unique<BullNoseRig>(zmaptest::bullNoseTool(10.0f, 2.0f), 0.25f, side, side, 0.0f,
                                                 c.analytic);
        }
        return std::make_unique<BallRig>(zmaptest::ballTool(10.0f), 0.25f, side, side, 0.0f, c.analytic);
    };
    for (const Case& c : cases) {
        const std::unique_ptr<GridRig> fresh = rigOf(c, c.otherSide);
        fresh->cutKernel().CutPoint(25.1f, c.lastY, -3.0f);
        const std::unique_ptr<GridRig> rig = rigOf(c, 201);
        zmap::CCutKernel& kernel = rig->cutKernel();
        for (float y = 15.0f; y <= 35.0f; y += 2.5f) {
            kernel.CutLevelAlongX(10.0f, y, -8.0f, 40.0f, y);
        }
        kernel.CutPoint(25.1f, 25.0f, -3.0f);  // lowers nothing: the pocket lies deeper
        ASSERT_LE(rig->at(100, 100), -7.5f) << c.name;
        zmap::HeightRows other;
        if (c.otherRows) {
            other.allocate(c.otherSide, c.otherSide, 0.0f, zmap::defaultRowAllocator());
            rig->setup.grid = other.rows();
            rig->setup.columns = c.otherSide;
            rig->setup.rows = c.otherSide;
            kernel.Setup(rig->setup);
        } else {
            for (int r = 0; r < 201; ++r) {
                std::fill_n(rig->grid.row(r), 201, 0.0f);
            }
            kernel.ForgetLoweredCells();
        }
        kernel.CutPoint(25.1f, c.lastY, -3.0f);
        std::vector<float> cut;
        if (!c.otherRows) {
            cut = cellsOf(*rig);
        } else {
            for (int r = 0; r < c.otherSide; ++r) {
                cut.insert(cut.end(), other.row(r), other.row(r) + c.otherSide);
            }
        }
        EXPECT_EQ(cut, cellsOf(*fresh)) << c.name;
    }
}

}  // namespace
