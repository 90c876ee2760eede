#pragma once

// CToolData: a tool with the default dimensions, and the object on which tools are read
// from and written to profile files and tool-list files. The profile readers leave the
// tool they read in this object as well as in the output.

#include "tools/dimension_text.h"
#include "tools/tool_record.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {
class IUserPrompt;
}

namespace tools {

// Shown when a tool-list file cannot be read or written.
inline constexpr std::string_view kToolListFileError = "刀具列表文件不存在或损坏";

// A record of a tool-list file skipped because its name or a dimension text holds a line
// break (it could not be stored in a profile file): its 1-based position and its name.
struct SkippedTool {
    std::size_t position = 0;
    std::string name;
};

// How many skipped records a load names; the rest are counted only.
inline constexpr std::size_t kSkippedToolsNamed = 5;

// The one message of a load that skipped count records; first holds the first of them
// (at most kSkippedToolsNamed).
std::string toolListRecordsSkippedMessage(std::size_t count, std::span<const SkippedTool> first);

class CToolData : public ToolRecord {
public:
    // Tool 20, 2, 10, 80; shank 30, 20, 30, 80; holder 80, 50, 30, 80; empty number.
    CToolData();

    // The tool of one ToolLib.ini section (keys "Dimension" and "Paramerter"). False when
    // either value cannot be read; then neither this object nor out changes.
    bool LoadFromIni(ToolRecord& out, std::string_view section, const std::filesystem::path& iniPath);
    // As LoadFromIni with the block key given.
    bool LoadFromIniKey(std::string_view section, std::string_view key, ToolRecord& out,
                        const std::filesystem::path& iniPath);

    // Writes the tool into the section of its name (cut to the 24 bytes the block holds),
    // replacing that section's two values. The file is replaced through a temporary file:
    // on an error the old file stays as it was and the error is returned.
    std::error_code SaveToIni(const ToolRecord& tool, const std::filesystem::path& iniPath);
    // As SaveToIni with the section and the block key given.
    std::error_code SaveToIniKey(std::string_view section, std::string_view key, const ToolRecord& tool,
                                 const std::filesystem::path& iniPath);

    // Kind, diameter and length of a library tool; false when either value cannot be read.
    bool ReadSummary(ToolSummary& out, std::string_view section, const std::filesystem::path& iniPath);

    static std::string ToText(const ToolRecord& tool);
    static DimensionFields SplitText(std::string_view text);

    // Writes a tool-list file through a temporary file. When it cannot be written the old
    // file stays, kToolListFileError is shown and the result is false.
    bool SaveToolList(const std::filesystem::path& path, std::span<const ToolRecord> tools,
                      platform::IUserPrompt& prompt);

    // Reads a tool-list file: true with the complete records (possibly none) in tools;
    // records whose name or dimension text holds a line break are skipped and reported
    // in one message.
    // False, with tools unchanged, when the file cannot be read (after kToolListFileError)
    // or holds no positive count (silently).
    bool LoadToolList(const std::filesystem::path& path, std::vector<ToolRecord>& tools,
                      platform::IUserPrompt& prompt);
};

}  // namespace tools
