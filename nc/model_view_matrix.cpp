#include "nc/model_view_matrix.h"

#include <cmath>
#include <numbers>

namespace nc {
namespace {

// p = a * b, column order, each element summed left to right in float.
Matrix4f multiply(const Matrix4f& a, const Matrix4f& b)
{
    Matrix4f p{};
    for (int row = 0; row < 4; ++row) {
        const float a0 = a[row], a1 = a[4 + row], a2 = a[8 + row], a3 = a[12 + row];
        for (int col = 0; col < 4; ++col) {
            p[col * 4 + row] = a0 * b[col * 4] + a1 * b[col * 4 + 1] + a2 * b[col * 4 + 2] + a3 * b[col * 4 + 3];
        }
    }
    return p;
}

}  // namespace

Matrix4f IdentityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

void TranslateMatrix(Matrix4f& m, float x, float y, float z)
{
    for (int row = 0; row < 4; ++row) {
        m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    }
}

void RotateMatrix(Matrix4f& m, float degrees, Axis axis)
{
    // The angle is turned into radians in double and rounded to float, then sine and
    // cosine are taken in float, as the stack does (a quarter turn leaves cos = -4.4e-8).
    const float radians = static_cast<float>(static_cast<double>(degrees) * std::numbers::pi / 180.0);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    Matrix4f r = IdentityMatrix();
    auto at = [&r](int row, int col) -> float& { return r[col * 4 + row]; };
    switch (axis) {
    case Axis::X:
        at(1, 1) = c, at(1, 2) = -s, at(2, 1) = s, at(2, 2) = c;
        break;
    case Axis::Y:
        at(0, 0) = c, at(0, 2) = s, at(2, 0) = -s, at(2, 2) = c;
        break;
    case Axis::Z:
        at(0, 0) = c, at(0, 1) = -s, at(1, 0) = s, at(1, 1) = c;
        break;
    }
    m = multiply(m, r);
}

PathMatrix ToPathMatrix(const Matrix4f& m)
{
    return PathMatrix{{m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10], m[12], m[13], m[14]}};
}

}  // namespace nc
