/*
 * Reads and writes a tool as two keys of one section: the Dimension text and a parameter block
 * under a key the caller gives. Reading cuts the text as a fixed buffer would and gives nothing
 * unless both keys are usable. Writing stores both.
 */
#include "settings/stored_tool.h"

#include "settings/value_text.h"

namespace settings {

namespace {
constexpr std::string_view kDimensionKey = "Dimension";
}

std::optional<StoredToolKeys> readStoredTool(const platform::IniFile& ini, std::string_view section,
                                             std::string_view blockKey)
{
    const std::optional<std::string> text = ini.value(section, kDimensionKey);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    StoredToolKeys tool;
    tool.dimension = detail::cutToBuffer(*text, kToolDimensionBuffer);
    // A missing or unreadable block throws away the text already read, so a half-stored tool reads
    // as no tool at all.
    if (!ini.readStruct(section, blockKey, tool.parameters)) {
        return std::nullopt;
    }
    return tool;
}

void writeStoredTool(platform::IniFile& ini, std::string_view section, std::string_view blockKey,
                     const StoredToolKeys& tool)
{
    ini.writeString(section, kDimensionKey, tool.dimension);
    ini.writeStruct(section, blockKey, tool.parameters);
}

}  // namespace settings
