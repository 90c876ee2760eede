#pragma once

// 4x4 matrices as the fixed-function pipeline keeps them: 16 floats in column order
// (m[0..3] is the first column, m[12..14] the translation). The view keeps its matrices
// here on the CPU and loads them into the context only to draw.

#include <array>

namespace controls {

using Matrix4 = std::array<float, 16>;

Matrix4 identityMatrix();
// a * b, as glMultMatrix(b) on a.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
Matrix4 translationMatrix(float x, float y, float z);
Matrix4 scaleMatrix(float x, float y, float z);
// A rotation of the given degrees about one of the coordinate axes (0 x, 1 y, 2 z).
Matrix4 axisRotationMatrix(double degrees, int axis);
// glOrtho(left, right, bottom, top, near, far).
Matrix4 orthoMatrix(double left, double right, double bottom, double top, double nearZ, double farZ);

}  // namespace controls
