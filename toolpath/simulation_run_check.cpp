// The checking run: a forward run that hands each move to the gouge check engine after
// animating it, counts the moves with hits, can stop at the first hit, and changes the
// tool at tool changes by the document's list.
#include "toolpath/simulation_run.h"

#include "toolpath/path_items.h"
#include "toolpath/run_speed.h"

#include <algorithm>
#include <cmath>

namespace toolpath {
namespace {

// The shown tool counts as standing at a move's end when it is within a thousandth of that end in
// each coordinate. The check then begins with the next move.
constexpr float kAtEndTolerance = 0.001f;
// At fast speeds the panel hears of every hundredth move only.
constexpr std::uint32_t kFastProgressEvery = 100;

// The three straight kinds. A cycle's feed leg counts as a line here, as it does in the continuous
// runs.
bool isLineKind(std::int32_t kind)
{
    return kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed;
}

// A line or arc whose record lies outside its array: neither drawn nor checked.
bool isBrokenMotion(const nc::PathRecordsView& records, std::uint32_t move)
{
    const nc::PathItem& item = records.items[move];
    // The index is read as unsigned, so a negative index becomes a very large value and fails the
    // size test below. Example: index -1 becomes 4294967295, which is never below lines.size(), so
    // the move counts as broken.
    const auto record = static_cast<std::size_t>(static_cast<std::uint32_t>(item.index));
    if (isLineKind(item.kind)) {
        return record >= records.lines.size();
    }
    // Arcs of either direction index the arc array. Every other kind has no record here and is
    // never broken.
    if (item.kind == nc::kItemCcwArc || item.kind == nc::kItemCwArc) {
        return record >= records.arcs.size();
    }
    return false;
}

}  // namespace

// Both stops are cleared first, so a move an earlier run stopped inside counts as not begun. In
// tool-position mode the drawn range stays and only the current move changes. The other modes
// collapse the shown range to the start.
void SimulationRun::PrepareCheckStart(const gouge::OverCutSetting& setting)
{
    const std::uint32_t count = ItemCount();
    m_animator.ClearStops();
    if (setting.nStartMode == gouge::kStartAtToolPosition) {
        std::uint32_t move = CurrentMove();
        // Example: count 10, current move 4, tool shown at move 4's end, so the check starts at 5.
        // With the tool at move 9's end it starts at 10, which equals count, so RunCheck finds
        // nothing left and reports complete.
        if (m_toolShown && move < count && ToolNear(move, MoveEnd::End, kAtEndTolerance)) {
            ++move;
        }
        SetCurrentMove(std::min(move, count));
        return;
    }
    std::uint32_t start = 0;
    if (setting.nStartMode == gouge::kStartAtGivenLine && setting.nStartLine >= 1) {
        start = std::min(setting.nStartLine - 1, count);
    }
    SetCurrentMove(start);
    m_firstShown = start;
    // With the end shown equal to the first shown move, nothing counts as drawn yet. The sink is
    // told this empty range.
    SetEndShown(start);
    m_sink.ShowRange(start, start);
}

CheckRunOutcome SimulationRun::RunCheck(gouge::CGougeCheckModel& model, CheckRunSetup& setup, ICheckRunHost& host,
                                        int checkSpeed, const platform::IProgress& run)
{
    // The owner's speed is saved here and restored after the loop, however the loop ended.
    const int keptSpeed = m_animator.Speed().speed;
    // A speed outside 0..kLargestSpeed falls back to the largest.
    if (checkSpeed < 0 || checkSpeed > kLargestSpeed) {
        checkSpeed = kLargestSpeed;
    }
    m_animator.SetSpeed(checkSpeed);
    // The sink gets the current transform before any move is drawn, as the continuous runs do.
    m_sink.SetCurrentTransform(m_transform);
    CheckRunOutcome outcome;
    if (CurrentMove() >= ItemCount()) {
        outcome.complete = true;  // nothing left to check
    } else {
        RunCheckLoop(model, setup, host, run, outcome);
    }
    // The largest gouge is read from the engine even when nothing was checked.
    outcome.maxGouge = model.GetMaxGouge();
    m_animator.SetSpeed(keptSpeed);
    return outcome;
}

// The loop goes one past the last item, so reaching count ends the run as complete. A cancel, a
// stop inside a move, a refused tool change or a hit with its stop flag ends it as not complete.
void SimulationRun::RunCheckLoop(gouge::CGougeCheckModel& model, CheckRunSetup& setup, ICheckRunHost& host,
                                 const platform::IProgress& run, CheckRunOutcome& outcome)
{
    const gouge::OverCutSetting& setting = setup.setting;
    const std::uint32_t count = ItemCount();
    const bool report = setting.bOutputReport != 0;
    const bool hidden = setting.bHideToolAndPath != 0;
    // One mask per move, made only when the hits are listed.
    std::vector<std::uint8_t> masks(report ? count : 0, 0);
    std::uint32_t hitMoves = 0;
    host.BeginProgress(count);
    host.SetProgress(0);
    host.SetDetailText(kCheckingText);
    // Read once: the speed stays at checkSpeed for the whole loop.
    const bool everyMove = !m_animator.Speed().fast;
    for (std::uint32_t i = CurrentMove(); i <= count; ++i) {
        m_animator.ClearInnerStop();
        SetCurrentMove(i);
        // The end shown only grows, so a check that starts inside the drawn range never shrinks
        // it.
        if (i >= EndShown()) {
            SetEndShown(i);
        }
        if (i >= count) {
            host.SetProgress(i);
            outcome.complete = true;
            EndAtLastMotion(i);
            break;
        }
        // On a cancel, a line or arc keeps the tool at its start because it was neither animated
        // nor checked. Any other kind shows the tool at the end of the last line or arc before it.
        if (run.cancelled()) {
            host.SetProgress(i);
            outcome.complete = false;
            if (IsMotion(i)) {
                PlaceToolAtMove(i, MoveEnd::Start);
            } else {
                EndAtLastMotion(i);
            }
            break;
        }
        if (everyMove || i % kFastProgressEvery == 0) {
            host.SetProgress(i);
        }
        const std::int32_t kind = m_records.items[i].kind;
        // A broken record is neither animated nor checked, and it is never counted or listed.
        if (isBrokenMotion(m_records, i)) {
            continue;
        }
        // When hidden, nothing is animated, so a cancel is noticed only at the top of the next
        // move. AnimateMove returning false means the run stopped inside this move, which then
        // goes unchecked.
        if (!hidden && IsMotion(i) && !AnimateMove(i, true, run)) {
            outcome.complete = false;
            break;
        }
        // A program end marks the outcome complete, but the loop goes on. Any later stop, cancel
        // or refused change sets complete back to false.
        if (kind == nc::kItemProgramEnd) {
            outcome.complete = true;  // and on: the moves after it are checked too
        }
        // A tool change's index is taken as the tool number. The engine never checks this move
        // itself.
        if (kind == nc::kItemToolChange) {
            ToolChangeResult failure = ToolChangeResult::None;
            if (!ChangeCheckTool(m_records.items[i].index, model, setup, host, failure)) {
                outcome.toolChange = failure;
                outcome.complete = false;
                break;
            }
            continue;
        }
        // One move may set several hit bits, and each kind is counted. hitMoves counts the move
        // once, which keeps the reserve below exact.
        const std::uint8_t bits = model.CheckItem(static_cast<int>(i));
        if (report) {
            masks[i] = bits;
        }
        if (bits == 0) {
            continue;
        }
        ++hitMoves;
        bool stop = false;
        if ((bits & gouge::kGougeHit) != 0) {
            ++outcome.counts.gouge;
            stop = stop || setting.bStopOnGouge != 0;
        }
        if ((bits & gouge::kShankHit) != 0) {
            ++outcome.counts.shank;
            stop = stop || setting.bStopOnShank != 0;
        }
        if ((bits & gouge::kHolderHit) != 0) {
            ++outcome.counts.holder;
            stop = stop || setting.bStopOnHolder != 0;
        }
        // The run stops when any hit kind present in the bits has its stop flag set.
        if (stop) {
            // The hit move stays drawn with the tool at its end.
            EndAtLastMotion(i);
            // Example: a stop at move 7 of 10 sets the end shown to 8, so move 7 stays drawn. At
            // move 9 it becomes 10, never more than count.
            SetEndShown(std::min(i + 1, count));
            outcome.complete = false;
            break;
        }
    }
    // The list is built after the loop from the masks. Only moves checked in this run that had
    // hits appear, in move order, each with one more than its item's line field.
    if (report && hitMoves > 0) {
        std::vector<gouge::ui::GougeHit> hits;
        hits.reserve(hitMoves);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (masks[i] != 0) {
                hits.push_back({static_cast<std::uint32_t>(m_records.items[i].line) + 1, masks[i]});
            }
        }
        host.SetHits(std::move(hits));
    }
    // The detail text follows the outcome's complete flag as it stands at the end.
    host.SetDetailText(endedText(outcome.complete));
}

