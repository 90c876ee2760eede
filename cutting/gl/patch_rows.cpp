/*
 * A patch's sampled rows are copied out of the grid into storage that is reused from tile to tile.
 * A row table shaped like the whole grid then points into that copy, so strips can be built from
 * it after the lock is released.
 */
#include "cutting/gl/patch_rows.h"

#include "zmap/stock_grid.h"

#include <algorithm>
#include <cstddef>

namespace cuttinggl {

void PatchRows::copy(const zmap::CStockGrid& grid, int step, int rowBegin, int rowEnd, int colBegin, int colEnd)
{
    m_cols = grid.m_Cols;
    m_rows = grid.m_Rows;
    m_cell = grid.m_CellSize;
    m_copied.clear();
    for (int row = rowBegin; row < rowEnd; row += step) {
        m_copied.push_back(row);
    }
    // rowEnd itself always ends the list: rowBegin 0, rowEnd 10 and step 4 copy rows 0, 4, 8 and
    // 10.
    m_copied.push_back(rowEnd);
    const auto width = static_cast<std::size_t>(m_cols);
    // The storage only grows, so space left by a bigger earlier patch is kept.
    if (m_values.size() < m_copied.size() * width) {
        m_values.resize(m_copied.size() * width);
    }
    const auto first = static_cast<std::ptrdiff_t>(colBegin);
    // colEnd is inclusive.
    const auto last = static_cast<std::ptrdiff_t>(colEnd) + 1;
    for (std::size_t k = 0; k < m_copied.size(); ++k) {
        const float* source = grid.m_Heights.row(m_copied[k]);
        std::copy(source + first, source + last, m_values.begin() + static_cast<std::ptrdiff_t>(k * width) + first);
    }
}

GridRows PatchRows::rows()
{
    m_table.assign(static_cast<std::size_t>(m_rows), nullptr);
    const auto width = static_cast<std::size_t>(m_cols);
    for (std::size_t k = 0; k < m_copied.size(); ++k) {
        m_table[static_cast<std::size_t>(m_copied[k])] = m_values.data() + k * width;
    }
    return {m_table.data(), m_cols, m_rows, m_cell};
}

}  // namespace cuttinggl
