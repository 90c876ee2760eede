#pragma once

// What the panel's move list shows for a move: its type and its coordinates as "%.4f",
// read off the move records. A move that moves the tool gives its type; one whose record
// is missing gives the type alone; any other move (tool change, end, transform) gives
// nothing, and the list and the editor stay as they were.

#include "nc/path_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace toolpath {

// The value rows under the type: X1, Y1, Z1, X2, Y2, Z2, CX, CY, CZ, RA.
inline constexpr std::size_t kMoveInfoValues = 10;

struct MoveInfo {
    std::uint32_t move = 0;  // the move shown (the last one for the move count)
    std::string type;        // "LINE", "CW", "CCW" or "FIXED_CYCLE"
    // Empty texts for a line's CX..RA; nothing when the move's record is missing.
    std::optional<std::array<std::string, kMoveInfoValues>> values;
};

// The move at index n; n equal to the move count shows the last move. Nothing above the
// count, for an empty program and for a move that does not move the tool.
std::optional<MoveInfo> moveInfo(const nc::PathRecordsView& records, std::uint32_t n);

}  // namespace toolpath
