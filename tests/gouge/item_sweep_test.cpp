// Which kernel routine each path item reaches through the sweepers' one dispatch, with
// what lift, base and region mark: a kernel that writes its calls down.

#include "gouge/item_sweep.h"
#include "tests/zmap/cut_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Records every move routine it is given, in grid-local numbers.
class CallLog final : public zmap::CCutKernel {
public:
    // Reports the failed code instead of beginning a cut; this kernel holds no grid and only keeps
    // a log of the move routines it is handed.
    int BeginCut() override { return zmap::kCutFailed; }
    void CutLevel(float x0, float y0, float z, float x1, float y1) override
    {
        // Each routine appends its label and its arguments in call order, so a case's expected
        // text pins down both which routine the dispatch chose and the numbers it passed.
        add("level", {x0, y0, z, x1, y1});
    }
    void CutRamp(float x0, float y0, float z0, float x1, float y1, float z1) override
    {
        add("ramp", {x0, y0, z0, x1, y1, z1});
    }
    void LevelAlongAxis(zmap::SweepAxis axis, float x0, float y0, float z, float x1, float y1) override
    {
        // The label records the axis flag, so "level along x" and "level along y" tell apart the
        // two axis-aligned choices the dispatch can make.
        add(axis.alongY ? "level along y" : "level along x", {x0, y0, z, x1, y1});
    }
    void RampAlongAxis(zmap::SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1) override
    {
        add(axis.alongY ? "ramp along y" : "ramp along x", {x0, y0, z0, x1, y1, z1});
    }
    void CutPoint(float x, float y, float z) override { add("point", {x, y, z}); }
    // Hands back the log and empties it, so each sweepItem call is checked on its own calls only;
    // an empty result means no routine was reached.
    std::string take() { return std::exchange(m_log, std::string()); }

protected:
    // Logs start, end, then z, which is a different order from the level line, where z comes
    // third.
    void CutLevelArc(const LevelArc& arc) override { add("level arc", {arc.x0, arc.y0, arc.x1, arc.y1, arc.z}); }

private:
    // Rounds every value to three decimals before writing it, so float noise cannot break the text
    // comparison: 10.0009 less the origin 5 gives 5.0009, which is written as 5.001.
    void add(const char* what, std::initializer_list<float> values)
    {
        std::ostringstream out;
        // The separator goes only between entries, so the number of entries is the count of "; "
        // plus one, which the turned-arc test relies on.
        out << (m_log.empty() ? "" : "; ") << what;
        for (const float v : values) {
            out << ' ' << std::round(v * 1000.0f) / 1000.0f;
        }
        m_log += out.str();
    }
    std::string m_log;
};

// One row per dispatch case: build writes a single item at index 0, swept is the expected return,
// calls the expected log, and mark the expected region text, or "none" when the region callback is
// never invoked.
struct DispatchCase {
    const char* name;
    void (*build)(zmaptest::ProgramRecords&);
    bool swept;
    const char* calls;  // grid-local, every z lifted by 0.01 (and raised by the base 0)
    const char* mark;
};

// A quarter circle of radius 10 about (10, 10), running counter-clockwise from (20, 10) at angle 0
// to (10, 20) at a quarter turn; the two z values let cases put one end above the top.
nc::PathArc levelArc(float z0, float z1)
{
    nc::PathArc arc;
    arc.startX = 20;
    arc.startY = 10;
    arc.endX = 10;
    arc.endY = 20;
    arc.startZ = z0;
    arc.endZ = z1;
    arc.centreX = 10;
    arc.centreY = 10;
    arc.centreZ = z0;
    arc.radius = 10;
    arc.startAngle = 0;
    arc.endAngle = std::numbers::pi_v<float> / 2;
    return arc;
}

