/*
 * FormatNcNumber turns a float into NC address text under integer and decimal digit counts and the
 * lead-zero, trail-zero and sign flags. FormatNcNumberText applies the same rules to typed text in
 * place. Table-driven parameterised tests cover rounding, zero, the sign, clamping of values and
 * digit counts, NaN, and the point kept whatever the process locale. PrintTo overloads make
 * failing rows readable in gtest output.
 */
#include "numtext/format_nc_number.h"
#include "numtext/format_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace {

// The five fields follow the order of the formatters' trailing arguments, so a row's braces read
// left to right as those arguments.
struct Format {
  int integerDigits;
  int decimalDigits;
  bool leadZero;
  bool trailZero;
  bool sign;
};

std::ostream& operator<<(std::ostream& os, const Format& f) {
  return os << "digits " << f.integerDigits << ',' << f.decimalDigits << (f.leadZero ? " lead" : "")
            << (f.trailZero ? " trail" : "") << (f.sign ? " sign" : "");
}

constexpr bool on = true;
constexpr bool off = false;

struct ValueRow {
  float value;
  Format format;
  const char* expected;
};

void printFormat(const Format& f, std::ostream* os) {
  *os << " as " << f.integerDigits << "." << f.decimalDigits << (f.leadZero ? " lead" : "") << (f.trailZero ? " trail" : "")
      << (f.sign ? " sign" : "");
}

// gtest calls PrintTo to name a parameter in failure messages, so rows read as value and format
// rather than raw bytes.
void PrintTo(const ValueRow& row, std::ostream* os) {
  *os << row.value;
  printFormat(row.format, os);
}

class FormatNcNumberTest : public ::testing::TestWithParam<ValueRow> {};

TEST_P(FormatNcNumberTest, WritesTheAddressValue) {
  const ValueRow& row = GetParam();
  const Format& f = row.format;
  EXPECT_EQ(app::FormatNcNumber(row.value, f.integerDigits, f.decimalDigits, f.leadZero, f.trailZero, f.sign),
            row.expected)
      << row.value << ' ' << f;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatNcNumberTest,
    ::testing::Values(ValueRow{12.345f, {2, 2, off, off, off}, "12.35"}, ValueRow{2.0f, {2, 3, off, off, off}, "2."},
                      ValueRow{2.0f, {2, 3, off, on, off}, "2.000"}, ValueRow{0.0f, {2, 3, off, off, off}, "0."},
                      ValueRow{0.0f, {2, 3, on, on, on}, "0."}, ValueRow{0.5f, {2, 3, off, off, off}, ".5"},
                      ValueRow{0.5f, {2, 3, on, off, off}, "00.5"}, ValueRow{-0.5f, {2, 3, off, off, off}, "-.5"},
                      ValueRow{-0.5f, {2, 3, on, off, on}, "-00.5"}, ValueRow{0.5f, {1, 3, off, off, on}, "+.5"},
                      ValueRow{1.5f, {2, 3, on, off, on}, "+01.5"}, ValueRow{-1.25f, {1, 2, off, off, off}, "-1.25"},
                      ValueRow{7.6f, {2, 0, off, off, off}, "8"},
                      // More cases of the same rules.
                      ValueRow{-12.5f, {3, 2, on, on, on}, "-012.50"}, ValueRow{3.0f, {2, 2, off, off, on}, "+3."},
                      ValueRow{-0.0004f, {2, 3, off, off, off}, "0."},  // rounds to zero
                      ValueRow{0.0f, {2, 0, off, off, off}, "0"},
                      // Values beyond the 32-bit range give its limit instead of wrapping.
                      ValueRow{1.0e12f, {2, 1, off, off, off}, "2147483520."},
                      ValueRow{-1.0e12f, {2, 1, off, off, off}, "-2147483520."},
                      // Digit counts outside the range are kept within it.
                      ValueRow{1.5f, {2, 40, off, on, off}, "1.500000000"},
                      ValueRow{1.5f, {-3, -2, off, off, off}, "2"}));

