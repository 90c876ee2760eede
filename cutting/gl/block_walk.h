#pragma once

// The walk over the culling blocks of a grid that every culled drawing makes: each block
// with the lower corner of its box in the grid's plane, kept inside the grid.

#include "zmap/cull_blocks.h"
#include "zmap/stock_grid.h"

#include <algorithm>

namespace cuttinggl {

template <class Visit>
void forEachBlock(const zmap::CullBlockTable& blocks, const zmap::CStockGrid& g, Visit&& visit)
{
    const float e = blocks.extent();
    for (int j = 0; j < blocks.blockRows(); ++j) {
        const float y = std::min(g.m_GridMinY + static_cast<float>(j) * e, g.m_GridMaxY);
        for (int k = 0; k < blocks.blockCols(); ++k) {
            const float x = std::min(g.m_GridMinX + static_cast<float>(k) * e, g.m_GridMaxX);
            visit(x, y, blocks.block(j, k));
        }
    }
}

}  // namespace cuttinggl
