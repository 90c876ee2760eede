// Arcs of the three planes cut by the five kernels, each against a reference that lays the
// exact tool surface at fine steps along the exact arc; and the G18 lead-in and lead-out
// of an inch program, which must cut only where the tool goes.

#include "run_fixture.h"

#include "simulate/arc_plane.h"
#include "tests/zmap/height_image.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/reference_cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zmaptest::GridRig;
using zmaptest::Profile;
using zmaptest::Sample;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The stock stands above every tool position of the table.
constexpr float kStockTop = 1000.0f;
// Cells across a tool's footprint.
constexpr float kCellsAcross = 16.0f;
// How far an arc's straight step stands off its circle, in cells (the kernel's bound).
constexpr float kStepStandOff = 0.25f;

// One tool kind: the rig of its kernel for a tool of diameter d at a cell size, and its
// surface for the reference.
struct ToolKind {
    const char* name;
    std::function<std::unique_ptr<GridRig>(float d, float cell, int columns, int rows)> rig;
    std::function<Profile(float d)> profile;
};

template <class Rig>
std::unique_ptr<GridRig> makeRig(const zmap::ToolShape& tool, float cell, int columns, int rows)
{
    return std::make_unique<Rig>(tool, cell, columns, rows, kStockTop);
}

const ToolKind kKinds[] = {
    {"Flat", [](float d, float cell, int c, int r) { return makeRig<zmaptest::KernelRig<zmap::CFlatCutKernel>>(zmap::flatTool(d), cell, c, r); },
     [](float d) { return zmaptest::flatProfile(d / 2); }},
    {"Ball", [](float d, float cell, int c, int r) { return makeRig<zmaptest::BallRig>(zmaptest::ballTool(d), cell, c, r); },
     [](float d) { return zmaptest::ballProfile(d / 2); }},
    {"BullNose",
     [](float d, float cell, int c, int r) {
         return makeRig<zmaptest::BullNoseRig>(zmaptest::bullNoseTool(d, d / 4), cell, c, r);
     },
     [](float d) { return zmaptest::bullNoseProfile(d / 4)(d / 2); }},
    {"Taper",
     [](float d, float cell, int c, int r) {
         return makeRig<zmaptest::TaperRig>(zmaptest::taperTool(d / 2, d, 20.0f), cell, c, r);
     },
     [](float d) { return zmaptest::taperProfile(d / 2, 20.0f)(d / 4); }},
    {"Chamfer",
     [](float d, float cell, int c, int r) {
         return makeRig<zmaptest::ChamferRig>(zmaptest::chamferTool(d, 45.0f), cell, c, r);
     },
     [](float d) { return zmaptest::chamferProfile(45.0f)(d / 2); }},
};

// An arc in its plane about the origin: from startAngle, sweep either way; its height
// along the plane's normal changes by rise (a helix).
struct ArcCase {
    std::string name;
    int plane;
    bool clockwise;
    float radius;
    float startAngle;
    float sweep;
    float rise;
    float diameter;  // the tool's
    const ToolKind* kind;
};

void PrintTo(const ArcCase& c, std::ostream* out)
{
    *out << c.name;
}