TEST(ItemSweep, EachItemReachesTheRoutineItsDirectionAndHeightsCallFor)
{
    // The 0.0009 and 0.002 offsets bracket the point where a nearly axis-aligned line stops being
    // sent to the axis routine and becomes a slanted one; items that stay at z 0 or above are not
    // swept.
    const DispatchCase cases[] = {
        {"dy 0.0009: along x", [](auto& r) { r.line(10, 10, -1, 20, 10.0009f, -1); }, true,
         "level along x 5 5 -0.99 15 5.001", "x 5..15 y 5..5.001"},
        {"dx 0.0009: along y", [](auto& r) { r.line(10, 10, -1, 10.0009f, 20, -1); }, true,
         "level along y 5 5 -0.99 5.001 15", "x 5..5.001 y 5..15"},
        {"dy 0.002: slanted", [](auto& r) { r.line(10, 10, -1, 20, 10.002f, -1); }, true,
         "level 5 5 -0.99 15 5.002", "x 5..15 y 5..5.002"},
        {"a point: along x", [](auto& r) { r.line(10, 10, -1, 10.0005f, 10.0005f, -1); }, true,
         "level along x 5 5 -0.99 5 5", "x 5..5 y 5..5"},
        {"slanted", [](auto& r) { r.line(10, 10, -1, 20, 12, -1); }, true, "level 5 5 -0.99 15 7", "x 5..15 y 5..7"},
        {"a ramp along x", [](auto& r) { r.line(10, 10, -1, 20, 10, -2); }, true,
         "ramp along x 5 5 -0.99 15 5 -1.99", "x 5..15 y 5..5"},
        {"a slanted ramp", [](auto& r) { r.line(10, 10, -1, 20, 12, -2); }, true, "ramp 5 5 -0.99 15 7 -1.99",
         "x 5..15 y 5..7"},
        {"a plunging rapid", [](auto& r) { r.line(10, 10, 5, 10, 12, -1, nc::kItemRapid); }, true,
         "ramp along y 5 5 5.01 5 7 -0.99", "x 5..5 y 5..7"},
        {"at the top", [](auto& r) { r.line(10, 10, 0, 20, 10, 0); }, false, "", "none"},
        {"a cycle leg: its end only", [](auto& r) { r.point(12, 14, -3); }, true, "point 7 9 -2.99", "x 7..7 y 9..9"},
        {"a cycle leg at the top", [](auto& r) { r.point(12, 14, 0); }, false, "", "none"},
        {"a level arc, marked to its circle", [](auto& r) { r.arc(levelArc(-1, -1), false); }, true,
         "level arc 15 5 5 15 -0.99", "x 5..15 y 5..15"},
        {"half a turn: its top reached", [](auto& r) {
             // Ending at (0, 10) makes a half turn through (10, 20), so the mark's upper y is 15
             // from that top point, not 5 from the two ends.
             nc::PathArc arc = levelArc(-1, -1);
             arc.endX = 0;
             arc.endY = 10;
             arc.endAngle = std::numbers::pi_v<float>;
             r.arc(arc, false);
         }, true, "level arc 15 5 -5 5 -0.99", "x -5..15 y 5..15"},
        {"clockwise, ending above", [](auto& r) { r.arc(levelArc(-1, 1), true); }, false, "", "none"},
        {"counter-clockwise, starting above", [](auto& r) { r.arc(levelArc(1, -1), false); }, false, "", "none"},
        {"a tool change", [](auto& r) { r.toolChange(3); }, false, "", "none"},
        // Programmed under a turn of 90 degrees about the origin: (x, y) lands on (-y, x).
        {"a turned line", [](auto& r) {
             // The line (10, 10) to (20, 10) becomes (-10, 10) to (-10, 20), which is grid-local
             // (-15, 5) to (-15, 15) and therefore runs along y.
             r.turnAboutZ(90, 0, 0);
             r.line(10, 10, -1, 20, 10, -1);
         }, true, "level along y -15 5 -0.99 -15 15", "x -15..-15 y 5..15"},
        {"a turned cycle leg", [](auto& r) {
             // (12, 14) becomes (-14, 12), which is (-19, 7) grid-local.
             r.turnAboutZ(90, 0, 0);
             r.point(12, 14, -3);
         }, true, "point -19 7 -2.99", "x -19..-19 y 7..7"},
        {"a turned level arc", [](auto& r) {
             // The start (20, 10) becomes (-10, 20) and the end (10, 20) becomes (-20, 10), giving
             // grid-local (-15, 15) and (-25, 5).
             r.turnAboutZ(90, 0, 0);
             r.arc(levelArc(-1, -1), false);
         }, true, "level arc -15 15 -25 5 -0.99", "x -25..-15 y 5..15"},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        zmaptest::ProgramRecords records;
        c.build(records);
        const nc::PathRecordsView path{records.items, records.lines, records.arcs, records.matrices};
        CallLog kernel;
        std::string mark = "none";
        // The first two values are subtracted from x and y, the third is the base added to z, and
        // the fourth lifts z by 0.01: -1 becomes -0.99.
        const gouge::ItemFrame frame{5.0f, 5.0f, 0.0f, 0.01f, 0.0f};
        const bool swept = gouge::sweepItem(kernel, path, 0, frame, true, [&](float x1, float x2, float y1, float y2) {
            // Sorting each pair with min and max keeps the mark text the same whichever order the
            // ends are passed in.
            const auto r = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
            std::ostringstream out;
            out << "x " << r(std::min(x1, x2)) << ".." << r(std::max(x1, x2)) << " y " << r(std::min(y1, y2)) << ".."
                << r(std::max(y1, y2));
            mark = out.str();
        });
        EXPECT_EQ(swept, c.swept);
        EXPECT_EQ(kernel.take(), c.calls);
        EXPECT_EQ(mark, c.mark);
    }
}

