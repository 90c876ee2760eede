#pragma once

// Program text as the editor hands it to a run: one line per line of the text, each
// ending in CR LF; the run settings from the input's length, so that every corpus file
// keeps its text and still reaches each combination.

#include "nc/run_settings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

inline std::vector<std::string> programLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        lines.back() += "\r\n";
        start = end + 1;
    }
    return lines;
}

inline nc::RunSettings runSettingsOf(std::size_t inputSize)
{
    nc::RunSettings settings;
    settings.checkGrammar = (inputSize & 1) != 0;
    settings.decimalComma = (inputSize & 2) != 0;
    return settings;
}

}  // namespace fuzzsupport
