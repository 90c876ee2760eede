#pragma once

// The gouge check's workload, shared by the check's own benchmarks and the tool-path
// view's: a 300 x 300 region at cell 0.1 (3000 x 3000 cells) over the wavy part of 199 712
// triangles (z 10..30), and 100 000 moves of the kernels' random mix between z 5 and 35;
// tiny under the smoke run.

#include "support/bench_support.h"
#include "support/part_mesh.h"

#include "gouge/gouge_check_input.h"
#include "modelgate/triangles_handle.h"
#include "tests/zmap/random_path.h"

namespace benchgouge {

constexpr float kSide = 300.0f;
constexpr float kCell = 0.1f;

enum ToolArg : int { kFlatArg = 0, kBallArg = 1 };

inline tools::ToolRecord benchTool(int kind)
{
    tools::ToolRecord tool;
    tool.name = kind == kFlatArg ? "D12" : "R6";
    tool.number = "1";
    tool.kind = kind == kFlatArg ? tools::kind::Cylinder : tools::kind::Ball;
    // Short, so that the holder (its bottom 12 above the tip) comes down into the part.
    tool.toolDims = {"12", "0", "0", "8"};
    tool.shankDims = {"16", "12", "2", "4"};
    tool.holderDims = {"40", "30", "10", "40"};
    return tool;
}

// The part and the path, built once for every benchmark of the run.
struct Workload {
    Workload()
    {
        const int quads = benchsupport::tiny() ? 40 : 316;
        side = benchsupport::tiny() ? 30.0f : kSide;
        part = modelgate::makeTriangles(benchsupport::partVertexCount(quads, quads));
        built = benchsupport::buildWavyPart(*part, quads, quads, side, side);
        part->SetBoundingBox(side, 0.0f, side, 0.0f, 30.0f, 10.0f);
        zmaptest::PathMix mix;
        mix.low = 0.0f;
        mix.high = side;
        mix.floor = 5.0f;
        mix.top = 35.0f;
        zmaptest::generatePath(path, benchsupport::size(100000, 2000), mix, 20261213);
    }
    int moves() const { return static_cast<int>(path.items.size()); }

    // The check input whose region is exactly the part's square: the path's extents drawn
    // in by the margin the model adds.
    gouge::GougeCheckInput input(int kind, bool gougeCheck, bool holderCheck) const
    {
        gouge::GougeCheckInput in;
        in.records = {path.items, path.lines, path.arcs, path.matrices};
        const float margin = (holderCheck ? 20.0f : 6.0f) + 4.0f * kCell;
        in.fPathMaxX = side - margin;
        in.fPathMinX = margin;
        in.fPathMaxY = side - margin;
        in.fPathMinY = margin;
        in.fPartTopZ = 30.0f;
        in.tool = benchTool(kind);
        in.pUnitCircle = &unitCircle;
        in.pPartTriangles = part.get();
        in.pToolList = &toolList;
        in.setting.fCutTolerance = kCell;
        in.setting.bCheckGouge = gougeCheck ? 1 : 0;
        in.setting.bCheckHolder = holderCheck ? 1 : 0;
        in.setting.dTolerance = 0.01;
        in.fPartTolerance = 0.005f;
        return in;
    }

    float side = kSide;
    modelgate::TrianglesHandle part;
    bool built = false;
    zmaptest::ProgramRecords path;
    simulate::UnitCircleTable unitCircle = simulate::BuildUnitCircleTable();
    std::vector<tools::ToolRecord> toolList;
};

inline const Workload& workload()
{
    static const Workload w;
    return w;
}

}  // namespace benchgouge
