#include "zmap/cull_blocks.h"

#include <algorithm>
#include <cfloat>
#include <iterator>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The highest and lowest sample of rows r0..r1, columns c0..c1, as a scan row by row takes
// them: each row's first smallest and last largest sample, an earlier row's kept on a tie.
// Which of two equal zeros it keeps decides the sign of a bound at the blank top 0.
struct Extremes {
    float lo = FLT_MAX;
    float hi = -FLT_MAX;
    // Some sample (NaN aside) lies below the blank bottom.
    bool below = false;
};

Extremes scanExtremes(const CStockGrid& g, int r0, int r1, int c0, int c1)
{
    Extremes e;
    const float bottom = g.m_BlankMinZ;
    for (int r = r0; r <= r1; ++r) {
        const float* heights = g.m_Heights.row(r);
        const auto [least, most] = std::minmax_element(heights + c0, heights + c1 + 1);
        e.hi = std::max(e.hi, *most);
        e.lo = std::min(e.lo, *least);
        e.below = e.below ||
                  std::any_of(heights + c0, heights + c1 + 1, [bottom](float h) { return h < bottom; });
    }
    return e;
}

#if defined(__SSE2__)
bool rowHasZero(const float* h, int count)
{
    const __m128 zero = _mm_setzero_ps();
    __m128 found = zero;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        found = _mm_or_ps(found, _mm_cmpeq_ps(_mm_loadu_ps(h + i), zero));
    }
    bool any = _mm_movemask_ps(found) != 0;
    for (; i < count; ++i) {
        any = any || h[i] == 0.0f;
    }
    return any;
}

float lane(__m128 v, int i)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    return lanes[i];
}

// scanExtremes four samples at a time; false when some sample is NaN, whose place in the
// scan then decides the bounds (or in a block of no sample below FLT_MAX).
bool fastExtremes(const CStockGrid& g, int r0, int r1, int c0, int c1, Extremes& out)
{
    const int count = c1 - c0 + 1;
    __m128 hi4 = _mm_set1_ps(-FLT_MAX);
    __m128 lo4 = _mm_set1_ps(FLT_MAX);
    __m128 nan4 = _mm_setzero_ps();
    Extremes e;
    bool nan = false;
    for (int r = r0; r <= r1; ++r) {
        const float* h = g.m_Heights.row(r) + c0;
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const __m128 v = _mm_loadu_ps(h + i);
            hi4 = _mm_max_ps(hi4, v);
            lo4 = _mm_min_ps(lo4, v);
            nan4 = _mm_or_ps(nan4, _mm_cmpunord_ps(v, v));
        }
        for (; i < count; ++i) {
            const float v = h[i];
            e.hi = v > e.hi ? v : e.hi;
            e.lo = v < e.lo ? v : e.lo;
            nan = nan || v != v;
        }
    }
    if (nan || _mm_movemask_ps(nan4) != 0) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        e.hi = std::max(e.hi, lane(hi4, i));
        e.lo = std::min(e.lo, lane(lo4, i));
    }
    if (e.lo == FLT_MAX) {
        return false;  // every sample FLT_MAX or more: whether one is below an infinite bottom needs them all
    }
    e.below = e.lo < g.m_BlankMinZ;
    // The lanes lose the order of equal zeros: the scan's pick is looked up. The highest
    // is the last zero of the first row holding one, the lowest the first zero of it.
    if (e.hi == 0.0f || e.lo == 0.0f) {
        for (int r = r0; r <= r1; ++r) {
            const float* h = g.m_Heights.row(r) + c0;
            if (!rowHasZero(h, count)) {
                continue;
            }
            if (e.hi == 0.0f) {
                e.hi = *std::find(std::make_reverse_iterator(h + count), std::make_reverse_iterator(h), 0.0f);
            }
            if (e.lo == 0.0f) {
                e.lo = *std::find(h, h + count, 0.0f);
            }
            break;
        }
    }
    out = e;
    return true;
}
#endif