bool SimulationRun::ChangeCheckTool(int number, gouge::CGougeCheckModel& model, CheckRunSetup& setup,
                                    ICheckRunHost& host, ToolChangeResult& failure)
{
    // The checks run in a fixed order: listed, solid kind, the host's validation, the kind's upper
    // bound, then the engine. failure stays None only when the host refused.
    const tools::ToolRecord* listed = findListedTool(setup.toolList, number);
    if (listed == nullptr) {
        failure = ToolChangeResult::NotListed;
        return false;
    }
    tools::ToolRecord tool = *listed;
    // Kinds are compared in the simulator's numbering after the conversion. Kinds below Cylinder
    // give the engine no solid.
    tool.kind = tools::toSimulatorKind(tool.kind);
    if (tool.kind < tools::kind::Cylinder) {
        failure = ToolChangeResult::NotSolid;
        return false;
    }
    if (!host.ValidateTool(tool)) {
        return false;  // the view has said why
    }
    if (tool.kind > tools::kind::Chamfer) {
        failure = ToolChangeResult::Refused;
        return false;
    }
    // The host takes the new tool before the engine does. When the engine refuses it, the host
    // gets the setup's current tool back, so the host and the setup agree.
    host.TakeTool(tool);
    if (!model.ChangeTool(tool)) {
        host.TakeTool(setup.tool);
        // The engine goes on with no sweeper for the refused tool; the run ends anyway.
        failure = ToolChangeResult::Refused;
        return false;
    }
    // The setup's tool changes only on success, so a later refusal restores the last accepted
    // tool.
    setup.tool = std::move(tool);
    return true;
}

}  // namespace toolpath
