#include "cutting/gl/block_projectors.h"

#include <array>

namespace cuttinggl {

namespace {

// Row `Axis` of the matrix applied to the two corners its signs make extreme: a
// non-negative entry takes the high end of its coordinate for the maximum.
template <int Axis, bool PosX, bool PosY, bool PosZ>
void eyeRange(const float m[16], const BlockBox& b, float& outMax, float& outMin)
{
    const float ax = m[Axis], ay = m[4 + Axis], az = m[8 + Axis], at = m[12 + Axis];
    outMax = ax * (PosX ? b.x1 : b.x0) + ay * (PosY ? b.y1 : b.y0) + az * (PosZ ? b.zTop : b.zBottom) + at;
    outMin = ax * (PosX ? b.x0 : b.x1) + ay * (PosY ? b.y0 : b.y1) + az * (PosZ ? b.zBottom : b.zTop) + at;
}

template <int Axis>
constexpr std::array<BlockProjector, 8> projectorsOf()
{
    // Indexed by the sign pattern: bit 2 for x, 1 for y, 0 for z set when negative.
    return {&eyeRange<Axis, true, true, true>,   &eyeRange<Axis, true, true, false>,
            &eyeRange<Axis, true, false, true>,  &eyeRange<Axis, true, false, false>,
            &eyeRange<Axis, false, true, true>,  &eyeRange<Axis, false, true, false>,
            &eyeRange<Axis, false, false, true>, &eyeRange<Axis, false, false, false>};
}

int signPattern(const float m[16], int axis)
{
    return (m[axis] < 0.0f ? 4 : 0) | (m[4 + axis] < 0.0f ? 2 : 0) | (m[8 + axis] < 0.0f ? 1 : 0);
}

}  // namespace

BlockProjector eyeXProjector(const float modelView[16])
{
    static constexpr std::array<BlockProjector, 8> projectors = projectorsOf<0>();
    return projectors[static_cast<std::size_t>(signPattern(modelView, 0))];
}

BlockProjector eyeYProjector(const float modelView[16])
{
    static constexpr std::array<BlockProjector, 8> projectors = projectorsOf<1>();
    return projectors[static_cast<std::size_t>(signPattern(modelView, 1))];
}

}  // namespace cuttinggl
