// The part heights beside the stock heights, for the allowance colouring.
#include "zmap/cutting_model.h"
#include "zmap/mesh_height_map.h"

#include <mutex>
#include <optional>
#include <utility>

namespace zmap {

bool CCuttingModel::BuildAllowanceMap(bool on, QLTriangles* part)
{
    if (!on) {
        HeightRows freed;
        {
            std::unique_lock lock(gridMutex());
            std::swap(freed, m_PartHeights);
        }
        return false;
    }
    if (levelCount() <= 0 || static_cast<int>(m_levelValues.size()) < levelCount()) {
        std::shared_lock lock(gridMutex());
        return !m_PartHeights.empty();
    }
    // The old rows go first: the raster of a large grid needs their room.
    BuildAllowanceMap(false, nullptr);
    // The grid's geometry is read under the lock; the raster reads only the part, so its
    // message (a failed row) is not shown with the lock held.
    std::optional<CMeshHeightMap> raster;
    float width = 0.0f;
    float depth = 0.0f;
    float cell = 0.0f;
    {
        std::shared_lock lock(gridMutex());
        if (!hasGrid()) {
            return false;
        }
        raster.emplace(*this, part, m_prompt, *m_allocator);
        width = m_GridMaxX - m_GridMinX;
        depth = m_GridMaxY - m_GridMinY;
        cell = m_CellSize;
    }
    // The part's heights are a second grid as large as the stock's.
    if (!GridFits(width, depth, cell)) {
        return false;
    }
    HeightRows heights = raster->Rasterize();
    std::unique_lock lock(gridMutex());
    std::swap(m_PartHeights, heights);
    return !m_PartHeights.empty();
}

}  // namespace zmap
