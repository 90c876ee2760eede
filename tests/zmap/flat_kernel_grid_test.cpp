// The flat kernel's grid after long random paths, pinned bit for bit across tool sizes,
// cell sizes, paths that leave the grid, heights of negative zero and tools whose centre
// row stops a cell short of the footprint's ends. The kernel leaves out cells that an
// earlier stamp of the same height lowered and joins the runs of a row; none of that may
// change a single bit of what it cuts. (The grids are those since arcs are swept along
// their circle.)

#include "tests/zmap/grid_hash.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

struct GridCase {
    const char* name;
    float diameter;
    float cell;  // as asked for; the footprint adjusts it
    int columns;
    int rows;
    bool offGrid;      // the path runs a tool's width beyond the grid's edges
    bool shortLines;   // lines up to 0.4 long, else up to sixteen cells
    float pathTop;     // the highest height a ramp climbs to
    float pathFloor;
    float fill;        // the grid's height before the cut
    float rampZOffset;
    std::uint32_t seed;
    std::uint64_t gridHash;
};

void PrintTo(const GridCase& c, std::ostream* out)
{
    *out << c.name;
}

const GridCase kGridCases[] = {
    {"D2_5NegativeZeroOffGrid", 2.5f, 0.1f, 127, 113, true, false, -0.0f, -1.0f, 0.0f, 0.01f, 1, 0xeb82aa5f52aac1eaull},
    {"D10BelowZeroFill", 10.0f, 0.1f, 148, 152, false, false, 0.0f, -10.0f, -1.0f, 0.01f, 4, 0xaa1852d2d4e368ceull},
    {"D6_35ShortLines", 6.35f, 0.2f, 140, 110, false, true, 0.0f, -10.0f, 0.0f, 0.01f, 10, 0xf7b732e364b09de3ull},
    {"D2_5ShortLinesOffGridNoRampOffset", 2.5f, 0.25f, 125, 115, true, true, 0.0f, -10.0f, 0.0f, 0.0f, 15,
     0x674c6918944b4728ull},
    {"D0_3CoarseCells", 0.3f, 0.3f, 159, 151, true, false, 0.0f, -10.0f, 0.0f, 0.0f, 27, 0x2ce105920305b031ull},
    {"D6_35FineCellsOffGrid", 6.35f, 0.07f, 135, 145, true, true, 0.0f, -10.0f, 0.0f, 0.0f, 45, 0x79cc726fa29c9450ull},
    // Centre row one cell short at both ends: the axis prisms do not lower the ends.
    {"D1_65CentreRowShort", 1.65f, 0.3f, 154, 126, false, false, 0.0f, -10.0f, 0.0f, 0.01f, 62, 0xcafdafb3d32f83ffull},
    {"D1_62CentreRowShortOffGrid", 1.62f, 0.1f, 125, 105, true, true, 0.0f, -10.0f, 0.0f, 0.01f, 65,
     0xb405021580da8dceull},
};

class FlatKernelGrids : public testing::TestWithParam<GridCase> {};

TEST_P(FlatKernelGrids, RandomPathLeavesThePinnedGrid)
{
    const GridCase& c = GetParam();
    zmaptest::FlatRig rig(c.diameter, c.cell, c.columns, c.rows, c.fill);
    zmaptest::PathMix mix;
    const float side = static_cast<float>(std::min(c.columns, c.rows)) * c.cell;
    mix.low = c.offGrid ? -c.diameter : c.diameter;
    mix.high = c.offGrid ? side + c.diameter : side - c.diameter;
    mix.high = std::max(mix.high, mix.low + 1.0f);
    mix.maxLineLength = c.shortLines ? 0.4f : 4.0f * c.cell / 0.25f;
    mix.minArcRadius = 0.5f;
    mix.maxArcRadius = 10.0f;
    mix.top = c.pathTop;
    mix.floor = c.pathFloor;
    zmaptest::ProgramRecords path;
    zmaptest::generatePath(path, 2500, mix, c.seed);
    rig.setup.path = {path.items, path.lines, path.arcs, {}};
    rig.setup.rampZOffset = c.rampZOffset;
    rig.kernel.Setup(rig.setup);
    ASSERT_EQ(rig.kernel.BeginCut(), zmap::kCutEndOfPath);
    EXPECT_EQ(zmaptest::gridHash(rig.grid, c.columns, c.rows), c.gridHash);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatKernelGrids, testing::ValuesIn(kGridCases),
                         [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

}  // namespace
