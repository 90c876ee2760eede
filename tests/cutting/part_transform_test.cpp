/*
 * Checks CPartTransform, which edits a QLTriangles mesh in place. Translate shifts the vertices
 * and the box. Rotate turns vertices, normals and box about a directed line through two points.
 * Mirror reflects about a plane given by a normal and a point, and reverses each triangle's
 * winding. Rotate and Mirror return false for an undefined axis or plane, and the shown cases
 * check that the mesh is then unchanged; the static helpers SecondPlanePoint and InvertFrame are
 * checked on their own.
 */
#include "cutting/part/part_transform.h"

#include "tests/support/mesh_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using cutting::CPartTransform;
using testsupport::makeMesh;

// The absolute tolerance for every float comparison that is not exact.
constexpr float kNear = 1e-5f;

// Copies three floats per vertex, so the snapshot survives later changes to the mesh.
std::vector<float> verticesOf(QLTriangles& part)
{
    return {part.GetVertices(), part.GetVertices() + 3 * part.GetVertexCount()};
}

std::vector<float> normalsOf(QLTriangles& part)
{
    // One normal triple per triangle, not per vertex.
    return {part.GetNormals(), part.GetNormals() + 3 * part.GetTriangleCount()};
}

std::array<float, 6> boxOf(QLTriangles& part)
{
    // The box comes back as max x, min x, max y, min y, max z, min z; for twoTriangles that is {3,
    // −1, 3, −2, 4, −1}.
    std::array<float, 6> box{};
    part.GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    return box;
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // ASSERT keeps the loop from indexing past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], kNear) << "value " << i;
    }
}

// Two triangles away from the origin, so that no box corner lies on the z axis.
modelgate::TrianglesHandle twoTriangles()
{
    // x spans −1..3, y −2..3 and z −1..4, so the first box corner (3, 3, 4) lies off the z axis.
    return makeMesh({{{{1, 0, 0}, {2, 0.5f, 1}, {1.5f, 2, 3}}}, {{{-1, 3, 2}, {0.25f, -2, 4}, {3, 1, -1}}}});
}

TEST(PartTranslate, MovesEveryVertexByTheVectorAndKeepsTheNormals)
{
    auto part = twoTriangles();
    const std::vector<float> before = verticesOf(*part);
    const std::vector<float> normals = normalsOf(*part);
    CPartTransform(part.get()).Translate(1, 2, 3);
    const std::vector<float> after = verticesOf(*part);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // i % 3 + 1 is 1, 2, 3 for x, y, z, so each vertex must move by exactly (1, 2, 3), and the
        // box by the same amounts: {4, 0, 5, 0, 7, 2}.
        EXPECT_EQ(after[i], before[i] + static_cast<float>(i % 3 + 1)) << "value " << i;
    }
    EXPECT_EQ(normalsOf(*part), normals);
    EXPECT_EQ(boxOf(*part), (std::array<float, 6>{4, 0, 5, 0, 7, 2}));
}

