/*
 * Drives stepping and runs through the tool-path moves around an animator. The animator holds the
 * tool's position and angles, and the sink receives trace clears, range changes and transforms.
 * The run decides where the tool stands against the current move and whether a step forward or
 * backward is possible. It also places the tool at a chosen end of a move.
 */
#include "toolpath/simulation_run.h"

#include <algorithm>
#include <cmath>

namespace toolpath {
namespace {

// How near the tool must stand to a move's point to count as there: the possible-move
// flags, and the steps' and runs' tool place.
constexpr float kPossibleTolerance = 0.01f;
constexpr float kPlaceTolerance = 0.001f;

}  // namespace

// The animator is given the same records and sink, so its drawing and this run's bookkeeping refer
// to the same moves.
SimulationRun::SimulationRun(nc::PathRecordsView records, const simulate::UnitCircleTable& circle, IRunSink& sink,
                             IWaitClock& clock, float lengthTolerance)
    : m_records(records), m_sink(sink), m_animator(records, circle, sink, clock, lengthTolerance)
{
}

void SimulationRun::LoadCurrentTransform(std::uint32_t move)
{
    // The transform is rebuilt from the identity for the given move and then passed to the sink,
    // so later pieces are drawn under it.
    MultiplyItemTransform(m_records, move, m_transform, simulate::identityMatrix());
    m_sink.SetCurrentTransform(m_transform);
}

bool SimulationRun::PrepareForward(bool repeatForgotten, bool checkRequested)
{
    const std::uint32_t count = ItemCount();
    // Refuses to start when there are no items, when the shown range ends below its start, or when
    // the current move lies past the end and no check is requested.
    if (count == 0 || EndShown() < m_firstShown || (CurrentMove() >= count && !checkRequested)) {
        return false;
    }
    // A repeat starts over only when the tool is not shown: the trace is cleared and both the
    // range end and the current move go back to 0.
    if (repeatForgotten && !m_toolShown) {
        m_sink.ClearTrace();
        SetEndShown(0);
        SetCurrentMove(0);
    }
    m_toolShown = true;
    // A tool standing at the end of the current move, with no edge stop set, moves on to the next
    // move. This is clamped to the last move: with 5 items and current move 4, it stays at 4.
    if (!repeatForgotten && !m_animator.EdgeStop().set && GetToolPlaceOnMove() == kToolAtMoveEnd) {
        SetCurrentMove(std::min(CurrentMove() + 1, count - 1));
    }
    return true;
}

bool SimulationRun::ToolNear(std::uint32_t move, MoveEnd which, float tolerance) const
{
    // A move with no point counts as not near.
    const std::optional<simulate::Point3f> point = MovePoint(m_records, move, which);
    if (!point) {
        return false;
    }
    const simulate::Point3f& tool = m_animator.ToolPosition();
    // The test is per axis, with strict "less than", and is not a distance.
    return std::fabs(tool.x - point->x) < tolerance && std::fabs(tool.y - point->y) < tolerance &&
           std::fabs(tool.z - point->z) < tolerance;
}

ToolPlaceOnMove SimulationRun::GetToolPlaceOnMove() const
{
    const std::uint32_t move = CurrentMove();
    // A current move past the end counts as elsewhere.
    if (move >= ItemCount()) {
        return kToolElsewhere;
    }
    if (!IsMotion(move)) {
        return kNoMotionMove;
    }
    // The start is checked first, so a tool on a move whose start equals its end counts as at the
    // start.
    if (ToolNear(move, MoveEnd::Start, kPlaceTolerance)) {
        return kToolAtMoveStart;
    }
    return ToolNear(move, MoveEnd::End, kPlaceTolerance) ? kToolAtMoveEnd : kToolElsewhere;
}

bool SimulationRun::ForwardPossible() const
{
    // 64 bits keep move + 1 from wrapping around.
    const std::uint64_t move = CurrentMove();
    const bool atLast = move + 1 >= ItemCount();
    // Forward is blocked only on the last move, when the tool stands at its end or the move is not
    // a motion. For example, with 3 items, move 2 and the tool at its end, the result is false.
    return !(atLast && (ToolNear(CurrentMove(), MoveEnd::End, kPossibleTolerance) || !IsMotion(CurrentMove())));
}

bool SimulationRun::BackwardPossible() const
{
    // Backward mirrors this: it is blocked only on move 0, when the tool stands at its start or
    // the move is not a motion.
    return !(CurrentMove() == 0 && (ToolNear(0, MoveEnd::Start, kPossibleTolerance) || !IsMotion(0)));
}

void SimulationRun::TakeLineAngles(std::uint32_t move)
{
    if (move >= ItemCount()) {
        return;
    }
    const nc::PathItem& item = m_records.items[move];
    const auto record = static_cast<std::uint32_t>(item.index);
    // Only straight records carry angles; an arc leaves the animator's angles as they were.
    const bool line = item.kind == nc::kItemRapid || item.kind == nc::kItemFeed || item.kind == nc::kItemCycleFeed;
    if (line && record < m_records.lines.size()) {
        m_animator.SetToolAngles(m_records.lines[record].angle4, m_records.lines[record].angle5);
    }
}

void SimulationRun::PlaceToolAtMove(std::uint32_t move, MoveEnd which)
{
    const std::optional<simulate::Point3f> point = MovePoint(m_records, move, which);
    if (!point) {
        return;
    }
    if (m_animator.MultiAxis()) {
        TakeLineAngles(move);
    }
    m_animator.PresentTool(*point);
}

void SimulationRun::EndAtLastMotion(std::uint32_t move)
{
    // Clamps to the last index, or 0 when there are no items, then walks back to a motion. It
    // stops at 0 even when move 0 is not a motion.
    std::uint32_t found = std::min(move, ItemCount() == 0 ? 0 : ItemCount() - 1);
    while (found > 0 && !IsMotion(found)) {
        --found;
    }
    ShowMove(found);
    PlaceToolAtMove(found, MoveEnd::End);
}

void SimulationRun::EndAtNextMotion(std::uint32_t move)
{
    std::uint32_t found = move;
    // Walks forward to a motion but stops at the last item, whether or not that item is a motion.
    while (found + 1 < ItemCount() && !IsMotion(found)) {
        ++found;
    }
    ShowMove(found);
    PlaceToolAtMove(found, MoveEnd::Start);
}

}  // namespace toolpath
