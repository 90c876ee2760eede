/*
 * Applies the layer searches to a SimulationRun. Each command first checks that the run holds a
 * range. It then takes a new range from the records and path kind stored by Reset, sets the run's
 * shown range, places the tool at a motion move near the range's end or start, and updates the
 * flags in PossibleMoves. Reset must come before any command, with the loaded program's records.
 * m_firstLayer carries, from one backward command to the next, whether the search reached move 0.
 */
#include "toolpath/layer_stepping.h"

#include "toolpath/path_items.h"

namespace toolpath {
namespace {

// The range is one: its end is not below its first move.
bool holdsRange(const SimulationRun& run) { return run.ItemCount() > 0 && run.EndShown() >= run.FirstShown(); }

}  // namespace

void LayerStepping::Reset(nc::PathRecordsView records, int pathKind)
{
    m_records = records;
    m_pathKind = pathKind;
    m_firstLayer = false;
}

void LayerStepping::PlaceAtLastMotion(SimulationRun& run, std::uint32_t current)
{
    run.Animator().ClearStops();
    run.SetToolShown(true);
    run.SetCurrentMove(current);
    run.LoadCurrentTransform(current);
    std::uint32_t motion = current;
    // Walks back to the nearest line or arc. It stops at move 0 even when that move is neither,
    // and the tool is then placed there.
    while (motion > 0 && !IsMotionItem(m_records, motion)) {
        --motion;
    }
    // The current move's transform is loaded first; the motion's transform replaces it only when
    // the two moves differ.
    if (motion != current) {
        run.LoadCurrentTransform(motion);
    }
    run.PlaceToolAtMove(motion, MoveEnd::End);
}

void LayerStepping::PlaceAtNextMotion(SimulationRun& run, std::uint32_t current)
{
    run.Animator().ClearStops();
    run.SetToolShown(true);
    run.SetCurrentMove(current);
    run.LoadCurrentTransform(current);
    std::uint32_t motion = current;
    while (motion < run.ItemCount() && !IsMotionItem(m_records, motion)) {
        ++motion;
    }
    if (motion >= run.ItemCount()) {
        // The current move and its transform are still set, and the tool stays shown.
        return;  // no line or arc after it: no tool placed
    }
    if (motion != current) {
        run.LoadCurrentTransform(motion);
    }
    run.PlaceToolAtMove(motion, MoveEnd::Start);
}

bool LayerStepping::LayerForward(SimulationRun& run, int interval, PossibleMoves& possible)
{
    // At the item count the tool is past the last move, so there is nothing left to go forward to.
    if (!holdsRange(run) || run.CurrentMove() == run.ItemCount()) {
        return false;
    }
    possible.backward = true;
    const ShownRange range = LayerForwardRange(m_records, m_pathKind, run.CurrentMove(),
                                               {run.FirstShown(), run.EndShown()}, interval);
    run.SetFirstShown(range.first);
    run.SetEndShown(range.end);
    // The tool sits at the end of the last motion inside the range, whose end is exclusive; an
    // empty-ended range keeps the current move.
    PlaceAtLastMotion(run, range.end != 0 ? range.end - 1 : run.CurrentMove());
    possible.forward = run.ForwardPossible();
    run.ShowMove(run.CurrentMove());
    return true;
}

bool LayerStepping::BackwardRange(SimulationRun& run, int interval, bool backwardPossible)
{
    if (run.EndShown() == 0 || !holdsRange(run) || !backwardPossible) {
        return false;
    }
    const LayerBackwardResult result = LayerBackwardRange(m_records, m_pathKind, run.CurrentMove(),
                                                          {run.FirstShown(), run.EndShown()}, m_firstLayer, interval);
    // Kept for the next backward call: once a search reaches move 0, the following call returns an
    // empty range at 0.
    m_firstLayer = result.firstLayer;
    run.SetFirstShown(result.range.first);
    run.SetEndShown(result.range.end);
    PlaceAtNextMotion(run, result.range.end);
    return true;
}

bool LayerStepping::LayerBackward(SimulationRun& run, int interval, PossibleMoves& possible)
{
    if (!BackwardRange(run, interval, possible.backward)) {
        return false;
    }
    possible.backward = run.BackwardPossible();
    possible.forward = run.ForwardPossible();
    run.ShowMove(run.CurrentMove());
    return true;
}

bool LayerStepping::PreviousLayers(SimulationRun& run, int interval, bool backwardPossible)
{
    // The same search as LayerBackward, but PossibleMoves and the shown move are left alone.
    return BackwardRange(run, interval, backwardPossible);
}

bool LayerStepping::GoToStart(SimulationRun& run, PossibleMoves& possible)
{
    if (run.EndShown() == 0 || !holdsRange(run) || !possible.backward) {
        return false;
    }
    const ShownRange range = FirstLayerRange(m_records, m_pathKind, {run.FirstShown(), run.EndShown()});
    run.SetFirstShown(range.first);
    run.SetEndShown(range.end);
    PlaceAtNextMotion(run, 0);
    // The range now starts at move 0, so nothing lies before it.
    possible.backward = false;
    possible.forward = run.ForwardPossible();
    run.ShowMove(run.CurrentMove());
    return true;
}

bool LayerStepping::GoToEnd(SimulationRun& run, PossibleMoves& possible)
{
    if (!holdsRange(run) || run.CurrentMove() == run.ItemCount()) {
        return false;
    }
    possible.backward = true;
    const ShownRange range = LastLayerRange(m_records, m_pathKind);
    run.SetFirstShown(range.first);
    run.SetEndShown(range.end);
    // holdsRange guarantees at least one item, so ItemCount() - 1 does not wrap.
    PlaceAtLastMotion(run, run.ItemCount() - 1);
    possible.forward = run.ForwardPossible();
    run.ShowMove(run.CurrentMove());
    return true;
}

}  // namespace toolpath
