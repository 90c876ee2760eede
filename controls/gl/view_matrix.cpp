/*
 * Builds the column-ordered 4x4 float matrices the view works with on the CPU: identity, product,
 * translation, scale, rotation about one coordinate axis and an orthographic projection. Each is
 * laid out as the matching fixed-function GL call would build it.
 */
#include "controls/gl/view_matrix.h"

#include <cmath>
#include <numbers>

namespace controls {

Matrix4 identityMatrix()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 c{};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Element (row, k) of a sits at k * 4 + row in column order, so this sums that row
                // of a times this column of b.
                sum += a[k * 4 + row] * b[col * 4 + k];
            }
            c[col * 4 + row] = sum;
        }
    }
    return c;
}

Matrix4 translationMatrix(float x, float y, float z)
{
    Matrix4 m = identityMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Matrix4 scaleMatrix(float x, float y, float z)
{
    Matrix4 m = identityMatrix();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

Matrix4 axisRotationMatrix(double degrees, int axis)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    Matrix4 m = identityMatrix();
    // The two axes of the plane that turns, in the right-handed order.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    m[u * 4 + u] = c;
    m[u * 4 + v] = s;
    m[v * 4 + u] = -s;
    m[v * 4 + v] = c;
    return m;
}

Matrix4 orthoMatrix(double left, double right, double bottom, double top, double nearZ, double farZ)
{
    Matrix4 m = identityMatrix();
    m[0] = static_cast<float>(2.0 / (right - left));
    m[5] = static_cast<float>(2.0 / (top - bottom));
    // Negated so that near maps to -1 and far to +1; for left -400 and right 400, m[0] is 1/400
    // and m[12] is 0.
    m[10] = static_cast<float>(-2.0 / (farZ - nearZ));
    m[12] = static_cast<float>(-(right + left) / (right - left));
    m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
    m[14] = static_cast<float>(-(farZ + nearZ) / (farZ - nearZ));
    return m;
}

}  // namespace controls
