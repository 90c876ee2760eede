// The first steps of a run: the move a run stopped inside is finished from the stop before
// the run loop goes on.
#include "toolpath/move_animator.h"

#include "simulate/arc_angles.h"

#include <algorithm>

namespace toolpath {

// Reads the move and its line or arc record afresh from the records and animates only the piece
// between the stop point and the move's end (forward) or start (backward). A move index past the
// items gives NotFinished, which both resume callers treat as nothing to finish. A record index
// past its table gives RecordOutOfRange, which ends the run.
MoveAnimator::Finish MoveAnimator::FinishStoppedMove(const StopRecord& stop, bool forward,
                                                     const platform::IProgress& run)
{
    if (stop.move >= ItemCount()) {
        return Finish::NotFinished;
    }
    const nc::PathItem& item = m_records.items[stop.move];
    // A negative record index wraps to a large unsigned value here, so the size checks below catch
    // it too.
    const auto record = static_cast<std::uint32_t>(item.index);
    const simulate::Point3f from = stop.at;  // the animation may write the record anew
    const auto kind = static_cast<nc::PathItemKind>(item.kind);
    bool finished = false;
    switch (item.kind) {
    case nc::kItemRapid:
    case nc::kItemFeed:
    case nc::kItemCycleFeed: {
        if (record >= m_records.lines.size()) {
            return Finish::RecordOutOfRange;
        }
        const nc::PathLine& line = m_records.lines[record];
        // In multi-axis mode the line's rotary angles are set before the piece is animated, so its
        // tool frames are turned by them.
        if (m_multiAxis) {
            SetToolAngles(line.angle4, line.angle5);
        }
        const simulate::Point3f to = forward ? simulate::Point3f{line.endX, line.endY, line.endZ}
                                             : simulate::Point3f{line.startX, line.startY, line.startZ};
        finished = AnimateLine(from, to, kind, run);
        break;
    }
    case nc::kItemCcwArc:
    case nc::kItemCwArc: {
        if (record >= m_records.arcs.size()) {
            return Finish::RecordOutOfRange;
        }
        const nc::PathArc& arc = m_records.arcs[record];
        const bool ccw = item.kind == nc::kItemCcwArc;
        // The stop's angle: forward against the arc's end, backward against its start.
        const simulate::Point3f other = forward ? simulate::Point3f{arc.endX, arc.endY, arc.endZ}
                                                : simulate::Point3f{arc.startX, arc.startY, arc.startZ};
        const simulate::Point3f first = forward ? from : other;
        const simulate::Point3f second = forward ? other : from;
        float firstAngle = 0.0f;
        float secondAngle = 0.0f;
        // Both angle routines take the points in the record's own direction of travel: going
        // forward the stop comes first, going backward it comes second. stopAngle picks the
        // matching output, and a failed calculation leaves the move unfinished.
        const auto angles = ccw ? simulate::CalAngleCcw : simulate::CalAngleCw;
        if (!angles(first.x, first.y, first.z, second.x, second.y, second.z, arc.centreX, arc.centreY,
                    arc.centreZ, arc.radius, arc.plane, firstAngle, secondAngle)) {
            return Finish::NotFinished;
        }
        const float stopAngle = forward ? firstAngle : secondAngle;
        const float otherAngle = forward ? arc.endAngle : arc.startAngle;
        const simulate::Point3f centre{arc.centreX, arc.centreY, arc.centreZ};
        // The piece as a counter-clockwise span; the tool runs it forward or back.
        const bool counterClockwise = ccw == forward;
        if (counterClockwise) {
            finished = AnimateCcwArc({from, other, centre, arc.radius, stopAngle, otherAngle, arc.plane}, kind, run);
        } else {
            finished = AnimateCwArc({other, from, centre, arc.radius, otherAngle, stopAngle, arc.plane}, kind, run);
        }
        break;
    }
    default:
        return Finish::NotFinished;
    }
    return finished ? Finish::Finished : Finish::StoppedAgain;
}

StopRecord* MoveAnimator::StopToResume()
{
    if (m_innerStop.set) {
        return &m_innerStop;
    }
    if (m_edgeStop.set && ClassifyToolPosition() == kAtOrAheadOfEdgeStop) {
        return &m_edgeStop;
    }
    return nullptr;
}

bool MoveAnimator::ResumeForward(const platform::IProgress& run)
{
    StopRecord* stop = StopToResume();
    if (stop == nullptr) {
        return true;
    }
    switch (FinishStoppedMove(*stop, true, run)) {
    case Finish::Finished:
        stop->set = false;
        // The stop is cleared only once its move has been drawn to the end. The current move then
        // steps past that move, capped at the item count so it never points beyond it.
        m_currentMove = std::min(m_currentMove + 1, ItemCount());
        return true;
    case Finish::NotFinished:
        return true;
    default:
        return false;
    }
}

bool MoveAnimator::ResumeBackward(const platform::IProgress& run)
{
    // Backward from the edge stop, the stop stays: it is still the drawn path's leading edge.
    StopRecord* stop = StopToResume();
    if (stop == nullptr) {
        return true;
    }
    switch (FinishStoppedMove(*stop, false, run)) {
    case Finish::Finished:
        if (stop == &m_innerStop) {
            m_innerStop.set = false;
        }
        // The current move is left unchanged. The run ends here instead of going on when that move
        // is move 0, since no move lies before it.
        return m_currentMove != 0;
    case Finish::NotFinished:
        return true;
    default:
        return false;
    }
}

}  // namespace toolpath
