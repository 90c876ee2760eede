#pragma once

// A kernel over a grid of its own, set up the way the gouge check does it: fields filled
// by hand, tables built, move routines called directly or through CutPath.

#include "zmap/ball_cut_kernel.h"
#include "zmap/bull_nose_cut_kernel.h"
#include "zmap/chamfer_cut_kernel.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/height_rows.h"
#include "zmap/taper_cut_kernel.h"
#include "zmap/tool_footprint.h"
#include "zmap/tool_shape.h"

#include <cstdint>

namespace zmaptest {

// Time that passes only when the kernel pauses.
class FakeClock final : public zmap::IPacingClock {
public:
    std::int64_t nowMs() override { return now; }
    void sleepMs(std::int64_t milliseconds) override
    {
        now += milliseconds;
        ++sleeps;
    }
    std::int64_t now = 1000;
    int sleeps = 0;
};

inline zmap::ToolShape ballTool(float diameter)
{
    zmap::ToolShape tool = zmap::flatTool(diameter);
    tool.kind = zmap::kBallTool;
    return tool;
}

inline zmap::ToolShape bullNoseTool(float diameter, float cornerRadius)
{
    zmap::ToolShape tool = zmap::flatTool(diameter);
    tool.kind = zmap::kBullNoseTool;
    tool.dims[1] = cornerRadius;
    return tool;
}

// A taper end mill: bottom and top diameters, flank angle in degrees.
inline zmap::ToolShape taperTool(float bottomDiameter, float topDiameter, float angle)
{
    zmap::ToolShape tool = zmap::flatTool(bottomDiameter);
    tool.kind = zmap::kTaperTool;
    tool.dims[1] = topDiameter;
    tool.dims[2] = angle;
    return tool;
}

inline zmap::ToolShape chamferTool(float diameter, float angle)
{
    zmap::ToolShape tool = zmap::flatTool(diameter);
    tool.kind = zmap::kChamferTool;
    tool.dims[2] = angle;
    return tool;
}

// Everything but the kernel: the footprint of the tool at the tolerance, the grid and
// the set-up that points at them.
struct GridRig {
    GridRig(const zmap::ToolShape& tool, float tolerance, int columns, int rows, float top)
    {
        cell = tolerance;
        zmap::buildToolFootprint(tool, cell, footprint);
        grid.allocate(columns, rows, top, zmap::defaultRowAllocator());
        setup.footprint = &footprint;
        setup.columns = columns;
        setup.rows = rows;
        setup.grid = grid.rows();
        setup.cellSize = cell;
        setup.blankTop = top;
        setup.blankBottom = top - 100.0f;
        setup.cutMaxX = static_cast<float>(columns - 1) * cell;
        setup.cutMaxY = static_cast<float>(rows - 1) * cell;
        setup.clock = &clock;
    }
    virtual ~GridRig() = default;
    GridRig(const GridRig&) = delete;
    GridRig& operator=(const GridRig&) = delete;

    virtual zmap::CCutKernel& cutKernel() = 0;
    // Hands the set-up to the kernel again and builds its tables, as the gouge check does.
    virtual bool setUp() = 0;

    float at(int column, int row) const { return grid.row(row)[column]; }

    float cell = 0.0f;
    zmap::ToolFootprint footprint;
    zmap::HeightRows grid;
    zmap::KernelSetup setup;
    FakeClock clock;
};

template <class Kernel>
struct KernelRig : GridRig {
    KernelRig(const zmap::ToolShape& tool, float tolerance, int columns, int rows, float top = 0.0f,
              bool analyticStamps = false)
        : GridRig(tool, tolerance, columns, rows, top)
    {
        setup.analyticStamps = analyticStamps;
        KernelRig::setUp();
    }

    zmap::CCutKernel& cutKernel() override { return kernel; }
    bool setUp() override
    {
        kernel.Setup(setup);
        return kernel.BuildTables();
    }

    Kernel kernel;
};

struct FlatRig : KernelRig<zmap::CFlatCutKernel> {
    FlatRig(float diameter, float tolerance, int columns, int rows, float top = 0.0f)
        : KernelRig(zmap::flatTool(diameter), tolerance, columns, rows, top)
    {
    }
};

using BallRig = KernelRig<zmap::CBallCutKernel>;
using BullNoseRig = KernelRig<zmap::CBullNoseCutKernel>;
using TaperRig = KernelRig<zmap::CTaperCutKernel>;
using ChamferRig = KernelRig<zmap::CChamferCutKernel>;

}  // namespace zmaptest
