/*
 * Checks how a number run in program text is scaled by a percentage. ScaleNumberText takes the
 * run, the percent, a ScaledStyle and the decimal point character, and returns the scaled text, or
 * no value when the number is left as it is. The table expects the product to keep the run's own
 * count of decimals and to be truncated there. Feed ends a whole number with the point,
 * FeedAddZero adds a zero after the point, and Spindle writes no point, as WholeNumberText also
 * shows for 2000.
 */
#include "editor/transform/scaled_number.h"

#include <gtest/gtest.h>

namespace {

using editor::ScaledStyle;

struct ScaleCase {
    const char* name;
    const char* run;
    int percent;
    ScaledStyle style;
    char point;
    const char* expected;  // nullptr: the number stays as it is
};

TEST(ScaleNumberText, KeepsTheNumbersOwnDecimalsAndTruncatesThere)
{
    // Worked traces: "333" at 150 percent is 499.5, truncated to 499 and written "499." in Feed or
    // "499" in Spindle. "12.5" at 150 is 18.75, cut at its one decimal to "18.7". "1" at 50 is
    // 0.5, which is written with a decimal rather than as zero. The run stops at a second point,
    // so "10.5.3" at 200 scales only 10.5.
    const ScaleCase cases[] = {
        {"point without decimals", "1000.", 150, ScaledStyle::Feed, '.', "1500."},
        {"integer truncated", "333", 150, ScaledStyle::Feed, '.', "499."},
        {"one decimal kept", "12.5", 100, ScaledStyle::Feed, '.', "12.5"},
        {"one decimal truncated", "12.5", 150, ScaledStyle::Feed, '.', "18.7"},
        {"small value not written as zero", "0.2", 100, ScaledStyle::Feed, '.', "0.2"},
        {"small product gains a decimal", "1", 50, ScaledStyle::Feed, '.', "0.5"},
        {"add zero to a whole number", "1000.", 120, ScaledStyle::FeedAddZero, '.', "1200.0"},
        {"add zero keeps decimals", "12.5", 100, ScaledStyle::FeedAddZero, '.', "12.5"},
        {"negative", "-200", 150, ScaledStyle::Feed, '.', "-300."},
        {"plus sign dropped", "+200", 50, ScaledStyle::Feed, '.', "100."},
        {"decimal comma read and written", "12,5", 200, ScaledStyle::Feed, ',', "25,0"},
        {"spindle is whole", "1200", 150, ScaledStyle::Spindle, '.', "1800"},
        {"spindle truncates", "333", 150, ScaledStyle::Spindle, '.', "499"},
        {"zero stays", "0", 150, ScaledStyle::Feed, '.', nullptr},
        {"zero with decimals stays", "0.000", 150, ScaledStyle::Feed, '.', nullptr},
        {"a sign alone stays", "-", 150, ScaledStyle::Feed, '.', nullptr},
        {"too many digits stay", "1234567890123456789012", 150, ScaledStyle::Feed, '.', nullptr},
        {"run ends at a second point", "10.5.3", 200, ScaledStyle::Feed, '.', "21.0"},
    };
    for (const ScaleCase& c : cases) {
        const auto text = editor::ScaleNumberText(c.run, c.percent, c.style, c.point);
        // A null expectation demands an empty optional; value_or yields "(none)" so a missing
        // result still prints a readable mismatch instead of throwing.
        if (c.expected == nullptr) {
            EXPECT_FALSE(text.has_value()) << c.name;
        } else {
            EXPECT_EQ(text.value_or("(none)"), c.expected) << c.name;
        }
    }
}

TEST(WholeNumberText, WritesTheStyle)
{
    EXPECT_EQ(editor::WholeNumberText(2000, ScaledStyle::Feed, '.'), "2000.");
    EXPECT_EQ(editor::WholeNumberText(2000, ScaledStyle::FeedAddZero, ','), "2000,0");
    EXPECT_EQ(editor::WholeNumberText(2000, ScaledStyle::Spindle, '.'), "2000");
}

}  // namespace
