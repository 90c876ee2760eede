#include "tools/tool_data.h"

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/user_prompt.h"
#include "tools/param_block.h"
#include "tools/tool_list_file.h"
#include "tools/tool_profile.h"

#include <charconv>

namespace tools {

std::string toolListRecordSkippedMessage(std::size_t position, std::string_view name)
{
    // The name is shown on one line: its line breaks become spaces.
    std::string shown = platform::gbkToUtf8(name);
    for (char& c : shown) {
        if (c == '\r' || c == '\n' || c == '\0') {
            c = ' ';
        }
    }
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, position);
    return "刀具列表中的第" + std::string(digits, end) + "个刀具(" + shown + ")的名称或尺寸含有换行符，已跳过";
}
namespace {

// The file as it stands, or the error that forbids replacing it (a missing file is
// simply a new one).
std::error_code loadForUpdate(const std::filesystem::path& iniPath, platform::IniFile& ini)
{
    std::error_code ec;
    ini = platform::IniFile::load(iniPath, &ec);
    if (ec == std::errc::no_such_file_or_directory) {
        ec.clear();
    }
    return ec;
}

}  // namespace

CToolData::CToolData()
{
    toolDims = {"20", "2", "10", "80"};
    shankDims = {"30", "20", "30", "80"};
    holderDims = {"80", "50", "30", "80"};
}

bool CToolData::LoadFromIni(ToolRecord& out, std::string_view section, const std::filesystem::path& iniPath)
{
    return LoadFromIniKey(section, kLibraryBlockKey, out, iniPath);
}

bool CToolData::LoadFromIniKey(std::string_view section, std::string_view key, ToolRecord& out,
                               const std::filesystem::path& iniPath)
{
    auto tool = readProfileTool(platform::IniFile::load(iniPath), section, key);
    if (!tool) {
        return false;
    }
    static_cast<ToolRecord&>(*this) = *tool;
    out = std::move(*tool);
    return true;
}

std::error_code CToolData::SaveToIni(const ToolRecord& tool, const std::filesystem::path& iniPath)
{
    return SaveToIniKey(storedName(tool.name), kLibraryBlockKey, tool, iniPath);
}

std::error_code CToolData::SaveToIniKey(std::string_view section, std::string_view key, const ToolRecord& tool,
                                        const std::filesystem::path& iniPath)
{
    platform::IniFile ini;
    if (auto ec = loadForUpdate(iniPath, ini)) {
        return ec;
    }
    if (!writeProfileTool(ini, section, key, tool)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return ini.save(iniPath);
}

bool CToolData::ReadSummary(ToolSummary& out, std::string_view section, const std::filesystem::path& iniPath)
{
    auto summary = readProfileSummary(platform::IniFile::load(iniPath), section);
    if (!summary) {
        return false;
    }
    out = std::move(*summary);
    return true;
}

std::string CToolData::ToText(const ToolRecord& tool) { return dimensionText(tool); }

DimensionFields CToolData::SplitText(std::string_view text) { return splitDimensionText(text); }

bool CToolData::SaveToolList(const std::filesystem::path& path, std::span<const ToolRecord> tools,
                             platform::IUserPrompt& prompt)
{
    if (platform::writeFileAtomically(path, encodeToolList(tools))) {
        prompt.message(kToolListFileError, platform::MessageIcon::None);
        return false;
    }
    return true;
}

bool CToolData::LoadToolList(const std::filesystem::path& path, std::vector<ToolRecord>& tools,
                             platform::IUserPrompt& prompt)
{
    std::string bytes;
    if (platform::readFile(path, bytes)) {
        prompt.message(kToolListFileError, platform::MessageIcon::None);
        return false;
    }
    auto read = decodeToolList(bytes);
    if (!read) {
        return false;
    }
    tools.clear();
    for (std::size_t i = 0; i < read->size(); ++i) {
        ToolRecord& tool = (*read)[i];
        if (!platform::fitsOnOneLine(tool.name) || !platform::fitsOnOneLine(dimensionText(tool))) {
            prompt.message(toolListRecordSkippedMessage(i + 1, tool.name), platform::MessageIcon::Warning);
            continue;
        }
        tools.push_back(std::move(tool));
    }
    return true;
}

}  // namespace tools
