#pragma once

// The highlight layer of the tool-path view: the found, hovered and picked moves drawn in
// the pre-selection colour over the frame (the kept trace and the tool), so a highlight
// comes and goes with the next frame and the trace is never drawn again for it. The edge
// stop's move outside the shown range lights up as its drawn part only. Immediate mode;
// it owns no GL object.

#include "toolpath/ui/path_drawer.h"

#include <cstdint>

namespace toolpath {

class MoveHighlightDrawer {
public:
    // The table must outlive the drawer.
    explicit MoveHighlightDrawer(const simulate::UnitCircleTable& circle);

    // In paintGL, the scene's model-view loaded: the move (an index) in the colour, with
    // the depth test off; nothing for an index not below the item count.
    void Draw(const PathScene& scene, const ColourF& colour, std::uint32_t move, const EdgeStop& edge,
              std::uint32_t from, std::uint32_t to, float lineWidth);

private:
    PathDrawer m_drawer;
    // Every kind in the highlight colour: the path drawer draws the move with these.
    ViewSettings m_colours;
};

}  // namespace toolpath
