#pragma once

// The queries of the cutting view on the stock left after cutting: its surface area and
// volume (表面积, 体积) and the point and outward normal under a pixel (点信息, 距离).
// Made over the grid and the view's culling-block table when a query starts, while no cut
// runs; the table is borrowed for the query's life (the view drops the query before the
// table: cut start, reset, end). Reads the heights under the grid's shared lock. UI thread.

#include "platform/user_prompt.h"
#include "zmap/cull_blocks.h"
#include "zmap/pick_tree.h"
#include "zmap/stock_grid.h"
#include "zmap/stock_snapshot.h"
#include "zmap/surface_pick.h"

#include <memory>
#include <optional>

namespace zmap {

class CStockQuery {
public:
    // blocks may be null: every query then fails. spaceSaving: the stock is drawn by the
    // level-of-detail drawing only, and picks step its cells.
    CStockQuery(const CStockGrid& grid, const CullBlockTable* blocks, bool spaceSaving = false);

    // False (output untouched) without blocks or heights, for a cell size of 0 or a blank
    // whose top is not above its bottom.
    bool GetArea(float& area) const;
    bool GetVolume(float& volume) const;

    // The tree the picks search. "内存分配错误" when it cannot be had: nothing is kept and
    // later picks fail.
    void BuildPickTree(platform::IUserPrompt& prompt, IPickNodeSource& source = defaultPickNodeSource());
    const PickTreeNode* pickTree() const { return m_tree.get(); }

    // The point under the window pixel (y downwards) and the unit outward normal there.
    bool PickSurfacePoint(int windowX, int windowY, const PickView& view, SurfacePoint& out);

    // The entry points of the point query and of a distance's first and second point: the
    // point under the window pixel with its outward normal, seen through the view the
    // caller captured; nothing when the pick fails. Which stored point a result replaces is
    // the caller's.
    std::optional<SurfacePoint> PickPoint(int windowX, int windowY, PickView view);
    std::optional<SurfacePoint> PickFirstPoint(int windowX, int windowY, PickView view)
    {
        return PickPoint(windowX, windowY, view);
    }
    std::optional<SurfacePoint> PickSecondPoint(int windowX, int windowY, PickView view)
    {
        return PickPoint(windowX, windowY, view);
    }

    const StockSnapshot& snapshot() const { return m_snapshot; }

private:
    StockSnapshot m_snapshot;
    bool m_spaceSaving;
    std::unique_ptr<PickTreeNode> m_tree;
    SurfacePicker m_picker;
};

}  // namespace zmap
