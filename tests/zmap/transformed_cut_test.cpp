// Moves programmed under a coordinate rotation are cut where the rotation puts them: each
// kernel cuts a program whose moves carry a turn about z as it cuts the same moves turned
// by hand.

#include "nc/path_records.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>

namespace {

using zmaptest::GridRig;
using zmaptest::ProgramRecords;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCell = 0.5f;
constexpr int kSide = 161;  // cells: 80 mm across, the turn's centre in the middle
constexpr float kCentre = 40.0f;
constexpr float kDiameter = 6.0f;
// A turned arc's straight steps may fall elsewhere on its circle than the hand-turned
// arc's, each standing off it by a quarter cell at most: a wall may lie a cell apart, a
// floor a quarter cell higher or lower. A cell agrees when its height lies within the
// heights the reference leaves around it, give or take that.
constexpr float kStandOff = 0.25f * kCell + 0.005f;
constexpr int kDifferingCellsAllowed = 4;

struct Kind {
    const char* name;
    std::function<std::unique_ptr<GridRig>()> rig;
};

template <class Rig>
std::unique_ptr<GridRig> rigOf(const zmap::ToolShape& tool)
{
    return std::make_unique<Rig>(tool, kCell, kSide, kSide, 0.0f);
}

const Kind kKinds[] = {
    {"Flat", [] { return rigOf<zmaptest::KernelRig<zmap::CFlatCutKernel>>(zmap::flatTool(kDiameter)); }},
    {"Ball", [] { return rigOf<zmaptest::BallRig>(zmaptest::ballTool(kDiameter)); }},
    {"BullNose", [] { return rigOf<zmaptest::BullNoseRig>(zmaptest::bullNoseTool(kDiameter, 1.5f)); }},
    {"Taper", [] { return rigOf<zmaptest::TaperRig>(zmaptest::taperTool(kDiameter / 2, kDiameter, 20.0f)); }},
    {"Chamfer", [] { return rigOf<zmaptest::ChamferRig>(zmaptest::chamferTool(kDiameter, 45.0f)); }},
};

// A point turned by hand about z through the grid's centre.
struct Turn {
    float degrees;
    simulate::Point3f operator()(simulate::Point3f p) const
    {
        const float a = degrees * kPi / 180.0f;
        const float dx = p.x - kCentre;
        const float dy = p.y - kCentre;
        return {kCentre + dx * std::cos(a) - dy * std::sin(a), kCentre + dx * std::sin(a) + dy * std::cos(a), p.z};
    }
};

float angleOf(float a)
{
    a = std::fmod(a, 2.0f * kPi);
    return a < 0.0f ? a + 2.0f * kPi : a;
}

// An arc about (cx, cy, cz) in its plane: from angle a0 sweeping `sweep` (negative:
// clockwise), the normal coordinate changing by `rise`.
struct ArcMove {
    int plane;
    simulate::Point3f centre;
    float radius, a0, sweep, rise;

    simulate::Point3f at(float t) const
    {
        const simulate::PlanePoint c = simulate::toPlane(centre, plane);
        const float a = a0 + t * sweep;
        return simulate::fromPlane({c.u + radius * std::cos(a), c.v + radius * std::sin(a), c.w + t * rise}, plane);
    }
    nc::PathArc record() const
    {
        nc::PathArc arc;
        const bool fullTurn = std::fabs(sweep) >= 2.0f * kPi;
        const simulate::Point3f start = at(0.0f);
        const simulate::Point3f end = fullTurn ? start : at(1.0f);
        arc = {start.x, start.y, start.z, end.x, end.y, end.z, centre.x, centre.y, centre.z};
        arc.radius = std::fabs(sweep) > kPi ? -radius : radius;
        arc.startAngle = angleOf(a0);
        arc.endAngle = fullTurn ? arc.startAngle : angleOf(a0 + sweep);
        arc.plane = plane;
        return arc;
    }

