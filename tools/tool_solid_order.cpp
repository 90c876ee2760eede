/*
 * Chooses which of the tool, shank and holder are drawn and in what order, and whether blending is
 * on.
 */
#include "tools/tool_solid_order.h"

namespace tools {

ToolSolidOrder toolSolidOrder(bool transparent, bool shankShown, bool holderShown, float axisZInEye)
{
    ToolSolidOrder order;
    order.blend = transparent;
    // Appends only shown solids, so count is 1 to 3 and the tool is always included.
    const auto add = [&order](ToolSolid solid, bool shown) {
        if (shown) {
            order.solids[order.count++] = solid;
        }
    };
    // Example: opaque, holder shown, axisZInEye -0.5 gives Holder, Tool. With transparency or a
    // positive axis z it gives Tool, Holder.
    if (!transparent && (shankShown || holderShown) && axisZInEye < 0.0f) {
        add(ToolSolid::Holder, holderShown);
        add(ToolSolid::Shank, shankShown);
        add(ToolSolid::Tool, true);
        return order;
    }
    add(ToolSolid::Tool, true);
    add(ToolSolid::Shank, shankShown);
    add(ToolSolid::Holder, holderShown);
    return order;
}

}  // namespace tools
