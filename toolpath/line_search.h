#pragma once

// The move of a program line, for the editor's locate mode and the gouge panel's hits.
// Moves and program lines advance together, so the search starts at the index equal to
// the line and goes outwards; a typical search ends after a few comparisons.

#include "nc/path_records.h"

#include <cstdint>
#include <optional>
#include <span>

namespace toolpath {

// Whether the item's line field holds its source line: a tool change holds its tool
// number there, a program end and a transform change hold none.
bool CarriesSourceLine(std::int32_t kind);

// The index of the move whose source line is the line (0-based), nearest to the index
// equal to the line, the lower one on a tie; nothing when the line lies after the last
// move's line or no move has it.
std::optional<std::uint32_t> MoveOfProgramLine(std::span<const nc::PathItem> items, std::int32_t line);

}  // namespace toolpath
