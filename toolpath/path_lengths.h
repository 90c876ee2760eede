#pragma once

// The length of the loaded tool path by move kind: the one rule that the tool-path report
// and the machining-time estimate share. Straight moves are the distance between their
// ends, arcs |radius x sweep| with the sweep taken in their own direction (a full turn
// when the records say so). Differences are single precision, sums extended.

#include "nc/path_records.h"

namespace toolpath {

// GetPathLength's selectors: the four kinds of move summed, or all four together.
enum PathLengthKind : int {
    kLengthRapid = 0,
    kLengthFeed = 1,
    kLengthCwArc = 2,
    kLengthCcwArc = 3,
    kLengthAll = 4,
};

// The length of one move: straight moves (rapid, feed, canned-cycle leg) and arcs; any
// other item, and a move whose record index lies outside its array, has none. One move
// needs no more than a double; the sums over moves are extended.
double MoveLength(const nc::PathRecordsView& records, const nc::PathItem& item);

// The steps of each item kind and the lengths of the four kinds of move, with the length
// of all four in program order: what the report needs, in one pass.
struct PathTally {
    static constexpr int kKinds = nc::kItemTransformChange + 1;
    unsigned long steps[kKinds] = {};
    long double lengths[kLengthAll + 1] = {};
};
PathTally TallyPath(const nc::PathRecordsView& records);

// The sweep of an arc record in its own direction, in [0, 2 pi]; equal angles with the
// end on the start are a whole turn.
float ArcSweep(const nc::PathArc& arc, bool clockwise);

// The summed length of the moves of the selector's kind; kLengthAll sums rapids, feeds
// and both arcs but never canned-cycle legs. Other selectors give 0.
long double GetPathLength(const nc::PathRecordsView& records, int kind);

}  // namespace toolpath
