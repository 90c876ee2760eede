#pragma once

// The records of an interpreted program: the one exchange format between the
// interpreter and the tool-path view, the cutting engine and the gouge check. Plain
// 32-bit values without pointers, so whole arrays are handed over by move.

#include "simulate/arc_plane.h"

#include <cstdint>
#include <span>

namespace nc {

enum PathItemKind : std::int32_t {
    kItemRapid = 0,
    kItemFeed = 1,
    kItemCwArc = 2,
    kItemCcwArc = 3,
    kItemCycleFeed = 5,
    kItemToolChange = 6,
    kItemProgramEnd = 7,
    kItemTransformChange = 8,
};

// One move or event in program order.
struct PathItem {
    std::int32_t kind = kItemRapid;
    // Rapid, feed and cycle feed: index of the PathLine; arcs: of the PathArc; tool
    // change: the tool number; program end and transform change: -1.
    std::int32_t index = -1;
    // Source line (0-based); tool change: the tool number again; end and transform: -1.
    std::int32_t line = -1;
    std::int32_t matrix = 0;  // the PathMatrix in force
};

// A straight move, in the local coordinates of its item's transform.
struct PathLine {
    float startX = 0, startY = 0, startZ = 0;
    float endX = 0, endY = 0, endZ = 0;
    float feed = 0;    // not set for a rapid
    float angle4 = 0;  // rotary-axis angles in force before the move (machines with the axis)
    float angle5 = 0;
};

using simulate::kPlaneXY;  // 0 XY, 1 ZX, 2 YZ
using simulate::kPlaneYZ;
using simulate::kPlaneZX;

struct PathArc {
    float startX = 0, startY = 0, startZ = 0;
    float endX = 0, endY = 0, endZ = 0;
    float centreX = 0, centreY = 0, centreZ = 0;
    // Negative when the arc spans more than half a turn.
    float radius = 0;
    // Radians in [0, 2 pi) about the centre in the arc's plane. Equal angles with the end
    // point on the start point in the plane mean a full turn (given by its centre; its
    // radius is negative). Every reader (the drawing, the extents, the cut kernels) keeps
    // this one rule.
    float startAngle = 0;
    float endAngle = 0;
    float feed = 0;
    std::int32_t plane = kPlaneXY;
};

// The transform in force: the three axis columns and the translation of the 4x4
// column-order model-view matrix (elements 0-2, 4-6, 8-10, 12-14).
struct PathMatrix {
    float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

// Record counts as handed out with the results; the last five stay 0.
struct PathCounts {
    std::int32_t items = 0;
    std::int32_t lines = 0;
    std::int32_t arcs = 0;
    std::int32_t matrices = 0;
    std::int32_t reserved[5] = {0, 0, 0, 0, 0};
};

// One program's records as a run handed them out, seen without owning them: the cut, the
// gouge check and the views walk the arrays that whoever keeps them frees.
struct PathRecordsView {
    std::span<const PathItem> items;
    std::span<const PathLine> lines;
    std::span<const PathArc> arcs;
    std::span<const PathMatrix> matrices;
};

static_assert(sizeof(PathItem) == 16);
static_assert(sizeof(PathLine) == 36);
static_assert(sizeof(PathArc) == 56);
static_assert(sizeof(PathMatrix) == 48);
static_assert(sizeof(PathCounts) == 36);

}  // namespace nc
