#pragma once

// The tool the simulation panel's type choice takes from the tool library: the first
// section of the chosen kind in the order the file's raw bytes name them (a '[' inside a
// value names a section too). A summary that cannot be read ends the search.

#include "tools/tool_record.h"

#include <optional>
#include <string_view>

namespace toolpath {

inline constexpr std::string_view kNoLibraryToolOfType = "刀具库中不存在所选择的刀具类型";

enum class LibraryChoiceFailure {
    None,
    UnreadableSummary,  // said nothing: the search ended there
    NoToolOfType,
    UnreadableTool,  // said nothing
};

struct LibraryChoice {
    std::optional<tools::ToolRecord> tool;  // simulator numbering
    LibraryChoiceFailure failure = LibraryChoiceFailure::None;
};

// type: a solid kind, 3..7 (simulator numbering).
LibraryChoice chooseLibraryTool(std::string_view libraryBytes, int type);

}  // namespace toolpath
