// Each kernel over a long random path, checked move by move and against a reference
// that sweeps the tool's profile at fine steps along every move.

#include "tests/zmap/grid_hash.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "tests/zmap/reference_cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using zmaptest::ballProfile;
using zmaptest::bullNoseProfile;
using zmaptest::chamferProfile;
using zmaptest::flatProfile;
using zmaptest::GridRig;
using zmaptest::kUnreached;
using zmaptest::Profile;
using zmaptest::reachOf;
using zmaptest::Sample;
using zmaptest::stampReference;
using zmaptest::taperProfile;

// Added to an arc's sweep, or to an angle from atan2, to bring it into the range 0 to 2π.
constexpr float kTwoPi = 6.28318530718f;

// Positions along item i no farther apart than step.
std::vector<Sample> samplesOf(const zmaptest::ProgramRecords& path, std::size_t i, float step)
{
    // An arc is sampled along its circle and a line along its straight segment. Both ends are
    // always included, because k runs from 0 to count. For example, an arc of radius 2 sweeping
    // π/2 with step 0.125 has length 3.14, so count is 26 and there are 27 samples.
    std::vector<Sample> samples;
    const nc::PathItem& item = path.items[i];
    if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
        const nc::PathArc& a = path.arcs[static_cast<std::size_t>(item.index)];
        float sweep = item.kind == nc::kItemCcwArc ? a.endAngle - a.startAngle : a.startAngle - a.endAngle;
        // A sweep of zero or less gets 2π added, so equal start and end angles mean a whole circle
        // rather than a point.
        if (sweep <= 0.0f) {
            sweep += kTwoPi;
        }
        const int count = std::max(1, static_cast<int>(std::ceil(sweep * a.radius / step)));
        for (int k = 0; k <= count; ++k) {
            const float t = sweep * static_cast<float>(k) / static_cast<float>(count);
            const float angle = item.kind == nc::kItemCcwArc ? a.startAngle + t : a.startAngle - t;
            // Every sample of an arc stands at startZ, so arcs are sampled as level moves.
            samples.push_back({a.centreX + a.radius * std::cos(angle), a.centreY + a.radius * std::sin(angle), a.startZ});
        }
        return samples;
    }
    const nc::PathLine& l = path.lines[static_cast<std::size_t>(item.index)];
    // A cycle feed is sampled only at its end point.
    if (item.kind == nc::kItemCycleFeed) {
        return {{l.endX, l.endY, l.endZ}};
    }
    // Length counts only the plane, so a pure plunge gets count 1 and two samples: the start and
    // the end at their two heights.
    const float length = std::hypot(l.endX - l.startX, l.endY - l.startY);
    const int count = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int k = 0; k <= count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(count);
        samples.push_back({l.startX + t * (l.endX - l.startX), l.startY + t * (l.endY - l.startY),
                           l.startZ + t * (l.endZ - l.startZ)});
    }
    return samples;
}

bool isArc(const zmaptest::ProgramRecords& path, std::size_t i)
{
    return path.items[i].kind == nc::kItemCwArc || path.items[i].kind == nc::kItemCcwArc;
}

// Slope of a line item's height, 0 for everything else.
float slopeOf(const zmaptest::ProgramRecords& path, std::size_t i)
{
    const nc::PathItem& item = path.items[i];
    if (item.kind != nc::kItemFeed) {
        return 0.0f;
    }
    const nc::PathLine& l = path.lines[static_cast<std::size_t>(item.index)];
    const float length = std::hypot(l.endX - l.startX, l.endY - l.startY);
    if (l.startZ == l.endZ) {
        return 0.0f;
    }
    return length > 0.0f ? std::fabs(l.endZ - l.startZ) / length : 1e9f;
}

