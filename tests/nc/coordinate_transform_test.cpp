/*
 * Checks the coordinate transform, which tracks translation, plane rotation, spatial rotation and
 * tilted work planes as one model-view matrix. Changes stay pending until CommitChange.
 * CommitChange returns a twelve-float record of three axis columns and a translation, clears the
 * changed flag, and uses the unit circle table to move an optional start point into the new frame.
 * MergePoint and MergeArc take coordinates in the current local frame and grow a box in world
 * coordinates. The last test checks that the matrix helpers right-multiply, so the latest call
 * acts on local coordinates first.
 */
#include "nc/coordinate_transform.h"
#include "nc/model_view_matrix.h"

#include "simulate/coordinate_transform.h"
#include "simulate/unit_circle_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kTolerance = 1e-6f;

// Compares all sixteen elements and names the index of any element that differs by more than the
// tolerance.
void expectMatrixNear(const nc::Matrix4f& actual, const nc::Matrix4f& expected, float tolerance = kTolerance)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
}

// Identity turned about Z, the expected matrix for a plane rotation about the origin.
nc::Matrix4f rotationZ(float degrees)
{
    nc::Matrix4f m = nc::IdentityMatrix();
    nc::RotateMatrix(m, degrees, nc::Axis::Z);
    return m;
}

class TransformTest : public ::testing::Test {
protected:
    // Built once per test and passed to every CommitChange.
    const simulate::UnitCircleTable m_circle = simulate::BuildUnitCircleTable();
    nc::CoordinateTransform m_transform;
};

TEST_F(TransformTest, RunStartsWithTheIdentityRecord)
{
    const nc::PathMatrix first = nc::ToPathMatrix(m_transform.ModelView());
    // Nine floats of identity axes, then a zero translation.
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(first.m[i], identity[i]);
    }
    EXPECT_FALSE(m_transform.IsChanged());
    EXPECT_FALSE(m_transform.IsActive());
}

TEST_F(TransformTest, PlaneRotationKeepsMovesLocalAndBoxesThemInTheWorld)
{
    // A rotation marks the transform as both changed and active.
    m_transform.PlaneRotation({0, 0, 0}, 90.0f);
    EXPECT_TRUE(m_transform.IsChanged());
    EXPECT_TRUE(m_transform.IsActive());

    nc::Point3f start{10, 0, 0};  // where the tool stood, in the old frame
    const nc::PathMatrix record = m_transform.CommitChange(&start, m_circle);
    EXPECT_FALSE(m_transform.IsChanged());
    // First axis column.
    EXPECT_NEAR(record.m[0], 0.0f, kTolerance);
    // The first axis column is (0, 1, 0): after the 90 degree turn, local X points along world Y.
    EXPECT_NEAR(record.m[1], 1.0f, kTolerance);
    EXPECT_NEAR(record.m[2], 0.0f, kTolerance);
    // The same world point seen in the turned frame.
    EXPECT_NEAR(start.x, 0.0f, 1e-5f);
    EXPECT_NEAR(start.y, -10.0f, 1e-5f);

    // G1 X10 after the rotation: stored as X10, boxed at the world point (0, 10).
    nc::PathExtents extents;
    // Local (10, 0) turned by 90 degrees lands at world (0, 10), which sets the box.
    m_transform.MergePoint(extents, 10, 0, 0);
    EXPECT_NEAR(extents.maxX, 0.0f, 1e-5f);
    EXPECT_NEAR(extents.maxY, 10.0f, 1e-5f);
}

TEST_F(TransformTest, RotationAboutACentre)
{
    // The local origin lies at (-10, 0) from the centre; turning that offset by 90 degrees gives
    // (0, -10), and adding the centre gives world (10, -10).
    m_transform.PlaneRotation({10, 0, 0}, 90.0f);
    m_transform.CommitChange(nullptr, m_circle);
    float x = 0, y = 0, z = 0;
    // Current is the matrix after the commit; the point is converted in place.
    simulate::CalWorldCoordinate(x, y, z, m_transform.Current());
    EXPECT_NEAR(x, 10.0f, 1e-5f);
    EXPECT_NEAR(y, -10.0f, 1e-5f);
}

