#pragma once

// A tool as a pair of values in a section of a profile file: the "Dimension" text and
// the parameter block as a struct value under a second key ("Paramerter" in ToolLib.ini
// and Simulator.ini, "Tool" in CuttingSetting.ini).

#include "platform/ini_file.h"
#include "tools/tool_record.h"

#include <optional>
#include <string_view>

namespace tools {

constexpr std::string_view kDimensionKey = "Dimension";
// Spelled as the files have always spelled it.
constexpr std::string_view kLibraryBlockKey = "Paramerter";

// Both values must be present and the block must have its size and checksum.
std::optional<ToolRecord> readProfileTool(const platform::IniFile& ini, std::string_view section,
                                          std::string_view blockKey);

// The kind, diameter and length of a library tool ("Dimension" and "Paramerter").
std::optional<ToolSummary> readProfileSummary(const platform::IniFile& ini, std::string_view section);

// Replaces the two values in the section (other keys and sections stay as they are).
// False, with nothing written, when the section or the dimension text would split a line
// or the section name holds ']' (no section line could give it back).
bool writeProfileTool(platform::IniFile& ini, std::string_view section, std::string_view blockKey,
                      const ToolRecord& tool);

}  // namespace tools
