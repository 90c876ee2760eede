#include "zmap/cull_blocks.h"

#include <algorithm>
#include <cfloat>
#include <mutex>
#include <new>
#include <shared_mutex>

namespace zmap {

namespace {

class HeapCullBlockSource final : public ICullBlockSource {
public:
    std::unique_ptr<CullBlock[]> allocateRow(std::size_t count) override
    {
        try {
            return std::make_unique<CullBlock[]>(count);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};

// The height range of the block starting at (row, col): its samples and one before its first
// row and column, 102 each way where the grid allows.
void fillBlock(const CStockGrid& g, int row, int col, CullBlock& out, bool& throughCut)
{
    out.firstRow = row;
    out.firstCol = col;
    out.BelowFloor = false;
    const int r0 = std::max(row - 1, 0);
    const int c0 = std::max(col - 1, 0);
    const int r1 = std::min(r0 + CullBlockTable::kBlockCells + 1, g.m_Rows - 1);
    const int c1 = std::min(c0 + CullBlockTable::kBlockCells + 1, g.m_Cols - 1);
    float hi = -FLT_MAX;
    float lo = FLT_MAX;
    for (int r = r0; r <= r1; ++r) {
        const float* heights = g.m_Heights.row(r);
        const auto [least, most] = std::minmax_element(heights + c0, heights + c1 + 1);
        hi = std::max(hi, *most);
        lo = std::min(lo, *least);
    }
    hi = std::min(hi, g.m_BlankMaxZ);
    lo = std::min(lo, g.m_BlankMaxZ);
    if (hi < g.m_BlankMinZ) {
        hi = g.m_BlankMinZ;
        out.BelowFloor = true;
    }
    if (lo < g.m_BlankMinZ) {
        lo = g.m_BlankMinZ;
        out.BelowFloor = true;
    }
    throughCut = throughCut || out.BelowFloor;
    out.MaxZ = hi;
    out.MinZ = lo;
}

}  // namespace

ICullBlockSource& defaultCullBlockSource()
{
    static HeapCullBlockSource source;
    return source;
}

std::size_t CullBlockTable::bytes() const
{
    return static_cast<std::size_t>(m_blockRows) * static_cast<std::size_t>(m_blockCols) * sizeof(CullBlock) +
           m_rows.capacity() * sizeof(m_rows[0]);
}

int cullBlockCount(int count)
{
    const int cells = count - 1;
    return cells / CullBlockTable::kBlockCells + (cells % CullBlockTable::kBlockCells != 0 ? 1 : 0);
}

std::optional<CullBlockTable> buildCullBlocks(const CStockGrid& grid, ICullBlockSource& source)
{
    std::shared_lock lock(grid.gridMutex());
    if (!grid.hasGrid() || grid.m_Cols <= 2 || grid.m_Rows <= 2 || !grid.m_Heights.complete()) {
        return std::nullopt;
    }
    CullBlockTable table;
    table.m_blockCols = cullBlockCount(grid.m_Cols);
    table.m_blockRows = cullBlockCount(grid.m_Rows);
    table.m_extent = static_cast<float>(CullBlockTable::kBlockCells) * grid.m_CellSize;
    table.m_rows.reserve(static_cast<std::size_t>(table.m_blockRows));
    for (int j = 0; j < table.m_blockRows; ++j) {
        std::unique_ptr<CullBlock[]> row = source.allocateRow(static_cast<std::size_t>(table.m_blockCols));
        if (!row) {
            return std::nullopt;
        }
        const int firstRow = std::min(j * CullBlockTable::kBlockCells, grid.m_Rows - 1);
        for (int k = 0; k < table.m_blockCols; ++k) {
            const int firstCol = std::min(k * CullBlockTable::kBlockCells, grid.m_Cols - 1);
            fillBlock(grid, firstRow, firstCol, row[k], table.m_throughCut);
        }
        table.m_rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace zmap
