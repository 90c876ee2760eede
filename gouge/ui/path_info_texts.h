#pragma once

// 刀轨信息 of one path item: the kind line "刀轨类型：…" and ten label/value pairs (start,
// end, and for arcs centre and radius, each "%.4f"), as the tool-path information dialog
// shows them.

#include "nc/path_records.h"

#include <array>
#include <optional>
#include <string>

namespace gouge::ui {

inline constexpr std::size_t kPathInfoTexts = 20;

struct PathInfoTexts {
    std::string kind;                                // "刀轨类型：" plus LINE, CW, CCW or FIXED_CYCLE
    std::array<std::string, kPathInfoTexts> pairs;  // label 1, value 1, label 2, ...
};

// Nothing for an item of another kind or whose record index lies outside its array.
std::optional<PathInfoTexts> MakePathInfoTexts(const nc::PathRecordsView& records, std::size_t item);

}  // namespace gouge::ui
