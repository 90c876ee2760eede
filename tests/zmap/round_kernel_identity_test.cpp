// The ball and bull-nose kernels leave out work that cannot change the grid: a stamp the
// last one laid at the same place no higher covers, the half of an axis move's end stamp
// its prism covers, and they take the band rules four cells at a time. Each case's grid is
// pinned to the bit as the kernels cut it stamp by stamp before any of that, over moves
// that reach every routine (tiny moves, moves along the axes and the diagonals, moves back
// to where the last one started, ramps, plunges, arcs); a kernel told to forget what it
// laid before every move cuts the same grid, and so does one that cuts each move as a run
// of its own, remembering no end stamp of the moves before.

#include "tests/zmap/grid_hash.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <span>

namespace {

using zmaptest::GridRig;

constexpr int kSide = 240;  // cells a side
constexpr std::size_t kMoves = 3000;
constexpr float kRampOffset = 0.01f;

// Moves of every kind the kernels tell apart, within [5, 5 + 50 cells x cell / 0.25].
zmaptest::ProgramRecords edgePath(std::uint32_t seed, float cell)
{
    constexpr float kTwoPi = 6.28318530718f;
    std::mt19937 random(seed);
    const auto uniform = [&random](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    const auto sign = [&] { return uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f; };
    const float low = 12.0f * cell;
    const float high = static_cast<float>(kSide) * cell - 12.0f * cell;
    const auto inside = [&](float v) { return v >= low && v <= high; };
    zmaptest::ProgramRecords out;
    float x = (low + high) / 2.0f;
    float y = x;
    float z = -2.0f;
    float lastX = x;
    float lastY = y;
    const auto lineTo = [&](float tx, float ty, float tz) {
        if (!inside(tx) || !inside(ty)) {
            tx = 2.0f * x - tx;
            ty = 2.0f * y - ty;
        }
        out.line(x, y, z, tx, ty, tz);
        lastX = x;
        lastY = y;
        x = tx;
        y = ty;
        z = tz;
    };
    while (out.items.size() < kMoves) {
        const float length = uniform(0.05f, 16.0f * cell);
        switch (static_cast<int>(uniform(0.0f, 10.0f))) {
        case 0:  // along x
            lineTo(x + sign() * length, y, z);
            break;
        case 1:  // along y
            lineTo(x, y + sign() * length, z);
            break;
        case 2:  // a diagonal
            lineTo(x + sign() * length, y + sign() * length, z);
            break;
        case 3: {  // shorter than a cell, some shorter than a quarter
            const float angle = uniform(0.0f, kTwoPi);
            const float d = uniform(0.0f, cell);
            lineTo(x + d * std::cos(angle), y + d * std::sin(angle), z);
            break;
        }
        case 4:  // back to where the last move started, at this height
            lineTo(lastX, lastY, z);
            break;
        case 5: {  // a ramp in any direction or along an axis, then often level on
            const float angle = uniform(0.0f, 1.0f) < 0.3f ? 0.0f : uniform(0.0f, kTwoPi);
            lineTo(x + length * std::cos(angle), y + length * std::sin(angle),
                   std::clamp(z + uniform(-2.0f, 2.0f), -6.0f, 0.0f));
            if (uniform(0.0f, 1.0f) < 0.5f) {
                lineTo(x + sign() * length, y, z);
            }
            break;
        }
        case 6:  // a plunge where the tool stands
            out.point(x, y, std::max(-6.0f, z - uniform(0.0f, 2.0f)));
            break;
        case 7: {  // any direction
            const float angle = uniform(0.0f, kTwoPi);
            lineTo(x + length * std::cos(angle), y + length * std::sin(angle), z);
            break;
        }
        default: {  // an arc at this height, either way round
            const float r = uniform(0.5f, 8.0f);
            const float toCentre = uniform(0.0f, kTwoPi);
            const float cx = x + r * std::cos(toCentre);
            const float cy = y + r * std::sin(toCentre);
            float a0 = std::atan2(y - cy, x - cx);
            a0 = a0 < 0.0f ? a0 + kTwoPi : a0;
            const bool clockwise = uniform(0.0f, 1.0f) < 0.5f;
            float a1 = a0 + (clockwise ? -1.0f : 1.0f) * uniform(0.05f, std::min(kTwoPi - 0.05f, 12.0f / r));
            a1 = a1 < 0.0f ? a1 + kTwoPi : (a1 >= kTwoPi ? a1 - kTwoPi : a1);
            nc::PathArc arc;
            arc.startX = x;
            arc.startY = y;
            arc.startZ = z;
            arc.endX = cx + r * std::cos(a1);
            arc.endY = cy + r * std::sin(a1);
            arc.endZ = z;
            arc.centreX = cx;
            arc.centreY = cy;
            arc.centreZ = z;
            arc.radius = r;
            arc.startAngle = a0;
            arc.endAngle = a1;
            if (inside(arc.endX) && inside(arc.endY)) {
                out.arc(arc, clockwise);
                lastX = x;
                lastY = y;
                x = arc.endX;
                y = arc.endY;
            }
            break;
        }
        }
    }
    return out;
}

// Makes the kernel forget what it laid before each move (a frame comes before every item).
class ForgetEveryMove final : public zmap::ICutRenderer {
public:
    explicit ForgetEveryMove(zmap::CCutKernel& kernel) : m_kernel(kernel) {}
    void addChangedExtent(float, float, float, float) override {}
    void requestFrame() override {}
    void drawFrame(float, float, float) override
    {
        m_kernel.ForgetLoweredCells();
        ++frames;
    }
    void lockGrid() override {}
    void unlockGrid() override {}
    std::size_t frames = 0;

private:
    zmap::CCutKernel& m_kernel;
};

struct IdentityCase {
    const char* name;
    zmap::ToolShape tool;
    float cell;
    bool analyticStamps;
    bool keepCell;  // the footprint at this cell even where the tool is smaller (as the gouge check builds it)
    std::uint64_t grid;
};

void PrintTo(const IdentityCase& c, std::ostream* out) { *out << c.name; }

std::unique_ptr<GridRig> rigOf(const IdentityCase& c)
{
    std::unique_ptr<GridRig> rig;
    if (c.tool.kind == zmap::kBallTool) {
        rig = std::make_unique<zmaptest::BallRig>(c.tool, c.cell, kSide, kSide, 0.0f, c.analyticStamps);
    } else {
        rig = std::make_unique<zmaptest::BullNoseRig>(c.tool, c.cell, kSide, kSide, 0.0f, c.analyticStamps);
    }
    if (c.keepCell) {
        EXPECT_TRUE(zmap::buildToolFootprintAtCell(c.tool, c.cell, rig->footprint));
        rig->cell = c.cell;
        rig->setup.cellSize = c.cell;
    }
    rig->setup.rampZOffset = kRampOffset;
    return rig;
}

// The grid the case's path leaves; with forget, the kernel forgets before every move.
std::uint64_t cutGrid(const IdentityCase& c, const zmaptest::ProgramRecords& path, bool forget)
{
    const std::unique_ptr<GridRig> rig = rigOf(c);
    rig->setup.path = {path.items, path.lines, path.arcs, {}};
    ForgetEveryMove forgetting(rig->cutKernel());
    if (forget) {
        rig->setup.batchSize = 1;
        rig->setup.renderer = &forgetting;
    }
    rig->cutKernel().Setup(rig->setup);
    EXPECT_EQ(rig->cutKernel().BeginCut(), zmap::kCutEndOfPath);
    if (forget) {
        EXPECT_EQ(forgetting.frames, path.items.size() - 1);
    }
    return zmaptest::gridHash(rig->grid, rig->setup.columns, rig->setup.rows);
}

// The grid the case's path leaves when each move is a run of its own.
std::uint64_t cutGridMoveByMove(const IdentityCase& c, const zmaptest::ProgramRecords& path)
{
    const std::unique_ptr<GridRig> rig = rigOf(c);
    const std::span<const nc::PathItem> items(path.items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        rig->setup.path = {items.subspan(i, 1), path.lines, path.arcs, {}};
        rig->cutKernel().Setup(rig->setup);
        EXPECT_EQ(rig->cutKernel().BeginCut(), zmap::kCutEndOfPath);
    }
    return zmaptest::gridHash(rig->grid, rig->setup.columns, rig->setup.rows);
}

const IdentityCase kCases[] = {
    {"BallD10Analytic", zmaptest::ballTool(10.0f), 0.25f, true, false, 0xd2bda1a69954d029ull},
    {"BallD10Profile", zmaptest::ballTool(10.0f), 0.25f, false, false, 0x7c0c11039b799ef5ull},
    {"BallD5_1ProfileOffCell", zmaptest::ballTool(5.1f), 0.25f, false, false, 0x58d78f20afb24d62ull},
    {"BallD0_2AnalyticBelowACell", zmaptest::ballTool(0.2f), 0.25f, true, true, 0xf063e845ac9db8adull},
    {"BullNoseD10Rc2", zmaptest::bullNoseTool(10.0f, 2.0f), 0.25f, false, false, 0xd135ad7265dc70d0ull},
    {"BullNoseD10Rc2Analytic", zmaptest::bullNoseTool(10.0f, 2.0f), 0.25f, true, false, 0x614266815a40266dull},
    {"BullNoseD4RcRFine", zmaptest::bullNoseTool(4.0f, 2.0f), 0.1f, false, false, 0x240fc7908c2f4670ull},
    {"BullNoseD0_3Rc0_1BelowACell", zmaptest::bullNoseTool(0.3f, 0.1f), 0.25f, false, true, 0x79410db3ba42f8f7ull},
};

class RoundKernelIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(RoundKernelIdentity, GridIsTheStampByStampGridAndForgettingChangesNothing)
{
    const IdentityCase& c = GetParam();
    const zmaptest::ProgramRecords path = edgePath(20261213, c.cell);
    const std::uint64_t grid = cutGrid(c, path, false);
    EXPECT_EQ(grid, c.grid) << std::hex << "0x" << grid;
    EXPECT_EQ(cutGrid(c, path, true), grid);
    EXPECT_EQ(cutGridMoveByMove(c, path), grid);
}

INSTANTIATE_TEST_SUITE_P(Tools, RoundKernelIdentity, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

}  // namespace