TEST_F(TransformTest, SecondRotationReplacesTheFirst)
{
    m_transform.PlaneRotation({0, 0, 0}, 30.0f);
    m_transform.PlaneRotation({0, 0, 0}, 60.0f);
    // The model view holds only the 60 degree turn, not a combined 90.
    expectMatrixNear(m_transform.ModelView(), rotationZ(60.0f));
    EXPECT_EQ(m_transform.Angles().c, 60.0f);
}

TEST_F(TransformTest, CancelRotationUnderATranslationStaysActive)
{
    m_transform.Translation({5, 0, 0});
    m_transform.PlaneRotation({0, 0, 0}, 45.0f);
    // Cancelling the rotation leaves the translation, so the transform stays active.
    m_transform.CancelRotation();
    EXPECT_TRUE(m_transform.IsActive());
    nc::Matrix4f shifted = nc::IdentityMatrix();
    nc::TranslateMatrix(shifted, 5, 0, 0);
    expectMatrixNear(m_transform.ModelView(), shifted);

    // With both cancelled, the matrix is back to identity and the transform is inactive.
    m_transform.CancelTranslation();
    EXPECT_FALSE(m_transform.IsActive());
    expectMatrixNear(m_transform.ModelView(), nc::IdentityMatrix());
}

TEST_F(TransformTest, CancelTranslationUnderARotationStaysActive)
{
    m_transform.SpatialRotation({0, 0, 0}, {10, 0, 0});
    m_transform.Translation({1, 2, 3});
    m_transform.Translation({4, 5, 6});  // replaces the offset, does not add to it
    EXPECT_EQ(m_transform.TranslationOffset().x, 4.0f);
    m_transform.CancelTranslation();
    EXPECT_TRUE(m_transform.IsActive());
    nc::Matrix4f turned = nc::IdentityMatrix();
    // SpatialRotation with (10, 0, 0) gives a 10 degree turn about X.
    nc::RotateMatrix(turned, 10, nc::Axis::X);
    expectMatrixNear(m_transform.ModelView(), turned, 1e-5f);
}

TEST_F(TransformTest, TiltedPlaneAndItsCancellationReturnToTheStart)
{
    for (bool translates : {false, true}) {
        // Reset makes the second pass start from a clean transform.
        m_transform.Reset();
        m_transform.TiltedWorkPlane({10, 20, 30}, {15, 25, 35}, translates, {1, 2, 3});
        // Expected order: shift to the plane origin, turn about X, then Y, then Z, and shift by
        // the offset only when the flag is set.
        nc::Matrix4f expected = nc::IdentityMatrix();
        nc::TranslateMatrix(expected, 10, 20, 30);
        nc::RotateMatrix(expected, 15, nc::Axis::X);
        nc::RotateMatrix(expected, 25, nc::Axis::Y);
        nc::RotateMatrix(expected, 35, nc::Axis::Z);
        if (translates) {
            nc::TranslateMatrix(expected, 1, 2, 3);
        }
        // This is exact equality, so TiltedWorkPlane must compose these same steps in this order
        // to the bit.
        EXPECT_EQ(m_transform.ModelView(), expected) << translates;
        m_transform.CancelTiltedWorkPlane();
        EXPECT_FALSE(m_transform.IsActive());
        // After the cancellation, only a near match to identity is required.
        expectMatrixNear(m_transform.ModelView(), nc::IdentityMatrix(), 1e-5f);
    }
}

TEST_F(TransformTest, PendingChangesKeepTheFrameOfTheLastRecord)
{
    // Two changes before a move: the start point comes from the frame before both.
    m_transform.Translation({100, 0, 0});
    m_transform.PlaneRotation({0, 0, 0}, 90.0f);
    nc::Point3f start{0, 0, 0};
    // The start point (0, 0, 0) is in the untransformed frame, since no record was made after the
    // translation.
    m_transform.CommitChange(&start, m_circle);
    float x = start.x, y = start.y, z = start.z;
    simulate::CalWorldCoordinate(x, y, z, m_transform.Current());
    // Mapping the converted point back through Current returns it to the world origin; the offset
    // of 100 adds float rounding, hence the looser tolerance.
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    EXPECT_NEAR(y, 0.0f, 1e-4f);
}

