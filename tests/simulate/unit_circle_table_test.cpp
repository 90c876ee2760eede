#include "simulate/unit_circle_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(UnitCircleTable, ClosesExactlyAndStepsByTheFloatConstant) {
  const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
  EXPECT_EQ(table[0], (simulate::Point3f{1, 0, 0}));
  EXPECT_EQ(table[1000], table[0]);
  // Point 250 sits at 1.57075, a little short of a quarter turn.
  EXPECT_NEAR(table[250].x, std::cos(1.57075), 1e-7);
  EXPECT_NE(table[250].x, 0.0f);
  EXPECT_NEAR(table[250].y, 1.0, 1e-7);
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_NEAR(std::hypot(table[i].x, table[i].y), 1.0, 1e-6) << i;
    EXPECT_EQ(table[i].z, 0.0f);
  }
  // The last real step ends 0.0002 short of a full turn.
  EXPECT_NEAR(std::atan2(table[999].y, table[999].x), 999 * 0.006283 - 2 * M_PI, 1e-5);
}

}  // namespace
