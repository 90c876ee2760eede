#pragma once

#include "zmap/grid_mutex.h"
#include "zmap/stock_display.h"

#include <functional>
#include <utility>

namespace zmap {

// What the kernels of one cut report, turned into stock events: the grid lock becomes
// the grid's own exclusive lock, changed extents gather until the next frame and go out
// as one extentChanged before the toolMoved of that frame. Used on the cut's worker only.
class CutEventBridge final : public ICutRenderer {
public:
    // onFrame runs on every frame after its events and at every position report (the
    // owner reports its progress there).
    CutEventBridge(GridMutex& gridMutex, IStockDisplay& display, std::function<void()> onFrame = {})
        : m_gridMutex(gridMutex), m_display(display), m_onFrame(std::move(onFrame))
    {
    }

    void addChangedExtent(float xa, float xb, float ya, float yb) override;
    void requestFrame() override { m_pending.throughBottom = m_changed = true; }
    void drawFrame(float x, float y, float z) override;
    void lockGrid() override { m_gridMutex.lock(); }
    void unlockGrid() override { m_gridMutex.unlock(); }
    void positionReached() override
    {
        if (m_onFrame) {
            m_onFrame();
        }
    }

    // Sends what has gathered since the last frame, if anything.
    void flush();

private:
    GridMutex& m_gridMutex;
    IStockDisplay& m_display;
    std::function<void()> m_onFrame;
    StockExtent m_pending;
    bool m_hasExtent = false;
    bool m_changed = false;
};

}  // namespace zmap
