/*
 * Keeps the loaded program's records and view position, and copies the position into and out of a
 * SimulationRun around each run action.
 */
#include "toolpath/loaded_program.h"

#include "toolpath/simulation_run.h"

#include <utility>

namespace toolpath {

void LoadedProgram::Open()
{
    // Open starts from a clear state so no records or range of the previous program survive into
    // the new load.
    Clear();
    m_open = true;
    m_commandsEnabled = false;
}

void LoadedProgram::Close()
{
    m_open = false;
    m_commandsEnabled = false;
}

void LoadedProgram::Clear()
{
    m_records = {};
    m_counts = {};
    m_extents.Reset();
    m_pathKind = kPathLevels;
    m_shownFrom = m_shownTo = 0;
    m_currentMove = 0;
    m_edgeStop = {};
    m_possible = {};
}

void LoadedProgram::Load(nc::PathResults records, const nc::PathExtents& extents, int pathKind)
{
    m_records = std::move(records);
    // Counts are read from the moved-in records, after the move, so they match what is now held.
    m_counts = m_records.Counts();
    m_extents = extents;
    m_pathKind = pathKind;
    ShowAll();
    m_currentMove = 0;
    m_edgeStop = {};
    // Nothing recorded gives nothing to run.
    m_possible = {HasMoves(), false};
}

void LoadedProgram::ShowRange(std::uint32_t from, std::uint32_t to)
{
    m_shownFrom = from;
    m_shownTo = to;
}

// The range end is exclusive: with 5..10, move 12 makes it 5..13 and move 3 makes it 3..10; a move
// inside leaves it.
bool LoadedProgram::GrowRangeTo(std::uint32_t move)
{
    if (move < m_shownFrom) {
        m_shownFrom = move;
        return true;
    }
    if (move >= m_shownTo) {
        m_shownTo = move + 1;
        return true;
    }
    return false;
}

void LoadedProgram::ApplyTo(SimulationRun& run) const
{
    run.SetCurrentMove(m_currentMove);
    run.SetFirstShown(m_shownFrom);
    run.SetEndShown(m_shownTo);
}

void LoadedProgram::TakeFrom(const SimulationRun& run)
{
    m_currentMove = run.CurrentMove();
    m_shownFrom = run.FirstShown();
    m_shownTo = run.EndShown();
    const StopRecord& edge = run.Animator().EdgeStop();
    m_edgeStop = {edge.at, edge.move, edge.set};
}

}  // namespace toolpath
