/*
 * Checks that leadingNumber reads a number prefix the way atof does: blanks, then one sign,
 * digits, an optional fraction and an optional exponent, with trailing text ignored. The cases
 * show 0 when no digits start the text, no hex and no "inf", overflow to plus or minus infinity,
 * and underflow to 0. scanNumberStart reports where the digits begin and whether a minus was seen.
 */
#include "platform/number_scan.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

struct NumberCase {
    const char* text;
    double value;
};

// Lets gtest print each case by its text.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class LeadingNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumber, ReadsAsAtofDoes) { EXPECT_EQ(platform::leadingNumber(GetParam().text), GetParam().value); }

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumber,
                         ::testing::Values(NumberCase{"", 0.0}, NumberCase{"abc", 0.0},
                                           NumberCase{"  -1.5e2mm", -150.0}, NumberCase{"\t+.25", 0.25},
                                           NumberCase{"7.", 7.0}, NumberCase{"- 3", 0.0},
                                           NumberCase{"1e999", kInfinity}, NumberCase{"-1e999", -kInfinity},
                                           NumberCase{"1e-999", 0.0}, NumberCase{"0x10", 0.0}, NumberCase{"inf", 0.0}));

}  // namespace

TEST(NumberStart, SkipsBlanksAndOneSign)
{
    const platform::NumberStart start = platform::scanNumberStart(" \t-12");
    EXPECT_EQ(start.digits, 3u);
    EXPECT_TRUE(start.negative);
    // Only one sign is skipped. For "+-1" the offset stops at 1, on the '-'.
    EXPECT_EQ(platform::scanNumberStart("+-1").digits, 1u);
}
