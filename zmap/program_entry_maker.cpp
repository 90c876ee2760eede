/*
 * Builds a program entry from an interpretation: the records move into a shared owner whose view
 * the entry keeps, a program without line or arc records has its items cleared, and
 * ProgramItemCount reads the size of the view's items.
 */
#include "zmap/program_entry_maker.h"

#include <utility>

namespace zmap {

ProgramEntry MakeProgramEntry(nc::PathResults records, const nc::PathExtents& extents, unsigned lineCount,
                              const tools::ToolRecord& tool, std::string path)
{
    ProgramEntry entry;
    auto owner = std::make_shared<const nc::PathResults>(std::move(records));
    entry.m_Records = owner->View();
    // Tool changes alone cut nothing: such a program offers no items.
    if (entry.m_Records.lines.empty() && entry.m_Records.arcs.empty()) {
        entry.m_Records.items = {};
    }
    // Moving the shared pointer leaves the records where they are, so the view taken from the
    // owner stays valid.
    entry.m_RecordsOwner = std::move(owner);
    entry.m_MaxX = extents.maxX;
    entry.m_MinX = extents.minX;
    entry.m_MaxY = extents.maxY;
    entry.m_MinY = extents.minY;
    entry.m_LineCount = lineCount;
    entry.m_Tool = tool;
    entry.m_Path = std::move(path);
    return entry;
}

unsigned ProgramItemCount(const ProgramEntry& entry) { return static_cast<unsigned>(entry.m_Records.items.size()); }

}  // namespace zmap
