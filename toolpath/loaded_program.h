#pragma once

// The program loaded into the tool-path view, as plain data the view's objects share: the
// interpreter's records (owned here, freed with the next load or a clear), their counts,
// extents and path kind; what is shown of them (the shown range, the current move, where
// a run stopped inside the move at its leading edge); whether a move forward or back is
// possible; whether a program is open and its commands may run.
//
// Threads: the owner changes it on the UI thread while no worker runs; a run's thread
// changes the range and the edge stop only under the lock the owner's painter also holds.

#include "toolpath/layer_search.h"
#include "toolpath/layer_stepping.h"
#include "toolpath/path_items.h"

#include "nc/path_extents.h"
#include "nc/path_records.h"
#include "nc/path_results.h"

#include <cstdint>

namespace toolpath {

class SimulationRun;

class LoadedProgram {
public:
    // A load begins: the old program gone, the view open with its commands off until the
    // load has been shown.
    void Open();
    // The records freed and everything shown of them forgotten; open or not as before.
    void Clear();
    // No program open, its commands off (the records go with Clear).
    void Close();
    // A run's records: all of them shown, the current move the first, only a forward move
    // possible (and that only when there is a move).
    void Load(nc::PathResults records, const nc::PathExtents& extents, int pathKind);

    // Open: a program was loaded (even an empty or failed one) and not cleared since.
    bool IsOpen() const { return m_open; }
    // The commands run (and the editor is locked) once a load with moves has been shown.
    bool CommandsEnabled() const { return m_commandsEnabled; }
    void EnableCommands(bool enabled) { m_commandsEnabled = enabled; }

    const nc::PathResults& Results() const { return m_records; }
    nc::PathRecordsView Records() const { return m_records.View(); }
    const nc::PathCounts& Counts() const { return m_counts; }
    const nc::PathExtents& Extents() const { return m_extents; }
    int PathKind() const { return m_pathKind; }
    bool HasMoves() const { return m_counts.items > 0; }
    std::uint32_t ItemCount() const { return static_cast<std::uint32_t>(m_counts.items); }

    // The shown range of items (from..to, exclusive).
    std::uint32_t ShownFrom() const { return m_shownFrom; }
    std::uint32_t ShownTo() const { return m_shownTo; }
    void ShowRange(std::uint32_t from, std::uint32_t to);
    void ShowAll() { ShowRange(0, ItemCount()); }
    // The range grown to take in the move; true when it changed.
    bool GrowRangeTo(std::uint32_t move);

    std::uint32_t CurrentMove() const { return m_currentMove; }
    void SetCurrentMove(std::uint32_t move) { m_currentMove = move; }

    const EdgeStop& GetEdgeStop() const { return m_edgeStop; }
    void SetEdgeStop(const EdgeStop& edge) { m_edgeStop = edge; }
    void ClearEdgeStop() { m_edgeStop = {}; }

    bool CanGoForward() const { return m_possible.forward; }
    bool CanGoBack() const { return m_possible.backward; }
    const PossibleMoves& Possible() const { return m_possible; }
    void SetPossible(const PossibleMoves& possible) { m_possible = possible; }
    void SetForwardPossible(bool possible) { m_possible.forward = possible; }
    void SetBackwardPossible(bool possible) { m_possible.backward = possible; }

    // The position handed to the run engine before it acts, and taken back after.
    void ApplyTo(SimulationRun& run) const;
    void TakeFrom(const SimulationRun& run);

private:
    nc::PathResults m_records;
    nc::PathCounts m_counts;
    nc::PathExtents m_extents;
    int m_pathKind = kPathLevels;
    bool m_open = false;
    bool m_commandsEnabled = false;
    std::uint32_t m_shownFrom = 0;
    std::uint32_t m_shownTo = 0;
    std::uint32_t m_currentMove = 0;
    EdgeStop m_edgeStop;
    PossibleMoves m_possible;
};

}  // namespace toolpath
