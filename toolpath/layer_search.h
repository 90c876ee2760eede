#pragma once

// The layers of a loaded program and the ranges the layer commands show, as plain
// functions over the move records. What a layer is follows the path kind the interpreter
// reported: with levels, the run of moves at one Z (roughing in levels); with passes, one
// pass of a zig-zag, the moves between two reversals of the horizontal direction. Each
// search is one linear scan; nothing is cached between commands.

#include "nc/path_records.h"

#include <cstdint>
#include <optional>

namespace toolpath {

// The path kinds of the interpreter's report (any other value is taken as levels).
inline constexpr int kPathLevels = 1;
inline constexpr int kPathPasses = 2;

// The direction a scan runs and the rules it keeps. Backward: layer backward and the
// backward run's redraw (a line leaving the level in Z ends it; a Y-only step after an X
// move ends a pass). BackwardToEnd: to the end, where a line leaving the level does not.
enum class LayerScan { Forward, Backward, BackwardToEnd };

// One scan's state, fed the moves in scan order; says which moves are boundaries.
class LayerBoundaryScan {
public:
    LayerBoundaryScan(const nc::PathRecordsView& records, int pathKind, LayerScan scan);
    bool IsBoundary(std::uint32_t move);

private:
    bool IsLevelBoundary(std::uint32_t move);
    bool IsPassBoundary(std::uint32_t move);

    nc::PathRecordsView m_records;
    bool m_passes = false;
    LayerScan m_scan;
    // Levels: the reference Z, the moves that confirmed it, whether it counts as a level.
    std::optional<float> m_level;
    int m_confirmed = 0;
    bool m_established = false;
    // Passes: the reference direction (true: positive), whether the last line changed X.
    std::optional<bool> m_direction;
    bool m_lastChangedX = false;
};

// The shown range of moves, from first to end (exclusive).
struct ShownRange {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    bool operator==(const ShownRange&) const = default;
};

// Layer forward from the current move by interval layers: the range starts at the
// current move, or at the last boundary passed on the way; with levels it ends one move
// before the boundary (the retract is not shown), with passes at it, a pass of a single
// move merged with the next; the program's end when no boundary ends it.
ShownRange LayerForwardRange(const nc::PathRecordsView& records, int pathKind, std::uint32_t current,
                             ShownRange shown, int interval);

// Layer backward. From the middle of the shown range the range is cut at the tool,
// otherwise (or after a search that ran down to move 0) it is left out; the search then
// goes back interval layers from the range's end. firstLayer: the search reached move 0.
struct LayerBackwardResult {
    ShownRange range;
    bool firstLayer = false;
};
LayerBackwardResult LayerBackwardRange(const nc::PathRecordsView& records, int pathKind, std::uint32_t current,
                                       ShownRange shown, bool firstLayer, int interval);

// To the start: from move 0 up to the first boundary (as layer forward ends it); the end
// stays where it was when there is none.
ShownRange FirstLayerRange(const nc::PathRecordsView& records, int pathKind, ShownRange shown);

// To the end: from the last boundary up to the program's end (from move 0 when none).
ShownRange LastLayerRange(const nc::PathRecordsView& records, int pathKind);

}  // namespace toolpath
