#pragma once

// What a sweeper takes from its check model when it sets up: the raster, the swept grid,
// the records and the lift, in one value the model hands out.

#include "nc/path_records.h"
#include "simulate/unit_circle_table.h"
#include "tools/tool_record.h"
#include "zmap/cut_kernel.h"
#include "zmap/row_stripes.h"
#include "zmap/tool_footprint.h"

namespace gouge {

struct SweepContext {
    const simulate::UnitCircleTable* unitCircle = nullptr;
    const zmap::ToolFootprint* toolProfile = nullptr;
    nc::PathRecordsView path;
    float gridMaxX = 0.0f, gridMinX = 0.0f, gridMaxY = 0.0f, gridMinY = 0.0f;
    int columns = 0;
    int rows = 0;
    float* const* sweptGrid = nullptr;
    float cellSize = 0.0f;
    float tolerance = 0.0f;       // every stamp is lifted by it
    float safetyDistance = 0.0f;  // the shank and holder grow by it
    float partTopZ = 0.0f;
    const tools::ToolRecord* tool = nullptr;  // simulator numbering
};

// The kernel's fields for a sweep over the check's grid with the given profile: no
// renderer, clock or progress, one cutter, stamps through the profile's tables, and no
// ramp offset (the sweepers lift every move themselves).
inline zmap::KernelSetup kernelSetupFor(const SweepContext& context, const zmap::ToolFootprint& profile)
{
    zmap::KernelSetup setup;
    setup.unitCircle = context.unitCircle;
    setup.footprint = &profile;
    setup.path = context.path;
    setup.cutMaxX = context.gridMaxX;
    setup.cutMinX = context.gridMinX;
    setup.cutMaxY = context.gridMaxY;
    setup.cutMinY = context.gridMinY;
    setup.columns = context.columns;
    setup.rows = context.rows;
    setup.grid = context.sweptGrid;
    setup.cellSize = context.cellSize;
    setup.analyticStamps = false;
    setup.rampZOffset = 0.0f;
    setup.cutters = 1;
    return setup;
}

// Why a solid cannot be swept: its numbers give it no shape that can be stamped, or its
// profile or the kernel's tables cannot be had.
enum class SweepRefusal { None, NoShape, OutOfMemory };

// One solid swept item by item; the whole-path passes drive several of them over shared
// rows.
class IItemSweeper {
public:
    virtual ~IItemSweeper() = default;
    // Sweeps one path item without marking a region; false when it was skipped.
    virtual bool SweepUnmarked(int index) = 0;
    // From now on lays only the rows of `stripes`, through `rows` (a table whose other
    // rows lead nowhere that is read); RowStripes() and the swept grid give every row back.
    virtual void UseRows(const zmap::RowStripes& stripes, float* const* rows) = 0;
    // The check raised cells the kernel may remember as lowered.
    virtual void ForgetResetCells() = 0;
};

}  // namespace gouge
