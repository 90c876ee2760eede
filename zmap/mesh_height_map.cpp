/*
 * Turns a triangle mesh into a height raster. Rasterize checks the raster and mesh, sets every
 * cell to the lowest float, then snaps each vertex's x and y to three decimals and passes the
 * triangle to RasterizeTriangle. That clips the triangle's plan box to cell ranges, skips it when
 * it is vertical in plan, picks its orientation once, and raises each sample inside to the plane's
 * z, so overlaps keep the highest. The grid is then moved out to the caller.
 */
#include "zmap/mesh_height_map.h"

#include "modelgate/modelgate.h"
#include "zmap/stock_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace zmap {

namespace {

// Shown to the user when a row cannot be had.
constexpr std::string_view kOutOfMemory = "内存不足或分配错误";
// Height of a cell that no triangle covers.
constexpr float kEmptyHeight = std::numeric_limits<float>::lowest();
// Inside and orientation tests accept this much on the wrong side of an edge.
constexpr float kEdgeTolerance = 0.001f;
// |N.z| at or below this: the triangle is vertical or degenerate in plan.
constexpr float kFlatInPlan = 1e-6f;
// Vertex x and y are snapped to this many decimals before anything else.
constexpr int kSnapDecimals = 3;
constexpr int kFloatsPerTriangle = 9;
// Beyond this |x·10^n| the value already has no decimals a float could hold.
constexpr double kLargestRounded = 9.0e15;

// Cells first..last along one axis whose sample lies within low..high, clipped to the
// raster; false when none can.
bool cellSpan(float low, float high, float origin, float cell, int count, int& first, int& last)
{
    // ceil and trunc keep only samples within low..high: origin 0, cell 0.5, low 0.25 and high 1.6
    // give from 1 and to 3, which are the samples 0.5, 1.0 and 1.5.
    const float from = std::ceil((low - origin) / cell);
    const float to = std::trunc((high - origin) / cell);
    if (!(to >= 0.0f) || !(from < static_cast<float>(count))) {
        return false;  // also for a NaN coordinate
    }
    first = from < 0.0f ? 0 : static_cast<int>(from);
    last = to > static_cast<float>(count - 1) ? count - 1 : static_cast<int>(to);
    return true;
}

}  // namespace

float RoundToDecimals(float x, int n)
{
    const double scale = std::pow(10.0, n);
    const double scaled = static_cast<double>(x) * scale;
    // NaN, infinity and values too large for the int64 step fail this test and come back as they
    // are.
    if (!(std::fabs(scaled) < kLargestRounded)) {
        return x;
    }
    std::int64_t whole = 0;
    // Half away from zero: with n 0, 2.5 gives 3 and -2.5 gives -3; zero gives 0.
    if (x > 0.0f) {
        whole = static_cast<std::int64_t>(scaled + 0.5);
    } else if (x < 0.0f) {
        whole = static_cast<std::int64_t>(scaled - 0.5);
    }
    return static_cast<float>(static_cast<double>(whole) / scale);
}

CMeshHeightMap::CMeshHeightMap(int columns, int rows, float cellSize, float maxX, float minX, float maxY,
                               float minY, QLTriangles* triangles, platform::IUserPrompt& prompt,
                               IRowAllocator& allocator)
    : m_pTriangles(triangles),
      m_Cols(columns),
      m_Rows(rows),
      m_CellSize(cellSize),
      m_EdgeTolerance(kEdgeTolerance),
      m_MaxX(maxX),
      m_MinX(minX),
      m_MaxY(maxY),
      m_MinY(minY),
      m_prompt(prompt),
      m_allocator(allocator)
{
}

CMeshHeightMap::CMeshHeightMap(const CStockGrid& grid, QLTriangles* part, platform::IUserPrompt& prompt,
                               IRowAllocator& allocator)
    : CMeshHeightMap(grid.m_Cols, grid.m_Rows, grid.m_CellSize, grid.m_GridMaxX, grid.m_GridMinX, grid.m_GridMaxY,
                     grid.m_GridMinY, part, prompt, allocator)
{
}

HeightRows CMeshHeightMap::Rasterize()
{
    if (m_Cols <= 0 || m_Rows <= 0 || !(m_CellSize > 0.0f) || m_pTriangles == nullptr) {
        return {};
    }
    const unsigned triangles = m_pTriangles->GetTriangleCount();
    const float* vertices = m_pTriangles->GetVertices();
    if (triangles == 0 || vertices == nullptr || !AllocateGrid()) {
        return {};
    }
    for (unsigned t = 0; t < triangles; ++t) {
        // size_t keeps t × 9 from wrapping in unsigned arithmetic.
        const float* p = vertices + std::size_t{t} * kFloatsPerTriangle;
        Vertex v[3];
        for (int i = 0; i < 3; ++i) {
            // Only x and y are snapped; z is taken as stored.
            v[i] = {RoundToDecimals(p[3 * i], kSnapDecimals), RoundToDecimals(p[3 * i + 1], kSnapDecimals),
                    p[3 * i + 2]};
        }
        RasterizeTriangle(v[0], v[1], v[2]);
    }
    return std::move(m_Grid);
}

