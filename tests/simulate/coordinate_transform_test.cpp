#include "simulate/coordinate_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using Matrix = std::array<float, 16>;

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// m x n, both in column order, as the graphics library multiplies a matrix on the right.
Matrix multiply(const Matrix& m, const Matrix& n) {
  Matrix r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += static_cast<double>(m[k * 4 + row]) * n[col * 4 + k];
      r[col * 4 + row] = static_cast<float>(sum);
    }
  return r;
}

Matrix translate(float x, float y, float z) {
  Matrix t = identity();
  t[12] = x;
  t[13] = y;
  t[14] = z;
  return t;
}

Matrix rotateZ(double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  Matrix r = identity();
  r[0] = static_cast<float>(std::cos(a));
  r[1] = static_cast<float>(std::sin(a));
  r[4] = static_cast<float>(-std::sin(a));
  r[5] = static_cast<float>(std::cos(a));
  return r;
}

Matrix rotateX(double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  Matrix r = identity();
  r[5] = static_cast<float>(std::cos(a));
  r[6] = static_cast<float>(std::sin(a));
  r[9] = static_cast<float>(-std::sin(a));
  r[10] = static_cast<float>(std::cos(a));
  return r;
}

struct Point {
  float x, y, z;
};

struct Row {
  const char* name;
  Matrix m;
  Point local;
  Point world;  // m (x, y, z, 1)
  Point turned;  // the rotation part alone
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class CoordinateTransformTest : public ::testing::TestWithParam<Row> {};

TEST_P(CoordinateTransformTest, LocalAndWorldConvertBothWays) {
  const Row& row = GetParam();
  Point p = row.local;
  simulate::CalWorldCoordinate(p.x, p.y, p.z, row.m);
  EXPECT_NEAR(p.x, row.world.x, 1e-4);
  EXPECT_NEAR(p.y, row.world.y, 1e-4);
  EXPECT_NEAR(p.z, row.world.z, 1e-4);

  ASSERT_TRUE(simulate::CalLocalCoordinate(p.x, p.y, p.z, row.m));
  EXPECT_NEAR(p.x, row.local.x, 1e-4);
  EXPECT_NEAR(p.y, row.local.y, 1e-4);
  EXPECT_NEAR(p.z, row.local.z, 1e-4);

  Point d = row.local;
  simulate::CalWorldCoordinateB(d.x, d.y, d.z, row.m);
  EXPECT_NEAR(d.x, row.turned.x, 1e-4);
  EXPECT_NEAR(d.y, row.turned.y, 1e-4);
  EXPECT_NEAR(d.z, row.turned.z, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoordinateTransformTest,
    ::testing::Values(
        Row{"Identity", identity(), {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        Row{"Translation", translate(10, -5, 2), {1, 2, 3}, {11, -3, 5}, {1, 2, 3}},
        // A plane rotation by 90 degrees: local X runs along world Y.
        Row{"RotationZ", rotateZ(90), {10, 0, 0}, {0, 10, 0}, {0, 10, 0}},
        // Rotation about a centre: translate, rotate, translate back.
        Row{"RotationAboutCentre", multiply(multiply(translate(5, 5, 0), rotateZ(180)), translate(-5, -5, 0)),
            {6, 5, 1}, {4, 5, 1}, {-6, -5, 1}},
        // A tilted plane with an offset: the translation comes first, then the turn.
        Row{"TiltedPlane", multiply(translate(0, 0, 100), rotateX(90)), {0, 1, 0}, {0, 0, 101}, {0, 0, 1}},
        // Not a rigid motion: a scale is inverted as well.
        Row{"Scaled", Matrix{2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 1, 1, 1, 1}, {1, 1, 2}, {3, 5, 2}, {2, 4, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoordinateTransform, FromOneFrameToAnother) {
  // A point of the old frame taken to the new one: world through the old matrix, then
  // local through the new.
  const Matrix before = translate(10, 0, 0);
  const Matrix after = multiply(before, rotateZ(90));
  float x = 3, y = 4, z = 5;
  simulate::CalWorldCoordinate(x, y, z, before);
  ASSERT_TRUE(simulate::CalLocalCoordinate(x, y, z, after));
  EXPECT_NEAR(x, 4, 1e-5);
  EXPECT_NEAR(y, -3, 1e-5);
  EXPECT_NEAR(z, 5, 1e-5);
}

TEST(CoordinateTransform, SingularMatrixLeavesThePoint) {
  Matrix flat = identity();
  flat[10] = 0;  // everything onto z = 0
  float x = 1, y = 2, z = 3;
  EXPECT_FALSE(simulate::CalLocalCoordinate(x, y, z, flat));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 3);
}

TEST(CoordinateTransform, TakesAPlainArray) {
  const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
  float x = 0, y = 0, z = 0;
  simulate::CalWorldCoordinate(x, y, z, m);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(z, 9);
}

}  // namespace