// Distance in the plane from (x, y) to item i.
float distanceTo(const zmaptest::ProgramRecords& path, std::size_t i, float x, float y)
{
    // For an arc, both directions are turned into a counter-clockwise span from `from` to `to`. A
    // point whose angle falls inside that span is measured to the circle; any other point is
    // measured to the nearer end point.
    const nc::PathItem& item = path.items[i];
    if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
        const nc::PathArc& a = path.arcs[static_cast<std::size_t>(item.index)];
        float angle = std::atan2(y - a.centreY, x - a.centreX);
        angle = angle < 0.0f ? angle + kTwoPi : angle;
        const float from = item.kind == nc::kItemCcwArc ? a.startAngle : a.endAngle;
        const float to = item.kind == nc::kItemCcwArc ? a.endAngle : a.startAngle;
        float sweep = to - from;
        sweep = sweep <= 0.0f ? sweep + kTwoPi : sweep;
        float offset = angle - from;
        offset = offset < 0.0f ? offset + kTwoPi : offset;
        if (offset <= sweep) {
            return std::fabs(std::hypot(x - a.centreX, y - a.centreY) - a.radius);
        }
        return std::min(std::hypot(x - a.startX, y - a.startY), std::hypot(x - a.endX, y - a.endY));
    }
    const nc::PathLine& l = path.lines[static_cast<std::size_t>(item.index)];
    const float ex = l.endX - l.startX;
    const float ey = l.endY - l.startY;
    const float length2 = ex * ex + ey * ey;
    // The point is projected onto the segment and t is clamped to the ends. A zero-length line
    // counts as its start point. For example, from (0,0) to (4,0) with the point (6,1): t is 1.5,
    // clamped to 1, so the distance is hypot(2,1) = 2.236.
    float t = length2 > 0.0f ? ((x - l.startX) * ex + (y - l.startY) * ey) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(x - l.startX - t * ex, y - l.startY - t * ey);
}

// Checks each move as soon as the kernel has cut it: it raised no cell and changed none
// farther than R + cell from it.
class MoveChecker final : public zmap::ICutRenderer {
public:
    MoveChecker(const zmaptest::ProgramRecords& path, const GridRig& rig) : m_path(path), m_rig(rig)
    {
        // The snapshot taken before the cut is the baseline against which the first item's changes
        // are found.
        snapshot(m_before);
    }
    void addChangedExtent(float, float, float, float) override {}
    void requestFrame() override {}
    // Each frame checks the next item in order, so the frames must come one per item.
    void drawFrame(float, float, float) override { checkMove(m_checked++); }
    void lockGrid() override {}
    void unlockGrid() override {}
    // Called once more after the run for the last item.

    void checkMove(std::size_t item)
    {
        // Allows one cell beyond the footprint's reach, plus 1e-3 for float error, before a change
        // counts as far from the item.
        const float reach = reachOf(m_rig.footprint) + m_rig.cell + 1e-3f;
        const int columns = m_rig.setup.columns;
        for (int r = 0; r < m_rig.setup.rows; ++r) {
            const float* now = m_rig.grid.row(r);
            float* before = m_before.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
            for (int c = 0; c < columns; ++c) {
                if (now[c] == before[c]) {
                    continue;
                }
                raised += now[c] > before[c] ? 1 : 0;
                // The baseline is updated cell by cell, so each change is charged to exactly one
                // item: the one checked first after it happened.
                before[c] = now[c];
                // The grid's origin is taken as (0,0), with cell (c, r) at (c·cell, r·cell).
                const float x = static_cast<float>(c) * m_rig.cell;
                const float y = static_cast<float>(r) * m_rig.cell;
                // All far changes are counted, but the post-increment records only the first one's
                // place for the failure message.
                if (distanceTo(m_path, item, x, y) > reach && farChanges++ == 0) {
                    firstFar = "item " + std::to_string(item) + " cell " + std::to_string(c) + "," + std::to_string(r);
                }
            }
        }
    }
    std::size_t checked() const { return m_checked; }

    int raised = 0;
    int farChanges = 0;
    std::string firstFar;

private:
    void snapshot(std::vector<float>& out) const
    {
        out.clear();
        for (int r = 0; r < m_rig.setup.rows; ++r) {
            out.insert(out.end(), m_rig.grid.row(r), m_rig.grid.row(r) + m_rig.setup.columns);
        }
    }

