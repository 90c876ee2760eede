#pragma once

// A per-move animation seen from outside: records built in code, a clock that only
// notes the waits (no time passes), and a sink that records what the run showed, with
// the clock's time at each event. The sink can clear the keep-running flag when a given
// trace segment arrives, as the view's pause would during that sub-step.

#include "toolpath/keep_running_progress.h"
#include "toolpath/move_animator.h"

#include "nc/path_records.h"
#include "simulate/unit_circle_table.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace animtest {

using simulate::Point3f;

inline constexpr float kMicron = 0.001f;

class FakeWaitClock final : public toolpath::IWaitClock {
public:
    void BusyWaitMicroseconds(int microseconds) override
    {
        waits.push_back(microseconds);
        if (microseconds > 0) {
            now += microseconds;
        }
    }
    std::vector<int> waits;
    long long now = 0;
};

struct Event {
    enum Type { Segment, Frame, Report, Message };
    Type type = Segment;
    long long at = 0;  // the clock's time
    Point3f from{};
    Point3f to{};  // a segment's end; a frame's point
    nc::PathItemKind kind = nc::kItemFeed;
    toolpath::ToolFrame frame{};
    std::uint32_t move = 0;
    std::string text{};
};

class RecordingSink final : public toolpath::IAnimationSink {
public:
    explicit RecordingSink(const FakeWaitClock& clock) : m_clock(clock) {}

    void AddTraceSegment(const Point3f& from, const Point3f& to, nc::PathItemKind kind) override
    {
        events.push_back({Event::Segment, m_clock.now, from, to, kind});
        if (++m_segments == stopAtSegment) {
            keepRunning = false;
        }
    }
    void ShowToolFrame(const toolpath::ToolFrame& frame) override
    {
        Event e{Event::Frame, m_clock.now};
        e.to = frame.at;
        e.frame = frame;
        events.push_back(e);
    }
    void ReportCurrentMove(std::uint32_t move) override
    {
        Event e{Event::Report, m_clock.now};
        e.move = move;
        events.push_back(e);
    }
    void ReportMessage(std::string_view text) override
    {
        Event e{Event::Message, m_clock.now};
        e.text = std::string(text);
        events.push_back(e);
    }

    std::vector<Event> OfType(Event::Type type) const
    {
        std::vector<Event> found;
        for (const Event& e : events) {
            if (e.type == type) {
                found.push_back(e);
            }
        }
        return found;
    }
    std::vector<Event> Segments() const { return OfType(Event::Segment); }
    std::vector<Event> Frames() const { return OfType(Event::Frame); }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const Event& e : OfType(Event::Message)) {
            texts.push_back(e.text);
        }
        return texts;
    }

    // Runs again and asks for the stop during the given segment from now (1: the next).
    void StopAtSegmentFromNow(int segment)
    {
        keepRunning = true;
        stopAtSegment = m_segments + segment;
    }

    std::vector<Event> events;
    // The 1-based segment during which the stop is asked for (0: never).
    int stopAtSegment = 0;
    std::atomic<bool> keepRunning{true};
    toolpath::KeepRunningProgress run{keepRunning};

private:
    const FakeWaitClock& m_clock;
    int m_segments = 0;
};

// One program's records, built move by move.
struct Records {
    std::vector<nc::PathItem> items;
    std::vector<nc::PathLine> lines;
    std::vector<nc::PathArc> arcs;

    void AddLine(const Point3f& s, const Point3f& e, nc::PathItemKind kind = nc::kItemFeed, float angle4 = 0,
                 float angle5 = 0)
    {
        items.push_back({kind, static_cast<std::int32_t>(lines.size()), 0, 0});
        lines.push_back({s.x, s.y, s.z, e.x, e.y, e.z, 100.0f, angle4, angle5});
    }
    void AddArc(const nc::PathArc& arc, nc::PathItemKind kind)
    {
        items.push_back({kind, static_cast<std::int32_t>(arcs.size()), 0, 0});
        arcs.push_back(arc);
    }
    nc::PathRecordsView View() const { return {items, lines, arcs, {}}; }
};

inline const simulate::UnitCircleTable& unitCircle()
{
    static const simulate::UnitCircleTable table = simulate::BuildUnitCircleTable();
    return table;
}

// The animator over the records, at zoom 1 and the given speed.
class Animation {
public:
    explicit Animation(Records program = {}, int speed = 0)
        : records(std::move(program)), animator(records.View(), unitCircle(), sink, clock, kMicron)
    {
        animator.SetSpeed(speed);
    }

    const toolpath::KeepRunningProgress& Run() const { return sink.run; }

    Records records;
    FakeWaitClock clock;
    RecordingSink sink{clock};
    toolpath::MoveAnimator animator;
};

}  // namespace animtest
