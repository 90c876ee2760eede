#pragma once

// The checks of the tool-and-holder dialog, as functions over the two pages' values. Each
// normalises the texts, writes every value into the result tool before testing it and
// stops at the first rejected value; values written before it stay in the result.

#include "tools/tool_record.h"
#include "tools/ui/holder_page.h"
#include "tools/ui/tool_page.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tools::ui {

enum class CheckTab { Tool, Holder };

// The first rejected value: the message, the tab that holds it and its edit (0: none). A
// zero tangent reports without a tab.
struct CheckFailure {
    std::string message;  // UTF-8
    std::optional<CheckTab> tab;
    int fieldId = 0;
};

// Whether the library holds a name (its section has a valid parameter block).
using LibraryHolds = std::function<bool(std::string_view name)>;

// What the solid-tool check needs beyond the pages.
struct SolidToolContext {
    bool numbered = false;      // a tool of a tool list: the number is required
    bool editingEntry = false;  // mode 1: editing libraryName, which may keep its name
    std::string libraryName;
    LibraryHolds libraryHolds;
};

// "确定" on a tool of the tool-path simulator (eight kinds).
std::optional<CheckFailure> ValidateSimulatorTool(ToolPageValues& tool, HolderPageValues& holder, ToolRecord& out);
// "确定" on a library entry or a numbered tool (five kinds).
std::optional<CheckFailure> ValidateSolidTool(ToolPageValues& tool, HolderPageValues& holder,
                                              const SolidToolContext& context, ToolRecord& out);
// "存入刀库": the eight-kind page's tool in the library numbering; a name the library
// holds is refused.
std::optional<CheckFailure> ValidateForLibrary(ToolPageValues& tool, HolderPageValues& holder,
                                               const LibraryHolds& libraryHolds, ToolRecord& out);

}  // namespace tools::ui
