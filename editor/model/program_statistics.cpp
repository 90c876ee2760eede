/*
 * CountProgram walks every line once, adding up the counts. FormatWithThousands writes the value
 * with to_chars and copies it out, putting commas between digit groups.
 */
#include "editor/model/program_statistics.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace editor {

ProgramCounts CountProgram(const CProgramText& text)
{
    ProgramCounts counts;
    // Starts at the maximum so any line lowers it; with no lines it is replaced by 0.
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    text.ForEachLine([&](std::string_view line) {
        const auto length = static_cast<std::int64_t>(line.size());
        ++counts.lines;
        counts.emptyLines += line.empty() ? 1 : 0;
        counts.characters += length;
        counts.spaces += std::count(line.begin(), line.end(), ' ');
        counts.longest = std::max(counts.longest, length);
        shortest = std::min(shortest, length);
    });
    counts.shortest = counts.lines == 0 ? 0 : shortest;
    return counts;
}

std::string FormatWithThousands(std::int64_t value)
{
    constexpr int kGroup = 3;
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    const std::string plain(std::begin(digits), end);
    // Skips the minus sign so no comma follows it: -100 stays "-100", and -1234567 becomes
    // "-1,234,567" with commas where 6 and 3 digits remain.
    const std::size_t first = value < 0 ? 1 : 0;
    std::string out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto fromRight = static_cast<int>(plain.size() - i);
        if (i > first && fromRight % kGroup == 0) {
            out += ',';
        }
        out += plain[i];
    }
    return out;
}

}  // namespace editor
