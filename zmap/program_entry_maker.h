#pragma once

// Program entries made from an interpretation: the cutting view's first entry and the
// program manager's entries of files are made here alike.

#include "nc/path_extents.h"
#include "nc/path_results.h"
#include "zmap/program_entry.h"

#include <string>

namespace zmap {

// The entry takes the records over and shares them with its copies; the extents' x and y
// bound the path. A program that made no line and no arc record presents no items to cut.
ProgramEntry MakeProgramEntry(nc::PathResults records, const nc::PathExtents& extents, unsigned lineCount,
                              const tools::ToolRecord& tool, std::string path);

// The items the entry presents to cut (0 for a program without line and arc records).
unsigned ProgramItemCount(const ProgramEntry& entry);

}  // namespace zmap
