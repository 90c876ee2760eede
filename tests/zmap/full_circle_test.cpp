// A full circle given by its centre, followed from the interpreter's record through the
// drawn polyline to the cut grid: each reader must see one whole turn.

#include "kernel_rig.h"
#include "run_fixture.h"

#include "simulate/arc_vertices.h"
#include "simulate/unit_circle_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

const simulate::UnitCircleTable& circle()
{
    // The table is built once, on the first call, and shared by every test.
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

std::string number(double v)
{
    char text[32];
    // The coordinates are written to four decimals, the form the program text uses.
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

struct Case {
    const char* name;
    // The second character tells the direction: '2' means clockwise.
    const char* code;  // G2 or G3
    double startAngle;
    double radius;
};

// The program: from the origin, once round a centre placed so that the origin lies at
// the given angle about it.
std::string fullCircleProgram(const Case& c, double rise = 0.0)
{
    const double i = -c.radius * std::cos(c.startAngle);
    const double j = -c.radius * std::sin(c.startAngle);
    // The end is the start point, so the move is one whole turn.
    std::string program = "%\nG0 X0 Y0 Z0\n" + std::string(c.code) + " X0 Y0";
    // Z is added only for a rise, which turns the circle into a helix.
    if (rise != 0.0) program += " Z" + number(rise);
    return program + " I" + number(i) + " J" + number(j) + " F100\n";
}

simulate::ArcSpan spanOf(const nc::PathArc& a, bool clockwise)
{
    // The drawing takes a clockwise arc with its ends exchanged.
    simulate::ArcSpan s;
    s.start = clockwise ? simulate::Point3f{a.endX, a.endY, a.endZ} : simulate::Point3f{a.startX, a.startY, a.startZ};
    s.end = clockwise ? simulate::Point3f{a.startX, a.startY, a.startZ} : simulate::Point3f{a.endX, a.endY, a.endZ};
    s.centre = {a.centreX, a.centreY, a.centreZ};
    // The radius is copied as recorded; the test below expects it to be negative for a full
    // circle.
    s.radius = a.radius;
    s.startAngle = clockwise ? a.endAngle : a.startAngle;
    s.endAngle = clockwise ? a.startAngle : a.endAngle;
    s.plane = a.plane;
    return s;
}

double length(const std::vector<simulate::Point3f>& points)
{
    // The segments are summed in double, so the float points add no error to the length.
    double total = 0.0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        total += std::hypot(double(points[k].x) - points[k - 1].x, double(points[k].y) - points[k - 1].y,
                            double(points[k].z) - points[k - 1].z);
    }
    return total;
}

class FullCircle : public testing::TestWithParam<Case> {};

TEST_P(FullCircle, IsDrawnClosedAndCutAllRound)
{
    const Case c = GetParam();
    nctest::Interpreter nc;
    const auto out = nc.Run(fullCircleProgram(c));
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.results.arcs.size(), 1u);
    const nc::PathArc& arc = out.results.arcs[0];
    const bool clockwise = c.code[1] == '2';
    // Equal start and end angles, together with a negative radius, are how the record marks a full
    // turn.
    EXPECT_EQ(arc.startAngle, arc.endAngle);
    EXPECT_LT(arc.radius, 0.0f);

    std::vector<simulate::Point3f> points;
    simulate::CcwArc(circle(), spanOf(arc, clockwise), 1.0f, points);
    ASSERT_GE(points.size(), 3u);
    // The first and last points must be equal, so the drawn polyline closes.
    EXPECT_EQ(points.front(), points.back());
    EXPECT_NEAR(length(points), kTwoPi * c.radius, 0.01 * kTwoPi * c.radius);

    // The cut: a tool of radius 2 round a centre in the middle of the grid.
    constexpr float kToolRadius = 2.0f;
    constexpr float kCell = 0.5f;
    // The grid spans the circle plus two tool diameters, plus two cells. For example, R5 gives (10
    // + 8) / 0.5 + 2 = 38 cells a side.
    const int cells = static_cast<int>((2.0 * c.radius + 4.0 * kToolRadius) / kCell) + 2;
    zmaptest::FlatRig rig(2.0f * kToolRadius, kCell, cells, cells);
    // With 38 cells, the middle is 19 x 0.5 = 9.5.
    const float middle = static_cast<float>(cells / 2) * kCell;
    const float shiftX = middle - arc.centreX - kToolRadius;  // record to footprint corner
    const float shiftY = middle - arc.centreY - kToolRadius;
    const float depth = -1.0f;
    if (clockwise) {
        // The clockwise call takes the ends exchanged, as the drawing does in spanOf.
        rig.kernel.CutArcCw(arc.endX + shiftX, arc.endY + shiftY, depth, arc.startX + shiftX, arc.startY + shiftY,
                            depth, arc.centreX + shiftX, arc.centreY + shiftY, 0, arc.radius, arc.endAngle,
                            arc.startAngle);
    } else {
        rig.kernel.CutArcCcw(arc.startX + shiftX, arc.startY + shiftY, depth, arc.endX + shiftX, arc.endY + shiftY,
                             depth, arc.centreX + shiftX, arc.centreY + shiftY, 0, arc.radius, arc.startAngle,
                             arc.endAngle);
    }
    int ringCells = 0, uncut = 0;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const double fromCentre = std::hypot(column * kCell - middle, row * kCell - middle);
            // Cells within 1 of the circle lie inside the tool's swept band of radius 2, so every
            // one of them must reach the depth.
            if (std::fabs(fromCentre - c.radius) <= 1.0) {
                ++ringCells;
                uncut += rig.at(column, row) != depth;
            }
        }
    }
    EXPECT_GT(ringCells, 0);
    EXPECT_EQ(uncut, 0) << "of " << ringCells << " ring cells";
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    const struct {
        const char* name;
        double angle;
    } starts[] = {{"At0", 0.0}, {"At1", 1.0}, {"At3_40", 3.40}, {"At6_2", 6.2}};
    const struct {
        const char* name;
        double radius;
    } radii[] = {{"R1", 1.0}, {"R5", 5.0}, {"R17", 17.0}, {"R50", 50.0}};
    // The names point into these strings, so the vector is static to keep them alive after the
    // function returns. Reserving 64 entries, more than the 32 pushed, stops reallocation from
    // moving the short strings and invalidating names already given out.
    static std::vector<std::string> labels;
    labels.reserve(64);
    for (const char* code : {"G2", "G3"}) {
        for (const auto& s : starts) {
            for (const auto& r : radii) {
                labels.push_back(std::string(code) + s.name + r.name);
                all.push_back({labels.back().c_str(), code, s.angle, r.radius});
            }
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(StartsAndRadii, FullCircle, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A helical full turn climbs the whole height along the drawn turn.
TEST(FullCircleHelix, ClimbsItsWholeHeight)
{
    // Each case rises 10 over radius 5. The drawn length is hypot(2π·5, 10), about 32.97.
    for (const Case c : {Case{"G2", "G2", 1.0, 5.0}, Case{"G3", "G3", 3.40, 5.0}}) {
        nctest::Interpreter nc;
        const auto out = nc.Run(fullCircleProgram(c, 10.0));
        ASSERT_TRUE(out.ok) << c.name;
        ASSERT_EQ(out.results.arcs.size(), 1u);
        const bool clockwise = c.code[1] == '2';
        std::vector<simulate::Point3f> points;
        simulate::CcwArc(circle(), spanOf(out.results.arcs[0], clockwise), 1.0f, points);
        ASSERT_GE(points.size(), 3u) << c.name;
        // A clockwise arc is drawn from its end, so the drawing starts at the top, z 10.
        const float first = clockwise ? 10.0f : 0.0f;
        EXPECT_FLOAT_EQ(points.front().z, first) << c.name;
        EXPECT_FLOAT_EQ(points.back().z, 10.0f - first) << c.name;
        EXPECT_NEAR(points[points.size() / 2].z, 5.0f, 0.5f) << c.name;
        EXPECT_NEAR(length(points), std::hypot(kTwoPi * 5.0, 10.0), 0.01 * kTwoPi * 5.0) << c.name;
        // The extents take the full rise of the helix.
        EXPECT_FLOAT_EQ(out.extents.maxZ, 10.0f) << c.name;
    }
}

}  // namespace
