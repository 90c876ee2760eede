#pragma once

#include "nc/path_records.h"
#include "tools/tool_record.h"

#include <string>

namespace zmap {

// One interpreted program of the cutting simulation: its move records as the
// interpreter handed them out, the tool it is cut with and its file. An entry never owns
// the record arrays (copies point to the same arrays); whoever built the list frees them.
struct ProgramEntry {
    const nc::PathItem* m_Items = nullptr;
    const nc::PathLine* m_Lines = nullptr;
    const nc::PathArc* m_Arcs = nullptr;
    const nc::PathMatrix* m_Matrices = nullptr;
    unsigned m_ItemCount = 0;
    unsigned m_LineRecordCount = 0;
    unsigned m_ArcCount = 0;
    unsigned m_MatrixCount = 0;
    // Extents of the program's path in x and y as the interpreter measured them.
    float m_MaxX = 0.0f, m_MinX = 0.0f, m_MaxY = 0.0f, m_MinY = 0.0f;
    // Text lines given to the interpreter.
    unsigned m_LineCount = 0;
    tools::ToolRecord m_Tool;
    std::string m_Path;

    const nc::PathItem& item(unsigned index) const { return m_Items[index]; }
};

}  // namespace zmap
