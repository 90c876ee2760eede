#pragma once

// The per-move animation of a tool-path run: the tool moves along one straight move or
// arc in small steps, one trace segment per sub-step at the pace the speed sets, a tool
// frame every frame-skip sub-steps. A run stopped inside a move leaves a stop record (the
// edge stop at the leading edge of the drawn path, or the inner stop behind it), and the
// next run first finishes that move from there.
//
// Threads: the owner (the tool-path view) sets the state between runs on its thread; a
// run's thread then has the animator to itself until the owner has joined it. Only the
// speed may change during a run, from any thread; each move reads it once at its start.
// A run stops through its progress: cancelled() is polled after every sub-step (the view's
// keep-running flag cleared), and the animator keeps no stop flag of its own.

#include "toolpath/animation_sink.h"
#include "toolpath/run_speed.h"
#include "toolpath/wait_clock.h"

#include "nc/path_records.h"
#include "platform/progress.h"
#include "simulate/arc_vertices.h"
#include "simulate/point3f.h"
#include "simulate/unit_circle_table.h"

#include <atomic>
#include <cstdint>

namespace toolpath {

// Where a run stopped inside a move.
struct StopRecord {
    simulate::Point3f at;
    std::uint32_t move = 0;
    bool set = false;
};

// Where the tool stands against the edge stop inside the current move.
enum ToolPlace : int {
    kAtOrAheadOfEdgeStop = 0,
    kBehindEdgeStop = 1,
    kUndecidable = 2,
};

// The texts of the classification's failures.
inline constexpr const char* kItemIndexFault = "参数错误100!";
inline constexpr const char* kCcwToolAngleFault = "参数错误101!";
inline constexpr const char* kCcwEdgeAngleFault = "参数错误102!";
inline constexpr const char* kCwToolAngleFault = "参数错误103!";
inline constexpr const char* kCwEdgeAngleFault = "参数错误104!";

class MoveAnimator {
public:
    // The records, the table and the sink outlive the animator. lengthTolerance is one
    // micron in the program's length unit, the shortest arc worth animating.
    MoveAnimator(nc::PathRecordsView records, const simulate::UnitCircleTable& circle, IAnimationSink& sink,
                 IWaitClock& clock, float lengthTolerance);

    // Any thread: the speed slider's value (0..40000).
    void SetSpeed(int speed) { m_speed.store(speed, std::memory_order_relaxed); }
    RunSpeed Speed() const { return runSpeed(m_speed.load(std::memory_order_relaxed)); }

    // Owner, between runs.
    void SetMultiAxis(bool multiAxis) { m_multiAxis = multiAxis; }
    bool MultiAxis() const { return m_multiAxis; }
    void SetZoomScale(float zoomScale) { m_zoomScale = zoomScale; }
    std::uint32_t CurrentMove() const { return m_currentMove; }
    void SetCurrentMove(std::uint32_t move) { m_currentMove = move; }
    // The furthest move a run has reached.
    std::uint32_t EndShown() const { return m_endShown; }
    void SetEndShown(std::uint32_t move) { m_endShown = move; }
    const StopRecord& EdgeStop() const { return m_edgeStop; }
    const StopRecord& InnerStop() const { return m_innerStop; }
    void ClearInnerStop() { m_innerStop.set = false; }
    // A load, a clear, a repositioning or a redraw of the path voids both records.
    void ClearStops();
    // Sub-steps drawn since the last frame.
    int FrameCounter() const { return m_frameCounter; }
    // Where the tool was last shown.
    const simulate::Point3f& ToolPosition() const { return m_toolPosition; }
    // Owner, between runs: where the tool stands without showing a frame (the view moved it).
    void SetToolPosition(const simulate::Point3f& at) { m_toolPosition = at; }
    // The rotary angles a multi-axis frame turns the tool by.
    void SetToolAngles(float angle4, float angle5);

    // Shows a frame with the tool at the point, which becomes the tool position; the
    // frame counter starts again.
    void PresentTool(const simulate::Point3f& at);

    // The animations of one move, the trace in the colour of kind. True: drawn to its end;
    // false: stopped inside it, with a stop record written. A straight move from `from`
    // to `to`; the arc runs counter-clockwise from arc.start (arc.startAngle) to arc.end,
    // and the tool goes that way (AnimateCcwArc) or back (AnimateCwArc).
    bool AnimateLine(const simulate::Point3f& from, const simulate::Point3f& to, nc::PathItemKind kind,
                     const platform::IProgress& run);
    bool AnimateCcwArc(const simulate::ArcSpan& arc, nc::PathItemKind kind, const platform::IProgress& run);
    bool AnimateCwArc(const simulate::ArcSpan& arc, nc::PathItemKind kind, const platform::IProgress& run);

    // The tool position against the edge stop inside the current move; the failures of
    // the arc angles go to the sink as messages and give kUndecidable.
    ToolPlace ClassifyToolPosition();

    // The first step of a forward or backward run: finishes the move a stop record lies
    // in, towards its end or its start. True: go on with the run loop; false: stopped
    // again, a record index out of range, or (backward) the finished move is move 0.
    bool ResumeForward(const platform::IProgress& run);
    bool ResumeBackward(const platform::IProgress& run);

private:
    struct ArcWalk;

    bool AnimateArc(const simulate::ArcSpan& arc, bool clockwise, nc::PathItemKind kind,
                    const platform::IProgress& run);
    // One timed piece of the trace: counted when it waits, then waits, then drawn.
    void DrawTimedSegment(const simulate::Point3f& from, const simulate::Point3f& to, int delay,
                          nc::PathItemKind kind);
    // A frame once frame-skip sub-steps have been drawn since the last.
    void PresentWhenDue(const simulate::Point3f& at);
    // A stop inside a move at the tool position: the record the classification asks for.
    ToolPlace RecordStop(const simulate::Point3f& at);
    // Finishes the stopped move from the stop towards the move's end (forward) or start.
    enum class Finish { Finished, StoppedAgain, RecordOutOfRange, NotFinished };
    Finish FinishStoppedMove(const StopRecord& stop, bool forward, const platform::IProgress& run);
    // The stop a run finishes its move from: the inner stop, else the edge stop when the
    // tool is at or ahead of it; null when there is none.
    StopRecord* StopToResume();
    std::uint32_t ItemCount() const { return static_cast<std::uint32_t>(m_records.items.size()); }

    nc::PathRecordsView m_records;
    const simulate::UnitCircleTable& m_circle;
    IAnimationSink& m_sink;
    IWaitClock& m_clock;
    float m_lengthTolerance;

    std::atomic<int> m_speed{0};
    RunSpeed m_pace;  // the speed as the move being animated read it
    bool m_multiAxis = false;
    float m_zoomScale = 1.0f;
    std::uint32_t m_currentMove = 0;
    std::uint32_t m_endShown = 0;
    StopRecord m_edgeStop;
    StopRecord m_innerStop;
    int m_frameCounter = 0;
    simulate::Point3f m_toolPosition;
    float m_toolAngle4 = 0.0f;
    float m_toolAngle5 = 0.0f;
};

}  // namespace toolpath
