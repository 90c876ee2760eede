#pragma once

// The layer commands of the tool-path view over its run state: layer forward and backward
// by the layer interval, to the first and to the last layer, and the redraw of the
// previous layers that a backward run asks for when it leaves the shown range at its
// lower end. Each moves the shown range (layer_search.h), the current move and the tool
// to the matching end of the new range.
//
// Threads: the commands run on the run's owner while no run goes on; the previous layers
// on a backward run's thread, which has the run and this object to itself until the
// owner has joined it.

#include "toolpath/layer_search.h"
#include "toolpath/simulation_run.h"

namespace toolpath {

// The view's possible-move flags: the child frame enables the commands by them.
struct PossibleMoves {
    bool forward = false;
    bool backward = false;
};

class LayerStepping {
public:
    // A load: the program's records (they outlive their use here) and its path kind; the
    // first-layer flag forgotten.
    void Reset(nc::PathRecordsView records, int pathKind);
    int PathKind() const { return m_pathKind; }
    // A backward search ran down to move 0: the next layer backward starts from the
    // first shown move.
    bool FirstLayer() const { return m_firstLayer; }

    // The commands. False, with nothing changed, when there is nothing to do (an empty
    // program, a range that is not one, nothing before or after). Each reports the
    // current move through the run and updates the flags as it says.
    bool LayerForward(SimulationRun& run, int interval, PossibleMoves& possible);
    bool LayerBackward(SimulationRun& run, int interval, PossibleMoves& possible);
    bool GoToStart(SimulationRun& run, PossibleMoves& possible);
    bool GoToEnd(SimulationRun& run, PossibleMoves& possible);

    // The backward run's redraw: the range as layer backward moves it, the current move
    // at its end and the tool at that move's start; neither the flags nor a report (the
    // run goes on). False, with nothing changed, when layer backward would not act.
    bool PreviousLayers(SimulationRun& run, int interval, bool backwardPossible);

private:
    bool BackwardRange(SimulationRun& run, int interval, bool backwardPossible);
    // The current move and its transform; the tool at the end of the last line or arc at
    // or before it, or at the start of the first at or after it.
    void PlaceAtLastMotion(SimulationRun& run, std::uint32_t current);
    void PlaceAtNextMotion(SimulationRun& run, std::uint32_t current);

    nc::PathRecordsView m_records;
    int m_pathKind = kPathLevels;
    bool m_firstLayer = false;
};

}  // namespace toolpath
