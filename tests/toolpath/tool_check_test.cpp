// Which tools the tool-path view takes: the solid kinds by the tool-shape rules, the
// point and the line by their shank and holder alone.
#include "toolpath/tool_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tools::ToolRecord;

// display is set to 1; the cylinder drawn in mode 2 is refused, so the display mode is part of the
// check.
ToolRecord tool(int kind, std::array<std::string, 4> dims)
{
    ToolRecord t;
    t.kind = kind;
    t.toolDims = std::move(dims);
    t.display = 1;
    return t;
}

// Marks the shank as both defined and shown. The point and line cases are judged by these parts
// alone.
ToolRecord withShank(ToolRecord t, std::array<std::string, 4> dims)
{
    t.shankDefined = 1;
    t.shankDisplay = 1;
    t.shankDims = std::move(dims);
    return t;
}

// Same as withShank for the holder. A holder of length 0 is refused even under a line whose own
// dims are empty.
ToolRecord withHolder(ToolRecord t, std::array<std::string, 4> dims)
{
    t.holderDefined = 1;
    t.holderDisplay = 1;
    t.holderDims = std::move(dims);
    return t;
}

TEST(ToolCheck, SolidsPointsAndLinesByTheirRules)
{
    namespace kind = tools::kind;
    // toolCheckMessage gives no message for an accepted tool. The loop turns that into an empty
    // string, so an accepted case compares equal to ok.
    const std::string ok;
    struct Case {
        const char* what;
        ToolRecord tool;
        std::string message;  // empty: taken
    };
    // The cases sit on each boundary. A ball radius equal to its length, 20 / 2 = 10, is refused,
    // while 10.5 is taken. A taper of length 10 is taken and 9.99 refused. Angles of 0 and 90 are
    // refused for tapers and chamfers. A cylinder of diameter 19999 is taken and 20000 refused.
    // Kinds outside the known set get the general message.
    const Case cases[] = {
        {"a ball whose radius is its length", tool(kind::Ball, {"20", "", "", "10"}), "球形刀参数错误"},
        {"a ball a little longer", tool(kind::Ball, {"20", "", "", "10.5"}), ok},
        {"a bull-nose whose corner is the tool radius", tool(kind::BullNose, {"20", "10", "", "30"}), ok},
        {"a bull-nose whose corner is its length", tool(kind::BullNose, {"20", "5", "", "5"}), "鼻形刀参数错误"},
        {"a taper whose cone is as high as the tool", tool(kind::Taper, {"10", "30", "45", "10"}), ok},
        {"a taper a little shorter than its cone", tool(kind::Taper, {"10", "30", "45", "9.99"}), "锥度刀参数错误"},
        {"a taper at 0 degrees", tool(kind::Taper, {"10", "30", "0", "50"}), "锥度刀参数错误"},
        {"a taper at 90 degrees", tool(kind::Taper, {"10", "30", "90", "50"}), "锥度刀参数错误"},
        {"a chamfer whose cone is as high as the tool", tool(kind::Chamfer, {"20", "", "45", "10"}), ok},
        {"a chamfer at 0 degrees", tool(kind::Chamfer, {"20", "", "0", "50"}), "倒角刀参数错误"},
        {"a chamfer at 90 degrees", tool(kind::Chamfer, {"20", "", "90", "50"}), "倒角刀参数错误"},
        {"a cylinder of diameter 19999 (the dialogs stop at 10000)", tool(kind::Cylinder, {"19999", "", "", "50"}), ok},
        {"a cylinder of diameter 20000", tool(kind::Cylinder, {"20000", "", "", "50"}), "圆柱刀参数错误"},
        {"a cylinder drawn in mode 2",
         [] {
             ToolRecord t = tool(kind::Cylinder, {"10", "", "", "50"});
             t.display = 2;
             return t;
         }(),
         "圆柱刀参数错误"},
        {"a point of any size", tool(kind::Point, {"-5", "abc", "", "0"}), ok},
        {"a line of any size", tool(kind::Line, {"", "", "", "-100"}), ok},
        {"no tool", tool(kind::None, {"", "", "", ""}), ok},
        {"a line with a valid shank and holder",
         withHolder(withShank(tool(kind::Line, {"", "", "", ""}), {"14", "10", "2", "10"}), {"30", "30", "1", "15"}),
         ok},
        {"a point with a shank shorter than its cone",
         withShank(tool(kind::Point, {"", "", "", ""}), {"14", "10", "12", "10"}), "刀柄参数错误"},
        {"a line with a holder of no length", withHolder(tool(kind::Line, {"", "", "", ""}), {"30", "30", "1", "0"}),
         "刀具夹头参数错误"},
        {"a cylinder with a shank of no top",
         withShank(tool(kind::Cylinder, {"10", "", "", "50"}), {"0", "10", "2", "10"}), "刀柄参数错误"},
        {"kind 8", tool(8, {"10", "", "", "50"}), "刀具参数错误"},
        {"kind -1", tool(-1, {"10", "", "", "50"}), "刀具参数错误"},
    };
    for (const Case& c : cases) {
        // value_or maps an accepted tool to the empty message, so accepted and refused cases share
        // one comparison.
        const std::optional<std::string_view> message = toolpath::toolCheckMessage(c.tool);
        EXPECT_EQ(std::string(message.value_or("")), c.message) << c.what;
    }
}

}  // namespace
