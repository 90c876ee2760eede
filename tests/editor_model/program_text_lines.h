#pragma once

// The lines of a program text as strings, for comparing with an expectation.

#include "editor/model/program_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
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

// One edit: count lines from first give way to added lines of width bytes (first < 0
// counts from the end).
struct LinesEdit {
    int first;
    int count;
    int added;
    int width;
};

// Makes the edit, the step-th of a run, in the text and in the plain lines it must equal
// (added lines are named after prefix and the step), then checks every line.
inline void applyLinesEdit(editor::CProgramText& text, std::vector<std::string>& reference, const LinesEdit& edit,
                           int step, const std::string& prefix, char fill)
{
    const int first = edit.first < 0 ? static_cast<int>(reference.size()) + 1 + edit.first : edit.first;
    const int count = std::min(edit.count, static_cast<int>(reference.size()) - first);
    std::vector<std::string> added;
    for (int i = 0; i < edit.added; ++i) {
        added.push_back(prefix + std::to_string(step) + "_" + std::to_string(i) +
                        std::string(static_cast<std::size_t>(edit.width), fill));
    }
    const std::vector<std::string_view> views(added.begin(), added.end());
    ASSERT_EQ(text.ReplaceLines(first, count, views), editor::TextError::None) << "edit " << step;
    reference.erase(reference.begin() + first, reference.begin() + first + count);
    reference.insert(reference.begin() + first, added.begin(), added.end());
    ASSERT_EQ(text.GetLineCount(), static_cast<int>(reference.size())) << "edit " << step;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        ASSERT_EQ(text.Line(static_cast<int>(i)), reference[i]) << "edit " << step << " line " << i;
    }
}
