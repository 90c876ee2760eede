// The tool-path view's redraw of the previous layers a backward run asks for (the layers
// are found by layer_stepper.h).
//
// Threads: on the backward run's thread, which has the run engine to itself: the range
// goes to paintGL under the viewport's lock, and the run waits (bounded, outside the
// lock, woken by a stop) for the frame that redraws it.
#include "toolpath/ui/simu_view.h"

#include <mutex>

namespace toolpath {

void SimuView::RedrawPreviousLayers()
{
    // The run's thread: the engine is the run's until the join.
    SimulationRun* run = m_runs.MadeEngine();
    if (run == nullptr || !m_layerSteps.PreviousLayers(*run)) {
        return;
    }
    {
        std::lock_guard lock(m_viewport.Lock());
        m_model.ShowRange(run->FirstShown(), run->EndShown());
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
