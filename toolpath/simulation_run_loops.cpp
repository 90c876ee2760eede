// The continuous runs: the first step that finishes a stopped move, then one move after
// another forward to the program's end or backward to move 0, until a stop.
#include "toolpath/simulation_run.h"

namespace toolpath {
namespace {

bool isLineKind(std::int32_t kind)
{
    return kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed;
}

}  // namespace

bool SimulationRun::AnimateMove(std::uint32_t i, bool forward, const platform::IProgress& run)
{
    const nc::PathItem& item = m_records.items[i];
    const auto record = static_cast<std::uint32_t>(item.index);
    const auto kind = static_cast<nc::PathItemKind>(item.kind);
    if (isLineKind(item.kind)) {
        if (record >= m_records.lines.size()) {
            return true;  // skipped without animation
        }
        const nc::PathLine& line = m_records.lines[record];
        // A cycle's feed leg keeps the angles in force.
        if (m_animator.MultiAxis() && item.kind != nc::kItemCycleFeed) {
            m_animator.SetToolAngles(line.angle4, line.angle5);
        }
        const simulate::Point3f start{line.startX, line.startY, line.startZ};
        const simulate::Point3f end{line.endX, line.endY, line.endZ};
        return forward ? m_animator.AnimateLine(start, end, kind, run) : m_animator.AnimateLine(end, start, kind, run);
    }
    if (item.kind != nc::kItemCcwArc && item.kind != nc::kItemCwArc) {
        return true;
    }
    if (record >= m_records.arcs.size()) {
        return true;
    }
    const nc::PathArc& a = m_records.arcs[record];
    const simulate::Point3f start{a.startX, a.startY, a.startZ};
    const simulate::Point3f end{a.endX, a.endY, a.endZ};
    const simulate::Point3f centre{a.centreX, a.centreY, a.centreZ};
    // The arc as a counter-clockwise span; the tool runs it that way or back.
    if (item.kind == nc::kItemCcwArc) {
        const simulate::ArcSpan span{start, end, centre, a.radius, a.startAngle, a.endAngle, a.plane};
        return forward ? m_animator.AnimateCcwArc(span, kind, run) : m_animator.AnimateCwArc(span, kind, run);
    }
    const simulate::ArcSpan span{end, start, centre, a.radius, a.endAngle, a.startAngle, a.plane};
    return forward ? m_animator.AnimateCwArc(span, kind, run) : m_animator.AnimateCcwArc(span, kind, run);
}

void SimulationRun::RunForward(const platform::IProgress& run)
{
    m_sink.SetCurrentTransform(m_transform);
    if (m_animator.ResumeForward(run)) {
        RunForwardLoop(run);
    }
}

void SimulationRun::RunForwardLoop(const platform::IProgress& run)
{
    const std::uint32_t count = ItemCount();
    for (std::uint32_t i = CurrentMove(); i <= count; ++i) {
        m_animator.ClearInnerStop();
        SetCurrentMove(i);
        if (i >= EndShown()) {
            SetEndShown(i);
        }
        if (i >= count) {  // run through
            EndAtLastMotion(i);
            return;
        }
        if (run.cancelled()) {
            if (IsMotion(i)) {
                ShowMove(i);
                PlaceToolAtMove(i, MoveEnd::Start);
            } else {
                EndAtLastMotion(i);
            }
            return;
        }
        if (i % static_cast<std::uint32_t>(m_animator.Speed().frameSkip) == 0) {
            ShowMove(i);
        }
        const std::int32_t kind = m_records.items[i].kind;
        if (kind == nc::kItemProgramEnd) {
            EndAtLastMotion(i);
            return;
        }
        if (kind == nc::kItemTransformChange) {
            LoadCurrentTransform(i);
            continue;
        }
        // A tool change leaves the tool as it is in a run (only a check changes it).
        if (!AnimateMove(i, true, run)) {
            return;
        }
    }
}

void SimulationRun::RunBackward(const platform::IProgress& run)
{
    m_sink.SetCurrentTransform(m_transform);
    if (m_animator.ResumeBackward(run)) {
        RunBackwardLoop(run);
    }
}

void SimulationRun::RunBackwardLoop(const platform::IProgress& run)
{
    const std::uint32_t count = ItemCount();
    std::uint32_t i = CurrentMove();
    if (GetToolPlaceOnMove() != kToolAtMoveEnd) {
        if (i == 0) {
            return;
        }
        --i;
    }
    if (i >= count) {
        return;
    }
    for (;; --i) {
        m_animator.ClearInnerStop();
        SetCurrentMove(i);
        if (run.cancelled()) {
            if (IsMotion(i)) {
                ShowMove(i);
                PlaceToolAtMove(i, MoveEnd::End);
            } else {
                EndAtNextMotion(i);
            }
            return;
        }
        if (i < m_firstShown && m_firstShown != 0) {
            // The redraw moves the range back and the current move to its end.
            m_sink.RedrawPreviousLayers();
            LoadCurrentTransform(CurrentMove());
        }
        if (i % static_cast<std::uint32_t>(m_animator.Speed().frameSkip) == 0) {
            ShowMove(i);
        }
        const std::int32_t kind = m_records.items[i].kind;
        if (kind == nc::kItemProgramEnd) {
            EndAtNextMotion(i);
            return;
        }
        if (kind == nc::kItemTransformChange) {
            // The transform of the nearest earlier move that is not a transform change.
            std::uint32_t before = i;
            while (before > 0 && m_records.items[before].kind == nc::kItemTransformChange) {
                --before;
            }
            LoadCurrentTransform(before);
        } else if (!AnimateMove(i, false, run)) {
            return;
        }
        if (i == 0) {
            EndAtNextMotion(0);
            return;
        }
    }
}

}  // namespace toolpath
