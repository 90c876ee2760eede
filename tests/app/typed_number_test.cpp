/*
 * Checks that ScanTypedNumber keeps the longest accepted prefix and that LeadingIntegerValue reads
 * a leading integer clamped to the int range.
 */
#include "numtext/typed_number.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ScanTypedNumber, CutsBeforeTheFirstCharacterNotAccepted) {
  // true accepts one decimal point, so "-12.5.3" keeps "-12.5"; false stops at the first '.'. A
  // second sign or a leading space ends the scan.
  EXPECT_EQ(app::ScanTypedNumber("-12.5.3", true), "-12.5");
  EXPECT_EQ(app::ScanTypedNumber("-12.5.3", false), "-12");
  EXPECT_EQ(app::ScanTypedNumber("+-1", true), "+");
  EXPECT_EQ(app::ScanTypedNumber(" 1", true), "");
  EXPECT_EQ(app::ScanTypedNumber("", true), "");
}

TEST(LeadingIntegerValue, SaturatesInsteadOfWrapping) {
  EXPECT_EQ(app::LeadingIntegerValue("2147483647"), INT_MAX);
  // One past INT_MAX clamps to INT_MAX. Leading zeros and trailing letters are ignored, and a lone
  // "-" gives 0.
  EXPECT_EQ(app::LeadingIntegerValue("2147483648"), INT_MAX);
  EXPECT_EQ(app::LeadingIntegerValue("-2147483648"), INT_MIN);
  EXPECT_EQ(app::LeadingIntegerValue("-99999999999999999999999999"), INT_MIN);
  EXPECT_EQ(app::LeadingIntegerValue("+0012x"), 12);
  EXPECT_EQ(app::LeadingIntegerValue("-"), 0);
}

}  // namespace
