#pragma once

// "显示当前层" for a program cut in Z levels: the level of the current move, from the move
// that brings the tool down to it up to, not including, the move that leaves it. Levels
// are told apart by the exact start Z of the moves that move the tool; one scan each way
// from the current move.

#include "toolpath/layer_search.h"

#include "nc/path_records.h"

#include <cstdint>
#include <optional>

namespace toolpath {

struct CurrentLevel {
    // The current move moved on to the first move that moves the tool (the move count
    // when there is none).
    std::uint32_t current = 0;
    // Nothing when no move moves the tool from the current one on: the range stays.
    std::optional<ShownRange> range;
};

CurrentLevel CurrentLevelRange(const nc::PathRecordsView& records, std::uint32_t current);

}  // namespace toolpath
