/*
 * Checks the colour legend's helpers: the step that spreads a number of colours over the bar, and
 * how a value is written with three decimals and a sign.
 */
#include "controls/gl/legend_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(LegendLayout, StepSpreadsTheColoursOverTheBar)
{
    EXPECT_EQ(controls::legendStep(1), 300.0f);
    EXPECT_EQ(controls::legendStep(2), 300.0f);
    // One colour and two both give 300; four give 100, a third of that, one step for each gap
    // between them.
    EXPECT_EQ(controls::legendStep(4), 100.0f);
}

TEST(LegendLayout, PositiveValuesCarryAPlusSign)
{
    const std::pair<float, const char*> cases[] = {
        {1.5f, "+1.500"}, {0.0f, "0.000"}, {-2.0f, "-2.000"}, {0.0004f, "+0.000"}, {12.3456f, "+12.346"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(controls::legendLabel(value), text) << value;
    }
}

}  // namespace
