// The current tool as the view's tool commands change it.
#include "toolpath/current_tool.h"

#include <gtest/gtest.h>

namespace {

using toolpath::ViewSettings;

// Builds a bull-nose tool with both a shank and a holder. Its length text "80" and its colour are
// the values the checks below expect the view to take over.
tools::ToolRecord millWithHolder()
{
    tools::ToolRecord tool;
    tool.kind = tools::kind::BullNose;
    tool.toolDims = {"20", "2", "", "80"};
    tool.colour = tools::rgb(255, 128, 0);
    tool.shankDefined = 1;
    tool.shankDims = {"30", "20", "30", "80"};
    tool.holderDefined = 1;
    tool.holderDims = {"80", "50", "30", "80"};
    return tool;
}

TEST(CurrentTool, ATakenToolIsDrawnAsItsKindWithItsLengthAndColour)
{
    ViewSettings view;
    toolpath::setCurrentTool(view, millWithHolder());
    EXPECT_EQ(view.drawingToolKind, tools::kind::BullNose);
    // The length text "80" is read as the float 80.
    EXPECT_EQ(view.toolLength, 80.0f);
    EXPECT_TRUE(view.shankShown);
    EXPECT_TRUE(view.holderShown);
    EXPECT_EQ(view.toolColour, tools::rgb(255, 128, 0));
    // toolLight holds each colour channel as a fraction of 255, so the green channel 128 becomes
    // 128/255, about 0.502.
    EXPECT_FLOAT_EQ(view.toolLight[1], 128.0f / 255.0f);

    // The odd tool keeps the same shank, holder and colour. The test expects kind 9 to be drawn as
    // None, and the length text "50000" to give kFallbackToolLength instead of its parsed value.
    tools::ToolRecord odd = millWithHolder();
    odd.kind = 9;
    odd.toolDims[tools::dim::Length] = "50000";
    toolpath::setCurrentTool(view, odd);
    EXPECT_EQ(view.drawingToolKind, tools::kind::None);
    EXPECT_EQ(view.toolLength, toolpath::kFallbackToolLength);
}

TEST(CurrentTool, ThePanelsLineIsAHundredLongAndItsPointAndNoToolHaveNoLength)
{
    struct Case {
        int type;
        const char* lengthText;
        float length;
    };
    // Each case pairs a panel type with the length text setPanelToolType should write and the
    // length that text gives. The line gets "100." and so 100; the point and no tool get empty
    // text and length 0.
    for (const Case& c : {Case{tools::kind::Line, "100.", 100.0f}, Case{tools::kind::Point, "", 0.0f},
                          Case{tools::kind::None, "", 0.0f}}) {
        ViewSettings view;
        // The mill with shank and holder is set first so the checks show that the panel type
        // clears both flags and hides both parts, while the colour stays.
        toolpath::setCurrentTool(view, millWithHolder());
        toolpath::setPanelToolType(view, c.type);
        EXPECT_EQ(view.tool.kind, c.type);
        EXPECT_EQ(view.drawingToolKind, c.type);
        EXPECT_EQ(view.tool.toolDims[tools::dim::Length], c.lengthText) << c.type;
        EXPECT_EQ(view.toolLength, c.length) << c.type;
        EXPECT_EQ(view.tool.shankDefined, 0);
        EXPECT_EQ(view.tool.holderDefined, 0);
        EXPECT_FALSE(view.shankShown || view.holderShown);
        EXPECT_EQ(view.toolColour, tools::rgb(255, 128, 0)) << "the colour stays";
    }
}

}  // namespace
