/*
 * Finds bracketed headers by a raw byte scan, lists those the parsed library can summarise, and
 * renames a header by splicing new bytes between its brackets before writing the file back
 * atomically.
 */
#include "tools/library_sections.h"

#include "platform/file_io.h"
#include "tools/tool_library.h"

#include <algorithm>

namespace tools {

std::vector<ScannedSection> scanSections(std::string_view bytes)
{
    std::vector<ScannedSection> out;
    std::size_t at = 0;
    while ((at = bytes.find('[', at)) != std::string_view::npos) {
        const std::size_t close = bytes.find(']', at + 1);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view name = bytes.substr(at + 1, close - at - 1);
        // Only the stored name is cut. The positions still span the full brackets, and an oldName
        // longer than the cut never matches.
        out.push_back({std::string(name.substr(0, std::min(name.size(), kScannedNameLength))), at, close});
        // The scan resumes after the ']', so a '[' between brackets belongs to the name. For
        // example, "[a[b]" yields the single name "a[b".
        at = close + 1;
    }
    return out;
}

std::vector<LibraryRow> listLibrary(std::string_view bytes)
{
    const ToolLibrary library = ToolLibrary::parse(bytes);
    std::vector<LibraryRow> rows;
    for (ScannedSection& section : scanSections(bytes)) {
        // Sections without a summary are left out. A name that appears in several headers gives
        // one row per header.
        if (auto summary = library.summary(section.name)) {
            rows.push_back({std::move(section.name), std::move(*summary)});
        }
    }
    return rows;
}

std::error_code renameLibrarySection(const std::filesystem::path& file, std::string_view oldName,
                                     std::string_view newName)
{
    std::string bytes;
    if (auto ec = platform::readFile(file, bytes)) {
        return ec;
    }
    const auto sections = scanSections(bytes);
    const auto match = std::find_if(sections.begin(), sections.end(),
                                    [oldName](const ScannedSection& s) { return s.name == oldName; });
    if (match == sections.end()) {
        return {};
    }
    std::string renamed;
    renamed.reserve(bytes.size() + newName.size());
    renamed.append(bytes, 0, match->open + 1);
    renamed.append(newName);
    // Copying from the ']' onward replaces every old name byte, including bytes beyond the cut
    // length.
    renamed.append(bytes, match->close, std::string::npos);
    return platform::writeFileAtomically(file, renamed);
}

}  // namespace tools
