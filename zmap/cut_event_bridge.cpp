/*
 * Merges the extents a cut reports into one pending box; drawFrame sends it to the display as one
 * extentChanged before toolMoved, and flush then resets it.
 */
#include "zmap/cut_event_bridge.h"

#include <algorithm>

namespace zmap {

void CutEventBridge::addChangedExtent(float xa, float xb, float ya, float yb)
{
    const auto [x0, x1] = std::minmax(xa, xb);
    const auto [y0, y1] = std::minmax(ya, yb);
    if (!m_hasExtent) {
        // Keeps a throughBottom flag that requestFrame may have set before any extent came.
        const bool through = m_pending.throughBottom;
        m_pending = {x0, x1, y0, y1, through};
    } else {
        m_pending.minX = std::min(m_pending.minX, x0);
        m_pending.maxX = std::max(m_pending.maxX, x1);
        m_pending.minY = std::min(m_pending.minY, y0);
        m_pending.maxY = std::max(m_pending.maxY, y1);
    }
    m_hasExtent = m_changed = true;
}

void CutEventBridge::drawFrame(float x, float y, float z)
{
    flush();
    m_display.toolMoved(x, y, z);
    if (m_onFrame) {
        m_onFrame();
    }
}

void CutEventBridge::flush()
{
    // After requestFrame alone, this sends the default box with throughBottom set.
    if (m_changed) {
        m_display.extentChanged(m_pending);
    }
    m_pending = {};
    m_hasExtent = m_changed = false;
}

}  // namespace zmap
