#include "zmap/cut_kernel.h"

#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/recording_display.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zmap::CCutKernel;
using zmaptest::FlatRig;

TEST(CutKernelHelpers, RoundToCellRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(CCutKernel::RoundToCell(2.5f, 2), 3);
    EXPECT_EQ(CCutKernel::RoundToCell(-2.5f, -2), -3);
    EXPECT_EQ(CCutKernel::RoundToCell(2.49f, 2), 2);
    EXPECT_EQ(CCutKernel::RoundToCell(-0.4f, 0), 0);
}

TEST(CutKernelHelpers, ArcStepStandsOffTheCircleByAQuarterCellAtMost)
{
    // Entries of a thousandth of a turn; a step of g entries stands off r (1 - cos(g pi / 1000)).
    const auto standOff = [](float radius, int entries) {
        return radius * (1.0 - std::cos(entries * std::acos(-1.0) / 1000.0));
    };
    for (const auto& [radius, cell] : {std::pair{10.0f, 0.25f}, std::pair{0.5f, 0.005f}, std::pair{2.0f, 0.005f},
                                       std::pair{50.0f, 0.1f}, std::pair{400.0f, 0.25f}, std::pair{1.0f, 0.5f}}) {
        const int entries = CCutKernel::ArcStepEntries(radius, cell);
        ASSERT_GE(entries, 4) << "r " << radius;
        ASSERT_LE(entries, 40) << "r " << radius;
        // The longest step that stands off no more (the finest the table has when none does).
        EXPECT_TRUE(entries == 4 || standOff(radius, entries) <= cell / 4.0) << "r " << radius;
        EXPECT_TRUE(entries == 40 || standOff(radius, entries + 1) > cell / 4.0) << "r " << radius;
    }
}

struct BoxCase {
    float a0, a1, radius;
    float xLo, xHi, yLo, yHi;
};

