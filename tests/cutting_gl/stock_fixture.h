#pragma once

// Small synthetic stocks for the painter's tests: a grid of cols x rows samples at a given
// cell size from the origin, with an optional uncut margin of blank on chosen sides, every
// sample at the blank top until a test cuts it.

#include "cutting/gl/strip_recorder.h"
#include "zmap/row_allocator.h"
#include "zmap/stock_grid.h"

#include <cmath>
#include <vector>

namespace cuttingtest {

struct Margins {
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
};

inline void makeStock(zmap::CStockGrid& g, int cols, int rows, float cell, float top, float bottom,
                      const Margins& margin = {})
{
    g.m_CellSize = cell;
    g.m_Cols = cols;
    g.m_Rows = rows;
    g.m_GridMinX = 0.0f;
    g.m_GridMinY = 0.0f;
    g.m_GridMaxX = static_cast<float>(cols - 1) * cell;
    g.m_GridMaxY = static_cast<float>(rows - 1) * cell;
    g.m_BlankMinX = g.m_GridMinX - margin.minX;
    g.m_BlankMaxX = g.m_GridMaxX + margin.maxX;
    g.m_BlankMinY = g.m_GridMinY - margin.minY;
    g.m_BlankMaxY = g.m_GridMaxY + margin.maxY;
    g.m_MarginMinX = margin.minX > 0.0f;
    g.m_MarginMaxX = margin.maxX > 0.0f;
    g.m_MarginMinY = margin.minY > 0.0f;
    g.m_MarginMaxY = margin.maxY > 0.0f;
    g.m_BlankMaxZ = top;
    g.m_BlankMinZ = bottom;
    g.m_HoleZ = bottom - 0.1f;
    g.m_Heights.allocate(cols, rows, top, zmap::defaultRowAllocator());
}

inline void setHeight(zmap::CStockGrid& g, int col, int row, float h)
{
    g.m_Heights.row(row)[col] = h;
}

// Lowers the cells of columns [c0, c1] and rows [r0, r1] to h.
inline void cutBox(zmap::CStockGrid& g, int c0, int c1, int r0, int r1, float h)
{
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            setHeight(g, c, r, h);
        }
    }
}

using Vec3 = std::array<float, 3>;

inline bool sameVec(const Vec3& a, const Vec3& b, float tolerance = 1e-5f)
{
    return std::fabs(a[0] - b[0]) <= tolerance && std::fabs(a[1] - b[1]) <= tolerance &&
           std::fabs(a[2] - b[2]) <= tolerance;
}

inline bool isTop(const cuttinggl::RecordedStrip& s)
{
    return !s.vertices.empty() && s.vertices.front().normal[2] > 0.0f;
}
inline bool isBottom(const cuttinggl::RecordedStrip& s)
{
    return !s.vertices.empty() && s.vertices.front().normal[2] < 0.0f;
}
inline bool hasNormal(const cuttinggl::RecordedStrip& s, const Vec3& n)
{
    return !s.vertices.empty() && sameVec(s.vertices.front().normal, n);
}

// The triangles a strip draws, each as GL orders it (odd ones with their first two swapped),
// degenerate ones left out.
struct Triangle {
    const cuttinggl::RecordedVertex* v[3];
};

inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline Vec3 faceNormal(const Triangle& t)
{
    const Vec3& p = t.v[0]->position;
    const Vec3& q = t.v[1]->position;
    const Vec3& r = t.v[2]->position;
    return cross({q[0] - p[0], q[1] - p[1], q[2] - p[2]}, {r[0] - p[0], r[1] - p[1], r[2] - p[2]});
}

inline std::vector<Triangle> triangles(const cuttinggl::RecordedStrip& s)
{
    std::vector<Triangle> out;
    const auto& v = s.vertices;
    for (std::size_t i = 0; i + 2 < v.size(); ++i) {
        Triangle t = (i % 2 == 0) ? Triangle{{&v[i], &v[i + 1], &v[i + 2]}} : Triangle{{&v[i + 1], &v[i], &v[i + 2]}};
        const Vec3 n = faceNormal(t);
        if (std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]) > 1e-9f) {
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace cuttingtest
