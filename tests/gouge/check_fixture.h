#pragma once

// Parts, tools and programs for the gouge check's tests: meshes made of top faces (a
// plate, a boss on a plate, a pocket in a plate), tools in the simulator's numbering with
// a shank and a holder, and the check input over a program's records.

#include "gouge/gouge_check_input.h"
#include "gouge/gouge_check_model.h"
#include "modelgate/triangles_handle.h"
#include "tests/support/mesh_fixture.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace gougetest {

// An axis-aligned rectangle at height z: two triangles.
inline void addRectangle(std::vector<testsupport::Triangle>& faces, float x0, float y0, float x1, float y1, float z)
{
    faces.push_back({{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}}});
    faces.push_back({{{x0, y0, z}, {x1, y1, z}, {x0, y1, z}}});
}

inline modelgate::TrianglesHandle meshOf(const std::vector<testsupport::Triangle>& faces)
{
    modelgate::TrianglesHandle mesh = modelgate::makeTriangles();
    const float up[3] = {0.0f, 0.0f, 1.0f};
    std::array<float, 6> box{-1e30f, 1e30f, -1e30f, 1e30f, -1e30f, 1e30f};  // as a reader leaves it
    for (const auto& t : faces) {
        mesh->AddTriangle(t[0].data(), t[1].data(), t[2].data());
        mesh->AddNormal(up);
        for (const auto& v : t) {
            for (int axis = 0; axis < 3; ++axis) {
                box[2 * axis] = std::max(box[2 * axis], v[axis]);
                box[2 * axis + 1] = std::min(box[2 * axis + 1], v[axis]);
            }
        }
    }
    mesh->SetBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    return mesh;
}

// A square plate of half width `half` whose top lies at z.
inline modelgate::TrianglesHandle plate(float half, float z = 0.0f)
{
    std::vector<testsupport::Triangle> faces;
    addRectangle(faces, -half, -half, half, half, z);
    return meshOf(faces);
}

struct Box {
    float x0, y0, x1, y1, top;
};

// The plate with boxes standing on it (their tops only: a height map sees no walls).
inline modelgate::TrianglesHandle plateWithBoxes(float half, std::initializer_list<Box> boxes)
{
    std::vector<testsupport::Triangle> faces;
    addRectangle(faces, -half, -half, half, half, 0.0f);
    for (const Box& b : boxes) {
        addRectangle(faces, b.x0, b.y0, b.x1, b.y1, b.top);
    }
    return meshOf(faces);
}

// The plate (top at 0) with a square pocket of half width `pocket` down to `floor`.
inline modelgate::TrianglesHandle plateWithPocket(float half, float pocket, float floor)
{
    std::vector<testsupport::Triangle> faces;
    addRectangle(faces, -half, -half, half, -pocket, 0.0f);
    addRectangle(faces, -half, pocket, half, half, 0.0f);
    addRectangle(faces, -half, -pocket, -pocket, pocket, 0.0f);
    addRectangle(faces, pocket, -pocket, half, pocket, 0.0f);
    addRectangle(faces, -pocket, -pocket, pocket, pocket, floor);
    return meshOf(faces);
}

// A tool in the simulator's numbering (3 flat .. 7 chamfer) with the given dimension texts,
// a shank (top ∅16, bottom ∅12, cone 5, length 20) and a holder (top ∅40, bottom ∅30,
// cone 10, length 40).
inline tools::ToolRecord checkTool(std::int32_t kind, std::array<std::string, 4> dims)
{
    tools::ToolRecord tool;
    tool.name = "T";
    tool.number = "1";
    tool.kind = kind;
    tool.toolDims = std::move(dims);
    tool.display = 1;
    tool.shankDefined = 1;
    tool.shankDims = {"16", "12", "5", "20"};
    tool.holderDefined = 1;
    tool.holderDims = {"40", "30", "10", "40"};
    return tool;
}

