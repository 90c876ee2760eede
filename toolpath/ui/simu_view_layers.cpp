// The tool-path view's layer stepping: the shown range moved layer by layer, to the first
// and to the last layer, and the previous layers a backward run asks for.
//
// Threads: the commands run on the UI thread while no run goes on (during one they only
// ask it to stop); the new range is drawn by the next frame. The previous layers are
// computed on the backward run's thread, which has the run engine to itself: the range
// goes to paintGL under the viewport's lock, and the run waits (bounded, outside the
// lock, woken by a stop) for the frame that redraws it.
#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"

#include <algorithm>
#include <mutex>

namespace toolpath {
namespace {

// The panel's "间隔层" keeps the interval within these.
constexpr int kFewestLayers = 1;
constexpr int kMostLayers = 10;

}  // namespace

void SimuView::SetLayerInterval(int layers) { m_layerInterval = std::clamp(layers, kFewestLayers, kMostLayers); }

void SimuView::ShowLayerStep(int id, const PossibleMoves& possible)
{
    m_lastRepeatable = id;
    PullRunState();
    m_model.SetPossible(possible);
    InvalidateTrace();
}

void SimuView::OnLayerForward()
{
    if (!RunCommandStart()) {
        return;
    }
    PushRunState();
    PossibleMoves possible = m_model.Possible();
    if (m_layers.LayerForward(Run(), m_layerInterval, possible)) {
        ShowLayerStep(cmd::ForwardByLayer, possible);
    }
}

void SimuView::OnLayerBackward()
{
    if (!RunCommandStart()) {
        return;
    }
    PushRunState();
    PossibleMoves possible = m_model.Possible();
    if (m_layers.LayerBackward(Run(), m_layerInterval, possible)) {
        ShowLayerStep(cmd::BackByLayer, possible);
    }
}

void SimuView::OnGoToStart()
{
    if (!RunCommandStart()) {
        return;
    }
    PushRunState();
    PossibleMoves possible = m_model.Possible();
    if (m_layers.GoToStart(Run(), possible)) {
        ShowLayerStep(cmd::BackToStart, possible);
    }
}

void SimuView::OnGoToEnd()
{
    if (!RunCommandStart()) {
        return;
    }
    PushRunState();
    PossibleMoves possible = m_model.Possible();
    if (m_layers.GoToEnd(Run(), possible)) {
        ShowLayerStep(cmd::ForwardToEnd, possible);
    }
}

void SimuView::RedrawPreviousLayers()
{
    // The run's thread: the flags and the interval do not change while a run goes on.
    if (m_run == nullptr || !m_layers.PreviousLayers(*m_run, m_layerInterval, m_model.CanGoBack())) {
        return;
    }
    {
        std::lock_guard lock(m_viewport.Lock());
        m_model.ShowRange(m_run->FirstShown(), m_run->EndShown());
        m_model.ClearEdgeStop();
        // What the run queued belongs to the range that is gone.
        m_traceQueue.Clear();
        m_redrawStopsWithRun = true;
        m_traceDirty = true;
    }
    if (m_framesWanted.load() && m_worker.KeepRunning()) {
        WaitForFrame(m_viewport.RequestFrame());
    }
}

}  // namespace toolpath
