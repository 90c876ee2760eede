/*
 * Checks the two in-place text normalisers against tables of typed text and the text each must
 * leave behind. Each parameterised suite copies a row's typed string, runs the normaliser on it
 * and compares the rewritten string. The rows cover empty and non-numeric text, signs, leading and
 * trailing zeros, text cut off at a second point or an exponent, and digit runs beyond 32 bits. In
 * every decimal row the result keeps a point, while the integer rows never have one and empty text
 * stays empty. The last test shows that a long fraction keeps every typed significant digit.
 */
#include "numtext/normalize_number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  const char* typed;
  const char* expected;
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to print a failing parameter
// by its typed text alone.
void PrintTo(const Row& row, std::ostream* os) { *os << ::testing::PrintToString(std::string(row.typed)); }

class NormalizeNumberTextTest : public ::testing::TestWithParam<Row> {};

// Works on a copy because the normaliser rewrites its argument in place; the streamed typed text
// tells which row failed.
TEST_P(NormalizeNumberTextTest, RewritesTypedTextInPlace) {
  std::string text = GetParam().typed;
  app::NormalizeNumberText(text);
  EXPECT_EQ(text, GetParam().expected) << "typed \"" << GetParam().typed << '"';
}

// Traced examples: "007.10" loses its leading zeros and its trailing zero and becomes "7.1".
// "-0.0" has a zero integer part and a zero fraction, so the minus goes and it becomes "0.".
// "1.2.3" stops at the second point and becomes "1.2". In "99999999999.5" the integer part is
// above 2147483647, so it clamps there while the ".5" stays.
INSTANTIATE_TEST_SUITE_P(Table, NormalizeNumberTextTest,
                         ::testing::Values(Row{"", "0."}, Row{"12", "12."}, Row{"12.500", "12.5"},
                                           Row{"12.000", "12."}, Row{"007.10", "7.1"}, Row{"-0.50", "-0.5"},
                                           Row{"-0.0", "0."}, Row{"+3.25", "3.25"}, Row{".5", "0.5"},
                                           Row{"-.5", "-0.5"}, Row{"1.2.3", "1.2"}, Row{"1e5", "1."},
                                           Row{"abc", "0."},
                                           // A sign-only rest, a sign after the start, a space.
                                           Row{"-", "0."}, Row{"5-3", "5."}, Row{"4 2", "4."},
                                           // A minus before a zero integer part survives only
                                           // with a non-zero fraction following it.
                                           Row{"-0.05", "-0.05"}, Row{"-3.", "-3."},
                                           // Digit runs beyond 32 bits saturate.
                                           Row{"99999999999.5", "2147483647.5"},
                                           Row{"-99999999999", "-2147483648."}));

struct IntegerRow {
  const char* typed;
  const char* expected;
};

void PrintTo(const IntegerRow& row, std::ostream* os) { *os << ::testing::PrintToString(std::string(row.typed)); }

class NormalizeIntegerTextTest : public ::testing::TestWithParam<IntegerRow> {};

TEST_P(NormalizeIntegerTextTest, RewritesTypedTextInPlace) {
  std::string text = GetParam().typed;
  app::NormalizeIntegerText(text);
  EXPECT_EQ(text, GetParam().expected) << "typed \"" << GetParam().typed << '"';
}

// Unlike the decimal table, empty text stays empty here and the fraction is cut, not rounded:
// "12.7" gives "12". 2147483648 clamps down to 2147483647, while -2147483648 fits exactly and is
// kept.
INSTANTIATE_TEST_SUITE_P(Table, NormalizeIntegerTextTest,
                         ::testing::Values(IntegerRow{"", ""}, IntegerRow{"12.7", "12"}, IntegerRow{"abc", "0"},
                                           IntegerRow{"+5", "5"}, IntegerRow{"-", "0"}, IntegerRow{"-042", "-42"},
                                           IntegerRow{"2147483648", "2147483647"},
                                           IntegerRow{"-2147483648", "-2147483648"}));

// The digits run past what a double holds exactly, yet only the leading zeros and the trailing
// zeros are dropped.
TEST(NormalizeNumberText, LongFractionKeepsEveryTypedDigit) {
  std::string text = "0003.14159265358979300";
  app::NormalizeNumberText(text);
  EXPECT_EQ(text, "3.141592653589793");
}

}  // namespace
