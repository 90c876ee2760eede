// The box the tool-path view fits to and the depth of its projection.
#include "toolpath/scene_box.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

// Fills the extents in max-then-min order, unlike partBoxFromBounds below; the first depth case,
// box(50, 20, 5, -10, -80, -3), expects 80000, a thousand times 80, the largest absolute
// coordinate, and not the y size of 100.
nc::PathExtents box(float maxX, float maxY, float maxZ, float minX, float minY, float minZ)
{
    nc::PathExtents extents;
    extents.maxX = maxX;
    extents.maxY = maxY;
    extents.maxZ = maxZ;
    extents.minX = minX;
    extents.minY = minY;
    extents.minZ = minZ;
    return extents;
}

// 0 is the viewport's "no depth of its own": it then uses its depth without a scene.
TEST(SceneBox, TheProjectionDepthIsAThousandTimesTheLargestExtentButNeverZeroNorBeyondAFloat)
{
    struct Case {
        const char* what;
        nc::PathExtents extents;
        double depth;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each non-finite, all-zero or inverted box maps to 0; a thousand times FLT_MAX / 10 is beyond
    // a float, so that depth is held at FLT_MAX.
    const Case cases[] = {
        {"a program", box(50, 20, 5, -10, -80, -3), 80000.0},
        {"at the origin", box(0, 0, 0, 0, 0, 0), 0.0},
        {"no move (inverted)", nc::PathExtents(), 0.0},
        {"infinite", box(inf, 1, 1, 0, 0, 0), 0.0},
        {"not a number", box(1, nan, 1, 0, 0, 0), 0.0},
        {"beyond a float", box(FLT_MAX / 10, 0, 0, 0, 0, 0), static_cast<double>(FLT_MAX)},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(toolpath::projectionDepth(c.extents), c.depth) << c.what;
    }
}

TEST(SceneBox, TheShownPartWidensThePathsBoxAndAnEmptyOneDoesNot)
{
    const nc::PathExtents path = box(5, 5, 1, 0, 0, 0);
    // Bounds go axis by axis as max then min, so the part spans x -50..50, y -2..2, z -10..0; each
    // side of the result takes whichever box reaches further, so y's top stays the path's 5 and
    // z's bottom becomes the part's -10.
    const nc::PathExtents part = toolpath::partBoxFromBounds(50, -50, 2, -2, 0, -10);
    const nc::PathExtents widened = toolpath::sceneBox(path, &part);
    EXPECT_FLOAT_EQ(widened.maxX, 50);
    EXPECT_FLOAT_EQ(widened.maxY, 5);
    EXPECT_FLOAT_EQ(widened.maxZ, 1);
    EXPECT_FLOAT_EQ(widened.minX, -50);
    EXPECT_FLOAT_EQ(widened.minY, -2);
    EXPECT_FLOAT_EQ(widened.minZ, -10);
    EXPECT_FLOAT_EQ(toolpath::sceneBox(path, nullptr).maxX, 5) << "not shown";
    const nc::PathExtents noPart;
    EXPECT_FLOAT_EQ(toolpath::sceneBox(path, &noPart).minX, 0) << "shown but empty";
    // An empty path with a part: the part's box.
    EXPECT_FLOAT_EQ(toolpath::sceneBox(nc::PathExtents(), &part).maxZ, 0);
    EXPECT_FLOAT_EQ(toolpath::sceneBox(nc::PathExtents(), &part).minY, -2);
}

}  // namespace
