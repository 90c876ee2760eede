// What the tool-path view copies from the settings hub, with the hub holding values
// beyond what the loader lets through (the view clamps again on copy).
#include "toolpath/view_settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using toolpath::copyViewSettings;
using toolpath::ViewSettings;

// Only name, kind and length are set. Shank and holder keep ToolRecord's defaults.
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
    // Hub values past the loader's limits are clamped again. Widths of 3 and 7 draw as 4 px and 0
    // as 1 px, and a picking box of 15 becomes 10. A kind outside 0 to 7 is drawn as 0, while the
    // copied tool keeps its raw kind. A length of 0, 60000 or one that does not parse falls back
    // to 100, while 49999.5 stays.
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
             // The part colour is kept both as the packed tools::rgb value and as a four-float
             // light whose fourth component is 0.
             return v.partColour == tools::rgb(255, 0, 51) &&
                    v.partLight == toolpath::ColourF4{1.0f, 0.0f, 51 / 255.0f, 0.0f};
         }},
    };
    for (const Case& c : cases) {
        settings::SimulatorSettings hub;
        // The default length of 50 is in range, so cases that leave the tool alone see no length
        // fallback.
        tools::ToolRecord tool = toolOfLength("50");
        c.set(hub, tool);
        EXPECT_TRUE(c.holds(copyViewSettings(hub, tool))) << c.name;
    }
}

TEST(ViewSettingsCopy, TheGougeCheckBlockIsTheChecksWorkingCopy)
{
    gouge::OverCutSetting stored;
    stored.nStartLine = 0;
    stored.dSafetyDistance = 10000.5;
    stored.dTolerance = 0.0;
    settings::SimulatorSettings hub;
    // The block goes into the hub in its encoded form, and copyViewSettings decodes it before
    // normalising.
    hub.overCut = gouge::encodeOverCutSetting(stored);
    const gouge::OverCutSetting copied = copyViewSettings(hub, {}).gougeCheck;
    // Comparing with normalizedWorkingCopy keeps the view's block identical to the one the gouge
    // check itself works with.
    EXPECT_EQ(copied, gouge::normalizedWorkingCopy(stored));
    EXPECT_EQ(copied.nStartLine, 1u);
    EXPECT_EQ(copied.dSafetyDistance, gouge::kSafetyDistanceClamp);
    EXPECT_EQ(copied.dTolerance, gouge::kWorkingTolerance);
}

// The stored block's fields as the working copy takes them, each case one field.
TEST(ViewSettingsCopy, TheWorkingCopyClampsEachFieldOfTheStoredBlock)
{
    struct Case {
        const char* name;
        void (*store)(gouge::OverCutSetting&);
        bool (*holds)(const gouge::OverCutSetting&);
    };
    // Each clamp is shown on its boundary: safety 10000 stays but 10000.5 becomes 9999.9, and
    // tolerances of 0 and 1 move to 0.005 and 0.9999. Fast mode does not clear the stop-on-gouge
    // flag.
    const Case cases[] = {
        {"start mode 5 becomes 2", [](gouge::OverCutSetting& s) { s.nStartMode = 5; },
         [](const gouge::OverCutSetting& s) { return s.nStartMode == 2; }},
        {"start line 0 becomes 1", [](gouge::OverCutSetting& s) { s.nStartLine = 0; },
         [](const gouge::OverCutSetting& s) { return s.nStartLine == 1u; }},
        {"cutting tolerance -1 becomes 0.25", [](gouge::OverCutSetting& s) { s.fCutTolerance = -1.0f; },
         [](const gouge::OverCutSetting& s) { return s.fCutTolerance == 0.25f; }},
        {"safety 10000 stays", [](gouge::OverCutSetting& s) { s.dSafetyDistance = 10000.0; },
         [](const gouge::OverCutSetting& s) { return s.dSafetyDistance == 10000.0; }},
        {"safety 10000.5 becomes 9999.9", [](gouge::OverCutSetting& s) { s.dSafetyDistance = 10000.5; },
         [](const gouge::OverCutSetting& s) { return s.dSafetyDistance == 9999.9; }},
        {"tolerance 0 becomes 0.005", [](gouge::OverCutSetting& s) { s.dTolerance = 0.0; },
         [](const gouge::OverCutSetting& s) { return s.dTolerance == 0.005; }},
        {"tolerance 1 becomes 0.9999", [](gouge::OverCutSetting& s) { s.dTolerance = 1.0; },
         [](const gouge::OverCutSetting& s) { return s.dTolerance == 0.9999; }},
        {"fast mode keeps the stops", [](gouge::OverCutSetting& s) { s.bFastMode = 1; s.bStopOnGouge = 1; },
         [](const gouge::OverCutSetting& s) { return s.bFastMode == 1 && s.bStopOnGouge == 1; }},
    };
    for (const Case& c : cases) {
        gouge::OverCutSetting stored;
        // These baseline values lie inside their ranges, so only the field a case stores gets
        // clamped.
        stored.nStartLine = 3;
        stored.fCutTolerance = 0.1f;
        stored.dTolerance = 0.01;
        c.store(stored);
        settings::SimulatorSettings hub;
        hub.overCut = gouge::encodeOverCutSetting(stored);
        EXPECT_TRUE(c.holds(copyViewSettings(hub, {}).gougeCheck)) << c.name;
    }
}

// The colours dialog shows each component as trunc(c x 255) mod 256 and gives it back as
// byte / 255: every byte survives the trip, and only the seven colours and the axes flag
// of the view change.
TEST(ViewColours, EveryByteSurvivesTheDialogsTripAndOnlyTheDialogsPartChanges)
{
    // Green runs opposite to red and blue, so a swap of channels would fail for most bytes.
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        const settings::Colour colour = settings::Colour::rgb(b, static_cast<std::uint8_t>(255 - byte), b);
        ASSERT_EQ(toolpath::toColourRef(toolpath::toColourF(colour)), colour) << byte;
    }
    // Truncation, not rounding: 0.999 × 255 = 254.745 gives 254, and 0.5 × 255 = 127.5 gives 127.
    EXPECT_EQ(toolpath::toColourRef({0.999f, 0.5f, 0.0f}), settings::Colour::rgb(254, 127, 0));

    // A default hub and an empty tool give a view whose colours the dialog can start from.
    ViewSettings view = copyViewSettings({}, tools::ToolRecord{});
    const ViewSettings before = view;
    toolpath::ViewColours colours = toolpath::viewColoursOf(view);
    colours.colours[1] = {1.0f, 0.5f, 0.0f};
    colours.colours[6] = {0.2f, 0.2f, 0.2f};
    // Flipping the flag guarantees a change that the comparison can detect.
    colours.showAxes = !view.showAxes;
    toolpath::applyViewColours(view, colours);
    // Slot 1 carries the feed colour and slot 6 the background. The other slots and the non-colour
    // fields must stay as they were.
    EXPECT_EQ(view.feed, colours.colours[1]);
    EXPECT_EQ(view.background, colours.colours[6]);
    EXPECT_EQ(view.rapid, before.rapid);
    EXPECT_EQ(view.showAxes, colours.showAxes);
    EXPECT_EQ(view.partColour, before.partColour);
    EXPECT_EQ(view.lineWidthPixels, before.lineWidthPixels);
    // Reading the colours back must give exactly what was applied, so the mapping in both
    // directions covers the same seven slots and flag.
    EXPECT_EQ(toolpath::viewColoursOf(view), colours);
}

}  // namespace
