#pragma once

#include "nc/path_records.h"
#include "nc/path_results.h"
#include "tools/tool_record.h"

#include <memory>
#include <string>

namespace zmap {

// One interpreted program of the cutting simulation: a view of its move records as the
// interpreter handed them out, the tool it is cut with and its file. The records live as
// long as any copy of the entry that holds their owner: copies share it, the last one
// frees them. An entry built over records someone else keeps leaves the owner empty.
struct ProgramEntry {
    nc::PathRecordsView m_Records;
    std::shared_ptr<const nc::PathResults> m_RecordsOwner;
    // Extents of the program's path in x and y as the interpreter measured them.
    float m_MaxX = 0.0f, m_MinX = 0.0f, m_MaxY = 0.0f, m_MinY = 0.0f;
    // Text lines given to the interpreter.
    unsigned m_LineCount = 0;
    tools::ToolRecord m_Tool;
    std::string m_Path;
};

}  // namespace zmap