TEST(FormatNcNumber, NaNWritesZero) {
  EXPECT_EQ(app::FormatNcNumber(std::numeric_limits<float>::quiet_NaN(), 2, 3, off, off, off), "0.");
}

TEST(FormatNcNumber, OutOverloadReusesTheCallersString) {
  // The 64-byte buffer already holds enough room for "-1.25", so writing into it must not
  // reallocate, which the unchanged data pointer proves.
  std::string out(64, 'x');
  const char* storage = out.data();
  app::FormatNcNumber(out, -1.25f, 1, 2, off, off, off);
  EXPECT_EQ(out, "-1.25");
  EXPECT_EQ(out.data(), storage);
}

struct TextRow {
  const char* typed;
  Format format;
  const char* expected;
};

void PrintTo(const TextRow& row, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(row.typed));
  printFormat(row.format, os);
}

class FormatNcNumberTextTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(FormatNcNumberTextTest, RewritesTypedTextInPlace) {
  const TextRow& row = GetParam();
  const Format& f = row.format;
  std::string text = row.typed;
  app::FormatNcNumberText(text, f.integerDigits, f.decimalDigits, f.leadZero, f.trailZero, f.sign);
  EXPECT_EQ(text, row.expected) << '"' << row.typed << "\" " << f;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatNcNumberTextTest,
    ::testing::Values(TextRow{"1.234", {2, 2, off, off, off}, "1.23"}, TextRow{"1.235", {2, 2, off, off, off}, "1.24"},
                      TextRow{"1.999", {2, 2, off, off, off}, "2."}, TextRow{"-1.999", {2, 2, off, off, off}, "-2."},
                      TextRow{"2.5", {2, 0, off, off, off}, "3."}, TextRow{"0.5", {2, 3, off, off, off}, ".5"},
                      TextRow{"0.5", {2, 3, on, off, off}, "00.5"}, TextRow{"-0.5", {2, 3, off, off, off}, "-.5"},
                      TextRow{"5", {2, 3, off, on, off}, "5.000"}, TextRow{"5", {2, 3, on, off, on}, "+05."},
                      TextRow{"0", {2, 3, on, on, on}, "0."}, TextRow{"", {2, 3, on, on, on}, "0."},
                      TextRow{"", {1, 0, off, off, off}, "0."},
                      // Cut to nothing by the scan.
                      TextRow{"x12", {2, 3, off, off, off}, "0."},
                      // A carry out of a zero integer part keeps the sign of the text.
                      TextRow{"-0.9996", {2, 3, off, off, off}, "-1."},
                      TextRow{"0.0004", {2, 3, off, off, on}, "0."},
                      TextRow{"-0.05", {2, 1, off, on, on}, "-.1"},
                      TextRow{"7.25", {1, 1, on, on, on}, "+7.3"},
                      // A carry at the top of the range stays there.
                      TextRow{"2147483647.99", {2, 1, off, off, off}, "2147483647."}));

TEST(FormatNcNumberText, SaysEightWithAPointWhereTheValueFormHasNone) {
  std::string text = "7.6";
  app::FormatNcNumberText(text, 2, 0, off, off, off);
  EXPECT_EQ(text, "8.");
  EXPECT_EQ(app::FormatNcNumber(7.6f, 2, 0, off, off, off), "8");
}

}  // namespace

namespace {

// Under a locale whose decimal separator is a comma, NC texts still use a point.
TEST(NumberTexts, IgnoreTheProcessLocale) {
  // The previous locale is kept as a std::string because the pointer setlocale returns may be
  // overwritten by the next setlocale call.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const std::string formatted = app::FormatNcNumber(-1.25f, 1, 2, off, off, off);
  std::string typed = "3,5";
  app::FormatNcNumberText(typed, 2, 2, off, off, off);
  const std::string fixed = app::FormatNumber(2.5f, 1);
  // The locale is restored before the checks, so the EXPECTs run under the previous locale
  // whatever they find.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(formatted, "-1.25");
  // The comma is not taken as a decimal separator: the scan stops there and "3,5" reads as 3.
  EXPECT_EQ(typed, "3.");
  EXPECT_EQ(fixed, "2.5");
}

}  // namespace
