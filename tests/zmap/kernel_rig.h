#pragma once

// A flat-tool kernel over a grid of its own, set up the way the gouge check does it:
// fields filled by hand, tables built, move routines called directly or through CutPath.

#include "zmap/flat_cut_kernel.h"
#include "zmap/height_rows.h"
#include "zmap/tool_footprint.h"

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

struct FlatRig {
    FlatRig(float diameter, float tolerance, int columns, int rows, float top = 0.0f)
    {
        cell = tolerance;
        zmap::buildToolFootprint(zmap::flatTool(diameter), cell, footprint);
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
        kernel.Setup(setup);
        kernel.BuildTables();
    }

    float at(int column, int row) const { return grid.row(row)[column]; }

    float cell = 0.0f;
    zmap::ToolFootprint footprint;
    zmap::HeightRows grid;
    zmap::KernelSetup setup;
    FakeClock clock;
    zmap::CFlatCutKernel kernel;
};

}  // namespace zmaptest
