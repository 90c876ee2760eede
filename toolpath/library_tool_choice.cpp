/*
 * Picks the first library section whose summary kind, converted to simulator numbering, equals the
 * requested type, and returns that section's full tool record.
 */
#include "toolpath/library_tool_choice.h"

#include "tools/library_sections.h"
#include "tools/tool_library.h"

namespace toolpath {

LibraryChoice chooseLibraryTool(std::string_view libraryBytes, int type)
{
    const tools::ToolLibrary library = tools::ToolLibrary::parse(libraryBytes);
    // Sections come from the raw byte scan, not the parsed library, so their order and names
    // follow the file text.
    for (const tools::ScannedSection& section : tools::scanSections(libraryBytes)) {
        const std::optional<tools::ToolSummary> summary = library.summary(section.name);
        if (!summary) {
            return {std::nullopt, LibraryChoiceFailure::UnreadableSummary};
        }
        if (tools::toSimulatorKind(summary->kind) != type) {
            continue;
        }
        std::optional<tools::ToolRecord> tool = library.tool(section.name);
        if (!tool) {
            return {std::nullopt, LibraryChoiceFailure::UnreadableTool};
        }
        // The returned kind is converted too, so it compares with type the same way.
        tool->kind = tools::toSimulatorKind(tool->kind);
        return {std::move(tool), LibraryChoiceFailure::None};
    }
    return {std::nullopt, LibraryChoiceFailure::NoToolOfType};
}

}  // namespace toolpath
