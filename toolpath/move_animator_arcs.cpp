// The arc animations: one walk through the unit circle table for the three planes and
// both directions of travel.
#include "toolpath/move_animator.h"

#include "toolpath/arc_sub_steps.h"

#include "simulate/arc_plane.h"

#include <cmath>
#include <cstdint>

namespace toolpath {
namespace {

// Sub-steps at the two ends of each loop where a stop is only remembered and carried out
// at the end of the move.
constexpr int kDeferredAtLoopStart = 3;
constexpr int kDeferredAtLoopEnd = 3;

enum class MotionEnd : std::uint8_t { Start, End };

// Which end of the motion lends its coordinate along the plane's normal to a table point:
// the first partial segment's table point, the two ends of a loop (and closing) segment,
// the tool (frames and stops), the last partial segment's table point. For an arc in one
// plane all choices give the same points; a helix keeps them as the run always has, the
// counter-clockwise YZ walk unlike the others.
struct HeldCoordinate {
    MotionEnd firstTable;
    MotionEnd loopFrom;
    MotionEnd loopTo;
    MotionEnd tool;
    MotionEnd lastTable;
};

HeldCoordinate heldCoordinate(int plane, bool clockwise)
{
    using enum MotionEnd;
    static constexpr HeldCoordinate kCounterClockwise[] = {
        {Start, Start, Start, Start, End},  // XY
        {Start, Start, Start, Start, End},  // ZX
        {End, Start, End, Start, Start},    // YZ
    };
    static constexpr HeldCoordinate kClockwise[] = {
        {Start, End, End, End, End},        // XY
        {End, End, End, End, End},          // ZX
        {Start, Start, Start, Start, End},  // YZ
    };
    return clockwise ? kClockwise[plane] : kCounterClockwise[plane];
}

bool finitePoint(const simulate::Point3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

// One arc's walk: the geometric arc runs counter-clockwise from arc.start to arc.end; the
// tool goes that way, or back when clockwise.
struct MoveAnimator::ArcWalk {
    enum class Outcome { Go, Stopped, Abandoned };

    MoveAnimator& animator;
    const simulate::ArcSpan& arc;
    const bool clockwise;
    const nc::PathItemKind kind;
    const platform::IProgress& run;
    const ArcSubSteps steps;
    const float radius;
    const int delay;
    const HeldCoordinate held = heldCoordinate(arc.plane, clockwise);
    const simulate::PlanePoint centre = simulate::toPlane(arc.centre, arc.plane);
    const float startHeight = simulate::toPlane(clockwise ? arc.end : arc.start, arc.plane).w;
    const float endHeight = simulate::toPlane(clockwise ? arc.start : arc.end, arc.plane).w;
    bool stopDeferred = false;

    // The arc point of a table entry, at the height the end gives.
    simulate::Point3f TablePoint(int entry, MotionEnd end) const
    {
        const simulate::Point3f& unit = animator.m_circle[static_cast<std::size_t>(tableEntry(entry))];
        return simulate::fromPlane({centre.u + radius * unit.x, centre.v + radius * unit.y,
                                    end == MotionEnd::Start ? startHeight : endHeight},
                                   arc.plane);
    }

    // A segment between two table entries, timed, with no frame and no stop: the closing
    // segment to the table's end.
    void Closing(int from, int to)
    {
        animator.DrawTimedSegment(TablePoint(from, held.loopFrom), TablePoint(to, held.loopTo), delay, kind);
    }

    Outcome SubStep(int from, int to, bool deferrable)
    {
        animator.DrawTimedSegment(TablePoint(from, held.loopFrom), TablePoint(to, held.loopTo), delay, kind);
        const simulate::Point3f tool = TablePoint(to, held.tool);
        animator.PresentWhenDue(tool);
        if (!run.cancelled()) {
            return Outcome::Go;
        }
        if (deferrable) {
            stopDeferred = true;
            return Outcome::Go;
        }
        animator.m_sink.ReportCurrentMove(animator.m_currentMove);
        animator.PresentTool(tool);
        if (!finitePoint(tool)) {
            return Outcome::Abandoned;
        }
        return animator.RecordStop(tool) == kUndecidable ? Outcome::Go : Outcome::Stopped;
    }

    Outcome CounterClockwise()
    {
        const int k = steps.entries;
        const int i1 = steps.first;
        const int i2 = steps.second;
        const int n = steps.turnSubSteps;
        animator.m_sink.AddTraceSegment(arc.start, TablePoint((i1 + 1) * k, held.firstTable), kind);
        if (!steps.passesZero) {
            for (int j = i1 + 1; j <= i2 - 1; ++j) {
                const Outcome o = SubStep(j * k, (j + 1) * k,
                                          j - (i1 + 1) < kDeferredAtLoopStart || i2 - j < kDeferredAtLoopEnd);
                if (o != Outcome::Go) {
                    return o;
                }
            }
        } else {
            if ((i1 + 1) * k < kTableTurn) {
                for (int j = i1 + 1; j <= n - 1; ++j) {
                    const Outcome o = SubStep(j * k, (j + 1) * k,
                                              j - (i1 + 1) < kDeferredAtLoopStart || n - j < kDeferredAtLoopEnd);
                    if (o != Outcome::Go) {
                        return o;
                    }
                }
                if (n * k != kTableTurn) {
                    Closing(n * k, kTableTurn);
                }
            }
            for (int j = 0; j <= i2 - 1; ++j) {
                const Outcome o =
                    SubStep(j * k, (j + 1) * k, j < kDeferredAtLoopStart || i2 - j < kDeferredAtLoopEnd);
                if (o != Outcome::Go) {
                    return o;
                }
            }
        }
        animator.m_sink.AddTraceSegment(TablePoint(i2 * k, held.lastTable), arc.end, kind);
        return Outcome::Go;
    }

    Outcome Clockwise()
    {
        const int k = steps.entries;
        const int i1 = steps.first;
        const int i2 = steps.second;
        const int n = steps.turnSubSteps;
        animator.DrawTimedSegment(arc.end, TablePoint(i2 * k, held.firstTable), delay, kind);
        // A loop down from sub-step `from` to `last`; a stop is deferred in its first three
        // sub-steps and while j is less than three above `tailBase`.
        const auto down = [&](int from, int last, int tailBase) {
            for (int j = from, done = 0; j >= last; --j, ++done) {
                const Outcome o =
                    SubStep(j * k, (j - 1) * k, done < kDeferredAtLoopStart || j - tailBase < kDeferredAtLoopEnd);
                if (o != Outcome::Go) {
                    return o;
                }
            }
            return Outcome::Go;
        };
        if (!steps.passesZero) {
            if (const Outcome o = down(i2, i1 + 2, i1); o != Outcome::Go) {
                return o;
            }
        } else {
            if (const Outcome o = down(i2, 1, 0); o != Outcome::Go) {
                return o;
            }
            if ((i1 + 1) * k < kTableTurn) {
                if (n * k != kTableTurn) {
                    Closing(kTableTurn, n * k);
                }
                if (const Outcome o = down(n, i1 + 2, i1); o != Outcome::Go) {
                    return o;
                }
            }
        }
        animator.DrawTimedSegment(TablePoint((i1 + 1) * k, held.lastTable), arc.start, delay, kind);
        return Outcome::Go;
    }
};

bool MoveAnimator::AnimateCcwArc(const simulate::ArcSpan& arc, nc::PathItemKind kind, const platform::IProgress& run)
{
    return AnimateArc(arc, false, kind, run);
}

bool MoveAnimator::AnimateCwArc(const simulate::ArcSpan& arc, nc::PathItemKind kind, const platform::IProgress& run)
{
    return AnimateArc(arc, true, kind, run);
}

bool MoveAnimator::AnimateArc(const simulate::ArcSpan& arc, bool clockwise, nc::PathItemKind kind,
                              const platform::IProgress& run)
{
    m_pace = Speed();
    if (arc.start == arc.end && arc.radius >= 0.0f) {
        return true;
    }
    const float radius = std::fabs(arc.radius);
    // Only the three planes have a walk; an arc in none of them is not drawn.
    if (!(radius > m_lengthTolerance) || !simulate::isArcPlane(arc.plane)) {
        return true;
    }
    const bool fullTurn = isFullTurn(arc.start, arc.end, arc.plane, arc.startAngle, arc.endAngle);
    const std::optional<ArcSubSteps> steps =
        arcSubSteps(arc.startAngle, arc.endAngle, fullTurn, radius, m_zoomScale, m_lengthTolerance);
    if (!steps) {
        return true;
    }
    const int delay = m_pace.arcSubStepDelay();
    const simulate::Point3f& motionStart = clockwise ? arc.end : arc.start;
    const simulate::Point3f& motionEnd = clockwise ? arc.start : arc.end;
    // Both angles in one sub-step, less than half a turn apart: the chord.
    if (steps->first == steps->second && steps->sweep < kPi) {
        DrawTimedSegment(motionStart, motionEnd, delay, kind);
        return true;
    }

    ArcWalk walk{*this, arc, clockwise, kind, run, *steps, radius, delay};
    const ArcWalk::Outcome outcome = clockwise ? walk.Clockwise() : walk.CounterClockwise();
    if (outcome != ArcWalk::Outcome::Go) {
        return outcome == ArcWalk::Outcome::Abandoned;
    }
    if (!m_pace.fast) {
        PresentTool(motionEnd);
    }
    // The move is complete, so a record inside it is void.
    if (walk.stopDeferred && run.cancelled()) {
        const ToolPlace place = ClassifyToolPosition();
        if (place == kBehindEdgeStop) {
            m_innerStop.set = false;
        } else if (place == kAtOrAheadOfEdgeStop) {
            m_edgeStop.set = false;
        }
    }
    return true;
}

}  // namespace toolpath
