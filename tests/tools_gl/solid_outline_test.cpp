// The outlines the solids revolve, checked as numbers without a GL context.
#include "tools/gl/solid_outline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const simulate::UnitCircleTable& circle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

// The outline runs from the axis at z 0 to the axis at the length, each strip starting
// where the last ended, every point finite with a unit normal.
void expectClosedProfile(const tools::Outline& outline, float length)
{
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.front().front().radius, 0.0f);
    EXPECT_EQ(outline.front().front().z, 0.0f);
    EXPECT_EQ(outline.back().back().radius, 0.0f);
    EXPECT_EQ(outline.back().back().z, length);
    const tools::OutlinePoint* previous = nullptr;
    for (const tools::OutlineStrip& strip : outline) {
        ASSERT_GE(strip.size(), 2u);
        if (previous != nullptr) {
            EXPECT_EQ(strip.front().radius, previous->radius);
            EXPECT_EQ(strip.front().z, previous->z);
        }
        for (const tools::OutlinePoint& p : strip) {
            EXPECT_TRUE(std::isfinite(p.radius) && std::isfinite(p.z));
            EXPECT_NEAR(std::hypot(p.normalRadius, p.normalZ), 1.0f, 1e-5f);
        }
        previous = &strip.back();
    }
}

TEST(SolidOutline, ConeRunsFromBottomRadiusToTopRadiusOverItsHeight)
{
    const tools::Outline taper = tools::coneOutline(5, 10, 5, 30);
    expectClosedProfile(taper, 30);
    ASSERT_EQ(taper.size(), 4u);  // bottom, cone, cylinder, top
    EXPECT_EQ(taper[1].front().radius, 5.0f);
    EXPECT_EQ(taper[1].back().radius, 10.0f);
    EXPECT_EQ(taper[1].back().z, 5.0f);
    // 45 degrees: the cone's normal leans out and down by equal parts.
    EXPECT_NEAR(taper[1].front().normalRadius, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(taper[1].front().normalZ, -std::sqrt(0.5f), 1e-6f);
    // Faces out: down at the bottom, up at the top.
    EXPECT_EQ(taper[0].front().normalZ, -1.0f);
    EXPECT_EQ(taper[3].front().normalZ, 1.0f);
}

TEST(SolidOutline, PiecesOfNoLengthAreLeftOut)
{
    // A flat mill: the cone of no height; a chamfer: no bottom; a cone as tall as the
    // length: no cylinder.
    const tools::Outline flat = tools::coneOutline(5, 5, 0, 20);
    expectClosedProfile(flat, 20);
    EXPECT_EQ(flat.size(), 3u);
    EXPECT_EQ(flat[1].front().normalRadius, 1.0f);
    const tools::Outline chamfer = tools::coneOutline(0, 5, 5, 5);
    expectClosedProfile(chamfer, 5);
    EXPECT_EQ(chamfer.size(), 2u);
}

TEST(SolidOutline, RoundedCornerLiesOnItsCircleWithRadialNormals)
{
    struct Case {
        const char* name;
        float radius;
        float corner;
    };
    for (const Case c : {Case{"bull-nose", 5, 2}, Case{"ball", 5, 5}, Case{"large bull-nose", 9999, 9998}}) {
        SCOPED_TRACE(c.name);
        const tools::Outline outline = tools::roundedOutline(circle(), c.radius, c.corner, 50000);
        expectClosedProfile(outline, 50000);
        const bool flatBottom = c.radius > c.corner;
        ASSERT_EQ(outline.size(), flatBottom ? 4u : 3u);
        const tools::OutlineStrip& arc = outline[flatBottom ? 1 : 0];
        EXPECT_EQ(arc.size(), tools::kSegmentsPerTurn / 4 + 1);
        const float centreRadius = c.radius - c.corner;
        for (const tools::OutlinePoint& p : arc) {
            const float dr = p.radius - centreRadius;
            const float dz = p.z - c.corner;
            EXPECT_NEAR(std::hypot(dr, dz), c.corner, c.corner * 1e-5f);
            EXPECT_NEAR(p.normalRadius, dr / c.corner, 1e-4f);
            EXPECT_NEAR(p.normalZ, dz / c.corner, 1e-4f);
        }
        // It meets the flat bottom and the cylinder exactly.
        EXPECT_EQ(arc.front().radius, centreRadius);
        EXPECT_EQ(arc.front().z, 0.0f);
        EXPECT_EQ(arc.back().radius, c.radius);
        EXPECT_EQ(arc.back().z, c.corner);
    }
}

}  // namespace
