// The order of tool, shank and holder, drawn without depth writes.
#include "tools/tool_solid_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tools::ToolSolid;

// Keeps the first count entries of the fixed array so that results compare as vectors.
std::vector<ToolSolid> order(bool transparent, bool shank, bool holder, float axisZ)
{
    const tools::ToolSolidOrder o = tools::toolSolidOrder(transparent, shank, holder, axisZ);
    return {o.solids.begin(), o.solids.begin() + static_cast<std::ptrdiff_t>(o.count)};
}

TEST(ToolSolidOrder, TheNearerSolidComesLastAndBlendedSolidsKeepTheirOrder)
{
    using enum ToolSolid;
    struct Case {
        bool transparent, shank, holder;
        float axisZ;
        std::vector<ToolSolid> solids;
    };
    // Opaque solids with an axis z below 0 draw holder, shank, tool; at 0 or above the order
    // reverses. Transparent solids keep tool, shank, holder whatever the axis, and absent parts
    // drop out.
    const Case cases[] = {
        {false, false, false, -1.0f, {Tool}},  // the view direction does not matter alone
        {false, false, false, 1.0f, {Tool}},
        {false, true, true, -1.0f, {Holder, Shank, Tool}},  // axis pointing away: holder first
        {false, true, true, 1.0f, {Tool, Shank, Holder}},
        {false, false, true, -0.5f, {Holder, Tool}},
        {false, true, false, -0.5f, {Shank, Tool}},
        {false, true, true, 0.0f, {Tool, Shank, Holder}},
        {true, true, true, -1.0f, {Tool, Shank, Holder}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(order(c.transparent, c.shank, c.holder, c.axisZ), c.solids)
            << c.transparent << c.shank << c.holder << " z " << c.axisZ;
        // The blend flag matches the transparent argument in every case.
        EXPECT_EQ(tools::toolSolidOrder(c.transparent, c.shank, c.holder, c.axisZ).blend, c.transparent);
    }
}

}  // namespace