float turnAngle(float a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

// The arc's point at t in [0, 1] in x, y, z.
simulate::Point3f pointAt(const ArcCase& c, float t)
{
    const float angle = c.startAngle + (c.clockwise ? -t : t) * c.sweep;
    return simulate::fromPlane({c.radius * std::cos(angle), c.radius * std::sin(angle), t * c.rise}, c.plane);
}

// |dz| over the distance in the plane at t, for the ramps' allowance.
float slopeAt(const ArcCase& c, float t)
{
    const float dt = 1e-3f;
    const simulate::Point3f a = pointAt(c, std::max(t - dt, 0.0f));
    const simulate::Point3f b = pointAt(c, std::min(t + dt, 1.0f));
    const float across = std::hypot(b.x - a.x, b.y - a.y);
    return across > 0.0f ? std::fabs(b.z - a.z) / across : 1e9f;
}

nc::PathArc recordOf(const ArcCase& c)
{
    nc::PathArc arc;
    const simulate::Point3f start = pointAt(c, 0.0f);
    const simulate::Point3f end = c.sweep >= kTwoPi ? start : pointAt(c, 1.0f);
    arc.startX = start.x;
    arc.startY = start.y;
    arc.startZ = start.z;
    arc.endX = end.x;
    arc.endY = end.y;
    arc.endZ = end.z;
    arc.radius = c.sweep > std::numbers::pi_v<float> ? -c.radius : c.radius;
    arc.startAngle = turnAngle(c.startAngle);
    arc.endAngle = c.sweep >= kTwoPi ? arc.startAngle : turnAngle(c.startAngle + (c.clockwise ? -c.sweep : c.sweep));
    arc.plane = c.plane;
    return arc;
}

class ArcCut : public testing::TestWithParam<ArcCase> {};

// No cell within the tool's reach of the arc is left above the surface of the tool two
// cells narrower, none is cut below the surface of a tool a cell wider. (Two cells, as in
// the kernels' property test: an end stamp stands on the cell nearest the tool's axis, and
// the cone stamps read each cell at its outer edge.)
TEST_P(ArcCut, CutsEveryCellTheToolReachesAndNoneBeyond)
{
    const ArcCase& c = GetParam();
    const float wanted = c.diameter / kCellsAcross;
    // The footprint settles the cell; a first rig tells it and the reach.
    const float cell = c.kind->rig(c.diameter, wanted, 4, 4)->cell;
    const float reach = zmaptest::reachOf(c.kind->rig(c.diameter, wanted, 4, 4)->footprint);
    const Profile profile = c.kind->profile(c.diameter);

    const float step = cell / 4.0f;
    const int count = static_cast<int>(std::ceil(c.sweep * c.radius / step)) + 1;
    std::vector<Sample> samples;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int k = 0; k <= count; ++k) {
        const simulate::Point3f p = pointAt(c, static_cast<float>(k) / static_cast<float>(count));
        samples.push_back({p.x, p.y, p.z});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float margin = reach + 3.0f * cell;
    minX -= margin;
    minY -= margin;
    const int columns = static_cast<int>((maxX + margin - minX) / cell) + 1;
    const int rows = static_cast<int>((maxY + margin - minY) / cell) + 1;
    const std::unique_ptr<GridRig> rig = c.kind->rig(c.diameter, wanted, columns, rows);
    ASSERT_EQ(rig->cell, cell);
    rig->cutKernel().CutArc(recordOf(c), c.clockwise, -minX, -minY);

    // A level arc in the XY plane is swept exactly; the others go as straight steps, which
    // stand off the circle a little and are cut as ramps (a ramp may stand a cell's slope
    // higher, as in the kernels' own property test).
    const bool stepped = c.plane != simulate::kPlaneXY || c.rise != 0.0f;
    const float standOff = stepped ? kStepStandOff * cell : 0.0f;
    std::vector<float> inner(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), kStockTop);
    std::vector<float> outer(inner);
    const auto shrunk = [cell](float d) { return d + 2.0f * cell; };
    const auto grown = [cell](float d) { return std::max(0.0f, d - cell); };
    for (int k = 0; k <= count; ++k) {
        Sample s = samples[static_cast<std::size_t>(k)];
        s.x -= minX;
        s.y -= minY;
        const float lift = stepped ? standOff + std::min(slopeAt(c, static_cast<float>(k) / count), 1e3f) * cell : 0.0f;
        zmaptest::stampReference(inner, columns, rows, cell, s, reach, profile, shrunk, lift);
        zmaptest::stampReference(outer, columns, rows, cell, s, reach + cell, profile, grown, -standOff);
    }
    int missed = 0;
    int deep = 0;
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col) {
            const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(col);
            const float v = rig->at(col, r);
            if (v > inner[k] + 1e-4f && missed++ == 0) {
                ADD_FAILURE() << "cell " << col << "," << r << " at " << v << " above " << inner[k];
            }
            if (v < outer[k] - 1e-4f && deep++ == 0) {
                ADD_FAILURE() << "cell " << col << "," << r << " at " << v << " below " << outer[k];
            }
        }
    }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(deep, 0);
}

