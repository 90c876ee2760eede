#pragma once

// The confirmation of a colour-id pick in the graphics library's selection mode: which of
// a run of moves passes under a 10 x 10 pixel pick box at the cursor, whatever the colours
// read back. Each move is drawn with its index as its name in one selection pass; the hit
// records come in drawing order, so the first is the lowest index hit. Context current,
// outside or inside paintGL; it draws no pixel.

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
    // One move as the selection sees it: a line, an arc's polyline, or the drawn part of
    // the edge stop's move when it lies outside the shown range; other kinds nothing.
    void DrawMoveForSelection(const IdScene& scene, std::uint64_t move, simulate::Matrix4& transform);
    std::optional<std::uint64_t> LowestName(GLint hits) const;

    const simulate::UnitCircleTable& m_circle;
    PathDrawer m_partial;
    std::vector<simulate::Point3f> m_points;
    // Names of the hit records; an overflowing pass still keeps its first records.
    std::array<GLuint, 20> m_buffer{};
};

}  // namespace toolpath
