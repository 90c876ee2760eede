// The step commands: forward by the step interval, each move drawn whole at once, and
// backward by it, the tool put at the move's start while the drawn path stays.
#include "toolpath/simulation_run.h"

#include <algorithm>

namespace toolpath {

bool SimulationRun::StepForward(int interval, bool repeatForgotten)
{
    const std::uint32_t count = ItemCount();
    // Each of these cases returns false with nothing changed: an empty program, a shown range
    // whose end lies before its first move, or the current move already at the end.
    if (count == 0 || EndShown() < m_firstShown || CurrentMove() == count) {
        return false;
    }
    // An interval below 1 steps one move.
    const auto moves = static_cast<std::uint32_t>(std::max(1, interval));
    const std::uint32_t last = count - 1;
    // Fresh start: the trace is cleared and the first interval's moves are shown at once. Example:
    // current move 0, interval 5, count 100 gives current move 4, end shown 5 and range 0..5.
    if (repeatForgotten && !m_toolShown) {
        m_sink.ClearTrace();
        m_firstShown = 0;
        SetCurrentMove(std::min(CurrentMove() + moves - 1, last));
        SetEndShown(std::min(CurrentMove() + 1, count));
        m_sink.ShowRange(m_firstShown, EndShown());
        LoadCurrentTransform(CurrentMove());
    } else {
        const auto drawWhole = [this](std::uint32_t move) {
            if (m_records.items[move].kind == nc::kItemTransformChange) {
                LoadCurrentTransform(move);
            } else {
                m_sink.DrawMoveWhole(move);
            }
        };
        // After a stop, the step only completes the stopped move, whatever the interval. At the
        // range's end the stop is dropped. An inner stop on an earlier move redraws that move. An
        // edge stop goes on to the next move.
        if (m_animator.EdgeStop().set || m_animator.InnerStop().set) {
            if (CurrentMove() >= EndShown()) {
                m_animator.ClearStops();  // the stopped move is drawn whole
            } else if (m_animator.InnerStop().set) {
                m_animator.ClearInnerStop();
            } else {
                SetCurrentMove(CurrentMove() + 1);
            }
            SetCurrentMove(std::min(CurrentMove(), last));
            drawWhole(CurrentMove());
        } else {
            // A tool at its move's end means that move is done, so drawing starts with the next.
            // Example: tool at move 3's end, interval 2 draws moves 4 and 5, and move 5 becomes
            // current.
            const bool atEnd = m_toolShown && GetToolPlaceOnMove() == kToolAtMoveEnd;
            const std::uint32_t first = atEnd ? CurrentMove() + 1 : CurrentMove();
            const std::uint32_t reached = std::min(first + moves - 1, last);
            for (std::uint32_t move = first; move <= reached; ++move) {
                drawWhole(move);
            }
            SetCurrentMove(reached);
        }
        // The end shown never shrinks and never passes count.
        SetEndShown(std::min(std::max(EndShown(), CurrentMove() + 1), count));
    }
    if (IsMotion(CurrentMove())) {
        m_toolShown = true;
        PlaceToolAtMove(CurrentMove(), MoveEnd::End);
    } else {
        // A move that is no line or arc places no tool. The current move then advances one,
        // clamped to the last move.
        SetCurrentMove(std::min(CurrentMove() + 1, last));
    }
    ShowMove(CurrentMove());
    return true;
}

bool SimulationRun::StepBackward(int interval)
{
    const bool stopped = m_animator.EdgeStop().set || m_animator.InnerStop().set;
    // Nothing happens when no move is drawn and no stop is set.
    if ((EndShown() == 0 && !stopped) || ItemCount() == 0) {
        return false;
    }
    const auto moves = static_cast<std::uint32_t>(std::max(1, interval));
    // A step that would go below the first shown move asks the sink for the previous layer first.
    if (CurrentMove() < m_firstShown + moves && m_firstShown != 0) {
        m_sink.LayerBackward();
    }
    const std::uint32_t current = CurrentMove();
    // With the tool at the end, or a stop set, the current move itself counts as one of the steps.
    // Example: current 6, interval 2 gives 5; otherwise it gives 4. Both cases clamp at 0.
    if (GetToolPlaceOnMove() == kToolAtMoveEnd || m_animator.EdgeStop().set || m_animator.InnerStop().set) {
        SetCurrentMove(current + 1 > moves ? current + 1 - moves : 0);
        m_animator.ClearStops();
    } else {
        SetCurrentMove(current > moves ? current - moves : 0);
    }
    // The new move's transform is loaded before the tool is placed, so the tool is drawn under
    // that move's transform.
    LoadCurrentTransform(CurrentMove());
    m_animator.ClearInnerStop();
    m_toolShown = true;
    PlaceToolAtMove(CurrentMove(), MoveEnd::Start);
    ShowMove(CurrentMove());
    return true;
}

}  // namespace toolpath