std::vector<ArcCase> arcCases()
{
    struct Shape {
        const char* units;
        float radius;
        float sweep;
        std::vector<float> diameters;
    };
    // Millimetre and inch programs (records stay in program units).
    const Shape shapes[] = {
        {"Mm", 1.0f, kTwoPi, {0.5f, 2.0f, 10.0f}},
        {"Mm", 10.0f, 2.0f, {0.5f, 2.0f, 10.0f}},
        {"Mm", 50.0f, 0.3f, {0.5f, 2.0f, 10.0f}},
        {"In", 0.5f, 3.5f, {0.125f, 0.25f}},
        {"In", 2.0f, 0.8f, {0.125f, 0.25f}},
    };
    const struct {
        const char* name;
        int plane;
    } planes[] = {{"XY", simulate::kPlaneXY}, {"ZX", simulate::kPlaneZX}, {"YZ", simulate::kPlaneYZ}};
    const auto label = [](float v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        for (char& ch : text) {
            ch = ch == '.' ? '_' : ch;
        }
        return text;
    };
    std::vector<ArcCase> cases;
    float start = 0.3f;
    for (const ToolKind& kind : kKinds) {
        for (const auto& plane : planes) {
            for (const bool clockwise : {false, true}) {
                for (const Shape& shape : shapes) {
                    // A full turn only in the XY plane; in the others the arc dips below
                    // its centre and climbs back, three quarters round.
                    const float sweep = shape.sweep >= kTwoPi && plane.plane != simulate::kPlaneXY ? 4.7f : shape.sweep;
                    for (const float d : shape.diameters) {
                        start = turnAngle(start + 1.3f);
                        cases.push_back({std::string(kind.name) + plane.name + (clockwise ? "Cw" : "Ccw") + shape.units +
                                             "R" + label(shape.radius) + "D" + label(d),
                                         plane.plane, clockwise, shape.radius, start, sweep, 0.0f, d, &kind});
                    }
                }
            }
        }
        // Helices in the XY plane, going down as a helical entry does.
        for (const bool clockwise : {false, true}) {
            cases.push_back({std::string(kind.name) + "XYHelix" + (clockwise ? "Cw" : "Ccw") + "MmR10D2",
                             simulate::kPlaneXY, clockwise, 10.0f, 1.0f, 5.0f, -2.0f, 2.0f, &kind});
            cases.push_back({std::string(kind.name) + "XYHelix" + (clockwise ? "Cw" : "Ccw") + "InR0_5D0_25",
                             simulate::kPlaneXY, clockwise, 0.5f, 4.0f, 6.0f, -0.1f, 0.25f, &kind});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PlanesRadiiTools, ArcCut, testing::ValuesIn(arcCases()),
                         [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

// The finishing pass of an inch program: down a G18 quarter arc onto the part, straight
// along it, and up a G18 quarter arc off it. Seen from above the path is one straight line
// at Y0.5, so nothing beside it may be cut.
constexpr const char* kLeadInOutProgram =
    "%\n"
    "O1001 (FINISH PASS WITH ZX LEAD IN AND OUT)\n"
    "G20 G17 G40 G80 G90\n"
    "G0 X0.4 Y0.5 Z0.5\n"
    "Z0.35\n"
    "G18 G2 X1. Z-0.25 I0.6 K0. F20.\n"
    "G1 X2.2 F30.\n"
    "G2 X2.8 Z0.35 I0. K0.6\n"
    "G0 Z0.5\n"
    "G17\n"
    "M30\n"
    "%\n";

class LeadInOut : public testing::TestWithParam<const ToolKind*> {};

TEST_P(LeadInOut, CutsOnlyAlongThePass)
{
    const ToolKind& kind = *GetParam();
    nctest::Interpreter nc;
    const auto out = nc.Run(kLeadInOutProgram);
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.results.arcs.size(), 2u);
    for (const nc::PathItem& item : out.results.items) {
        if (item.kind != nc::kItemCwArc && item.kind != nc::kItemCcwArc) {
            continue;
        }
        const nc::PathArc& arc = out.results.arcs[static_cast<std::size_t>(item.index)];
        ASSERT_EQ(arc.plane, simulate::kPlaneZX);
        ASSERT_NEAR(std::fabs(arc.radius), 0.6f, 1e-4f);
        // Quarter circles both.
        const float sweep = item.kind == nc::kItemCcwArc ? arc.endAngle - arc.startAngle : arc.startAngle - arc.endAngle;
        ASSERT_NEAR(turnAngle(sweep), std::numbers::pi_v<float> / 2, 1e-3f);
    }

    constexpr float kToolDiameter = 0.25f;
    constexpr float kTolerance = 0.01f;
    constexpr float kPassY = 0.5f;
    const int columns = 321;  // X0 to X3.2
    const int rows = 101;     // Y0 to Y1
    const std::unique_ptr<GridRig> rig = kind.rig(kToolDiameter, kTolerance, columns, rows);
    rig->setup.path = {out.results.items, out.results.lines, out.results.arcs, out.results.matrices};
    rig->setup.blankTop = 0.0f;
    rig->setup.blankBottom = -1.0f;
    for (int r = 0; r < rows; ++r) {
        std::fill_n(rig->grid.row(r), columns, 0.0f);
    }
    rig->cutKernel().Setup(rig->setup);
    ASSERT_EQ(rig->cutKernel().BeginCut(), zmap::kCutEndOfPath);

    const std::filesystem::path image =
        std::filesystem::temp_directory_path() / "quorel-arc-cut" / (std::string("lead-in-out-") + kind.name + ".pgm");
    ASSERT_TRUE(zmaptest::writeHeightImage(image, rig->grid, columns, rows));
    std::cout << "height image: " << image.string() << "\n";

    // The reference: the tool along the exact path (both quarter circles and the pass),
    // a cell wider, less the steps' stand-off.
    const float cell = rig->cell;
    const float reach = zmaptest::reachOf(rig->footprint);
    const Profile profile = kind.profile(kToolDiameter);
    std::vector<float> outer(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0.0f);
    const auto grown = [cell](float d) { return std::max(0.0f, d - cell); };
    const auto lay = [&](float x, float z) {
        zmaptest::stampReference(outer, columns, rows, cell, {x, kPassY, z}, reach + cell, profile, grown,
                                 -kStepStandOff * cell);
    };
    constexpr int kSteps = 2000;
    for (int k = 0; k <= kSteps; ++k) {
        const float t = static_cast<float>(k) / kSteps * std::numbers::pi_v<float> / 2;
        lay(1.0f - 0.6f * std::cos(t), 0.35f - 0.6f * std::sin(t));  // down onto the part
        lay(1.0f + 1.2f * static_cast<float>(k) / kSteps, -0.25f);   // the pass
        lay(2.2f + 0.6f * std::sin(t), -0.25f + 0.6f * (1.0f - std::cos(t)));  // up off it
    }
    int beside = 0;
    int deep = 0;
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col) {
            const float v = rig->at(col, r);
            if (v >= 0.0f) {
                continue;
            }
            if (std::fabs(static_cast<float>(r) * cell - kPassY) > reach + cell && beside++ == 0) {
                ADD_FAILURE() << "cell " << col << "," << r << " cut to " << v << " beside the path";
            }
            const float floor = outer[static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(col)];
            if (v < floor - 1e-4f && deep++ == 0) {
                ADD_FAILURE() << "cell " << col << "," << r << " cut to " << v << " below " << floor;
            }
        }
    }
    EXPECT_EQ(beside, 0);
    EXPECT_EQ(deep, 0);
    // The pass itself is cut to its depth under the tool's axis.
    const auto nearest = [cell](float v) { return static_cast<int>(std::lround(v / cell)); };
    EXPECT_NEAR(rig->at(nearest(1.6f), nearest(kPassY)), -0.25f, cell);
}

INSTANTIATE_TEST_SUITE_P(Kernels, LeadInOut,
                         testing::Values(&kKinds[0], &kKinds[1], &kKinds[2], &kKinds[3], &kKinds[4]),
                         [](const testing::TestParamInfo<const ToolKind*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