TEST_F(TransformTest, ArcBoxUnderARotation)
{
    // Counter-clockwise quarter from (10, 0) to (0, 10) about the origin, turned by 90
    // degrees: in the world it runs from (0, 10) to (-10, 0).
    m_transform.PlaneRotation({0, 0, 0}, 90.0f);
    // A null start point commits without converting one.
    m_transform.CommitChange(nullptr, m_circle);
    nc::PathArc arc;
    arc.startX = 10, arc.endY = 10;
    // A positive radius with the flag false is the counter-clockwise case; cw below negates the
    // radius and passes true.
    arc.radius = 10;
    arc.startAngle = 0;
    // Angles are in radians: acos(-1) / 2 is a quarter turn.
    arc.endAngle = static_cast<float>(std::acos(-1.0) / 2);
    nc::PathExtents extents;
    m_transform.MergeArc(extents, arc, false);
    EXPECT_NEAR(extents.minX, -10.0f, 1e-3f);
    EXPECT_NEAR(extents.maxX, 0.0f, 1e-3f);
    EXPECT_NEAR(extents.minY, 0.0f, 1e-3f);
    EXPECT_NEAR(extents.maxY, 10.0f, 1e-3f);

    // The clockwise arc between the same points goes the long way round.
    nc::PathArc cw = arc;
    // The long way round passes local -Y and -X and has its ends on +X and +Y, so after the turn
    // the box covers the whole circle.
    cw.radius = -10;
    nc::PathExtents around;
    m_transform.MergeArc(around, cw, true);
    EXPECT_NEAR(around.minX, -10.0f, 1e-3f);
    EXPECT_NEAR(around.maxX, 10.0f, 1e-3f);
    EXPECT_NEAR(around.minY, -10.0f, 1e-3f);
    EXPECT_NEAR(around.maxY, 10.0f, 1e-3f);
}

TEST_F(TransformTest, ArcBoxInTheZXPlaneUnderATranslation)
{
    // A half circle in ZX from Z+ over X+ to Z- (angles measured from Z toward X),
    // shifted by 100 in X: it reaches X 110, never X 90.
    m_transform.Translation({100, 0, 0});
    // The translation takes effect once it is committed.
    m_transform.CommitChange(nullptr, m_circle);
    nc::PathArc arc;
    arc.startZ = 10, arc.endZ = -10;
    arc.radius = 10;
    arc.startAngle = 0;
    arc.endAngle = static_cast<float>(std::acos(-1.0));
    arc.plane = nc::kPlaneZX;
    nc::PathExtents extents;
    m_transform.MergeArc(extents, arc, false);
    // The top of the half circle is at local X 10, shifted to 110; the ends at Z plus and minus 10
    // sit at X 100, the minimum.
    EXPECT_NEAR(extents.maxX, 110.0f, 1e-3f);
    EXPECT_NEAR(extents.minX, 100.0f, 1e-3f);
    EXPECT_NEAR(extents.maxZ, 10.0f, 1e-3f);
    EXPECT_NEAR(extents.minZ, -10.0f, 1e-3f);
}

TEST(ModelViewMatrix, RightMultipliesLikeTheMatrixStack)
{
    // translate then rotate: a local point is first turned, then shifted.
    nc::Matrix4f m = nc::IdentityMatrix();
    // Translate first, then rotate: the rotation acts on local points before the shift.
    nc::TranslateMatrix(m, 1, 2, 3);
    nc::RotateMatrix(m, 90, nc::Axis::Z);
    float x = 1, y = 0, z = 0;
    // (1, 0, 0) turns to (0, 1, 0) about Z, then shifts by (1, 2, 3) to (1, 3, 3).
    simulate::CalWorldCoordinate(x, y, z, m);
    EXPECT_NEAR(x, 1.0f, kTolerance);
    EXPECT_NEAR(y, 3.0f, kTolerance);
    EXPECT_NEAR(z, 3.0f, kTolerance);
    const nc::PathMatrix record = nc::ToPathMatrix(m);
    // The record keeps the translation in its last three floats.
    EXPECT_EQ(record.m[9], 1.0f);
    EXPECT_EQ(record.m[10], 2.0f);
    EXPECT_EQ(record.m[11], 3.0f);
}

}  // namespace
