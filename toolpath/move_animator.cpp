/*
 * Animates one move as a chain of trace segments with timed waits, showing the tool frame every so
 * many sub-steps. When the run is cancelled inside a move, it judges from the move index, the
 * shown range and the geometry whether the tool lies behind the edge stop, and records an inner
 * stop or moves the edge stop there.
 */
#include "toolpath/move_animator.h"

#include "simulate/arc_angles.h"
#include "toolpath/arc_sub_steps.h"

#include <cmath>
#include <limits>

namespace toolpath {
namespace {

// How far the tool must lie behind the edge stop to count as behind it: length units on
// a straight move, radians on an arc.
constexpr float kPlaceMargin = 0.01f;

bool finitePoint(const simulate::Point3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

float distance(const simulate::Point3f& a, const simulate::Point3f& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool isLineKind(std::int32_t kind)
{
    return kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed;
}

// Sub-steps of a straight move: one per length unit of its longest component.
int lineSubSteps(float dominant)
{
    // Lengths at or above int's maximum are capped, since converting such a float to int is not
    // defined; e.g. dominant -3.7 gives 3 sub-steps.
    constexpr float kMost = static_cast<float>(std::numeric_limits<int>::max());
    const float length = std::fabs(dominant);
    if (!(length >= 1.0f)) {
        return 1;  // also NaN
    }
    return length >= kMost ? std::numeric_limits<int>::max() : static_cast<int>(length);
}

}  // namespace

MoveAnimator::MoveAnimator(nc::PathRecordsView records, const simulate::UnitCircleTable& circle,
                           IAnimationSink& sink, IWaitClock& clock, float lengthTolerance)
    : m_records(records), m_circle(circle), m_sink(sink), m_clock(clock), m_lengthTolerance(lengthTolerance)
{
}

void MoveAnimator::ClearStops()
{
    // Only the set flags drop; the stored points and moves stay until the next stop overwrites
    // them.
    m_edgeStop.set = false;
    m_innerStop.set = false;
}

void MoveAnimator::SetToolAngles(float angle4, float angle5)
{
    m_toolAngle4 = angle4;
    m_toolAngle5 = angle5;
}

void MoveAnimator::PresentTool(const simulate::Point3f& at)
{
    m_toolPosition = at;
    m_frameCounter = 0;
    m_sink.ShowToolFrame({at, m_multiAxis, m_toolAngle4, m_toolAngle5});
}

void MoveAnimator::PresentWhenDue(const simulate::Point3f& at)
{
    // The counter is bumped per sub-step before this check, so with frameSkip 3 every third
    // sub-step is shown; with 0, every one.
    if (m_frameCounter >= m_pace.frameSkip) {
        PresentTool(at);
    }
}

void MoveAnimator::DrawTimedSegment(const simulate::Point3f& from, const simulate::Point3f& to, int delay,
                                    nc::PathItemKind kind)
{
    // Zero-delay segments draw without counting toward a frame.
    if (delay != 0) {
        ++m_frameCounter;
    }
    m_clock.BusyWaitMicroseconds(delay);
    m_sink.AddTraceSegment(from, to, kind);
}

ToolPlace MoveAnimator::RecordStop(const simulate::Point3f& at)
{
    const ToolPlace place = ClassifyToolPosition();
    // Behind: the edge stop stays and the inner stop marks the point. At or ahead: the edge stop
    // moves to the point and any inner stop is dropped. Undecidable records nothing.
    if (place == kBehindEdgeStop) {
        m_innerStop = {at, m_currentMove, true};
    } else if (place == kAtOrAheadOfEdgeStop) {
        m_edgeStop = {at, m_currentMove, true};
        m_innerStop.set = false;
    }
    return place;
}

bool MoveAnimator::AnimateLine(const simulate::Point3f& from, const simulate::Point3f& to, nc::PathItemKind kind,
                               const platform::IProgress& run)
{
    // The pace is read once per move, so a speed change applies from the next move; a negative
    // delay or zero-length move draws nothing and reports completion.
    m_pace = Speed();
    if (m_pace.delayValue < 0 || from == to) {
        return true;
    }
    const simulate::Point3f d{to.x - from.x, to.y - from.y, to.z - from.z};
    // The component of largest magnitude sets the sub-step count, x winning ties over y and y over
    // z: d = (2, -5.5, 1) gives 5 sub-steps of (0.4, -1.1, 0.2).
    float dominant = d.x;
    if (std::fabs(d.y) > std::fabs(d.x)) {
        dominant = d.y;
    }
    if (std::fabs(d.z) > std::fabs(dominant)) {
        dominant = d.z;
    }
    const int steps = lineSubSteps(dominant);
    const float count = static_cast<float>(steps);
    const simulate::Point3f step{d.x / count, d.y / count, d.z / count};
    const int delay = m_pace.lineSubStepDelay();

    // In one piece; a stop asked for meanwhile takes effect after the move.
    if (m_pace.fast || (steps == 1 && delay != 0)) {
        m_clock.BusyWaitMicroseconds(delay);
        ++m_frameCounter;
        m_sink.AddTraceSegment(from, to, kind);
        PresentWhenDue(to);
        if (run.cancelled()) {
            m_sink.ReportCurrentMove(m_currentMove);
            PresentTool(to);
        }
        return true;
    }

    simulate::Point3f previous = from;
    for (int i = 1; i <= steps; ++i) {
        ++m_frameCounter;
        const float at = static_cast<float>(i);
        const simulate::Point3f point =
            i == steps ? to : simulate::Point3f{from.x + at * step.x, from.y + at * step.y, from.z + at * step.z};
        m_sink.AddTraceSegment(previous, point, kind);
        PresentWhenDue(point);
        if (!run.cancelled()) {
            previous = point;
            m_clock.BusyWaitMicroseconds(delay);
            continue;
        }
        m_sink.ReportCurrentMove(m_currentMove);
        PresentTool(point);
        if (!finitePoint(point)) {
            return false;
        }
        // A stop on the last sub-step counts as the whole move done.
        if (i == steps) {
            PresentTool(to);
            return true;
        }
        // Undecidable: the move goes on at full pace, each later piece from the last point
        // reached before the stop was asked for.
        if (RecordStop(point) != kUndecidable) {
            return false;
        }
    }
    PresentTool(to);
    return true;
}

ToolPlace MoveAnimator::ClassifyToolPosition()
{
    const std::uint32_t items = ItemCount();
    if (m_currentMove >= items) {
        return kUndecidable;
    }
    // A move before the shown end lies inside the shown range and is behind; only a move equal to
    // the shown end and not past the edge stop's move reaches the geometric tests below.
    if (m_currentMove < m_endShown) {
        return kBehindEdgeStop;
    }
    if (!m_edgeStop.set) {
        return kAtOrAheadOfEdgeStop;
    }
    if (m_edgeStop.move >= items) {
        return kUndecidable;
    }
    if (m_currentMove > m_edgeStop.move || m_currentMove > m_endShown) {
        return kAtOrAheadOfEdgeStop;
    }
    const nc::PathItem& item = m_records.items[m_currentMove];
    const auto record = static_cast<std::uint32_t>(item.index);
    if (record >= items) {
        m_sink.ReportMessage(kItemIndexFault);
        return kUndecidable;
    }
    const simulate::Point3f& tool = m_toolPosition;
    const simulate::Point3f& edge = m_edgeStop.at;
    if (isLineKind(item.kind)) {
        if (record >= m_records.lines.size()) {
            return kUndecidable;
        }
        const nc::PathLine& line = m_records.lines[record];
        const simulate::Point3f start{line.startX, line.startY, line.startZ};
        // Along a straight move the point farther from its start is further on: start at the
        // origin, edge 4 away, tool 3.5 away gives 0.5, above the margin, so behind.
        return distance(start, edge) - distance(start, tool) > kPlaceMargin ? kBehindEdgeStop : kAtOrAheadOfEdgeStop;
    }
    if (item.kind != nc::kItemCcwArc && item.kind != nc::kItemCwArc) {
        return kUndecidable;
    }
    if (record >= m_records.arcs.size()) {
        return kUndecidable;
    }
    const nc::PathArc& arc = m_records.arcs[record];
    const bool ccw = item.kind == nc::kItemCcwArc;
    const auto angleOf = [&arc, ccw](const simulate::Point3f& p, float& angle) {
        float startAngle = 0.0f;
        return ccw ? simulate::CalAngleCcw(arc.startX, arc.startY, arc.startZ, p.x, p.y, p.z, arc.centreX,
                                           arc.centreY, arc.centreZ, arc.radius, arc.plane, startAngle, angle)
                   : simulate::CalAngleCw(arc.startX, arc.startY, arc.startZ, p.x, p.y, p.z, arc.centreX,
                                          arc.centreY, arc.centreZ, arc.radius, arc.plane, startAngle, angle);
    };
    float toolAngle = 0.0f;
    if (!angleOf(tool, toolAngle)) {
        m_sink.ReportMessage(ccw ? kCcwToolAngleFault : kCwToolAngleFault);
        return kUndecidable;
    }
    float edgeAngle = 0.0f;
    if (!angleOf(edge, edgeAngle)) {
        m_sink.ReportMessage(ccw ? kCcwEdgeAngleFault : kCwEdgeAngleFault);
        return kUndecidable;
    }
    // Along an arc that passes angle 0 (a full turn does), the angles after it count a
    // turn more. A full turn: equal angles with the end on the start in the plane.
    const bool fullTurn = isFullTurn({arc.startX, arc.startY, arc.startZ}, {arc.endX, arc.endY, arc.endZ},
                                     arc.plane, arc.startAngle, arc.endAngle);
    // A counter-clockwise arc whose start angle exceeds its end, or a clockwise one whose start is
    // below its end, wraps through 0.
    const bool passesZero = fullTurn || (ccw ? arc.startAngle > arc.endAngle : arc.startAngle < arc.endAngle);
    const float zeroSide = ccw ? arc.endAngle : arc.startAngle;
    // Angles on the far side of 0 get a full turn added: counter-clockwise from 5.24 to 1.05 rad,
    // a tool at 0.5 becomes about 6.78, past an edge at 5.5, so ahead.
    const auto alongArc = [passesZero, zeroSide](float angle) {
        return passesZero && angle >= 0.0f && angle <= zeroSide ? angle + kTwoPi : angle;
    };
    toolAngle = alongArc(toolAngle);
    edgeAngle = alongArc(edgeAngle);
    // A counter-clockwise arc grows its angle along the move and a clockwise one shrinks it, so
    // the sign of the difference flips with the direction.
    const float behind = ccw ? edgeAngle - toolAngle : toolAngle - edgeAngle;
    return behind > kPlaceMargin ? kBehindEdgeStop : kAtOrAheadOfEdgeStop;
}

}  // namespace toolpath
