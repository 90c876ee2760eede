#pragma once

#include "zmap/row_allocator.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zmap {

// A grid of heights stored row by row (rows follow y, columns follow x), reached through
// one pointer per row. The rows lie side by side in one block where the allocator gives
// one, else each row is its own block (a source that gives rows one at a time, a grid
// assembled row by row). Kernels work through rows().
class HeightRows {
public:
    HeightRows() = default;
    HeightRows(HeightRows&&) noexcept = default;
    HeightRows& operator=(HeightRows&&) noexcept = default;

    // Makes rowCount rows of columnCount floats, every one set to fill. When a row cannot
    // be had the rows made so far stay (the rest are null) and false is returned.
    bool allocate(int columnCount, int rowCount, float fill, IRowAllocator& allocator);
    // The same without setting the floats (for a caller that writes every one); in one
    // block when the allocator gives one. A spare block (an old grid's, its pages in
    // memory already) is used in place of a new one when it can be made to fit.
    bool allocateUnfilled(int columnCount, int rowCount, IRowAllocator& allocator, RowBlock spare = {});

    // Takes a row that was filled elsewhere (resampling); index must be below rowCount().
    void adopt(int row, std::unique_ptr<float[]> data);
    // Gives a row up early (resampling frees old rows nobody will read again); a row in
    // the grid's block goes with the block.
    void release(int row);

    void clear();
    // Empties the grid and hands out its block (empty when its rows were made one by one).
    RowBlock takeBlock();
    bool empty() const { return m_pointers.empty(); }
    bool complete() const;

    int columnCount() const { return m_columns; }
    int rowCount() const { return static_cast<int>(m_pointers.size()); }
    // One pointer per row; null for a row that was never allocated.
    float* const* rows() const { return m_pointers.data(); }
    float* row(int index) const { return m_pointers[static_cast<std::size_t>(index)]; }

    // The start of the grid's block, null when its rows are not one block; and the bytes
    // the block holds where it lies.
    float* blockData() const { return m_block.data(); }
    std::size_t blockBytes() const { return m_block.mapped(); }
    // Takes columnCount x rowCount as the grid's shape, its rows side by side in its block
    // from the start, the floats as they lie (the caller rewrites them). False, nothing
    // changed, when the rows are not one block, it cannot hold them or the row table cannot
    // be had.
    bool relayout(int columnCount, int rowCount);

    // Room for rowCount row slots, all null (no row memory yet); false when even that fails.
    bool reserveSlots(int columnCount, int rowCount);

private:
    int m_columns = 0;
    RowBlock m_block;
    std::vector<std::unique_ptr<float[]>> m_owned;
    std::vector<float*> m_pointers;
};

}  // namespace zmap
