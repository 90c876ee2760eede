#pragma once

// The stock grid cut into square culling blocks of 100 x 100 cells, each with the height
// range of its samples: whole blocks off the screen are skipped when the stock is drawn
// straight from the grid, and the stock's area, volume and pick queries walk the same
// blocks. The table describes the grid as it was when built; a cut's start makes it stale
// and its owner drops it then.

#include "zmap/stock_grid.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace zmap {

struct CullBlock {
    int firstRow = 0;  // the block's first grid row and column
    int firstCol = 0;
    // The highest and lowest sample of the block (with one sample before its first row and
    // column and one past its end), held within the blank's bottom and top.
    float MaxZ = 0.0f;
    float MinZ = 0.0f;
    // Some sample lies below the blank bottom: the stock is cut through in the block.
    bool BelowFloor = false;
    // The same of its samples alone, NaN aside (not held within the blank first).
    bool sampleBelowFloor = false;
};

// Grid rows and columns, first to last.
struct CellWindow {
    int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
    bool empty() const { return lastRow < firstRow || lastCol < firstCol; }
};

// Where the block rows come from (tests put a failing source here).
class ICullBlockSource {
public:
    virtual ~ICullBlockSource() = default;
    // count records, or null when the memory is not there.
    virtual std::unique_ptr<CullBlock[]> allocateRow(std::size_t count) = 0;
};

ICullBlockSource& defaultCullBlockSource();

class CullBlockTable {
public:
    static constexpr int kBlockCells = 100;

    int blockRows() const { return m_blockRows; }
    int blockCols() const { return m_blockCols; }
    int blockSize() const { return kBlockCells; }
    // The world side of a block: kBlockCells cells.
    float extent() const { return m_extent; }
    // Some sample of the grid lay below the blank bottom.
    bool hasThroughCut() const { return m_throughCut; }
    // Some sample (NaN aside) lies below the blank bottom: what a scan of every sample
    // would find, which the build did already.
    bool hasSampleBelowFloor() const { return m_sampleBelowFloor; }
    const CullBlock& block(int row, int col) const { return m_rows[static_cast<std::size_t>(row)][col]; }
    // The memory the records take.
    std::size_t bytes() const;

private:
    friend std::optional<CullBlockTable> buildCullBlocks(const CStockGrid& grid, ICullBlockSource& source);
    friend bool refreshCullBlocks(CullBlockTable& table, const CStockGrid& grid, const CellWindow& changed);
    // The grid's layout the blocks were made for (its cells may have changed since).
    bool madeFor(const CStockGrid& grid) const;

    std::vector<std::unique_ptr<CullBlock[]>> m_rows;
    int m_blockRows = 0;
    int m_blockCols = 0;
    float m_extent = 0.0f;
    bool m_throughCut = false;
    bool m_sampleBelowFloor = false;
    int m_gridCols = 0;
    int m_gridRows = 0;
    float m_cellSize = 0.0f;
    float m_blankMinZ = 0.0f;
    float m_blankMaxZ = 0.0f;
};

// Blocks along a side of count samples: one per 100 cells, one more for a remainder.
int cullBlockCount(int count);

// Builds the table under the grid's shared lock. Nothing when the grid has two columns or
// rows or fewer, or when a block row cannot be had (what was made is freed).
std::optional<CullBlockTable> buildCullBlocks(const CStockGrid& grid,
                                              ICullBlockSource& source = defaultCullBlockSource());

// Fills again, under the grid's shared lock, the blocks whose samples reach into the window
// (the cells a cut changed since the table was built; those outside it must be as they
// were) and the table's flags: a cut over part of a large grid reads that part alone. False,
// leaving the table as it was, when the grid's size, cell or blank heights are no longer
// those the table was made for.
bool refreshCullBlocks(CullBlockTable& table, const CStockGrid& grid, const CellWindow& changed);

}  // namespace zmap