Extremes blockExtremes(const CStockGrid& g, int r0, int r1, int c0, int c1)
{
#if defined(__SSE2__)
    Extremes e;
    if (fastExtremes(g, r0, r1, c0, c1, e)) {
        return e;
    }
#endif
    return scanExtremes(g, r0, r1, c0, c1);
}

// The height range of the block starting at (row, col): its samples and one before its first
// row and column, 102 each way where the grid allows.
void fillBlock(const CStockGrid& g, int row, int col, CullBlock& out)
{
    out.firstRow = row;
    out.firstCol = col;
    out.BelowFloor = false;
    const int r0 = std::max(row - 1, 0);
    const int c0 = std::max(col - 1, 0);
    const int r1 = std::min(r0 + CullBlockTable::kBlockCells + 1, g.m_Rows - 1);
    const int c1 = std::min(c0 + CullBlockTable::kBlockCells + 1, g.m_Cols - 1);
    const Extremes e = blockExtremes(g, r0, r1, c0, c1);
    out.sampleBelowFloor = e.below;
    float hi = std::min(e.hi, g.m_BlankMaxZ);
    float lo = std::min(e.lo, g.m_BlankMaxZ);
    if (hi < g.m_BlankMinZ) {
        hi = g.m_BlankMinZ;
        out.BelowFloor = true;
    }
    if (lo < g.m_BlankMinZ) {
        lo = g.m_BlankMinZ;
        out.BelowFloor = true;
    }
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
    table.m_gridCols = grid.m_Cols;
    table.m_gridRows = grid.m_Rows;
    table.m_cellSize = grid.m_CellSize;
    table.m_blankMinZ = grid.m_BlankMinZ;
    table.m_blankMaxZ = grid.m_BlankMaxZ;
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
            fillBlock(grid, firstRow, firstCol, row[k]);
            table.m_throughCut = table.m_throughCut || row[k].BelowFloor;
            table.m_sampleBelowFloor = table.m_sampleBelowFloor || row[k].sampleBelowFloor;
        }
        table.m_rows.push_back(std::move(row));
    }
    return table;
}

bool CullBlockTable::madeFor(const CStockGrid& grid) const
{
    return grid.hasGrid() && grid.m_Heights.complete() && grid.m_Cols == m_gridCols && grid.m_Rows == m_gridRows &&
           grid.m_CellSize == m_cellSize && grid.m_BlankMinZ == m_blankMinZ && grid.m_BlankMaxZ == m_blankMaxZ;
}

namespace {

// The blocks along one side whose samples (one before the block, one past it) reach into
// cells first..last: block i spans cells 100 i - 1 to 100 i + 100.
std::pair<int, int> blocksReaching(int first, int last, int blocks)
{
    const int cells = CullBlockTable::kBlockCells;
    const int from = first <= cells ? 0 : (first - cells + cells - 1) / cells;
    const int to = std::min((std::max(last, -1) + 1) / cells, blocks - 1);
    return {from, to};
}

}  // namespace

bool refreshCullBlocks(CullBlockTable& table, const CStockGrid& grid, const CellWindow& changed)
{
    std::shared_lock lock(grid.gridMutex());
    if (!table.madeFor(grid)) {
        return false;
    }
    if (!changed.empty()) {
        const auto [row0, row1] = blocksReaching(changed.firstRow, changed.lastRow, table.m_blockRows);
        const auto [col0, col1] = blocksReaching(changed.firstCol, changed.lastCol, table.m_blockCols);
        for (int j = row0; j <= row1; ++j) {
            for (int k = col0; k <= col1; ++k) {
                CullBlock& b = table.m_rows[static_cast<std::size_t>(j)][k];
                fillBlock(grid, b.firstRow, b.firstCol, b);
            }
        }
    }
    table.m_throughCut = table.m_sampleBelowFloor = false;
    for (int j = 0; j < table.m_blockRows; ++j) {
        for (int k = 0; k < table.m_blockCols; ++k) {
            const CullBlock& b = table.block(j, k);
            table.m_throughCut = table.m_throughCut || b.BelowFloor;
            table.m_sampleBelowFloor = table.m_sampleBelowFloor || b.sampleBelowFloor;
        }
    }
    return true;
}

}  // namespace zmap
