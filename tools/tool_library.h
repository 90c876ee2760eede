#pragma once

// The tool library (Config/ToolLib.ini) held in memory: one section per tool, named by
// the tool, with the keys "Dimension" and "Paramerter" (library kind numbering). Load
// it once to list or read many tools; every change is written with save().

#include "platform/ini_file.h"
#include "tools/tool_record.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tools {

// Shown when the library file cannot be read or written.
inline constexpr std::string_view kToolLibraryFileError = "刀具库文件不存在或损坏";

class ToolLibrary {
public:
    struct Entry {
        std::string name;
        ToolSummary summary;
    };

    ToolLibrary() = default;

    // A missing or unreadable file gives an empty library and the error in ec.
    static ToolLibrary load(const std::filesystem::path& file, std::error_code& ec);
    // The library of a file's bytes already read.
    static ToolLibrary parse(std::string_view bytes);

    // Section names in file order.
    std::vector<std::string> names() const;
    // Every tool whose summary can be read, in file order.
    std::vector<Entry> entries() const;

    std::optional<ToolSummary> summary(std::string_view name) const;
    std::optional<ToolRecord> tool(std::string_view name) const;
    // The library holds a name when its section has a valid parameter block.
    bool holds(std::string_view name) const;

    // Adds the tool, or replaces the two values of the section of its name (names match
    // without regard to ASCII case); other keys and sections are kept. False, with nothing
    // changed, when its name or a dimension text holds a line break, or its name a ']'.
    bool put(const ToolRecord& tool);
    void remove(std::string_view name);

    // Replaces the file through a temporary file; on an error the old file stays.
    std::error_code save(const std::filesystem::path& file) const;

private:
    platform::IniFile m_ini;
};

}  // namespace tools