    // The same arc turned by `degrees` about z through the grid's centre. An arc in the ZX
    // plane turned a quarter turn lies in the YZ plane: there y runs where x ran and its
    // angles, from y toward z, run the other way.
    ArcMove turned(float degrees) const
    {
        const simulate::Point3f c = Turn{degrees}(centre);
        if (plane == nc::kPlaneXY) {
            return {plane, c, radius, a0 + degrees * kPi / 180.0f, sweep, rise};
        }
        EXPECT_TRUE(plane == nc::kPlaneZX && (degrees == 0.0f || degrees == 90.0f));
        if (degrees == 0.0f) {
            return *this;
        }
        return {nc::kPlaneYZ, c, radius, kPi / 2 - a0, -sweep, rise};
    }
};

// A program's moves, turned by hand by `degrees` (0: as programmed).
struct Program {
    const char* name;
    std::function<void(ProgramRecords&, float degrees)> add;
    float degrees;
};

void addLine(ProgramRecords& p, float degrees, simulate::Point3f a, simulate::Point3f b)
{
    const Turn turn{degrees};
    const simulate::Point3f from = turn(a);
    const simulate::Point3f to = turn(b);
    p.line(from.x, from.y, from.z, to.x, to.y, to.z);
}

void addArc(ProgramRecords& p, float degrees, const ArcMove& arc)
{
    const ArcMove placed = arc.turned(degrees);
    p.arc(placed.record(), placed.sweep < 0.0f);
}

const Program kPrograms[] = {
    {"Slot30",
     [](ProgramRecords& p, float degrees) {
         addLine(p, degrees, {45, 40, 5}, {45, 40, -2});
         addLine(p, degrees, {45, 40, -2}, {65, 40, -2});
     },
     30.0f},
    {"HalfCircle90",
     [](ProgramRecords& p, float degrees) { addArc(p, degrees, {nc::kPlaneXY, {55, 45, -1.5f}, 10, 0, kPi, 0}); },
     90.0f},
    {"FullCircle45",
     [](ProgramRecords& p, float degrees) {
         addArc(p, degrees, {nc::kPlaneXY, {52, 40, -1}, 8, kPi / 2, -2 * kPi, 0});
     },
     45.0f},
    {"Helix90",
     [](ProgramRecords& p, float degrees) {
         addArc(p, degrees, {nc::kPlaneXY, {50, 50, -1}, 8, 0, 1.5f * kPi, -3});
     },
     90.0f},
    {"ZxArc90",
     [](ProgramRecords& p, float degrees) {
         // In the ZX plane angles run from z toward x: a bowl across x, 3 mm deep.
         addArc(p, degrees, {nc::kPlaneZX, {55, 45, 9}, 12, kPi + 0.6f, -1.2f, 0});
     },
     90.0f},
    {"Drill90",
     [](ProgramRecords& p, float degrees) {
         for (const simulate::Point3f hole : {simulate::Point3f{50, 40, -3}, {60, 40, -3}, {60, 52, -2}}) {
             const simulate::Point3f at = Turn{degrees}(hole);
             p.point(at.x, at.y, at.z);
         }
     },
     90.0f},
};

struct Case {
    const Kind* kind;
    const Program* program;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.kind->name << c.program->name;
}

std::unique_ptr<GridRig> cut(const Case& c, const ProgramRecords& program)
{
    std::unique_ptr<GridRig> rig = c.kind->rig();
    rig->setup.path = {program.items, program.lines, program.arcs, program.matrices};
    rig->cutKernel().Setup(rig->setup);
    EXPECT_EQ(rig->cutKernel().BeginCut(), zmap::kCutEndOfPath);
    return rig;
}

class TransformedCut : public testing::TestWithParam<Case> {};

TEST_P(TransformedCut, MovesUnderATurnAreCutWhereTheTurnPutsThem)
{
    const Case& c = GetParam();
    const float degrees = c.program->degrees;
    ProgramRecords turned;
    turned.turnAboutZ(degrees, kCentre, kCentre);
    c.program->add(turned, 0.0f);

    ProgramRecords byHand;
    c.program->add(byHand, degrees);

    const std::unique_ptr<GridRig> got = cut(c, turned);
    const std::unique_ptr<GridRig> wanted = cut(c, byHand);
    int cutCells = 0;
    int differing = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            float low = wanted->at(column, row);
            float high = low;
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kSide - 1); ++r) {
                for (int k = std::max(column - 1, 0); k <= std::min(column + 1, kSide - 1); ++k) {
                    low = std::min(low, wanted->at(k, r));
                    high = std::max(high, wanted->at(k, r));
                }
            }
            const float height = got->at(column, row);
            cutCells += wanted->at(column, row) < 0.0f ? 1 : 0;
            differing += height < low - kStandOff || height > high + kStandOff ? 1 : 0;
        }
    }
    ASSERT_GT(cutCells, 20) << "the reference cuts nothing";
    EXPECT_LE(differing, kDifferingCellsAllowed) << "of " << cutCells << " cells cut";
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Kind& kind : kKinds) {
        for (const Program& program : kPrograms) {
            cases.push_back({&kind, &program});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(KernelsAndMoves, TransformedCut, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.kind->name) + info.param.program->name;
                         });

}  // namespace
