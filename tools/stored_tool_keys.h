#pragma once

// A tool as a settings file stores it: its "Dimension" text and its parameter block.

#include "settings/stored_tool.h"
#include "tools/tool_record.h"

namespace tools {

settings::StoredToolKeys toStoredToolKeys(const ToolRecord& tool);

// Puts the stored texts and block into tool (members the keys do not hold stay).
void applyStoredToolKeys(const settings::StoredToolKeys& keys, ToolRecord& tool);

}  // namespace tools
