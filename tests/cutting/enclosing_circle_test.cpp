/*
 * Checks that CEnclosingCircle, built from x, y, z triples and a tolerance, finds the smallest
 * circle that holds every point's (x, y). It also checks that it reports failure when there are no
 * points or fewer than two distinct plan positions. Fixed cases compare exact centres and radii,
 * and a seeded scatter checks containment and contact with the rim.
 */
#include "cutting/part/enclosing_circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct CircleCase {
    const char* name;
    std::vector<float> points;  // x, y, z triples
    bool found;
    float cx = 0, cy = 0, radius = 0;
};

class EnclosingCircle : public testing::TestWithParam<CircleCase> {};

TEST_P(EnclosingCircle, FindsTheSmallestCircleInPlan)
{
    const CircleCase& c = GetParam();
    float cx = 0, cy = 0, radius = 0;
    // The count passed is the number of floats, three per point.
    const cutting::CEnclosingCircle circle(c.points.data(), static_cast<std::uint32_t>(c.points.size()), 1e-4f);
    // ASSERT ends the case on a wrong found flag, so the outputs of a failed solve are never
    // compared.
    ASSERT_EQ(circle.Solve(cx, cy, radius), c.found);
    if (c.found) {
        EXPECT_NEAR(cx, c.cx, 1e-5f);
        EXPECT_NEAR(cy, c.cy, 1e-5f);
        EXPECT_NEAR(radius, c.radius, 1e-5f);
    }
}

// AcuteTriangle: the centre (1, y) is as far from (0, 0) as from (1, 1.5), so 1 + y² = (1.5 − y)²,
// which gives y = 5/12 ≈ 0.416667 and r ≈ 1.083333.
INSTANTIATE_TEST_SUITE_P(
    Points, EnclosingCircle,
    testing::Values(CircleCase{"TwoPoints", {0, 0, 0, 2, 0, 5}, true, 1, 0, 1},
                    CircleCase{"ObtuseTriangle", {0, 0, 0, 2, 0, 0, 1, 0.1f, 0}, true, 1, 0, 1},
                    CircleCase{"AcuteTriangle", {0, 0, 0, 2, 0, 0, 1, 1.5f, 0}, true, 1, 0.416667f, 1.083333f},
                    // The first three points are enclosed by a circle that misses the fourth.
                    CircleCase{"SupportReplaced", {0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 4, 0}, true, 2, 2, 2.828427f},
                    CircleCase{"OnePoint", {3, 4, 5}, false, 0, 0, 0},
                    CircleCase{"TwoCoinciding", {3, 4, 0, 3, 4, 1}, false, 0, 0, 0},
                    CircleCase{"ManyCoinciding", {3, 4, 0, 3, 4, 1, 3, 4, 2, 3, 4, 3}, false, 0, 0, 0},
                    CircleCase{"NoPoints", {}, false, 0, 0, 0}),
    [](const testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

TEST(EnclosingCircleAll, NoPointArrayFails)
{
    float cx = 0, cy = 0, radius = 0;
    EXPECT_FALSE(cutting::CEnclosingCircle(nullptr, 9, 1e-4f).Solve(cx, cy, radius));
}

// Any circle found holds every point.
TEST(EnclosingCircleAll, HoldsEveryPointOfAScatteredSet)
{
    std::vector<float> points;
    unsigned seed = 12345;
    const auto next = [&seed] {
        // A fixed-seed linear congruential step, so every run sees the same 500 points; each
        // coordinate is (seed >> 8) % 20000 / 100 − 100, which lies between −100 and 99.99.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 20000) / 100.0f - 100.0f;
    };
    for (int i = 0; i < 500; ++i) {
        points.insert(points.end(), {next(), next(), next()});
    }
    float cx = 0, cy = 0, radius = 0;
    ASSERT_TRUE(cutting::CEnclosingCircle(points.data(), static_cast<std::uint32_t>(points.size()), 1e-4f)
                    .Solve(cx, cy, radius));
    int onTheRim = 0;
    for (std::size_t i = 0; i < points.size(); i += 3) {
        // The distance is taken in plan only; z is ignored, as the TwoPoints case with z values 0
        // and 5 also shows.
        const float d = std::hypot(points[i] - cx, points[i + 1] - cy);
        EXPECT_LE(d, radius + 1e-3f);
        onTheRim += d > radius - 1e-3f;
    }
    EXPECT_GE(onTheRim, 2);  // a smallest circle touches at least two points
}

}  // namespace
