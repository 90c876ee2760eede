#pragma once

// The rows of one tile's patch copied out of the grid while its lock is held, so that the
// patch's strips are built and drawn after the lock is let go and the cut waits only for
// the copy. The storage is kept from tile to tile.

#include "cutting/gl/stock_faces.h"

#include <vector>

namespace zmap {
class CStockGrid;
}

namespace cuttinggl {

class PatchRows {
public:
    // Grid lock held. Columns colBegin..colEnd of the rows a patch walked every step rows
    // from rowBegin to rowEnd reads (rowBegin, rowBegin + step, ... and rowEnd), with the
    // grid's counts and cell size.
    void copy(const zmap::CStockGrid& grid, int step, int rowBegin, int rowEnd, int colBegin, int colEnd);
    // After the lock: the copy, indexed as the grid.
    GridRows rows();

private:
    std::vector<float> m_values;  // one full-width row per row copied; only the patch's columns are set
    std::vector<const float*> m_table;
    std::vector<int> m_copied;  // grid rows copied, in order
    int m_cols = 0;
    int m_rows = 0;
    float m_cell = 0.0f;
};

}  // namespace cuttinggl
