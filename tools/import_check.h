#pragma once

// Whether a tool read from a tool-list file may join a program's tool list: a name of at
// most 20 bytes, a number not below 0, a solid library kind, dimensions in range and
// consistent with the kind, and valid display bytes, shank and holder.

#include "tools/tool_record.h"

namespace tools {

// The texts are normalised in the check's own copy; the caller keeps the tool as read.
bool IsImportableTool(ToolRecord tool);

}  // namespace tools
