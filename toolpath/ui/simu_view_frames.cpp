// Tool frames: the tool shown at a point over the kept trace. A worker or the UI thread
// stores the point under the viewport's lock and asks for a frame; paintGL blits the
// trace and draws the tool, so the trace is never disturbed and a frame costs the same
// whatever the length of the path.
#include "toolpath/ui/simu_view.h"

#include <mutex>

namespace toolpath {

std::uint64_t SimuView::PresentTool(float x, float y, float z)
{
    {
        std::lock_guard lock(m_viewport.Lock());
        m_toolPosition = {x, y, z};
        m_frameCounter.store(0);
    }
    return m_viewport.RequestFrame();
}

std::uint64_t SimuView::PresentToolMultiAxis(float x, float y, float z, float angle4, float angle5)
{
    {
        std::lock_guard lock(m_viewport.Lock());
        m_toolPosition = {x, y, z};
        m_rotary.angle4 = angle4;
        m_rotary.angle5 = angle5;
        m_frameCounter.store(0);
    }
    return m_viewport.RequestFrame();
}

std::optional<std::uint64_t> SimuView::PresentToolAtMove(std::uint32_t move, MoveEnd which)
{
    const std::optional<simulate::Point3f> point = MovePoint(m_model.Records(), move, which);
    if (!point) {
        return std::nullopt;
    }
    return PresentTool(point->x, point->y, point->z);
}

std::optional<std::uint64_t> SimuView::PresentToolAtMoveMultiAxis(std::uint32_t move, MoveEnd which)
{
    const nc::PathRecordsView records = m_model.Records();
    const std::optional<simulate::Point3f> point = MovePoint(records, move, which);
    if (!point) {
        return std::nullopt;
    }
    RotaryAxes axes = GetRotaryAxes();
    const nc::PathItem& item = records.items[move];
    if (item.kind != nc::kItemCwArc && item.kind != nc::kItemCcwArc) {
        // A line move carries the angles in force (arcs keep the current ones).
        const nc::PathLine& line = records.lines[static_cast<std::size_t>(item.index)];
        axes.angle4 = line.angle4;
        axes.angle5 = line.angle5;
    }
    return PresentToolMultiAxis(point->x, point->y, point->z, axes.angle4, axes.angle5);
}

std::optional<std::uint64_t> SimuView::PlaceToolAtMove(std::uint32_t move, MoveEnd which)
{
    return IsMultiAxis() ? PresentToolAtMoveMultiAxis(move, which) : PresentToolAtMove(move, which);
}

bool SimuView::WaitForFrame(std::uint64_t ticket) { return m_viewport.WaitForFrame(ticket, kFrameWaitBound); }

QImage SimuView::TraceImage()
{
    if (context() == nullptr) {
        return {};
    }
    makeCurrent();
    QImage image = m_trace.ToImage();
    doneCurrent();
    return image;
}

}  // namespace toolpath
