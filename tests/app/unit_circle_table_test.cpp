#include "app/unit_circle_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using quorel::UnitCircleTable;

TEST(UnitCircleTable, ClosesExactlyWhereItStarts)
{
    const auto& table = UnitCircleTable();
    ASSERT_EQ(table.size(), 1001U);
    EXPECT_EQ(table[0].x, 1.0F);
    EXPECT_EQ(table[0].y, 0.0F);
    EXPECT_EQ(table[0].z, 0.0F);
    // 1000 steps of 0.006283 stop short of a full turn; the last point is the first.
    EXPECT_EQ(table[1000].x, table[0].x);
    EXPECT_EQ(table[1000].y, table[0].y);
    EXPECT_EQ(table[1000].z, table[0].z);
    EXPECT_LT(table[999].y, 0.0F);
}

TEST(UnitCircleTable, QuarterPointLiesNearButNotOnTheYAxis)
{
    const auto& p = UnitCircleTable()[250];  // angle 1.57075, just short of pi/2
    EXPECT_NEAR(p.x, 0.0F, 1e-4F);
    EXPECT_NEAR(p.y, 1.0F, 1e-6F);
    EXPECT_GT(p.x, 0.0F);
}

TEST(UnitCircleTable, EveryPointIsOnTheUnitCircle)
{
    for (const auto& p : UnitCircleTable()) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0F, 1e-6F);
        EXPECT_EQ(p.z, 0.0F);
    }
}

}  // namespace
