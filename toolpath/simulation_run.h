#pragma once

// The simulation runs of the tool-path view: continuous runs forward and backward (3-axis
// and multi-axis), single steps, and the rules that say whether the tool can go on. Each
// move is animated by the MoveAnimator; what the runs show beyond that goes to the sink.
//
// Threads: the owner (the tool-path view) prepares a run, steps and reads the state on
// its thread while no run goes on; a run's thread then has the object to itself until the
// owner has joined it. Only the animator's speed may change during a run. A run stops
// through its progress (the view's keep-running flag), polled before every move and after
// every sub-step.

#include "toolpath/checking_run.h"
#include "toolpath/move_animator.h"
#include "toolpath/path_items.h"
#include "toolpath/run_sink.h"

#include "nc/path_records.h"
#include "platform/progress.h"
#include "simulate/matrix4.h"
#include "simulate/unit_circle_table.h"

#include <cstdint>

namespace toolpath {

// Where the tool stands on the current move.
enum ToolPlaceOnMove : int {
    kToolAtMoveStart = 0,
    kToolAtMoveEnd = 1,
    kToolElsewhere = 2,  // also: the index is not below the item count
    kNoMotionMove = 3,   // the current move is no line or arc
};

class SimulationRun {
public:
    // The records, the table, the sink and the clock outlive the run.
    SimulationRun(nc::PathRecordsView records, const simulate::UnitCircleTable& circle, IRunSink& sink,
                  IWaitClock& clock, float lengthTolerance);

    MoveAnimator& Animator() { return m_animator; }
    const MoveAnimator& Animator() const { return m_animator; }
    std::uint32_t ItemCount() const { return static_cast<std::uint32_t>(m_records.items.size()); }

    // Owner, between runs. The current and end shown moves are the animator's.
    std::uint32_t CurrentMove() const { return m_animator.CurrentMove(); }
    void SetCurrentMove(std::uint32_t move) { m_animator.SetCurrentMove(move); }
    std::uint32_t FirstShown() const { return m_firstShown; }
    void SetFirstShown(std::uint32_t move) { m_firstShown = move; }
    std::uint32_t EndShown() const { return m_animator.EndShown(); }
    void SetEndShown(std::uint32_t move) { m_animator.SetEndShown(move); }
    // Whether a tool position exists (a run or step has shown the tool).
    bool ToolShown() const { return m_toolShown; }
    void SetToolShown(bool shown) { m_toolShown = shown; }
    const simulate::Matrix4& CurrentTransform() const { return m_transform; }
    void SetCurrentTransform(const simulate::Matrix4& transform) { m_transform = transform; }
    // Loads the move's transform into the current transform and tells the sink.
    void LoadCurrentTransform(std::uint32_t move);

    // The forward run's start on the owner's thread; false: nothing to run (an empty
    // program, an empty range, or the end reached without a check). repeatForgotten: no
    // run or step since the load or Esc; with no tool shown the picture is cleared and the
    // path grows from move 0.
    bool PrepareForward(bool repeatForgotten, bool checkRequested = false);
    // The run's thread: finishes a stopped move, then runs on until the end or a stop.
    void RunForward(const platform::IProgress& run);
    void RunBackward(const platform::IProgress& run);

    // The steps, on the owner's thread. repeatForgotten as for PrepareForward. A step with
    // nothing to do (empty, at the end, nothing shown) does nothing and says so.
    bool StepForward(int interval, bool repeatForgotten);
    bool StepBackward(int interval);

    // Whether a forward or backward move is possible, within a hundredth of the points.
    bool ForwardPossible() const;
    bool BackwardPossible() const;
    ToolPlaceOnMove GetToolPlaceOnMove() const;

    // The checking run's start, on the owner's thread: the program's start or the given
    // move (1-based) with no move shown yet, or the current move (the next one when the
    // tool stands at its end); never beyond the end. The stops of an earlier run are void.
    void PrepareCheckStart(const gouge::OverCutSetting& setting);
    // The checking run, on the run's thread, with the engine prepared: each move from the
    // current one animated (unless the setting hides it) and handed to the engine, the
    // hits counted, a stop at a hit when asked, tool changes by the setup's list. The
    // animator runs at checkSpeed meanwhile.
    CheckRunOutcome RunCheck(gouge::CGougeCheckModel& model, CheckRunSetup& setup, ICheckRunHost& host,
                             int checkSpeed, const platform::IProgress& run);

    // The move report and the tool shown at the start or end of a line or arc move (the
    // multi-axis way first takes a line's rotary angles).
    void ShowMove(std::uint32_t move) { m_sink.ReportCurrentMove(move); }
    void PlaceToolAtMove(std::uint32_t move, MoveEnd which);

private:
    void RunForwardLoop(const platform::IProgress& run);
    void RunBackwardLoop(const platform::IProgress& run);
    // Animates move i forward or backward; false when it stopped inside the move.
    bool AnimateMove(std::uint32_t i, bool forward, const platform::IProgress& run);
    // The last line or arc at or before the move (never below 0), reported, the tool at
    // its end; the first at or after it, reported, the tool at its start.
    void EndAtLastMotion(std::uint32_t move);
    void EndAtNextMotion(std::uint32_t move);
    bool IsMotion(std::uint32_t move) const { return IsMotionItem(m_records, move); }
    // The tool within the tolerance of the move's point in each coordinate.
    bool ToolNear(std::uint32_t move, MoveEnd which, float tolerance) const;
    void TakeLineAngles(std::uint32_t move);
    // The checking run's loop and its tool change (false: the run ends; failure says why,
    // None when the view has told the user itself).
    void RunCheckLoop(gouge::CGougeCheckModel& model, CheckRunSetup& setup, ICheckRunHost& host,
                      const platform::IProgress& run, CheckRunOutcome& outcome);
    bool ChangeCheckTool(int number, gouge::CGougeCheckModel& model, CheckRunSetup& setup, ICheckRunHost& host,
                         ToolChangeResult& failure);

    nc::PathRecordsView m_records;
    IRunSink& m_sink;
    MoveAnimator m_animator;
    std::uint32_t m_firstShown = 0;
    bool m_toolShown = false;
    simulate::Matrix4 m_transform = simulate::identityMatrix();
};

}  // namespace toolpath