TEST(PartTranslate, LeavesAPartWithoutWholeTrianglesAlone)
{
    // Twelve vertex floats, one normal and the count 4; Translate must leave both the vertices and
    // the box as they were.
    testsupport::StubTriangles part({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 0, 1}, 4);
    const auto box = part.box();
    CPartTransform(&part).Translate(1, 2, 3);
    EXPECT_EQ(part.vertices(), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(part.box(), box);
}

struct RotationCase {
    const char* name;
    std::array<float, 6> axis;
    // The axis runs from its first three values to its last three.
    std::array<float, 3> expected;  // where (1, 0, 0) goes at 90 degrees
};

class PartRotate : public testing::TestWithParam<RotationCase> {};

TEST_P(PartRotate, QuarterTurnFollowsTheRightHandRuleAboutTheDirectedAxis)
{
    const RotationCase& c = GetParam();
    // Only the first vertex, (1, 0, 0), is checked. Up z it goes to (0, 1, 0); down z to (0, −1,
    // 0); about the vertical through (1, 1) its offset (0, −1) turns to (1, 0), giving (2, 1, 0).
    auto part = makeMesh({{{{1, 0, 0}, {2, 1, 0}, {1, 2, 1}}}});
    ASSERT_TRUE(CPartTransform(part.get()).Rotate(c.axis[0], c.axis[1], c.axis[2], c.axis[3], c.axis[4], c.axis[5],
                                                  90.0f, 0.001f));
    const std::vector<float> v = verticesOf(*part);
    EXPECT_NEAR(v[0], c.expected[0], kNear);
    EXPECT_NEAR(v[1], c.expected[1], kNear);
    EXPECT_NEAR(v[2], c.expected[2], kNear);
}

INSTANTIATE_TEST_SUITE_P(Axes, PartRotate,
                         testing::Values(RotationCase{"Upwards", {0, 0, 0, 0, 0, 1}, {0, 1, 0}},
                                         RotationCase{"Downwards", {0, 0, 1, 0, 0, 0}, {0, -1, 0}},
                                         RotationCase{"UpwardsOffTheOrigin", {1, 1, 0, 1, 1, 5}, {2, 1, 0}}),
                         [](const testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST(PartRotateAll, MovesVerticesNormalsAndBoxTogether)
{
    auto part = twoTriangles();
    ASSERT_TRUE(CPartTransform(part.get()).Rotate(0, 0, 0, 0, 0, 1, 90.0f, 0.001f));
    // (x, y, z) -> (-y, x, z)
    expectNear(verticesOf(*part), {0, 1, 0, -0.5f, 2, 1, -2, 1.5f, 3, -3, -1, 2, 2, 0.25f, 4, -1, 3, -1});
    const std::array<float, 6> box = boxOf(*part);
    // Under (x, y, z) → (−y, x, z) the old y range −2..3 becomes x −3..2, and the old x range
    // −1..3 becomes y −1..3.
    const std::array<float, 6> expected{2, -3, 3, -1, 4, -1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(box[i], expected[i], kNear) << "box value " << i;
    }
    // Normal of the first triangle: (b - a) x (t - b) of its moved vertices.
    const std::vector<float> n = normalsOf(*part);
    // b - a = (-0.5, 1, 1), t - b = (-1.5, -0.5, 2)
    EXPECT_NEAR(n[0], 1 * 2 - 1 * -0.5f, kNear);
    // The expected normal is the cross product (2.5, −0.5, 1.75) without normalising, so the test
    // requires raw cross-product length.
    EXPECT_NEAR(n[1], 1 * -1.5f - -0.5f * 2, kNear);
    EXPECT_NEAR(n[2], -0.5f * -0.5f - 1 * -1.5f, kNear);
}

TEST(PartRotateAll, CoincidingAxisPointsFailAndChangeNothing)
{
    auto part = twoTriangles();
    const std::vector<float> before = verticesOf(*part);
    const std::vector<float> normals = normalsOf(*part);
    const auto box = boxOf(*part);
    // Identical axis points give no direction; vertices, normals and box must all stay bit-for-bit
    // equal.
    EXPECT_FALSE(CPartTransform(part.get()).Rotate(1, 1, 1, 1, 1, 1, 30.0f, 0.001f));
    EXPECT_EQ(verticesOf(*part), before);
    EXPECT_EQ(normalsOf(*part), normals);
    EXPECT_EQ(boxOf(*part), box);
}

// p rotated by degrees about the line through a along direction d, right-handed.
std::array<double, 3> rotatedAbout(std::array<double, 3> p, std::array<double, 3> a, std::array<double, 3> d,
                                   double degrees)
{
    // The direction is normalised, so d must not be zero.
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& value : d) {
        value /= length;
    }
    const double v[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double theta = degrees * std::acos(-1.0) / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double along = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
    const double cross[3] = {d[1] * v[2] - d[2] * v[1], d[2] * v[0] - d[0] * v[2], d[0] * v[1] - d[1] * v[0]};
    std::array<double, 3> out{};
    for (int k = 0; k < 3; ++k) {
        // Rodrigues' form: v cos θ + (d × v) sin θ + d (d · v)(1 − cos θ), moved back by a.
        out[k] = a[k] + v[k] * c + cross[k] * s + d[k] * along * (1 - c);
    }
    return out;
}

// The axis runs through the box's (max x, max y, max z) corner; the next corner serves as
// reference and the rotation is still the one about that line.
TEST(PartRotateAll, AnAxisThroughTheFirstCornerStillRotatesAboutIt)
{
    struct Axis {
        const char* name;
        std::array<float, 6> points;  // through the first corner (3, 3, 4)
    };
    // Both lines pass through (3, 3, 4): the vertical one at x = y = 3, and the oblique one as (0,
    // 0, 1) + (3, 3, 3).
    const Axis axes[] = {{"Vertical", {3, 3, 0, 3, 3, 1}}, {"Oblique", {0, 0, 1, 3, 3, 4}}};
    for (const Axis& axis : axes) {
        SCOPED_TRACE(axis.name);
        auto part = twoTriangles();
        // Confirms that the first corner is (3, 3, 4) before relying on it.
        ASSERT_EQ(boxOf(*part), (std::array<float, 6>{3, -1, 3, -2, 4, -1}));
        const std::vector<float> before = verticesOf(*part);
        const auto& p = axis.points;
        // 37 degrees, rather than a quarter turn, so that sine and cosine both matter.
        ASSERT_TRUE(CPartTransform(part.get()).Rotate(p[0], p[1], p[2], p[3], p[4], p[5], 37.0f, 0.001f));
        std::vector<float> expected;
        for (std::size_t i = 0; i < before.size(); i += 3) {
            // The reference works in double from the untouched vertices; kNear absorbs the float
            // rounding.
            const auto moved = rotatedAbout({before[i], before[i + 1], before[i + 2]}, {p[0], p[1], p[2]},
                                            {p[3] - p[0], p[4] - p[1], p[5] - p[2]}, 37.0);
            expected.insert(expected.end(), moved.begin(), moved.end());
        }
        expectNear(verticesOf(*part), expected);
    }
}

// With tolerance 0 a corner on an oblique axis is taken as reference; lying on the axis
// (exactly, or within rounding) it gives no frame, so the rotation fails instead of
// turning the part about a direction made of rounding noise.
TEST(PartRotateAll, ACornerOnAnObliqueAxisWithToleranceZeroFails)
{
    // Each line ends at the corner (3, 3, 4), with directions (3, 3, 3), (3, 3, 4), (2, 1, 11) and
    // (4, 4, 5).
    const std::array<float, 6> axes[] = {
        {0, 0, 1, 3, 3, 4}, {0, 0, 0, 3, 3, 4}, {1, 2, -7, 3, 3, 4}, {-1, -1, -1, 3, 3, 4}};
    for (const auto& a : axes) {
        SCOPED_TRACE(testing::Message() << "from " << a[0] << ", " << a[1] << ", " << a[2]);
        auto part = twoTriangles();
        const std::vector<float> before = verticesOf(*part);
        // Through the first corner (3, 3, 4).
        EXPECT_FALSE(CPartTransform(part.get()).Rotate(a[0], a[1], a[2], a[3], a[4], a[5], 37.0f, 0.0f));
        EXPECT_EQ(verticesOf(*part), before);
    }
}

TEST(PartRotateAll, APartWithoutArraysFails)
{
    // Empty vertex and normal arrays with a count of 3 make Rotate fail.
    testsupport::StubTriangles part({}, {}, 3);
    EXPECT_FALSE(CPartTransform(&part).Rotate(0, 0, 0, 0, 0, 1, 90.0f, 0.001f));
}

struct MirrorCase {
    const char* name;
    std::array<float, 3> normal;
};

class PartMirror : public testing::TestWithParam<MirrorCase> {};

TEST_P(PartMirror, AboutAHorizontalPlaneMapsZToTenMinusZ)
{
    const auto& n = GetParam().normal;
    auto part = twoTriangles();
    const std::vector<float> before = verticesOf(*part);
    // The plane z = 5, so each z maps to 10 − z whatever the normal's length or sign.
    ASSERT_TRUE(CPartTransform(part.get()).Mirror(n[0], n[1], n[2], 0, 0, 5));
    // The second and third vertex of each triangle change places.
    std::vector<float> expected = before;
    // Nine floats per triangle; swapping vertices two and three mirrors the reversed winding.
    for (std::size_t t = 0; t < expected.size(); t += 9) {
        for (int k = 0; k < 3; ++k) {
            std::swap(expected[t + 3 + k], expected[t + 6 + k]);
        }
    }
    for (std::size_t i = 2; i < expected.size(); i += 3) {
        expected[i] = 10 - expected[i];
    }
    expectNear(verticesOf(*part), expected);
    const std::array<float, 6> box = boxOf(*part);
    // The old z range −1..4 maps to 6..11, so max z is 11 and min z is 6.
    EXPECT_NEAR(box[4], 11, kNear);
    EXPECT_NEAR(box[5], 6, kNear);
}

INSTANTIATE_TEST_SUITE_P(Normals, PartMirror,
                         testing::Values(MirrorCase{"Unit", {0, 0, 1}}, MirrorCase{"Long", {0, 0, 2}},
                                         MirrorCase{"NearlyVertical", {1e-30f, 1e-30f, 1}},
                                         MirrorCase{"Downwards", {0, 0, -3}}),
                         [](const testing::TestParamInfo<MirrorCase>& info) { return std::string(info.param.name); });

TEST(PartMirrorAll, AZeroNormalFailsAndChangesNothing)
{
    auto part = twoTriangles();
    const std::vector<float> before = verticesOf(*part);
    // A zero normal defines no plane, so Mirror fails and leaves the vertices untouched.
    EXPECT_FALSE(CPartTransform(part.get()).Mirror(0, 0, 0, 0, 0, 5));
    EXPECT_EQ(verticesOf(*part), before);
}

// A mirror turns a face inside out; with the winding reversed its normal still points
// away from the material.
TEST(PartMirrorAll, KeepsTheFacesPointingOutwards)
{
    auto part = makeMesh({{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}});
    // Reflecting in the plane x = 0 gives (0, 0, 0), (−1, 0, 0), (0, 1, 0), stored as (0, 0, 0),
    // (0, 1, 0), (−1, 0, 0); (b − a) × (t − b) = (0, 1, 0) × (−1, −1, 0) = (0, 0, 1), so z stays
    // positive.
    ASSERT_TRUE(CPartTransform(part.get()).Mirror(1, 0, 0, 0, 0, 0));
    expectNear(verticesOf(*part), {0, 0, 0, 0, 1, 0, -1, 0, 0});
    const std::vector<float> n = normalsOf(*part);
    EXPECT_NEAR(n[0], 0, kNear);
    EXPECT_NEAR(n[1], 0, kNear);
    EXPECT_GT(n[2], 0.0f);
}

struct PlanePointCase {
    const char* name;
    std::array<float, 3> normal;
    // Each offset solves i·dx + j·dy + k·dz = 0; for AllThree (1, 1, 4): 1 + 1 + 4·(−0.5) = 0.
    std::array<float, 3> offset;  // second point minus the plane point
};

class SecondPlanePoint : public testing::TestWithParam<PlanePointCase> {};

TEST_P(SecondPlanePoint, LiesInThePlane)
{
    const PlanePointCase& c = GetParam();
    CPartTransform::Point q{};
    // The plane point is (1, 2, 3), and the result must match exactly.
    ASSERT_TRUE(CPartTransform::SecondPlanePoint(c.normal, {1, 2, 3}, q));
    EXPECT_EQ(q, (CPartTransform::Point{1 + c.offset[0], 2 + c.offset[1], 3 + c.offset[2]}));
}

INSTANTIATE_TEST_SUITE_P(
    Normals, SecondPlanePoint,
    testing::Values(PlanePointCase{"KOnly", {0, 0, 4}, {1, 1, 0}},
                    PlanePointCase{"TinyIAndJCountAsZero", {1e-30f, 1e-30f, 1}, {1, 1, 0}},
                    PlanePointCase{"JOnly", {0, 2, 0}, {1, 0, 1}}, PlanePointCase{"IOnly", {-2, 0, 0}, {0, 1, 1}},
                    PlanePointCase{"JAndK", {0, 1, 2}, {1, 1, -0.5f}},
                    PlanePointCase{"IAndK", {3, 0, 2}, {1, 1, -1.5f}},
                    PlanePointCase{"IAndJ", {1, 4, 0}, {1, -0.25f, 1}},
                    PlanePointCase{"AllThree", {1, 1, 4}, {1, 1, -0.5f}}),
    [](const testing::TestParamInfo<PlanePointCase>& info) { return std::string(info.param.name); });

TEST(InvertFrame, ASingularFrameFailsAndMarksTheResult)
{
    // Columns X, Y, Z and origin; Z is zero, so the frame has no inverse.
    CPartTransform::Frame frame{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 1};
    CPartTransform::InverseFrame inverse{};
    EXPECT_FALSE(CPartTransform::InvertFrame(frame, inverse));
    // On failure the first entry holds the largest finite float.
    EXPECT_EQ(inverse[0], 3.4028235e38f);
}

TEST(InvertFrame, MapsTheFrameOriginAndAxesBack)
{
    // X = (0, 1, 0), Y = (-1, 0, 0), Z = (0, 0, 2), origin (5, 6, 7).
    CPartTransform::Frame frame{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    CPartTransform::InverseFrame inverse{};
    ASSERT_TRUE(CPartTransform::InvertFrame(frame, inverse));
    const auto local = [&inverse](float x, float y, float z) {
        std::array<float, 3> k{};
        for (int r = 0; r < 3; ++r) {
            k[r] = inverse[r * 4] * x + inverse[r * 4 + 1] * y + inverse[r * 4 + 2] * z + inverse[r * 4 + 3];
        }
        return k;
    };
    EXPECT_EQ(local(5, 6, 7), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(local(5, 7, 7), (std::array<float, 3>{1, 0, 0}));
    // (4, 6, 7) − origin = (−1, 0, 0) = Y, giving (0, 1, 0).
    EXPECT_EQ(local(4, 6, 7), (std::array<float, 3>{0, 1, 0}));
    // The offset (0, 0, 2) equals Z, whose length of 2 is divided out, giving (0, 0, 1).
    EXPECT_EQ(local(5, 6, 9), (std::array<float, 3>{0, 0, 1}));
}

}  // namespace
