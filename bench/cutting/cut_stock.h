#pragma once

// The stock the cutting benchmarks draw: side x side cells of 0.25 in a blank 5 wider on
// every side and 50 deep, cut by a flat D10 along the kernel benchmark's move mix.

#include "support/bench_support.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/random_path.h"
#include "zmap/flat_cut_kernel.h"
#include "zmap/stock_grid.h"
#include "zmap/tool_footprint.h"

namespace benchcut {

inline constexpr float kCell = 0.25f;

inline void cutBenchmarkStock(zmap::CStockGrid& grid, int side)
{
    grid.m_CellSize = kCell;
    grid.m_Cols = grid.m_Rows = side;
    grid.m_GridMinX = grid.m_GridMinY = 0.0f;
    grid.m_GridMaxX = grid.m_GridMaxY = static_cast<float>(side - 1) * kCell;
    grid.m_BlankMinX = grid.m_BlankMinY = -5.0f;
    grid.m_BlankMaxX = grid.m_BlankMaxY = grid.m_GridMaxX + 5.0f;
    grid.m_MarginMinX = grid.m_MarginMaxX = grid.m_MarginMinY = grid.m_MarginMaxY = 1;
    grid.m_BlankMaxZ = 0.0f;
    grid.m_BlankMinZ = -50.0f;
    grid.m_HoleZ = -50.1f;
    grid.m_Heights.allocate(side, side, 0.0f, zmap::defaultRowAllocator());

    zmap::ToolFootprint footprint;
    float cell = kCell;
    zmap::buildToolFootprint(zmap::flatTool(10.0f), cell, footprint);
    zmaptest::PathMix mix;  // 60% level lines, 20% ramps, 15% arcs, 5% points
    mix.low = 10.0f;
    mix.high = static_cast<float>(side) * kCell - 10.0f;
    zmaptest::ProgramRecords path;
    zmaptest::generatePath(path, benchsupport::size(100000, 2000), mix, 7);
    zmap::KernelSetup setup;
    setup.footprint = &footprint;
    setup.path = {path.items, path.lines, path.arcs, {}};
    setup.columns = side;
    setup.rows = side;
    setup.grid = grid.m_Heights.rows();
    setup.cellSize = kCell;
    setup.blankTop = 0.0f;
    setup.blankBottom = -50.0f;
    setup.rampZOffset = 0.01f;
    setup.batchSize = 1000;
    zmap::CFlatCutKernel kernel;
    kernel.Setup(setup);
    kernel.BeginCut();
}

}  // namespace benchcut
