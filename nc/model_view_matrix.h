#pragma once

// The interpreter's own model-view matrix: changed by translations and rotations
// multiplied on the right in float precision, exactly as the fixed-function matrix stack
// does. Keeping it on the CPU lets a run happen on any thread without a rendering context.

#include "nc/path_records.h"
#include "simulate/matrix4.h"

namespace nc {

using Matrix4f = simulate::Matrix4;
using Axis = simulate::MatrixAxis;

Matrix4f IdentityMatrix();

// m = m * T(x, y, z)
void TranslateMatrix(Matrix4f& m, float x, float y, float z);

// m = m * R(angle about the axis); the angle in degrees, taken in float as the stack does.
void RotateMatrix(Matrix4f& m, float degrees, Axis axis);

// The record of a matrix: its three axis columns and its translation.
PathMatrix ToPathMatrix(const Matrix4f& m);

}  // namespace nc
