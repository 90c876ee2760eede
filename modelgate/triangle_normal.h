#pragma once

namespace modelgate {

// Unit normal of a triangle by the right-hand rule: (second - first) x (third - second).
// False for a degenerate triangle; out is then not usable.
bool TriangleNormal(const float* first, const float* second, const float* third, float* out);

}  // namespace modelgate
