/*
 * Reads and writes a tool as two values of one INI section. Both readers need a non-empty
 * "Dimension" text and a block that readStruct accepts under the given key. The writer checks the
 * section and text before writing either value.
 */
#include "tools/tool_profile.h"

#include "tools/dimension_text.h"
#include "tools/param_block.h"

namespace tools {
namespace {

// Buffer sizes the readers have always used: a longer text is cut at this many bytes
// less its terminator.
constexpr std::size_t kToolTextBuffer = 300;
// The summary reader uses a smaller buffer, since it needs only the first fields of the text.
constexpr std::size_t kSummaryTextBuffer = 255;

std::optional<ToolParamBlock> readBlock(const platform::IniFile& ini, std::string_view section,
                                        std::string_view key)
{
    ToolParamBlock block{};
    // readStruct decides whether the block is valid; a refusal yields nothing.
    if (!ini.readStruct(section, key, block)) {
        return std::nullopt;
    }
    return block;
}

}  // namespace

std::optional<ToolRecord> readProfileTool(const platform::IniFile& ini, std::string_view section,
                                          std::string_view blockKey)
{
    const std::string text = ini.readString(section, kDimensionKey, "", kToolTextBuffer);
    // A missing key gives the empty default, so an empty text counts as no tool.
    if (text.empty()) {
        return std::nullopt;
    }
    const auto block = readBlock(ini, section, blockKey);
    if (!block) {
        return std::nullopt;
    }
    ToolRecord tool;
    applyDimensionFields(splitDimensionText(text), tool);
    applyParamBlock(*block, tool);
    return tool;
}

std::optional<ToolSummary> readProfileSummary(const platform::IniFile& ini, std::string_view section)
{
    const std::string text = ini.readString(section, kDimensionKey, "", kSummaryTextBuffer);
    if (text.empty()) {
        return std::nullopt;
    }
    const auto block = readBlock(ini, section, kLibraryBlockKey);
    if (!block) {
        return std::nullopt;
    }
    // Only the diameter and length fields are used, and the block is decoded into a scratch record
    // just for its kind.
    auto fields = splitDimensionText(text, 4);
    ToolRecord tool;
    applyParamBlock(*block, tool);
    return ToolSummary{tool.kind, std::move(fields[dim::Diameter]), std::move(fields[dim::Length])};
}

bool writeProfileTool(platform::IniFile& ini, std::string_view section, std::string_view blockKey,
                      const ToolRecord& tool)
{
    const std::string text = dimensionText(tool);
    if (!platform::fitsOnOneLine(section) || !platform::fitsOnOneLine(text)) {
        return false;  // checked before the first write, so that no half of the tool is written
    }
    // The block is written only after the text was written successfully.
    return ini.writeString(section, kDimensionKey, text) && ini.writeStruct(section, blockKey, encodeParamBlock(tool));
}

}  // namespace tools
