#include "numtext/read_out.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct Row {
    double value;
    int decimals;
    const char* expected;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.value << " to " << row.decimals << " decimals"; }

class ReadOutTest : public ::testing::TestWithParam<Row> {};

TEST_P(ReadOutTest, FixedDecimalsHalvesAwayFromZeroAndNoSignOnZero)
{
    const Row& row = GetParam();
    EXPECT_EQ(app::ReadOut(row.value, row.decimals), row.expected);
    std::string appended = "Z=";
    app::AppendReadOut(appended, row.value, row.decimals);
    EXPECT_EQ(appended, std::string("Z=") + row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadOutTest,
    ::testing::Values(
        // What rounds to zero reads as zero, from either side and from -0 itself.
        Row{-0.004, 2, "0.00"}, Row{-0.0, 2, "0.00"}, Row{-0.00004f, 4, "0.0000"}, Row{-0.4, 0, "0"},
        Row{0.004, 2, "0.00"},
        // A value that does not round to zero keeps its sign.
        Row{-0.005, 2, "-0.01"}, Row{-0.006f, 2, "-0.01"}, Row{-12.345678f, 2, "-12.35"},
        // Exact halves go away from zero.
        Row{2.03125, 4, "2.0313"}, Row{-2.03125, 4, "-2.0313"}, Row{0.125, 2, "0.13"}, Row{7.5, 0, "8"},
        Row{99.999f, 2, "100.00"}, Row{1234.5f, 2, "1234.50"},
        // Lengths beyond a float's precision keep their digits.
        Row{123456789.125, 2, "123456789.13"},
        // Decimal counts beyond 0..9 are held there.
        Row{1.5, -1, "2"}, Row{0.25, 12, "0.250000000"}));

TEST(ReadOut, NonFiniteValuesReadAsNumbers)
{
    EXPECT_EQ(app::ReadOut(std::numeric_limits<double>::quiet_NaN(), 2), "0.00");
    EXPECT_EQ(app::ReadOut(-std::numeric_limits<double>::quiet_NaN(), 1), "0.0");
    EXPECT_EQ(app::ReadOut(std::numeric_limits<double>::infinity(), 0), "340282346638528859811704183484516925440");
    EXPECT_EQ(app::ReadOut(-std::numeric_limits<double>::infinity(), 0), "-340282346638528859811704183484516925440");
}

}  // namespace