// Worked numbers: x is 10 + 5 sin(angle) and z is 5 cos(angle), so the ends are at x 12.397 and
// 7.603 with z -4.388; after the turn they become x -10 with y 12.397 and 7.603, which is
// grid-local y 7.397 and 2.603.
TEST(ItemSweep, AnArcTurnedOutOfItsPlaneIsSweptAsItsStepsWhereTheTurnPutsThem)
{
    // A bowl in the ZX plane at y 10 (angles from z toward x), turned 90 degrees about z:
    // it lies across y at x -10, 4.39 deep at its ends.
    nc::PathArc arc;
    const float pi = std::numbers::pi_v<float>;
    arc.startAngle = pi - 0.5f;
    arc.endAngle = pi + 0.5f;
    arc.centreX = 10;
    arc.centreY = 10;
    arc.centreZ = 0;
    arc.startX = 10 + 5 * std::sin(arc.startAngle);
    arc.endX = 10 + 5 * std::sin(arc.endAngle);
    arc.startY = arc.endY = 10;
    arc.startZ = 5 * std::cos(arc.startAngle);
    arc.endZ = 5 * std::cos(arc.endAngle);
    arc.radius = 5;
    arc.plane = nc::kPlaneZX;
    zmaptest::ProgramRecords records;
    records.turnAboutZ(90, 0, 0);
    records.arc(arc, false);
    const nc::PathRecordsView path{records.items, records.lines, records.arcs, records.matrices};
    CallLog kernel;
    std::string mark = "none";
    ASSERT_TRUE(gouge::sweepItem(kernel, path, 0, {5.0f, 5.0f, 0.0f, 0.01f, 0.0f}, true,
                                 [&](float x1, float x2, float y1, float y2) {
                                     std::ostringstream out;
                                     out << std::round(x1 * 1000) / 1000 << ".." << std::round(x2 * 1000) / 1000
                                         << " " << std::round(y1 * 1000) / 1000 << ".."
                                         << std::round(y2 * 1000) / 1000;
                                     mark = out.str();
                                 }));
    EXPECT_EQ(mark, "-15..-15 2.603..7.397");
    // Every step runs along y at grid-local x -15, from y 7.397 down to 2.603.
    const std::string calls = kernel.take();
    // Group 2 is a step's start y and group 3 its end y; the optional last number is the end z
    // that only ramps carry.
    const std::regex step(R"((ramp|level) along y -15 ([-0-9.]+) [-0-9.]+ -15 ([-0-9.]+)( [-0-9.]+)?)");
    int steps = 0;
    float firstY = 0, lastY = 0;
    for (std::sregex_iterator it(calls.begin(), calls.end(), step), end; it != end; ++it, ++steps) {
        if (steps == 0) {
            firstY = std::stof((*it)[2]);
        }
        lastY = std::stof((*it)[3]);
    }
    EXPECT_GT(steps, 2) << calls;
    // Matching the step count against the entry count shows that every logged call is an along-y
    // step and no other routine was reached.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), ';') + 1, steps) << calls;
    EXPECT_NEAR(firstY, 7.397f, 0.002f);
    EXPECT_NEAR(lastY, 2.603f, 0.002f);
}

TEST(ItemSweep, TheShankAndHolderBaseRaisesTheMoveBeforeItsSkipTest)
{
    zmaptest::ProgramRecords records;
    records.line(10, 10, -5, 20, 10, -5);
    const nc::PathRecordsView path{records.items, records.lines, records.arcs, records.matrices};
    CallLog kernel;
    const auto none = [](float, float, float, float) {};
    // A base of 4 lifts z -5 to -1 before the skip test, so the move is swept and logged at -0.99;
    // a base of 5 brings it to 0, the top, and it is skipped.
    EXPECT_TRUE(gouge::sweepItem(kernel, path, 0, {0, 0, 4.0f, 0.01f, 0.0f}, false, none));
    EXPECT_EQ(kernel.take(), "level along x 10 10 -0.99 20 10");
    EXPECT_FALSE(gouge::sweepItem(kernel, path, 0, {0, 0, 5.0f, 0.01f, 0.0f}, false, none));
    // The records hold only item 0, so index 1 gives false and leaves the log empty.
    EXPECT_FALSE(gouge::sweepItem(kernel, path, 1, {0, 0, 0.0f, 0.01f, 0.0f}, false, none));  // no such item
    EXPECT_EQ(kernel.take(), "");
}

}  // namespace
