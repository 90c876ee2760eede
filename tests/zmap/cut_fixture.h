/*
 * Builds tool records and move programs in code for the cutting-model tests. Each tool builder
 * starts from the flat record, then sets its own name letter and kind and fills one or two
 * dimension slots. ProgramRecords appends one item per move. That item points by index into the
 * line or arc array and names the rotation matrix in force. entry() hands those arrays to a
 * ProgramEntry, together with the tool, the bounds and a fixed path name.
 */
#pragma once

// Programs for the cutting model's tests: move records built in code, with the entry
// that points at them.

#include "nc/path_records.h"
#include "tools/tool_record.h"
#include "zmap/program_entry.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace zmaptest {

inline tools::ToolRecord flatToolRecord(const std::string& diameter, const std::string& number = "1",
                                        const std::string& length = "50")
{
    tools::ToolRecord tool;
    tool.name = "D" + diameter;
    tool.number = number;
    tool.kind = 0;
    // Slot 0 is the diameter and slot 3 the length. The other builders overwrite slot 1 with a
    // corner or top, and slot 2 with an angle.
    tool.toolDims = {diameter, "0", "0", length};
    tool.display = 1;
    return tool;
}

inline tools::ToolRecord ballToolRecord(const std::string& diameter, const std::string& number = "1")
{
    tools::ToolRecord tool = flatToolRecord(diameter, number);
    tool.name = "R" + diameter;
    tool.kind = 1;
    return tool;
}

inline tools::ToolRecord bullNoseToolRecord(const std::string& diameter, const std::string& corner,
                                            const std::string& number = "1")
{
    tools::ToolRecord tool = flatToolRecord(diameter, number);
    tool.name = "B" + diameter;
    tool.kind = 2;
    tool.toolDims[1] = corner;
    return tool;
}

inline tools::ToolRecord taperToolRecord(const std::string& bottom, const std::string& top, const std::string& angle,
                                         const std::string& number = "1")
{
    tools::ToolRecord tool = flatToolRecord(bottom, number);
    tool.name = "T" + bottom;
    tool.kind = 3;
    tool.toolDims[1] = top;
    tool.toolDims[2] = angle;
    return tool;
}

inline tools::ToolRecord chamferToolRecord(const std::string& diameter, const std::string& angle,
                                           const std::string& number = "1")
{
    tools::ToolRecord tool = flatToolRecord(diameter, number);
    tool.name = "C" + diameter;
    tool.kind = 4;
    tool.toolDims[2] = angle;
    return tool;
}

// A program's records; entry() points into them, so keep the program alive while the
// entry is used.
class ProgramRecords {
public:
    void line(float x0, float y0, float z0, float x1, float y1, float z1, std::int32_t kind = nc::kItemFeed)
    {
        // The index is the line count before the push, so it names the record pushed below; the
        // first line gets index 0.
        items.push_back({kind, static_cast<std::int32_t>(lines.size()), 0, turnInForce()});
        nc::PathLine record;
        record.startX = x0;
        record.startY = y0;
        record.startZ = z0;
        record.endX = x1;
        record.endY = y1;
        record.endZ = z1;
        lines.push_back(record);
    }
    void arc(const nc::PathArc& record, bool clockwise)
    {
        items.push_back({clockwise ? nc::kItemCwArc : nc::kItemCcwArc, static_cast<std::int32_t>(arcs.size()), 0,
                         turnInForce()});
        arcs.push_back(record);
    }
    void point(float x, float y, float z)
    {
        // A cycle point is stored as a straight drop from 5 above down to z at one x and y. For
        // example, point(3, 4, -2) runs from (3, 4, 3) to (3, 4, -2).
        items.push_back({nc::kItemCycleFeed, static_cast<std::int32_t>(lines.size()), 0, turnInForce()});
        nc::PathLine record;
        record.startX = record.endX = x;
        record.startY = record.endY = y;
        record.startZ = z + 5.0f;
        record.endZ = z;
        lines.push_back(record);
    }
    // The moves from here on are programmed turned by `degrees` about z through (cx, cy),
    // as a coordinate rotation records them: in their own coordinates, the turn beside.
    void turnAboutZ(float degrees, float cx, float cy)
    {
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // The last two terms are the translation for the turn about (cx, cy). At 90 degrees c is 0
        // and s is 1, so they come to cx + cy and cy - cx.
        matrices.push_back({{c, s, 0, -s, c, 0, 0, 0, 1, cx - c * cx + s * cy, cy - s * cx - c * cy, 0}});
    }
    // A tool change stores the tool number in both index fields, uses matrix 0 and pushes no
    // record.
    void toolChange(std::int32_t number) { items.push_back({nc::kItemToolChange, number, number, 0}); }

    zmap::ProgramEntry entry(const tools::ToolRecord& tool, float maxX, float minX, float maxY, float minY) const
    {
        zmap::ProgramEntry e;
        e.m_Records = {items, lines, arcs, matrices};
        e.m_MaxX = maxX;
        e.m_MinX = minX;
        e.m_MaxY = maxY;
        e.m_MinY = minY;
        e.m_Tool = tool;
        e.m_Path = "test.nc";
        return e;
    }

    std::vector<nc::PathItem> items;
    std::vector<nc::PathLine> lines;
    std::vector<nc::PathArc> arcs;
    // Starts with one default matrix, so moves before any turn name index 0. Each turnAboutZ adds
    // one, and later moves name the newest.
    std::vector<nc::PathMatrix> matrices{nc::PathMatrix{}};

private:
    std::int32_t turnInForce() const { return static_cast<std::int32_t>(matrices.size()) - 1; }
};

}  // namespace zmaptest
