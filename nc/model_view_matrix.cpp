#include "nc/model_view_matrix.h"

#include <cmath>
#include <numbers>

namespace nc {
namespace {

constexpr double kDegreesPerHalfTurn = 180.0;

}  // namespace

Matrix4f IdentityMatrix() { return simulate::identityMatrix(); }

void TranslateMatrix(Matrix4f& m, float x, float y, float z) { simulate::translate(m, x, y, z); }

void RotateMatrix(Matrix4f& m, float degrees, Axis axis)
{
    // The angle is turned into radians in double and rounded to float, then sine and
    // cosine are taken in float, as the stack does (a quarter turn leaves cos = -4.4e-8).
    const float radians = static_cast<float>(static_cast<double>(degrees) * std::numbers::pi / kDegreesPerHalfTurn);
    m = simulate::multiply(m, simulate::rotationMatrix(std::cos(radians), std::sin(radians), axis));
}

PathMatrix ToPathMatrix(const Matrix4f& m)
{
    return PathMatrix{{m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10], m[12], m[13], m[14]}};
}

}  // namespace nc
