#include "zmap/bottom_watch.h"

#include <algorithm>
#include <cmath>

namespace zmap {

namespace {

// The node index of a grid-local coordinate, moved by `by` nodes and kept within [0, count).
int nodeWithin(float at, float cell, int by, int count)
{
    const float node = std::floor(at / cell) + static_cast<float>(by);
    return static_cast<int>(std::clamp(node, 0.0f, static_cast<float>(count - 1)));
}

}  // namespace

void BottomWatch::setGrid(const float* const* grid, int columns, int rows, float cellSize, int reachCells, float bottom)
{
    m_grid = grid;
    m_columns = columns;
    m_rows = rows;
    m_cell = cellSize;
    m_reach = std::max(reachCells, 0);
    m_bottom = bottom;
    m_marked = false;
}

void BottomWatch::mark(float minX, float maxX, float minY, float maxY)
{
    if (m_found) {
        return;
    }
    if (!m_marked) {
        m_minX = minX;
        m_maxX = maxX;
        m_minY = minY;
        m_maxY = maxY;
        m_marked = true;
        return;
    }
    m_minX = std::min(m_minX, minX);
    m_maxX = std::max(m_maxX, maxX);
    m_minY = std::min(m_minY, minY);
    m_maxY = std::max(m_maxY, maxY);
}

void BottomWatch::look()
{
    const bool marked = m_marked;
    m_marked = false;
    // A box of NaNs (a broken record) marks nothing.
    if (!marked || m_found || m_grid == nullptr || m_columns < 1 || m_rows < 1 || !(m_cell > 0.0f) ||
        !(m_minX <= m_maxX) || !(m_minY <= m_maxY)) {
        return;
    }
    // One node more each way for the stamps' rounding to the nearest node.
    const int spread = m_reach + 1;
    const int c0 = nodeWithin(m_minX, m_cell, -spread, m_columns);
    const int c1 = nodeWithin(m_maxX, m_cell, spread + 1, m_columns);
    const int r0 = nodeWithin(m_minY, m_cell, -spread, m_rows);
    const int r1 = nodeWithin(m_maxY, m_cell, spread + 1, m_rows);
    const float bottom = m_bottom;
    for (int r = r0; r <= r1 && !m_found; ++r) {
        const float* row = m_grid[r];
        m_found = std::any_of(row + c0, row + c1 + 1, [bottom](float h) { return h < bottom; });
    }
}

}  // namespace zmap
