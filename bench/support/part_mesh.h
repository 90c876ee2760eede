#pragma once

// A meshed part for the part benchmarks: a wavy top surface over a rectangle, two
// triangles per quad, one normal each, in the layout a reader leaves.

#include "modelgate/modelgate.h"
#include "modelgate/triangles_handle.h"

#include <cmath>

namespace benchsupport {

// Vertices of the part below: a container made for this many does not grow on the way.
inline unsigned partVertexCount(int quadsX, int quadsY) { return static_cast<unsigned>(6 * quadsX * quadsY); }

// quadsX x quadsY quads over x 0..width, y 0..depth; false when it could not be built.
inline bool buildWavyPart(QLTriangles& part, int quadsX, int quadsY, float width, float depth)
{
    const float dx = width / static_cast<float>(quadsX);
    const float dy = depth / static_cast<float>(quadsY);
    const auto point = [&](int i, int j, float* p) {
        p[0] = static_cast<float>(i) * dx;
        p[1] = static_cast<float>(j) * dy;
        p[2] = 10.0f * std::sin(p[0] * 0.05f) * std::cos(p[1] * 0.03f) + 20.0f;
    };
    const float up[3] = {0.0f, 0.0f, 1.0f};
    for (int j = 0; j < quadsY; ++j) {
        for (int i = 0; i < quadsX; ++i) {
            float a[3], b[3], c[3], d[3];
            point(i, j, a);
            point(i + 1, j, b);
            point(i + 1, j + 1, c);
            point(i, j + 1, d);
            if (!part.AddTriangle(a, b, c) || part.AddNormal(up) != 1 || !part.AddTriangle(a, c, d)
                || part.AddNormal(up) != 1) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace benchsupport
