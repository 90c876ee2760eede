/*
 * Runs simulation commands through one lazily made engine. Each command passes BeginCommand,
 * pushes the model and tool into the engine, acts, and pulls the state back. The
 * possible-direction flags are then updated. Full runs go to the host's worker, and RunEnded
 * finishes them on the UI thread.
 */
#include "toolpath/ui/run_controller.h"

#include "toolpath/keep_running_progress.h"

#include "controls/widgets/slider_button.h"
#include "docview/command_ids.h"
#include "docview/frame_services.h"

#include <QApplication>

namespace toolpath {
namespace {

// Matches m_lastRepeatable's initial value, so a fresh controller counts as forgotten.
constexpr int kForgotten = -1;
constexpr float kMicron = 0.001f;  // the shortest arc worth animating, in program units

}  // namespace

RunController::RunController(LoadedProgram& model, IRunHost& host, IRunSink& sink, quorel::IFrameServices& frame)
    : m_model(model), m_host(host), m_sink(sink), m_frame(frame)
{
}

void RunController::ForgetRepeatable() { m_lastRepeatable = kForgotten; }

bool RunController::RepeatForgotten() const { return m_lastRepeatable == kForgotten; }

SimulationRun& RunController::Engine()
{
    // The engine is seeded once with the records, speed, shown end and current move. Later changes
    // reach it through PushState.
    if (m_engine == nullptr) {
        m_engine = std::make_unique<SimulationRun>(m_model.Records(), m_frame.UnitCircleTable(), m_sink, m_waitClock,
                                                   kMicron);
        m_engine->Animator().SetSpeed(m_speed);
        m_engine->SetEndShown(m_model.ShownTo());
        m_engine->SetCurrentMove(m_model.CurrentMove());
    }
    return *m_engine;
}

void RunController::PushState()
{
    SimulationRun& run = Engine();
    m_model.ApplyTo(run);
    // The speed is set after the model's state is applied, so the controller's m_speed is what the
    // engine uses.
    run.Animator().SetSpeed(m_speed);
    m_host.PushToolState(run);
}

void RunController::PullState()
{
    const SimulationRun& run = Engine();
    m_model.TakeFrom(run);
    m_host.PullToolState(run);
}

void RunController::OnRunForward()
{
    if (!BeginCommand()) {
        return;
    }
    PushState();
    // Whether the repeat was forgotten goes into preparation. A refused preparation marks and
    // starts nothing.
    if (!Engine().PrepareForward(RepeatForgotten())) {
        return;
    }
    m_model.SetBackwardPossible(true);
    m_lastRepeatable = cmd::RunForward;
    PullState();
    StartRun(true);
}

void RunController::OnRunBackward()
{
    if (!BeginCommand() || !m_model.HasMoves() || !m_model.CanGoBack()) {
        return;
    }
    m_lastRepeatable = cmd::RunBackward;
    m_model.SetForwardPossible(true);
    PushState();
    // A backward run shows the tool from its first frame.
    Engine().SetToolShown(true);
    // Only the host's tool state is pulled here; the model takes the engine's position when
    // RunEnded runs.
    m_host.PullToolState(Engine());
    StartRun(false);
}

void RunController::StartRun(bool forward)
{
    // The raw engine pointer and the flag reference are used on the worker. The engine must stay
    // alive until the join, which DropEngine's rule keeps.
    SimulationRun* run = &Engine();
    const std::atomic<bool>& keepRunning = m_host.KeepRunningFlag();
    const bool started = m_host.StartWorker(
        [run, &keepRunning, forward] {
            const KeepRunningProgress progress(keepRunning);
            if (forward) {
                run->RunForward(progress);
            } else {
                run->RunBackward(progress);
            }
        },
        [this, forward] { RunEnded(forward); });
    // When no worker starts, for example because one already runs, the pushed state is pulled back
    // so the model and tool match the engine.
    if (!started) {
        PullState();
    }
}

void RunController::RunEnded(bool forward)
{
    PullState();
    if (forward) {
        // Only the flag of the run's direction comes from the engine. The other flag was set
        // before the run started.
        m_model.SetForwardPossible(Engine().ForwardPossible());
    } else {
        m_model.SetBackwardPossible(Engine().BackwardPossible());
    }
    m_host.SyncEditorCaret();
}

void RunController::OnPause() { m_host.StopRun(); }

void RunController::OnStepForward()
{
    if (!BeginCommand()) {
        return;
    }
    PushState();
    // One step covers m_stepInterval moves: with an interval of 3, one command advances three
    // moves.
    if (!Engine().StepForward(m_stepInterval, RepeatForgotten())) {
        return;
    }
    m_lastRepeatable = cmd::StepForward;
    m_model.SetBackwardPossible(true);
    PullState();
    m_model.SetForwardPossible(Engine().ForwardPossible());
}

void RunController::OnStepBackward()
{
    if (!BeginCommand() || !m_model.CanGoBack()) {
        return;
    }
    PushState();
    if (!Engine().StepBackward(m_stepInterval)) {
        return;
    }
    m_lastRepeatable = cmd::StepBack;
    PullState();
    // A backward step can change both limits, so both flags are refreshed.
    m_model.SetBackwardPossible(Engine().BackwardPossible());
    m_model.SetForwardPossible(Engine().ForwardPossible());
}

void RunController::SetSpeed(int speed)
{
    m_speed = speed;
    if (m_engine != nullptr) {
        m_engine->Animator().SetSpeed(speed);  // a run reads it at its next move
    }
}

void RunController::OnSpeed()
{
    controls::CSliderButton* slider = m_frame.SimulationSpeedSlider();
    // While the slider is dragged its release brings the value.
    if (slider == nullptr || QApplication::mouseButtons().testFlag(Qt::LeftButton)) {
        return;
    }
    SetSpeed(slider->Value());
    m_host.TakeFocus();
}

void RunController::ApplySpeed()
{
    if (controls::CSliderButton* slider = m_frame.SimulationSpeedSlider()) {
        slider->SetValue(m_speed, true);
    }
    // Reapplying m_speed reaches an engine that already exists as well.
    SetSpeed(m_speed);
}

}  // namespace toolpath
