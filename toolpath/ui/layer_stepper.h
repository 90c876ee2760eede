#pragma once

// The tool-path view's layer commands: the shown range moved by the layer interval, to
// the first or the last layer, the tool at the matching end of the new range, through the
// runs' engine; and the previous layers a backward run asks for when it leaves the shown
// range at its lower end.
//
// Threads: the commands run on the UI thread while no run goes on (during one they only
// ask it to stop); the new range is drawn by the next frame. The previous layers are
// found on the backward run's thread, which has the engine to itself.

#include "toolpath/layer_stepping.h"
#include "toolpath/loaded_program.h"
#include "toolpath/view_frames.h"

namespace toolpath {

class RunController;

class LayerStepper {
public:
    // The model, the runs and the frames outlive the stepper.
    LayerStepper(LoadedProgram& model, RunController& runs, IViewFrames& frames);

    // A load: the program's records and path kind.
    void Reset();

    void OnLayerForward();
    void OnLayerBackward();
    void OnGoToStart();
    void OnGoToEnd();
    // Layers per command, 1..10.
    int LayerInterval() const { return m_interval; }
    void SetLayerInterval(int layers);

    // The backward run's thread: the engine's range moved to the previous layers; false,
    // with nothing changed, when layer backward would not act.
    bool PreviousLayers(SimulationRun& run);

private:
    // A layer command acted: the repeatable command, the engine's state, the flags, the
    // trace redrawn by the next frame.
    void ShowLayerStep(int id, const PossibleMoves& possible);

    LoadedProgram& m_model;
    RunController& m_runs;
    IViewFrames& m_frames;
    LayerStepping m_layers;
    int m_interval = 1;
};

}  // namespace toolpath
