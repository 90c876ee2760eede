/*
 * Runs the layer commands. Each handler first asks the run controller whether a command may start,
 * then pushes the engine state. It lets the layer stepping move the range through the engine on a
 * copy of the model's possible-move flags. Only when the step acts does ShowLayerStep record the
 * command, pull the state, store the new flags and ask for a trace redraw. PreviousLayers serves a
 * backward run with the same interval and the model's go-back flag.
 */
#include "toolpath/ui/layer_stepper.h"

#include "toolpath/ui/run_controller.h"

#include "docview/command_ids.h"

#include <algorithm>

namespace toolpath {
namespace {

// The panel's "间隔层" keeps the interval within these.
constexpr int kFewestLayers = 1;
constexpr int kMostLayers = 10;

}  // namespace

LayerStepper::LayerStepper(LoadedProgram& model, RunController& runs, IViewFrames& frames)
    : m_model(model), m_runs(runs), m_frames(frames)
{
}

// The stepping is rebuilt from the loaded program's records and path kind, so this must follow
// each load.
void LayerStepper::Reset() { m_layers.Reset(m_model.Records(), m_model.PathKind()); }

// Out-of-range values are clamped, not refused. For example, 0 becomes 1 and 15 becomes 10.
void LayerStepper::SetLayerInterval(int layers) { m_interval = std::clamp(layers, kFewestLayers, kMostLayers); }

void LayerStepper::ShowLayerStep(int id, const PossibleMoves& possible)
{
    m_runs.NoteRepeatable(id);
    m_runs.PullState();
    m_model.SetPossible(possible);
    m_frames.InvalidateTrace();
}

void LayerStepper::OnLayerForward()
{
    // A refused BeginCommand leaves the engine and the model untouched.
    if (!m_runs.BeginCommand()) {
        return;
    }
    m_runs.PushState();
    // This is a copy: the model keeps its old flags when the step does not act, because only
    // ShowLayerStep stores the copy.
    PossibleMoves possible = m_model.Possible();
    if (m_layers.LayerForward(m_runs.Engine(), m_interval, possible)) {
        ShowLayerStep(cmd::ForwardByLayer, possible);
    }
}

void LayerStepper::OnLayerBackward()
{
    if (!m_runs.BeginCommand()) {
        return;
    }
    m_runs.PushState();
    PossibleMoves possible = m_model.Possible();
    if (m_layers.LayerBackward(m_runs.Engine(), m_interval, possible)) {
        ShowLayerStep(cmd::BackByLayer, possible);
    }
}

void LayerStepper::OnGoToStart()
{
    if (!m_runs.BeginCommand()) {
        return;
    }
    m_runs.PushState();
    PossibleMoves possible = m_model.Possible();
    if (m_layers.GoToStart(m_runs.Engine(), possible)) {
        ShowLayerStep(cmd::BackToStart, possible);
    }
}

void LayerStepper::OnGoToEnd()
{
    if (!m_runs.BeginCommand()) {
        return;
    }
    m_runs.PushState();
    PossibleMoves possible = m_model.Possible();
    if (m_layers.GoToEnd(m_runs.Engine(), possible)) {
        ShowLayerStep(cmd::ForwardToEnd, possible);
    }
}

// The model's go-back flag lets the stepping decline, leaving everything unchanged, when a
// backward layer step would not act.
bool LayerStepper::PreviousLayers(SimulationRun& run)
{
    // The run's thread: the flags and the interval do not change while a run goes on.
    return m_layers.PreviousLayers(run, m_interval, m_model.CanGoBack());
}

}  // namespace toolpath
