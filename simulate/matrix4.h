#pragma once

// 4x4 matrices as the fixed-function pipeline keeps them: 16 floats in column order
// (m[0..3] is the first column, m[12..14] the translation). Views and the interpreter keep
// their matrices here on the CPU, so the maths runs on any thread and is tested without a
// rendering context; a view loads them into the context only to draw.

#include <array>
#include <cstddef>

namespace simulate {

constexpr std::size_t kMatrix4Size = 16;
using Matrix4 = std::array<float, kMatrix4Size>;

enum class MatrixAxis { X, Y, Z };

Matrix4 identityMatrix();
// a * b, as glMultMatrix(b) on a; each element summed left to right in float.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
// m = m * T(x, y, z), changing only the translation column.
void translate(Matrix4& m, float x, float y, float z);
Matrix4 translationMatrix(float x, float y, float z);
Matrix4 scaleMatrix(float x, float y, float z);
// A rotation about one of the coordinate axes, given its cosine and sine.
Matrix4 rotationMatrix(float cosine, float sine, MatrixAxis axis);
// A rotation of the given degrees about one of the coordinate axes, sine and cosine taken
// in double.
Matrix4 axisRotationMatrix(double degrees, MatrixAxis axis);
// glRotate(degrees, x, y, z): a rotation about the direction (normalised here; a direction
// of length 0 gives the identity), counter-clockwise seen from its tip.
Matrix4 rotationAboutMatrix(double degrees, float x, float y, float z);
// glOrtho(left, right, bottom, top, near, far).
Matrix4 orthoMatrix(double left, double right, double bottom, double top, double nearZ, double farZ);

}  // namespace simulate