inline tools::ToolRecord flatTool(const std::string& diameter, const std::string& length = "15")
{
    return checkTool(tools::kind::Cylinder, {diameter, "0", "0", length});
}

// The check settings: cell size, the three checks, safety distance and tolerance.
inline gouge::OverCutSetting checkSetting(float cell, bool gouge, bool shank, bool holder, double safety = 0.0,
                                          double tolerance = 0.01)
{
    gouge::OverCutSetting s;
    s.fCutTolerance = cell;
    s.bCheckGouge = gouge ? 1 : 0;
    s.bCheckShank = shank ? 1 : 0;
    s.bCheckHolder = holder ? 1 : 0;
    s.dSafetyDistance = safety;
    s.dTolerance = tolerance;
    return s;
}

// A program's records with the extents of its moves.
struct CheckProgram {
    zmaptest::ProgramRecords records;

    nc::PathRecordsView view() const
    {
        return {records.items, records.lines, records.arcs, records.matrices};
    }
    // x max, x min, y max, y min of every line end and arc end.
    std::array<float, 4> extents() const
    {
        std::array<float, 4> e{-1e30f, 1e30f, -1e30f, 1e30f};
        const auto add = [&e](float x, float y) {
            e[0] = std::max(e[0], x);
            e[1] = std::min(e[1], x);
            e[2] = std::max(e[2], y);
            e[3] = std::min(e[3], y);
        };
        for (const auto& l : records.lines) {
            add(l.startX, l.startY);
            add(l.endX, l.endY);
        }
        for (const auto& a : records.arcs) {
            add(a.startX, a.startY);
            add(a.endX, a.endY);
        }
        return e;
    }
};

// A level or helical arc in the XY plane from angle a0 to a1 about (cx, cy).
inline nc::PathArc arcRecord(float cx, float cy, float r, float a0, float a1, float z0, float z1)
{
    nc::PathArc arc;
    arc.startX = cx + r * std::cos(a0);
    arc.startY = cy + r * std::sin(a0);
    arc.startZ = z0;
    arc.endX = cx + r * std::cos(a1);
    arc.endY = cy + r * std::sin(a1);
    arc.endZ = z1;
    arc.centreX = cx;
    arc.centreY = cy;
    arc.centreZ = z0;
    arc.radius = r;
    arc.startAngle = a0;
    arc.endAngle = a1;
    return arc;
}

inline const simulate::UnitCircleTable& unitCircle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

inline float partTop(QLTriangles& part)
{
    float box[6];
    part.GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    return box[4];
}

inline gouge::GougeCheckInput checkInput(const CheckProgram& program, QLTriangles& part, tools::ToolRecord tool,
                                         const std::vector<tools::ToolRecord>& toolList,
                                         gouge::OverCutSetting setting, float partTolerance = 0.005f)
{
    gouge::GougeCheckInput input;
    input.records = program.view();
    const auto e = program.extents();
    input.fPathMaxX = e[0];
    input.fPathMinX = e[1];
    input.fPathMaxY = e[2];
    input.fPathMinY = e[3];
    input.fPartTopZ = partTop(part);
    input.tool = std::move(tool);
    input.pUnitCircle = &unitCircle();
    input.pPartTriangles = &part;
    input.pToolList = &toolList;
    input.setting = setting;
    input.fPartTolerance = partTolerance;
    return input;
}

// CheckItem over every item, as text: per item its hits (G gouge, S shank, H holder) or
// "-", joined by blanks.
inline std::string checkEveryItem(gouge::CGougeCheckModel& model, int items)
{
    std::string out;
    for (int i = 0; i < items; ++i) {
        const std::uint8_t hits = model.CheckItem(i);
        std::string cell;
        cell += (hits & gouge::kGougeHit) ? "G" : "";
        cell += (hits & gouge::kShankHit) ? "S" : "";
        cell += (hits & gouge::kHolderHit) ? "H" : "";
        out += (i > 0 ? " " : "") + (cell.empty() ? std::string("-") : cell);
    }
    return out;
}

}  // namespace gougetest
