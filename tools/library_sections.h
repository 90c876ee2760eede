#pragma once

// The tool library's sections as its dialog sees them: a scan of the file's raw bytes for
// "[name]" (not the profile rules, which only take lines that start with '['), the rows
// listed from one parse of the file, and the rename that rewrites a header in place.

#include "tools/tool_record.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tools {

// Section names are cut to this many bytes by the scan.
constexpr std::size_t kScannedNameLength = 20;

struct ScannedSection {
    std::string name;        // the bytes between the brackets, cut to kScannedNameLength
    std::size_t open = 0;    // position of its '['
    std::size_t close = 0;   // position of its ']'
};

// From each '[' the text up to the next ']'; an unclosed '[' ends the scan, which goes
// on after each ']'. A '[' inside a value starts a name too.
std::vector<ScannedSection> scanSections(std::string_view bytes);

struct LibraryRow {
    std::string name;
    ToolSummary summary;
};

// The scanned sections whose summary reads, in file order, from one parse of the bytes.
std::vector<LibraryRow> listLibrary(std::string_view bytes);

// Renames the first scanned section called oldName: the bytes up to and including its
// '[', newName, then the bytes from its ']' on, written through a temporary file. No such
// section leaves the file alone. An unreadable file or a failed write gives the error and
// leaves the file as it was.
std::error_code renameLibrarySection(const std::filesystem::path& file, std::string_view oldName,
                                     std::string_view newName);

}  // namespace tools
