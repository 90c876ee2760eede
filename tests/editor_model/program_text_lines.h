#pragma once

// The lines of a program text as strings, for comparing with an expectation.

#include "editor/model/program_text.h"

#include <string>
#include <vector>

inline std::vector<std::string> linesOf(const editor::CProgramText& text)
{
    std::vector<std::string> lines;
    text.ForEachLine([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

inline editor::CProgramText textOf(const std::vector<std::string>& lines, editor::TextLimits limits = {})
{
    editor::CProgramText text(limits);
    std::vector<std::string_view> views(lines.begin(), lines.end());
    text.InsertLines(0, views);
    return text;
}