bool CMeshHeightMap::AllocateGrid()
{
    const auto columns = static_cast<std::size_t>(m_Cols);
    const auto prepared = m_allocator.allocate(columns);
    if (!prepared) {
        return false;
    }
    std::fill_n(prepared.get(), columns, kEmptyHeight);
    // reserveSlots clears the grid, and a failure here returns without a message.
    if (!m_Grid.reserveSlots(m_Cols, m_Rows)) {
        return false;
    }
    for (int r = 0; r < m_Rows; ++r) {
        auto row = m_allocator.allocate(columns);
        if (!row) {
            // The rows made so far are freed before the message, so the caller gets an empty grid.
            m_Grid.clear();
            m_prompt.message(kOutOfMemory, platform::MessageIcon::Error);
            return false;
        }
        std::copy_n(prepared.get(), columns, row.get());
        m_Grid.adopt(r, std::move(row));
    }
    return true;
}

void CMeshHeightMap::RasterizeTriangle(const Vertex& v1, const Vertex& v2, const Vertex& v3)
{
    const float h = m_CellSize;
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int lastRow = 0;
    if (!cellSpan(std::min({v1.x, v2.x, v3.x}), std::max({v1.x, v2.x, v3.x}), m_MinX, h, m_Cols, firstColumn,
                  lastColumn)
        || !cellSpan(std::min({v1.y, v2.y, v3.y}), std::max({v1.y, v2.y, v3.y}), m_MinY, h, m_Rows, firstRow,
                     lastRow)) {
        return;
    }
    const float ax = v2.x - v1.x, ay = v2.y - v1.y, az = v2.z - v1.z;
    const float bx = v3.x - v1.x, by = v3.y - v1.y, bz = v3.z - v1.z;
    // N is the cross product of v1→v2 and v1→v3; nz is twice the signed plan area.
    const float nx = ay * bz - az * by;
    const float ny = az * bx - ax * bz;
    const float nz = ax * by - ay * bx;
    // Written as not-greater so that a NaN normal is skipped too.
    if (!(std::fabs(nz) > kFlatInPlan)) {
        return;
    }
    const bool ccw = IsCounterClockwise(v1, v2, v3);
    for (int r = firstRow; r <= lastRow; ++r) {
        const float y = m_MinY + static_cast<float>(r) * h;
        // Rows rise with y, so once one lies past the region maximum every later one does too.
        if (y > m_MaxY) {
            return;
        }
        float* cells = m_Grid.row(r);
        float x = m_MinX + static_cast<float>(firstColumn) * h;
        for (int c = firstColumn; c <= lastColumn; ++c, x += h) {
            if (x > m_MaxX) {
                break;
            }
            if (ccw ? InsideCcw(v1, v2, v3, x, y) : InsideCw(v1, v2, v3, x, y)) {
                // From N·(P−v1)=0. For the plane z = x through (0,0,0), (1,0,1), (0,1,0), N is
                // (−1, 0, 1), and at x 0.5 this gives 0 + (−1·(0−0.5))/1 = 0.5.
                const float z = v1.z + (nx * (v1.x - x) + ny * (v1.y - y)) / nz;
                cells[c] = std::max(cells[c], z);
            }
        }
    }
}

bool CMeshHeightMap::IsCounterClockwise(const Vertex& v1, const Vertex& v2, const Vertex& v3) const
{
    // Twice the signed plan area; a triangle within the tolerance of zero counts as
    // counter-clockwise.
    return (v2.x - v1.x) * (v3.y - v1.y) - (v2.y - v1.y) * (v3.x - v1.x) >= -m_EdgeTolerance;
}

namespace {

// Edge function of P against the directed edge a→b: positive on its left.
inline float edge(float ax, float ay, float bx, float by, float x, float y)
{
    return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
}

}  // namespace

bool CMeshHeightMap::InsideCcw(const Vertex& v1, const Vertex& v2, const Vertex& v3, float x, float y) const
{
    // Inside lies left of all three edges; the tolerance takes in points just outside, so a sample
    // on an edge shared by two triangles is found by both.
    const float e = -m_EdgeTolerance;
    return edge(v1.x, v1.y, v2.x, v2.y, x, y) >= e && edge(v2.x, v2.y, v3.x, v3.y, x, y) >= e
           && edge(v3.x, v3.y, v1.x, v1.y, x, y) >= e;
}

bool CMeshHeightMap::InsideCw(const Vertex& v1, const Vertex& v2, const Vertex& v3, float x, float y) const
{
    // Clockwise: inside lies right of every edge, with the same allowance.
    const float e = m_EdgeTolerance;
    return edge(v1.x, v1.y, v2.x, v2.y, x, y) <= e && edge(v2.x, v2.y, v3.x, v3.y, x, y) <= e
           && edge(v3.x, v3.y, v1.x, v1.y, x, y) <= e;
}

}  // namespace zmap
