#pragma once

// The confirmation of a colour-id pick in the graphics library's selection mode: which of
// a run of moves passes under a 10 x 10 pixel pick box at the cursor, whatever the colours
// read back. Hit records come in drawing order, so the first is the lowest name hit. A
// short run is one pass with each move's index as its name; a long one (an inexact
// channel's id range) is first drawn in blocks named by block, a batch each, and then the
// lowest block hit move by move: the same lowest index as a name per move, without a name
// change and a batch for each of tens of thousands of moves. Context current, outside or
// inside paintGL; it draws no pixel.

#include "toolpath/ui/id_scene.h"

#include "simulate/point3f.h"
#include "simulate/unit_circle_table.h"

#include <qopengl.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace toolpath {

// The pick box's side in pixels, whatever the picking-box size.
inline constexpr double kSelectionBoxPixels = 10.0;
// Moves per block of a long run.
inline constexpr std::uint64_t kSelectionBlock = 256;

class MoveSelection {
public:
    // The table must outlive the selection.
    explicit MoveSelection(const simulate::UnitCircleTable& circle);

    // The lowest index in first..last (capped at the last move) whose move is under the
    // pick box centred at the client point, the moves drawn under the transform of move
    // transformOf; nothing when none is.
    std::optional<std::uint64_t> LowestHit(const IdScene& scene, std::uint64_t transformOf, std::uint64_t first,
                                           std::uint64_t last, int x, int y);

private:
    // One selection pass over first..last (below the move count), named by index or, with
    // blocks, by block; the lowest name hit.
    std::optional<std::uint64_t> Pass(const IdScene& scene, std::uint64_t transformOf, std::uint64_t first,
                                      std::uint64_t last, bool blocks, int x, int y);
    // One move as the selection sees it: a line, an arc's polyline, or the drawn part of
    // the edge stop's move when it lies outside the shown range; other kinds nothing.
    void DrawMoveForSelection(const IdScene& scene, std::uint64_t move, simulate::Matrix4& transform);
    // The moves of one block in one batch (the edge stop's piece on its own).
    void DrawBlockForSelection(const IdScene& scene, std::uint64_t first, std::uint64_t last,
                               simulate::Matrix4& transform);
    bool IsPartialEdge(const IdScene& scene, std::uint64_t move) const;
    std::optional<std::uint64_t> LowestName(GLint hits) const;

    const simulate::UnitCircleTable& m_circle;
    PathDrawer m_partial;
    std::vector<simulate::Point3f> m_points;
    // Names of the hit records; an overflowing pass still keeps its first records.
    std::array<GLuint, 20> m_buffer{};
};

}  // namespace toolpath
