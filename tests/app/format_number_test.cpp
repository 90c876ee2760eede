/*
 * FormatNumber writes fixed-point text: halves round away from zero, decimal counts 0 to 9 are
 * accepted and others give empty text, NaN prints as zero, and negative infinity prints as the
 * digits of the largest float. The out overload writes into the caller's string without
 * reallocating.
 */
#include "numtext/format_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct Row {
  float value;
  int decimals;
  const char* expected;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.value << " to " << row.decimals << " decimals"; }

class FormatNumberTest : public ::testing::TestWithParam<Row> {};

TEST_P(FormatNumberTest, PrintsWithFixedDecimals) {
  const Row& row = GetParam();
  EXPECT_EQ(app::FormatNumber(row.value, row.decimals), row.expected)
      << row.value << " with " << row.decimals << " decimals";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(Row{2.345f, 2, "2.35"}, Row{-2.345f, 2, "-2.35"}, Row{7.5f, 0, "8"}, Row{-7.5f, 0, "-8"},
                      Row{7.4f, 0, "7"}, Row{0.0f, 3, "0.000"}, Row{12.0f, 1, "12.0"},
                      // Halves go away from zero, unlike the C library's exact rounding.
                      Row{0.125f, 2, "0.13"}, Row{-0.125f, 2, "-0.13"},
                      // Invalid decimal counts give the empty text.
                      Row{2.345f, -1, ""}, Row{2.345f, 10, ""}, Row{2.345f, 9, "2.345000029"},
                      // Far beyond 32 bits the whole part is kept, not wrapped.
                      Row{1.0e10f, 1, "10000000000.0"}));

TEST(FormatNumber, NonFiniteValuesPrintAsNumbers) {
  EXPECT_EQ(app::FormatNumber(std::numeric_limits<float>::quiet_NaN(), 2), "0.00");
  EXPECT_EQ(app::FormatNumber(-std::numeric_limits<float>::infinity(), 0),
            "-340282346638528859811704183484516925440");
}

TEST(FormatNumber, OutOverloadReusesTheCallersString) {
  std::string out = "previous text that is long enough to have heap storage";
  const char* storage = out.data();
  app::FormatNumber(out, 1.5f, 3);
  EXPECT_EQ(out, "1.500");
  EXPECT_EQ(out.data(), storage);
}

}  // namespace
