/*
 * Builds and combines column-order 4x4 float matrices. Translation and scale start from the
 * identity with three elements replaced, and rotations fill the 2x2 block of the turning plane.
 * multiply and translate follow the index rule element = m[col * 4 + row].
 */
#include "simulate/matrix4.h"

#include <cmath>
#include <numbers>

namespace simulate {
namespace {

constexpr int kRows = 4;
constexpr double kDegreesPerHalfTurn = 180.0;

constexpr Matrix4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The identity with three of its elements replaced by x, y and z.
Matrix4 identityWith(const std::array<std::size_t, 3>& at, float x, float y, float z)
{
    Matrix4 m = kIdentity;
    m[at[0]] = x;
    m[at[1]] = y;
    m[at[2]] = z;
    return m;
}

}  // namespace

Matrix4 identityMatrix() { return kIdentity; }

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 p{};
    for (int row = 0; row < kRows; ++row) {
        const float a0 = a[row], a1 = a[4 + row], a2 = a[8 + row], a3 = a[12 + row];
        for (int col = 0; col < kRows; ++col) {
            // p(row, col) = sum over k of a(row, k) * b(k, col), with the four elements of row
            // `row` of a held before the inner loop.
            p[col * 4 + row] = a0 * b[col * 4] + a1 * b[col * 4 + 1] + a2 * b[col * 4 + 2] + a3 * b[col * 4 + 3];
        }
    }
    return p;
}

void translate(Matrix4& m, float x, float y, float z)
{
    for (int row = 0; row < kRows; ++row) {
        // The new last column is m times (x, y, z, 1). Row 3 is included, so a projective bottom
        // row also shifts.
        m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    }
}

Matrix4 translationMatrix(float x, float y, float z) { return identityWith({12, 13, 14}, x, y, z); }

Matrix4 scaleMatrix(float x, float y, float z) { return identityWith({0, 5, 10}, x, y, z); }

Matrix4 rotationMatrix(float cosine, float sine, MatrixAxis axis)
{
    Matrix4 m = identityMatrix();
    // The two axes of the plane that turns, in the right-handed order.
    const int u = (static_cast<int>(axis) + 1) % 3;
    const int v = (static_cast<int>(axis) + 2) % 3;
    // Example: for Z, u = 0 and v = 1, so m[1] = sine and m[4] = -sine, which turns X toward Y.
    // For Y, u = 2 and v = 0, which sets m[8] = sine and m[2] = -sine.
    m[u * 4 + u] = cosine;
    m[u * 4 + v] = sine;
    m[v * 4 + u] = -sine;
    m[v * 4 + v] = cosine;
    return m;
}

Matrix4 axisRotationMatrix(double degrees, MatrixAxis axis)
{
    const double radians = degrees * std::numbers::pi / kDegreesPerHalfTurn;
    return rotationMatrix(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)), axis);
}

Matrix4 rotationAboutMatrix(double degrees, float x, float y, float z)
{
    // Squaring in double keeps large components from overflowing float. A NaN length fails the
    // test below and also gives the identity. Example: 90 degrees about (0, 0, 2) normalises to
    // (0, 0, 1) and gives m[1] = 1, m[4] = -1.
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (!(length > 0.0)) {
        return kIdentity;
    }
    const double ux = x / length, uy = y / length, uz = z / length;
    const double radians = degrees * std::numbers::pi / kDegreesPerHalfTurn;
    const double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
    Matrix4 m = kIdentity;
    m[0] = static_cast<float>(ux * ux * t + c);
    m[1] = static_cast<float>(uy * ux * t + uz * s);
    m[2] = static_cast<float>(ux * uz * t - uy * s);
    m[4] = static_cast<float>(ux * uy * t - uz * s);
    m[5] = static_cast<float>(uy * uy * t + c);
    m[6] = static_cast<float>(uy * uz * t + ux * s);
    m[8] = static_cast<float>(ux * uz * t + uy * s);
    m[9] = static_cast<float>(uy * uz * t - ux * s);
    m[10] = static_cast<float>(uz * uz * t + c);
    return m;
}

Matrix4 orthoMatrix(double left, double right, double bottom, double top, double nearZ, double farZ)
{
    Matrix4 m = identityMatrix();
    // Maps left to -1 and right to +1, and likewise bottom and top. The z scale is negated, so
    // near maps to -1 and far to +1.
    m[0] = static_cast<float>(2.0 / (right - left));
    m[5] = static_cast<float>(2.0 / (top - bottom));
    m[10] = static_cast<float>(-2.0 / (farZ - nearZ));
    m[12] = static_cast<float>(-(right + left) / (right - left));
    m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
    m[14] = static_cast<float>(-(farZ + nearZ) / (farZ - nearZ));
    return m;
}

}  // namespace simulate
