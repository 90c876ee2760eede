// What the tool-path view copies from the settings hub, with the hub holding values
// beyond what the loader lets through (the view clamps again on copy).
#include "toolpath/gouge_check_block.h"
#include "toolpath/view_settings.h"

#include "platform/le_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace {

using toolpath::copyViewSettings;
using toolpath::ViewSettings;

tools::ToolRecord toolOfLength(std::string length, std::int32_t kind = tools::kind::Ball)
{
    tools::ToolRecord tool;
    tool.name = "T";
    tool.kind = kind;
    tool.toolDims[tools::dim::Length] = std::move(length);
    return tool;
}

TEST(ViewSettingsCopy, ValuesBeyondTheLoadersClampsAreBroughtIntoRange)
{
    struct Case {
        const char* name;
        std::function<void(settings::SimulatorSettings&, tools::ToolRecord&)> set;
        std::function<bool(const ViewSettings&)> holds;
    };
    const Case cases[] = {
        {"line width 3 is 4 px", [](auto& hub, auto&) { hub.lineWidth = 3; },
         [](const ViewSettings& v) { return v.lineWidthPixels == 4; }},
        {"line width 7 is 4 px", [](auto& hub, auto&) { hub.lineWidth = 7; },
         [](const ViewSettings& v) { return v.lineWidthPixels == 4; }},
        {"line width 0 is 1 px", [](auto& hub, auto&) { hub.lineWidth = 0; },
         [](const ViewSettings& v) { return v.lineWidthPixels == 1; }},
        {"picking box 15 is 10", [](auto& hub, auto&) { hub.pickingBoxSize = 15; },
         [](const ViewSettings& v) { return v.pickingBoxSize == 10; }},
        {"tool kind 9 draws as 0", [](auto&, auto& tool) { tool.kind = 9; },
         [](const ViewSettings& v) { return v.drawingToolKind == 0 && v.tool.kind == 9; }},
        {"tool kind -1 draws as 0", [](auto&, auto& tool) { tool.kind = -1; },
         [](const ViewSettings& v) { return v.drawingToolKind == 0; }},
        {"tool kind 7 stays", [](auto&, auto& tool) { tool.kind = 7; },
         [](const ViewSettings& v) { return v.drawingToolKind == 7; }},
        {"length 60000 is 100", [](auto&, auto& tool) { tool = toolOfLength("60000"); },
         [](const ViewSettings& v) { return v.toolLength == 100.0f; }},
        {"length 0 is 100", [](auto&, auto& tool) { tool = toolOfLength("0"); },
         [](const ViewSettings& v) { return v.toolLength == 100.0f; }},
        {"length abc is 100", [](auto&, auto& tool) { tool = toolOfLength("abc"); },
         [](const ViewSettings& v) { return v.toolLength == 100.0f; }},
        {"length 80 stays", [](auto&, auto& tool) { tool = toolOfLength("80"); },
         [](const ViewSettings& v) { return v.toolLength == 80.0f; }},
        {"length 49999.5 stays", [](auto&, auto& tool) { tool = toolOfLength("49999.5"); },
         [](const ViewSettings& v) { return v.toolLength == 49999.5f; }},
        {"shank and holder shown as defined",
         [](auto&, auto& tool) {
             tool.shankDefined = 1;
             tool.holderDefined = 0;
         },
         [](const ViewSettings& v) { return v.shankShown && !v.holderShown; }},
        {"background as floats", [](auto& hub, auto&) { hub.background = settings::Colour::rgb(10, 20, 30); },
         [](const ViewSettings& v) {
             return v.background == toolpath::ColourF{10 / 255.0f, 20 / 255.0f, 30 / 255.0f};
         }},
        {"part colour as COLORREF and light",
         [](auto& hub, auto&) { hub.partColour = settings::Colour::rgb(255, 0, 51); },
         [](const ViewSettings& v) {
             return v.partColour == tools::rgb(255, 0, 51) &&
                    v.partLight == toolpath::ColourF4{1.0f, 0.0f, 51 / 255.0f, 0.0f};
         }},
    };
    for (const Case& c : cases) {
        settings::SimulatorSettings hub;
        tools::ToolRecord tool = toolOfLength("50");
        c.set(hub, tool);
        EXPECT_TRUE(c.holds(copyViewSettings(hub, tool))) << c.name;
    }
}

double f64At(const settings::OverCutBlock& block, std::size_t offset)
{
    const std::uint64_t low = platform::le::getU32(block, offset);
    const std::uint64_t high = platform::le::getU32(block, offset + 4);
    return std::bit_cast<double>(low | (high << 32));
}

settings::OverCutBlock blockWith(std::int32_t mode, std::int32_t count, float step, std::int32_t flag, double distance,
                                 double tolerance)
{
    settings::OverCutBlock block{};
    platform::le::putI32(block, 0, mode);
    platform::le::putI32(block, 4, count);
    platform::le::putF32(block, 8, step);
    for (std::size_t offset = 12; offset < 48; offset += 4) {
        platform::le::putI32(block, offset, flag);
    }
    const auto putF64 = [&](std::size_t offset, double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        platform::le::putU32(block, offset, static_cast<std::uint32_t>(bits));
        platform::le::putU32(block, offset + 4, static_cast<std::uint32_t>(bits >> 32));
    };
    putF64(48, distance);
    putF64(56, tolerance);
    return block;
}

TEST(ViewSettingsCopy, TheGougeCheckBlockIsClampedFieldByField)
{
    struct Case {
        settings::OverCutBlock stored;
        std::int32_t mode, count;
        float step;
        std::int32_t flag;
        double distance, tolerance;
    };
    const Case cases[] = {
        {blockWith(5, 0, 0.0f, 3, -1.0, 0.0), 2, 1, 0.25f, 1, 0.0, 0.005},
        {blockWith(-4, 7, -2.0f, -1, 10000.5, 1.0), 0, 7, 0.25f, 0, 9999.9, 0.9999},
        {blockWith(1, 3, 0.5f, 1, 10000.0, 0.02), 1, 3, 0.5f, 1, 10000.0, 0.02},
    };
    for (const Case& c : cases) {
        settings::SimulatorSettings hub;
        hub.overCut = c.stored;
        const settings::OverCutBlock block = copyViewSettings(hub, {}).gougeCheck;
        EXPECT_EQ(platform::le::getI32(block, 0), c.mode);
        EXPECT_EQ(platform::le::getI32(block, 4), c.count);
        EXPECT_EQ(platform::le::getF32(block, 8), c.step);
        for (std::size_t offset = 12; offset < 48; offset += 4) {
            EXPECT_EQ(platform::le::getI32(block, offset), c.flag) << offset;
        }
        EXPECT_EQ(f64At(block, 48), c.distance);
        EXPECT_EQ(f64At(block, 56), c.tolerance);
    }
}

}  // namespace
