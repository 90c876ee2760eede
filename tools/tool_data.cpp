/*
 * Binds reading and writing tools to files: profile sections go through readProfileTool and
 * writeProfileTool on an IniFile loaded for each call, and tool lists through encodeToolList and
 * decodeToolList with whole-file reads and atomic writes. A profile tool that loads is copied into
 * this object's ToolRecord base as well as into the caller's record. Tool-list failures are shown
 * through the caller's IUserPrompt, while profile calls report only through their result.
 */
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

namespace {

// A name shown on one line: its line breaks become spaces.
std::string shownName(std::string_view name)
{
    // Converted to UTF-8 first; CR, LF and NUL are single bytes there and never part of a longer
    // sequence, so replacing them in place keeps the text valid.
    std::string shown = platform::gbkToUtf8(name);
    for (char& c : shown) {
        if (c == '\r' || c == '\n' || c == '\0') {
            c = ' ';
        }
    }
    return shown;
}

std::string countText(std::size_t n)
{
    // 24 characters hold any 64-bit unsigned value in decimal (at most 20 digits), so the
    // conversion cannot run out of room.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    return std::string(digits, end);
}

// The file as it stands, or the error that forbids replacing it (a missing file is
// simply a new one).
std::error_code loadForUpdate(const std::filesystem::path& iniPath, platform::IniFile& ini)
{
    std::error_code ec;
    ini = platform::IniFile::load(iniPath, &ec);
    // Only a missing file is forgiven: the save goes on from what load gave and creates the file,
    // while any other error stops the save before anything is written.
    if (ec == std::errc::no_such_file_or_directory) {
        ec.clear();
    }
    return ec;
}

}  // namespace

std::string toolListRecordsSkippedMessage(std::size_t count, std::span<const SkippedTool> first)
{
    // The single form needs exactly one skipped record that is also named. Example: count 7 with 5
    // named gives five "第n个(name)" parts joined by "、" and then "等".
    if (count == 1 && first.size() == 1) {
        return "刀具列表中的第" + countText(first[0].position) + "个刀具(" + shownName(first[0].name) +
               ")的名称或尺寸含有换行符，已跳过";
    }
    std::string text = "刀具列表中有" + countText(count) + "个刀具的名称或尺寸含有换行符，已跳过: ";
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (i > 0) {
            text += "、";
        }
        text += "第" + countText(first[i].position) + "个(" + shownName(first[i].name) + ")";
    }
    if (count > first.size()) {
        text += "等";
    }
    return text;
}

CToolData::CToolData()
{
    // Each array follows the dim and cone index order: diameter, second value, angle or cone
    // height, length.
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
    // Both copies happen only after a successful read, so a false result leaves this object and
    // out as they were.
    static_cast<ToolRecord&>(*this) = *tool;
    out = std::move(*tool);
    return true;
}

std::error_code CToolData::SaveToIni(const ToolRecord& tool, const std::filesystem::path& iniPath)
{
    // The section name is cut as the block cuts the name, so the section matches the name the
    // block gives back.
    return SaveToIniKey(storedName(tool.name), kLibraryBlockKey, tool, iniPath);
}

std::error_code CToolData::SaveToIniKey(std::string_view section, std::string_view key, const ToolRecord& tool,
                                        const std::filesystem::path& iniPath)
{
    platform::IniFile ini;
    if (auto ec = loadForUpdate(iniPath, ini)) {
        return ec;
    }
    // A refusal means nothing was written to ini, and the file itself is not touched because save
    // is never reached.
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
    // A nonzero error means the write failed.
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
    // A short file or a count that is not positive fails silently, and tools has not been cleared
    // yet.
    if (!read) {
        return false;
    }
    tools.clear();
    // A damaged list may skip every one of its records: one message says so.
    std::size_t skipped = 0;
    std::vector<SkippedTool> named;
    for (std::size_t i = 0; i < read->size(); ++i) {
        ToolRecord& tool = (*read)[i];
        // Position is i + 1 within the decoded records, so damaged records dropped by
        // decodeToolList do not shift it. Every skip is counted, but only the first
        // kSkippedToolsNamed are kept with their names.
        if (!platform::fitsOnOneLine(tool.name) || !platform::fitsOnOneLine(dimensionText(tool))) {
            if (++skipped <= kSkippedToolsNamed) {
                named.push_back({i + 1, tool.name});
            }
            continue;
        }
        tools.push_back(std::move(tool));
    }
    // All skipped records are reported in one warning, even when none were kept and the result is
    // still true.
    if (skipped > 0) {
        prompt.message(toolListRecordsSkippedMessage(skipped, named), platform::MessageIcon::Warning);
    }
    return true;
}

}  // namespace tools