    const zmaptest::ProgramRecords& m_path;
    const GridRig& m_rig;
    std::vector<float> m_before;
    std::size_t m_checked = 0;
};

struct ToolCase {
    const char* name;
    std::function<std::unique_ptr<GridRig>()> makeRig;
    std::function<Profile(float radius)> profile;
    // The grid the path leaves, where it must not change (0: not pinned).
    std::uint64_t gridHash;
};

void PrintTo(const ToolCase& c, std::ostream* out)
{
    *out << c.name;
}

template <class Rig>
std::function<std::unique_ptr<GridRig>()> rigOf(zmap::ToolShape tool, bool analyticStamps)
{
    // A cell of 0.25 and a 241 by 241 grid with top 0 give a square 60 units on a side (cutMaxX =
    // 240 × 0.25).
    return [tool, analyticStamps] { return std::make_unique<Rig>(tool, 0.25f, 241, 241, 0.0f, analyticStamps); };
}

const ToolCase kToolCases[] = {
    // The grids as the kernels cut them since arcs are swept along their circle.
    {"FlatD4", [] { return std::make_unique<zmaptest::FlatRig>(4.0f, 0.25f, 241, 241); }, flatProfile,
     0xe0865588d3c9d25full},
    {"BallD4Analytic", rigOf<zmaptest::BallRig>(zmaptest::ballTool(4.0f), true), ballProfile, 0x58b321306fef3292ull},
    {"BallD4Profile", rigOf<zmaptest::BallRig>(zmaptest::ballTool(4.0f), false), ballProfile, 0x9f79719f44477cb0ull},
    {"BullNoseD4Rc05", rigOf<zmaptest::BullNoseRig>(zmaptest::bullNoseTool(4.0f, 0.5f), false), bullNoseProfile(0.5f),
     0x6524426508bbc4bcull},
    {"BullNoseD4Rc05Analytic", rigOf<zmaptest::BullNoseRig>(zmaptest::bullNoseTool(4.0f, 0.5f), true),
     bullNoseProfile(0.5f), 0xeaee70838e4c8815ull},
    {"BullNoseD4RcR", rigOf<zmaptest::BullNoseRig>(zmaptest::bullNoseTool(4.0f, 2.0f), false), bullNoseProfile(2.0f),
     0xc4f878bc008e0723ull},
    {"TaperD2D4A20", rigOf<zmaptest::TaperRig>(zmaptest::taperTool(2.0f, 4.0f, 20.0f), false), taperProfile(2.0f, 20.0f),
     0x8d75caa5ad8d3d06ull},
    {"ChamferD4A45", rigOf<zmaptest::ChamferRig>(zmaptest::chamferTool(4.0f, 45.0f), false), chamferProfile(45.0f),
     0xa67a74c985ff1066ull},
    {"ChamferD4A30", rigOf<zmaptest::ChamferRig>(zmaptest::chamferTool(4.0f, 30.0f), false), chamferProfile(30.0f),
     0x33ad2d7d3ac9942bull},
};

class KernelProperties : public testing::TestWithParam<ToolCase> {};

