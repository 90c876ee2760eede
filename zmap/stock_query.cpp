/*
 * Answers the area, volume and pick queries over one snapshot taken at construction. Area and
 * volume read the heights under the grid's shared lock and narrow the double sums to float only on
 * success, so a failed query leaves the caller's output as it was. BuildPickTree keeps at most one
 * tree, and the picks search whichever tree is kept, also under the shared lock.
 */
#include "zmap/stock_query.h"

#include "zmap/stock_measure.h"

#include <shared_mutex>

namespace zmap {

namespace {
constexpr const char* kNoMemory = "内存分配错误";
}

CStockQuery::CStockQuery(const CStockGrid& grid, const CullBlockTable* blocks, bool spaceSaving)
    : m_snapshot(takeStockSnapshot(grid, blocks)), m_spaceSaving(spaceSaving)
{
}

bool CStockQuery::GetArea(float& area) const
{
    std::shared_lock lock(m_snapshot.grid->gridMutex());
    const std::optional<double> sum = stockSurfaceArea(m_snapshot);
    if (!sum) {
        return false;
    }
    area = static_cast<float>(*sum);
    return true;
}

bool CStockQuery::GetVolume(float& volume) const
{
    std::shared_lock lock(m_snapshot.grid->gridMutex());
    const std::optional<double> sum = stockVolume(m_snapshot);
    if (!sum) {
        return false;
    }
    volume = static_cast<float>(*sum);
    return true;
}

void CStockQuery::BuildPickTree(platform::IUserPrompt& prompt, IPickNodeSource& source)
{
    // Dropped first, so that a skipped or failed build leaves the picks with no tree rather than
    // one built earlier.
    m_tree.reset();
    if (m_snapshot.blocks == nullptr || m_snapshot.blockRows < 1 || m_snapshot.blockCols < 1) {
        return;
    }
    m_tree = buildPickTree(m_snapshot, source);
    if (!m_tree) {
        // The build yielded no tree: the user is told through the prompt, with an error icon, and
        // m_tree stays empty.
        prompt.message(kNoMemory, platform::MessageIcon::Error);
    }
}

bool CStockQuery::PickSurfacePoint(int windowX, int windowY, const PickView& view, SurfacePoint& out)
{
    std::shared_lock lock(m_snapshot.grid->gridMutex());
    return m_picker.pick(m_snapshot, m_tree.get(), m_spaceSaving, windowX, windowY, view, out);
}

std::optional<SurfacePoint> CStockQuery::PickPoint(int windowX, int windowY, PickView view)
{
    // PickPoint turns PickSurfacePoint's bool and output parameter into an optional;
    // PickFirstPoint and PickSecondPoint forward to it unchanged.
    SurfacePoint point;
    if (!PickSurfacePoint(windowX, windowY, view, point)) {
        return std::nullopt;
    }
    return point;
}

}  // namespace zmap