TEST(CutKernelHelpers, GrowArcBoxTakesInTheExtremesTheArcPasses)
{
    const float pi = std::acos(-1.0f);
    const BoxCase cases[] = {
        {0.0f, pi / 2, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
        {pi / 2, pi, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
        {pi / 4, 3 * pi / 4, 1.0f, -0.7071f, 0.7071f, 0.7071f, 1.0f},
        // R < 0, both ends on the same side in x and in y: the whole circle.
        {0.1f, 0.2f, -1.0f, -1.0f, 1.0f, -1.0f, 1.0f},
    };
    for (const BoxCase& c : cases) {
        float xa = std::cos(c.a0), ya = std::sin(c.a0), xb = std::cos(c.a1), yb = std::sin(c.a1);
        CCutKernel::GrowArcBox(&xa, &xb, &ya, &yb, 0.0f, 0.0f, c.radius);
        EXPECT_NEAR(std::min(xa, xb), c.xLo, 1e-4f) << c.a0;
        EXPECT_NEAR(std::max(xa, xb), c.xHi, 1e-4f) << c.a0;
        EXPECT_NEAR(std::min(ya, yb), c.yLo, 1e-4f) << c.a0;
        EXPECT_NEAR(std::max(ya, yb), c.yHi, 1e-4f) << c.a0;
    }
}

class FlatKernel : public testing::Test {
protected:
    FlatRig rig{10.0f, 0.25f, 201, 201};
};

TEST_F(FlatKernel, PointLowersTheDiscHalfACellInsideTheTool)
{
    ASSERT_EQ(rig.footprint.n, 40);
    rig.kernel.CutPoint(25, 25, -1);
    EXPECT_EQ(rig.at(100, 100), -1.0f);
    EXPECT_EQ(rig.at(100, 119), -1.0f);
    EXPECT_EQ(rig.at(100, 120), 0.0f);
    EXPECT_EQ(rig.at(119, 100), -1.0f);
    EXPECT_EQ(rig.at(120, 100), 0.0f);
}

TEST_F(FlatKernel, LevelMoveAlongXCutsTheToolWideBandAndBothEnds)
{
    rig.kernel.CutLevelAlongX(10, 25, -2, 40, 25);
    for (int column = 40; column <= 160; ++column) {
        for (int row = 80; row <= 120; ++row) {
            ASSERT_EQ(rig.at(column, row), -2.0f) << column << "," << row;
        }
    }
    EXPECT_EQ(rig.at(21, 100), -2.0f);
    EXPECT_EQ(rig.at(20, 100), -2.0f);  // the footprint's rim
    EXPECT_EQ(rig.at(19, 100), 0.0f);
    EXPECT_EQ(rig.at(100, 121), 0.0f);
    EXPECT_EQ(rig.at(100, 79), 0.0f);
}

TEST_F(FlatKernel, LevelMoveAlongYIsTheSameTurned)
{
    rig.kernel.CutLevelAlongY(25, 40, -2, 25, 10);
    EXPECT_EQ(rig.at(100, 40), -2.0f);
    EXPECT_EQ(rig.at(80, 100), -2.0f);
    EXPECT_EQ(rig.at(120, 100), -2.0f);
    EXPECT_EQ(rig.at(121, 100), 0.0f);
    EXPECT_EQ(rig.at(100, 20), -2.0f);
    EXPECT_EQ(rig.at(100, 19), 0.0f);
}

TEST_F(FlatKernel, PlungeLaysOneDiscAtTheBottomPlusTheRampOffset)
{
    rig.setup.rampZOffset = 0.01f;
    rig.kernel.Setup(rig.setup);
    rig.kernel.BuildTables();
    rig.kernel.CutRampAlongX(25, 25, 0, 25, 25, -3);
    EXPECT_FLOAT_EQ(rig.at(100, 100), -2.99f);
    EXPECT_FLOAT_EQ(rig.at(100, 119), -2.99f);
    EXPECT_EQ(rig.at(100, 120), 0.0f);
}

TEST_F(FlatKernel, RampNeverCutsBelowItsLowerEnd)
{
    rig.kernel.CutRamp(10, 10, -1, 40, 30, -4);
    float lowest = 0.0f;
    for (int row = 0; row < 201; ++row) {
        for (int column = 0; column < 201; ++column) {
            lowest = std::min(lowest, rig.at(column, row));
        }
    }
    EXPECT_FLOAT_EQ(lowest, -4.0f);
    EXPECT_FLOAT_EQ(rig.at(160, 120), -4.0f);
    // Halfway the tool bottom is at -2.5; a cell on the line there is cut about that deep
    // (lower, since the tool's rim behind it was already deeper).
    EXPECT_LT(rig.at(100, 80), -2.5f);
    EXPECT_GT(rig.at(100, 80), -2.5f - 5.0f * 3.0f / 36.06f - 0.01f);
}

TEST_F(FlatKernel, NegativeSlopeLeavesThePositiveSlope)
{
    rig.kernel.CutLevel(10, 30, -1, 30, 20);
    EXPECT_FLOAT_EQ(rig.kernel.moveSlope(), 0.5f);
    EXPECT_EQ(rig.at(80, 100), -1.0f);  // on the line at x = 20, y = 25
}

TEST_F(FlatKernel, StampsHalfOffTheGridChangeOnlyTheCellsOnIt)
{
    rig.kernel.CutPoint(0, 0, -1);
    rig.kernel.StampAtPoint(-100, -100, -1);
    rig.kernel.CutLevel(-20, -20, -1, 1000, 3);
    EXPECT_EQ(rig.at(0, 0), -1.0f);
    EXPECT_EQ(rig.at(19, 0), -1.0f);
}

TEST_F(FlatKernel, MovesFarBeyondTheGridOrWithoutNumbersChangeNothing)
{
    const float nan = std::nanf("");
    rig.kernel.CutLevel(1e20f, 1e20f, -1, -1e20f, 3e19f);
    rig.kernel.CutRamp(nan, 5, -1, 10, nan, -2);
    rig.kernel.CutPoint(-1e30f, nan, -1);
    rig.kernel.CutArcCcw(1e20f, 0, -1, 0, 1e20f, -1, 0, 0, 0, 1e20f, 0.0f, 1.5f);
    for (int row = 0; row < 201; row += 10) {
        for (int column = 0; column < 201; column += 10) {
            ASSERT_EQ(rig.at(column, row), 0.0f);
        }
    }
}

TEST_F(FlatKernel, MoveThatContinuesTheLastOneDoesNotLayItsStartAgain)
{
    int footprintCells = 0;
    for (int j = 0; j <= rig.footprint.n; ++j) {
        footprintCells += rig.footprint.rowEnds[j] - rig.footprint.rowStarts[j] + 1;
    }
    rig.kernel.CutLevelAlongX(10, 25, -1, 20, 25);
    const auto first = rig.kernel.cellsVisited();
    rig.kernel.CutLevelAlongX(20, 25, -1, 30, 25);  // starts where the first ended, same z
    const auto continued = rig.kernel.cellsVisited() - first;
    rig.kernel.CutLevelAlongX(20, 25, -2, 30, 25);  // same cells one level deeper: both ends
    const auto deeper = rig.kernel.cellsVisited() - first - continued;
    EXPECT_EQ(deeper - continued, static_cast<std::uint64_t>(footprintCells));
    EXPECT_EQ(rig.at(80, 100), -2.0f);
}

TEST_F(FlatKernel, DiscTablesFollowTheTool)
{
    const auto& halfWidths = rig.kernel.discHalfWidths();
    ASSERT_EQ(halfWidths.size(), 41u);
    EXPECT_FLOAT_EQ(halfWidths[20], 5.0f);
    EXPECT_FLOAT_EQ(halfWidths[0], 0.0f);
    EXPECT_EQ(rig.kernel.rowLimits()[20], 20);
    EXPECT_EQ(rig.kernel.rowLimits()[0], 0);
    // trunc(sqrt(R^2 - d^2) / cell) - trunc(h / 2) at the centre row
    EXPECT_EQ(rig.kernel.discRowWidths()[20], 20 - 10);
}

// Arcs are given by the footprint's corner: the tool axis minus R in x and y.
TEST_F(FlatKernel, ShortArcCutsOnlyAtItsEndsButOneJustShortOfAFullTurnGoesAllRound)
{
    const float r = 10.0f;
    const auto cellAtAngle = [&](float angle) {
        return std::pair{zmap::CCutKernel::Round((25.0f + r * std::cos(angle)) / 0.25f),
                         zmap::CCutKernel::Round((25.0f + r * std::sin(angle)) / 0.25f)};
    };
    const auto cutArc = [&](float a0, float a1, float z) {
        rig.kernel.CutArcCcw(20 + r * std::cos(a0), 20 + r * std::sin(a0), z, 20 + r * std::cos(a1),
                             20 + r * std::sin(a1), z, 20, 20, 0, r, a0, a1);
    };
    const auto [oppositeColumn, oppositeRow] = cellAtAngle(1.0f + 3.14159f);

    cutArc(1.0f, 1.0f, -1.0f);  // no sweep: nothing
    EXPECT_EQ(rig.at(cellAtAngle(1.0f).first, cellAtAngle(1.0f).second), 0.0f);

    cutArc(1.0f, 1.001f, -1.0f);  // short: the tool at its ends, nothing across the circle
    EXPECT_EQ(rig.at(cellAtAngle(1.001f).first, cellAtAngle(1.001f).second), -1.0f);
    EXPECT_EQ(rig.at(oppositeColumn, oppositeRow), 0.0f);

    cutArc(1.0f, 0.999f, -2.0f);  // ends just before its start: all the way round through 0
    EXPECT_EQ(rig.at(oppositeColumn, oppositeRow), -2.0f);
    EXPECT_EQ(rig.at(cellAtAngle(0.0f).first, cellAtAngle(0.0f).second), -2.0f);
    EXPECT_EQ(rig.at(100, 100), 0.0f);  // the centre, 10 from the path, stays
}

// The walk over a program: pacing, frames and where it stops.
class CutPathRun : public testing::Test {
protected:
    int run(int batch)
    {
        rig.setup.path = {program.items, program.lines, program.arcs, {}};
        rig.setup.batchSize = batch;
        rig.setup.renderer = &display;
        rig.kernel.Setup(rig.setup);
        return rig.kernel.BeginCut();
    }

    FlatRig rig{4.0f, 0.25f, 81, 81};
    zmaptest::ProgramRecords program;
    zmaptest::RecordingDisplay display;
};

TEST_F(CutPathRun, BatchOfAThousandDrawsNoFrameAndNeverPauses)
{
    for (int i = 0; i < 50; ++i) {
        program.line(5, 5 + 0.1f * i, -1, 15, 5 + 0.1f * i, -1);
    }
    EXPECT_EQ(run(1000), zmap::kCutEndOfPath);
    EXPECT_EQ(display.count("drawFrame"), 0);
    EXPECT_EQ(rig.clock.sleeps, 0);
    EXPECT_EQ(rig.kernel.GetCurrentItem(), 50u);
}

TEST_F(CutPathRun, BatchOfOneGivesEveryItemAtLeastFortyMilliseconds)
{
    for (int i = 0; i < 25; ++i) {
        program.line(5, 5, -0.1f * i, 10, 10, -0.1f * i - 0.1f);
    }
    const std::int64_t start = rig.clock.now;
    EXPECT_EQ(run(1), zmap::kCutEndOfPath);
    EXPECT_GE(rig.clock.now - start, 40 * 25);
    // No frame before the first item: the tool has no position yet.
    EXPECT_EQ(display.count("drawFrame"), 24);
}

TEST_F(CutPathRun, ToolChangeStopsOnTheToolChangeItem)
{
    program.line(5, 5, -1, 10, 5, -1);
    program.toolChange(3);
    program.line(5, 5, -1, 10, 5, -1);
    EXPECT_EQ(run(1000), zmap::kCutToolChange);
    EXPECT_EQ(rig.kernel.GetCurrentItem(), 1u);
}

TEST_F(CutPathRun, StartBeyondTheItemsCutsNothing)
{
    program.line(5, 5, -1, 10, 5, -1);
    rig.setup.startItem = 1;
    EXPECT_EQ(run(1000), zmap::kCutEndOfPath);
    EXPECT_EQ(rig.at(20, 20), 0.0f);
}

TEST_F(CutPathRun, RecordIndexBeyondItsArrayIsPassedOver)
{
    program.line(5, 5, -1, 10, 5, -1);
    program.items.push_back({nc::kItemFeed, 99, 0, 0});
    program.items.push_back({nc::kItemCcwArc, 5, 0, 0});
    EXPECT_EQ(run(1000), zmap::kCutEndOfPath);
    EXPECT_EQ(rig.kernel.GetCurrentItem(), 3u);
}

TEST_F(CutPathRun, MovesBelowTheTopReportTheirExtentGridLocal)
{
    rig.setup.cutMinX = 100;
    rig.setup.cutMinY = 200;
    program.line(105, 205, 1, 110, 205, 1);  // above the top: no extent
    program.line(105, 205, -1, 110, 207, -1);
    program.point(108, 208, -2);
    EXPECT_EQ(run(1000), zmap::kCutEndOfPath);
    ASSERT_EQ(display.extents.size(), 2u);
    EXPECT_EQ(display.extents[0].xa, 5.0f);
    EXPECT_EQ(display.extents[0].yb, 7.0f);
    EXPECT_EQ(display.extents[1].xa, 8.0f);
    EXPECT_EQ(display.extents[1].yb, 8.0f);
    EXPECT_EQ(display.count("requestFrame"), 0);
}

// A kernel that only writes down which move routine each item reaches, and with what.
class DispatchLog final : public zmap::CCutKernel {
public:
    int BeginCut() override
    {
        m_runFlag = true;
        return CutPath();
    }
    void CutLevel(float x0, float y0, float z, float x1, float y1) override { log("level", {x0, y0, z, x1, y1}); }
    void LevelAlongAxis(zmap::SweepAxis axis, float x0, float y0, float z, float x1, float y1) override
    {
        log(axis.alongY ? "levelY" : "levelX", {x0, y0, z, x1, y1});
    }
    void CutRamp(float x0, float y0, float z0, float x1, float y1, float z1) override
    {
        log("ramp", {x0, y0, z0, x1, y1, z1});
    }
    void RampAlongAxis(zmap::SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1) override
    {
        log(axis.alongY ? "rampY" : "rampX", {x0, y0, z0, x1, y1, z1});
    }
    void CutPoint(float x, float y, float z) override { log("point", {x, y, z}); }
    void CutLevelArc(const LevelArc& arc) override { log("arc", {arc.x0, arc.y0, arc.z, arc.x1, arc.y1}); }

    std::vector<std::pair<std::string, std::vector<float>>> calls;

private:
    void log(const char* name, std::vector<float> args) { calls.emplace_back(name, std::move(args)); }
};

TEST(CutPathDispatch, EachItemReachesItsRoutineInGridLocalCoordinates)
{
    zmaptest::ProgramRecords program;
    program.line(101, 202, -1, 105, 202.0005f, -1);                 // y within 0.001: along x
    program.line(101, 202, -1, 101.0005f, 202.0005f, -1);           // a null move: along x too
    program.line(101, 202, -1, 101.0005f, 206, -1);                 // x within 0.001: along y
    program.line(101, 202, -1, 104, 206, -1);                       // general
    program.line(101, 202, -1, 101, 202, std::nextafter(-1.0f, 0.0f));  // z differs in the last bit
    program.line(101, 202, -1, 101.0005f, 206, -3);
    program.line(101, 202, -1, 104, 206, -3, nc::kItemRapid);
    program.point(103, 204, -2);
    program.items.push_back({nc::kItemProgramEnd, -1, -1, 0});      // passed over
    FlatRig rig(4.0f, 0.25f, 81, 81);
    rig.setup.cutMinX = 100;
    rig.setup.cutMinY = 200;
    rig.setup.path = {program.items, program.lines, {}, {}};
    DispatchLog kernel;
    kernel.Setup(rig.setup);
    EXPECT_EQ(kernel.BeginCut(), zmap::kCutEndOfPath);
    const std::vector<std::string> expected{"levelX", "levelX", "levelY", "level", "rampX", "rampY", "ramp", "point"};
    ASSERT_EQ(kernel.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kernel.calls[i].first, expected[i]) << i;
    }
    EXPECT_EQ(kernel.calls[3].second, (std::vector<float>{1, 2, -1, 4, 6}));
    EXPECT_EQ(kernel.calls[7].second, (std::vector<float>{3, 4, -2}));
}

// A quarter circle in the ZX plane from (10, 5, 0) down to (15, 5, -5) about (15, 5, 0):
// seen from above a straight path along x, cut as ramps along x at its own y.
TEST(CutPathDispatch, ArcOutsideTheXYPlaneReachesTheStraightMovesBetweenItsPoints)
{
    zmaptest::ProgramRecords program;
    nc::PathArc arc;
    arc.startX = 10;
    arc.startY = 5;
    arc.startZ = 0;
    arc.endX = 15;
    arc.endY = 5;
    arc.endZ = -5;
    arc.centreX = 15;
    arc.centreY = 5;
    arc.centreZ = 0;
    arc.radius = 5;
    arc.startAngle = 4.712389f;  // from Z toward X: the start lies at -X of the centre
    arc.endAngle = 3.1415927f;
    arc.plane = nc::kPlaneZX;
    program.arc(arc, true);
    arc.plane = nc::kPlaneXY;  // the same record in the XY plane: one level arc
    arc.endZ = 0;
    program.arc(arc, true);
    FlatRig rig(4.0f, 0.25f, 81, 81);
    rig.setup.path = {program.items, {}, program.arcs, {}};
    DispatchLog kernel;
    kernel.Setup(rig.setup);
    EXPECT_EQ(kernel.BeginCut(), zmap::kCutEndOfPath);
    ASSERT_GE(kernel.calls.size(), 5u);
    float x = 10;
    float z = 0;
    for (std::size_t i = 0; i + 1 < kernel.calls.size(); ++i) {
        const auto& [name, args] = kernel.calls[i];
        ASSERT_EQ(name, "rampX") << i;
        EXPECT_EQ(args[0], x) << i;  // each step starts where the last ended
        EXPECT_EQ(args[2], z) << i;
        EXPECT_EQ(args[1], 5.0f) << i;
        EXPECT_EQ(args[4], 5.0f) << i;
        EXPECT_LT(args[5], z) << i;  // down all the way
        x = args[3];
        z = args[5];
    }
    EXPECT_EQ(x, 15.0f);
    EXPECT_EQ(z, -5.0f);
    EXPECT_EQ(kernel.calls.back().first, "arc");
}

TEST(CutPathDispatch, ClockwiseArcIsCutAsTheCounterClockwiseArcBack)
{
    // A quarter circle of radius 5 about (20, 20), clockwise from 90 to 0 degrees.
    zmaptest::ProgramRecords program;
    nc::PathArc arc;
    arc.startX = 20;
    arc.startY = 25;
    arc.endX = 25;
    arc.endY = 20;
    arc.startZ = arc.endZ = -1;
    arc.centreX = 20;
    arc.centreY = 20;
    arc.radius = 5;
    arc.startAngle = 1.5707964f;
    arc.endAngle = 0.0f;
    program.arc(arc, true);
    FlatRig clockwise(4.0f, 0.25f, 201, 201);
    clockwise.setup.path = {std::span(program.items).first(1), {}, std::span(program.arcs).first(1), {}};
    clockwise.kernel.Setup(clockwise.setup);
    ASSERT_EQ(clockwise.kernel.BeginCut(), zmap::kCutEndOfPath);
    // Both walks lay the tool at both ends and the band between them.
    const float corner = clockwise.footprint.toolRadius;
    FlatRig counter(4.0f, 0.25f, 201, 201);
    counter.kernel.CutArcCcw(25 - corner, 20 - corner, -1, 20 - corner, 25 - corner, -1, 20 - corner, 20 - corner, 0, 5,
                             0.0f, 1.5707964f);
    for (int row = 0; row < 201; ++row) {
        for (int column = 0; column < 201; ++column) {
            ASSERT_EQ(clockwise.at(column, row), counter.at(column, row)) << column << "," << row;
        }
    }
    const int mid = CCutKernel::Round((20 + 5 * 0.7071f) / 0.25f);
    EXPECT_EQ(clockwise.at(mid, mid), -1.0f);
}

// Stops the kernel from the renderer, the way the UI thread's Stop lands between items.
class HaltingDisplay final : public zmaptest::RecordingDisplay {
public:
    void drawFrame(float x, float y, float z) override
    {
        RecordingDisplay::drawFrame(x, y, z);
        if (++frames == 3) {
            kernel->Halt();
        }
    }
    zmap::CCutKernel* kernel = nullptr;
    int frames = 0;
};

TEST_F(CutPathRun, HaltedKernelStopsBeforeTheNextItem)
{
    for (int i = 0; i < 10; ++i) {
        program.line(5, 5, -1, 10, 5, -1);
    }
    HaltingDisplay halting;
    halting.kernel = &rig.kernel;
    rig.setup.path = {std::span(program.items).first(10), std::span(program.lines).first(10), {}, {}};
    rig.setup.batchSize = 1;
    rig.setup.renderer = &halting;
    rig.kernel.Setup(rig.setup);
    EXPECT_EQ(rig.kernel.BeginCut(), zmap::kCutStopped);
    // Item 3 was under way when the stop came; item 4 is the first one left uncut.
    EXPECT_EQ(rig.kernel.GetCurrentItem(), 4u);
}

}  // namespace
