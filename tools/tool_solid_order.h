#pragma once

// The order the tool, its shank and its holder are drawn in. They are drawn with depth
// writes off, so the solid nearer the viewer must come last: with the tool axis pointing
// away from the viewer (its z in eye space below 0) the holder is drawn first. Blended
// solids come in their own order.

#include <array>
#include <cstddef>

namespace tools {

enum class ToolSolid { Tool, Shank, Holder };

struct ToolSolidOrder {
    std::array<ToolSolid, 3> solids{};
    std::size_t count = 0;
    bool blend = false;
};

// axisZInEye: element 10 of the model-view matrix the solids are drawn under.
ToolSolidOrder toolSolidOrder(bool transparent, bool shankShown, bool holderShown, float axisZInEye);

}  // namespace tools
