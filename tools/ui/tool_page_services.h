#pragma once

// What the tool pages need from the program around them, handed in as functions so that
// the pages link no view: the tool-path view's current tool, the unit, and the program
// folder whose Config/ and Resource/ files they read. Paths are absolute; the current
// directory is never changed.

#include "tools/tool_record.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tools::ui {

struct ToolPageServices {
    // The current tool of the active document's tool-path view; none without such a view.
    std::function<std::optional<ToolRecord>()> currentTool;
    // True for millimetres, false for inches.
    std::function<bool()> isMetric;
    std::function<std::filesystem::path()> appFolder;
};

// <app folder>/Config/ToolLib.ini
std::filesystem::path libraryFile(const ToolPageServices& services);
// <app folder>/Config/Simulator.ini
std::filesystem::path simulatorFile(const ToolPageServices& services);
// <app folder>/Resource/<name>
std::filesystem::path resourceFile(const ToolPageServices& services, std::string_view name);

// The Simulator.ini key that holds the stored default tool's parameter block.
inline constexpr std::string_view kDefaultToolBlockKey = "Paramerter";

// The default tool when Simulator.ini holds none: "D12" of diameter 12 and length 80 (inch
// "D3/4", 0.75 and 3), number "1", kind none, shaded, the start tool colour, no shank and
// no holder. The other members keep their values.
void giveBuiltInDefaultTool(ToolRecord& tool, bool metric);

}  // namespace tools::ui
