#pragma once

// The eye-space extent of a block's box under a model-view matrix, from two corners per
// axis: the signs of the matrix row say which corner is largest and which smallest, so a
// projector is chosen once per drawing by the signs (eight per axis, sixteen in all) and
// then costs two corner evaluations per block.

namespace cuttinggl {

// x0..x1, y0..y1, zBottom..zTop (each pair ordered low to high).
struct BlockBox {
    float x0, x1, y0, y1, zTop, zBottom;
};

// Writes the largest and smallest eye coordinate the matrix gives the box's corners.
using BlockProjector = void (*)(const float modelView[16], const BlockBox& box, float& outMax, float& outMin);

// The eye-x projector for the signs of m0, m4, m8 and the eye-y one for m1, m5, m9; a zero
// entry counts as non-negative.
BlockProjector eyeXProjector(const float modelView[16]);
BlockProjector eyeYProjector(const float modelView[16]);

}  // namespace cuttinggl