TEST_P(KernelProperties, RandomPathAgainstABruteForceReference)
{
    // The same value goes to the kernel as rampZOffset and into the inner reference's lift, so
    // both allow the same rise on ramps.
    constexpr float kModelTolerance = 0.01f;
    const ToolCase& tool = GetParam();
    const std::unique_ptr<GridRig> rig = tool.makeRig();
    const float radius = rig->footprint.toolRadius;
    const float cell = rig->cell;
    const zmaptest::ProgramRecords path = zmaptest::propertyTestPath(radius);

    MoveChecker checker(path, *rig);
    rig->setup.path = {path.items, path.lines, path.arcs, {}};
    rig->setup.batchSize = 1;  // a frame, and so a check, before every item
    rig->setup.renderer = &checker;
    rig->setup.rampZOffset = kModelTolerance;
    // Setup is called again because the rig's constructor set up the kernel before the path and
    // renderer were given.
    rig->cutKernel().Setup(rig->setup);
    // The whole path must be cut in this one call.
    ASSERT_EQ(rig->cutKernel().BeginCut(), zmap::kCutEndOfPath);
    // No frame follows the last item, so it is checked by hand after the run.
    checker.checkMove(path.items.size() - 1);
    // Exactly one frame must come between each pair of consecutive items, which is what lets each
    // check charge its changes to the right item.
    ASSERT_EQ(checker.checked(), path.items.size() - 1);
    EXPECT_EQ(checker.raised, 0);
    EXPECT_EQ(checker.farChanges, 0) << checker.firstFar;
    if (tool.gridHash != 0) {
        EXPECT_EQ(zmaptest::gridHash(rig->grid, rig->setup.columns, rig->setup.rows), tool.gridHash);
    }
    // The taper and the chamfer cut ramps by two rules: both must have been taken.
    if (const auto* cone = dynamic_cast<const zmap::CTaperCutKernel*>(&rig->cutKernel())) {
        EXPECT_GT(cone->shallowRamps(), 0u);
        EXPECT_GT(cone->steepRamps(), 0u);
    }

    // Inner: what the tool shrunk by two cells must at least have cut (ramps may stand
    // higher by the model tolerance and one cell's slope). Outer: what the tool grown by
    // one cell could at most have cut.
    const Profile profile = tool.profile(radius);
    const float reach = reachOf(rig->footprint);
    const auto shrunk = [cell](float d) { return d + 2.0f * cell; };
    const auto grown = [cell](float d) { return std::max(0.0f, d - cell); };
    const int columns = rig->setup.columns;
    const int rows = rig->setup.rows;
    // Both references start at 0, which is the rig's blank top.
    std::vector<float> inner(static_cast<std::size_t>(columns * rows), 0.0f);
    std::vector<float> outer(inner);
    for (std::size_t i = 0; i < path.items.size(); ++i) {
        const float slope = slopeOf(path, i);
        // An arc lays no stamp at its start when the move before ended there at its height:
        // it stands on that end stamp, which a ramp lays as high as its own cells.
        const float rampSlope = isArc(path, i) && i > 0 ? slopeOf(path, i - 1) : slope;
        // For example, a slope of 0.25 with cell 0.25 lifts by 0.01 + 0.0625 = 0.0725. A vertical
        // move's 1e9 is capped at 1e3, which lifts by 250.01.
        const float lift = rampSlope > 0.0f ? kModelTolerance + std::min(rampSlope, 1e3f) * cell : 0.0f;
        // Samples lie at most half a cell apart, so no cell is passed between two stamps.
        for (const Sample& s : samplesOf(path, i, cell / 2.0f)) {
            stampReference(inner, columns, rows, cell, s, reach, profile, shrunk, lift);
            // The outer reference reaches one cell farther, matching the grown profile.
            stampReference(outer, columns, rows, cell, s, reach + cell, profile, grown, 0.0f);
        }
    }
    int shallow = 0;
    int deep = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::size_t k = static_cast<std::size_t>(r * columns + c);
            // A margin of 1e-4 absorbs float error. Every cell outside the bounds is counted, but
            // only the first in each direction gets a detailed message.
            if (rig->at(c, r) > inner[k] + 1e-4f && shallow++ == 0) {
                ADD_FAILURE() << "cell " << c << "," << r << " at " << rig->at(c, r) << " above " << inner[k];
            }
            if (rig->at(c, r) < outer[k] - 1e-4f && deep++ == 0) {
                ADD_FAILURE() << "cell " << c << "," << r << " at " << rig->at(c, r) << " below " << outer[k];
            }
        }
    }
    EXPECT_EQ(shallow, 0);
    EXPECT_EQ(deep, 0);
}

// Each instance is named after its case's name, so a failure points to the tool.
INSTANTIATE_TEST_SUITE_P(Tools, KernelProperties, testing::ValuesIn(kToolCases),
                         [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
