#pragma once

// The tool-path view's simulation runs: the run, step, pause and speed commands over the
// loaded program, the run engine (made at its first use, dropped with the program), the
// command the repeat key repeats, and the one run at a time on the view's worker.
//
// Threads: the commands, the preparation of a run and its end run on the UI thread; the
// run itself on the worker, which has the engine to itself until the join. Only the speed
// may change during a run (the engine reads it at its next move).

#include "toolpath/loaded_program.h"
#include "toolpath/simulation_run.h"
#include "toolpath/wait_clock.h"

#include <atomic>
#include <functional>
#include <memory>

namespace quorel {
class IFrameServices;
}

namespace toolpath {

// What the runs need of the view that shows them.
class IRunHost {
public:
    virtual ~IRunHost() = default;
    // A run, step or layer command begins: the measuring windows close and the pick modes
    // end; false, with the run asked to stop, while one goes on.
    virtual bool BeginRunCommand() = 0;
    // The pause: the measuring windows close and a run is asked to stop.
    virtual void StopRun() = 0;
    virtual bool IsRunning() const = 0;
    // Work on the view's worker; ended runs on the UI thread after the join. False while
    // a worker runs or without a context.
    virtual bool StartWorker(std::function<void()> work, std::function<void()> ended) = 0;
    // The worker's keep-running flag, for the run's progress; it outlives the run.
    virtual const std::atomic<bool>& KeepRunningFlag() const = 0;
    // The tool (where it stands, its angles, its transform, whether it is shown) and the
    // zoom into the engine before it acts; whether the tool is shown back after.
    virtual void PushToolState(SimulationRun& run) = 0;
    virtual void PullToolState(const SimulationRun& run) = 0;
    // The editor's caret follows the run's last report.
    virtual void SyncEditorCaret() = 0;
    // The toolbar's speed set: the keys go back to the view.
    virtual void TakeFocus() = 0;
};

class RunController {
public:
    // The model, the host, the sink, the frame and the table outlive the controller.
    RunController(LoadedProgram& model, IRunHost& host, IRunSink& sink, quorel::IFrameServices& frame);

    // The commands. During a run each only asks it to stop (the pause does nothing else
    // either way).
    void OnRunForward();
    void OnRunBackward();
    void OnPause();
    void OnStepForward();
    void OnStepBackward();
    // The toolbar slider's value, once it is let go (0..40000).
    void OnSpeed();
    void SetSpeed(int speed);
    int Speed() const { return m_speed; }
    // The speed slider shows the view's speed again.
    void ApplySpeed();

    // The run, step, layer or end command Enter and Space repeat; -1 after a load and Esc.
    int LastRepeatable() const { return m_lastRepeatable; }
    void NoteRepeatable(int id) { m_lastRepeatable = id; }
    void ForgetRepeatable();
    bool RepeatForgotten() const;
    // Moves per step command, 1..10.
    int StepInterval() const { return m_stepInterval; }
    void SetStepInterval(int moves) { m_stepInterval = moves; }

    // The loaded program's engine, made at its first use; null until then. Dropped with
    // the program, after the worker that may use it has been joined.
    SimulationRun& Engine();
    SimulationRun* MadeEngine() { return m_engine.get(); }
    void DropEngine() { m_engine.reset(); }
    // The model and the tool into the engine before it acts, and back after.
    void PushState();
    void PullState();
    // A command that acts on the engine begins (BeginRunCommand).
    bool BeginCommand() { return m_host.BeginRunCommand(); }
    // A forward or backward run ended (the join done): the position and the flag of its
    // direction taken from the engine, the caret synchronised.
    void RunEnded(bool forward);

private:
    void StartRun(bool forward);

    LoadedProgram& m_model;
    IRunHost& m_host;
    IRunSink& m_sink;
    quorel::IFrameServices& m_frame;
    SteadyWaitClock m_waitClock;
    std::unique_ptr<SimulationRun> m_engine;
    int m_lastRepeatable = -1;
    int m_speed = 0;
    int m_stepInterval = 1;
};

}  // namespace toolpath
