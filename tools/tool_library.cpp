/*
 * Holds one IniFile in m_ini: load and parse fill it, the queries read sections through the
 * profile helpers with the "Paramerter" block key, and put and remove change only the copy in
 * memory until save writes it out.
 */
#include "tools/tool_library.h"

#include "tools/param_block.h"
#include "tools/tool_profile.h"

namespace tools {

ToolLibrary ToolLibrary::load(const std::filesystem::path& file, std::error_code& ec)
{
    ToolLibrary library;
    library.m_ini = platform::IniFile::load(file, &ec);
    return library;
}

ToolLibrary ToolLibrary::parse(std::string_view bytes)
{
    ToolLibrary library;
    library.m_ini = platform::IniFile::parse(bytes);
    return library;
}

std::vector<std::string> ToolLibrary::names() const { return m_ini.sectionNames(); }

std::vector<ToolLibrary::Entry> ToolLibrary::entries() const
{
    std::vector<Entry> out;
    // Sections whose summary cannot be read are left out, so entries may be fewer than names.
    auto sections = m_ini.sectionNames();
    out.reserve(sections.size());
    for (auto& name : sections) {
        if (auto s = readProfileSummary(m_ini, name)) {
            out.push_back({std::move(name), std::move(*s)});
        }
    }
    return out;
}

std::optional<ToolSummary> ToolLibrary::summary(std::string_view name) const { return readProfileSummary(m_ini, name); }

std::optional<ToolRecord> ToolLibrary::tool(std::string_view name) const
{
    return readProfileTool(m_ini, name, kLibraryBlockKey);
}

bool ToolLibrary::holds(std::string_view name) const
{
    // Only the block is read, so a section with a valid block but no "Dimension" text is held even
    // though tool() gives nothing for it.
    ToolParamBlock block{};
    return m_ini.readStruct(name, kLibraryBlockKey, block);
}

// The section is the cut name, matching the name the block stores, so a later tool(name) with the
// stored name finds it.
bool ToolLibrary::put(const ToolRecord& tool) { return writeProfileTool(m_ini, storedName(tool.name), kLibraryBlockKey, tool); }

void ToolLibrary::remove(std::string_view name) { m_ini.removeSection(name); }

std::error_code ToolLibrary::save(const std::filesystem::path& file) const { return m_ini.save(file); }

}  // namespace tools
