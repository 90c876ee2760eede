/*
 * Answers enabled and checked for one command id from a simulation view's state flags, with one
 * pair of functions per view kind. Each enabled function tests the id against fixed groups in
 * order and returns at the first group that holds it. An id in no group gives nullopt, so the
 * caller can ask elsewhere. The checked functions run the enabled rule first and answer only for
 * ids it knows.
 */
#include "docview/simulation_command_rules.h"

#include "docview/command_ids.h"

#include <algorithm>
#include <initializer_list>

namespace quorel {
namespace {

// Linear search over the short braced list each rule passes in.
bool isOneOf(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

std::optional<bool> ToolpathCommandEnabled(const IToolpathFrameView& tp, int id)
{
    const bool open = tp.IsSimulationActive();
    const bool loaded = tp.IsSimulationLoaded();
    const bool running = tp.IsRunning();
    // True when the path can step in either direction; pause, speed, the reports and the gouge
    // check need it.
    const bool moves = tp.CanGoForward() || tp.CanGoBack();
    const bool checking = tp.IsChecking();
    // Pause also stays off while a check runs, even on a loaded path that can move.
    if (id == cmd::Pause) {
        return moves && loaded && !checking;
    }
    if (id == cmd::StopSimulation) {
        return loaded;
    }
    if (isOneOf(id, {cmd::RunForward, cmd::StepForward, cmd::ForwardByLayer, cmd::ForwardToEnd})) {
        // Needs a further step and no run in progress. Loaded with CanGoForward true but IsRunning
        // true gives false, so no second run starts.
        return loaded && tp.CanGoForward() && !running;
    }
    if (isOneOf(id, {cmd::BackToStart, cmd::BackByLayer, cmd::StepBack, cmd::RunBackward})) {
        return loaded && tp.CanGoBack() && !running;
    }
    if (isOneOf(id, {cmd::DisplayLayer, cmd::ToolPathReport, cmd::MachiningTime, cmd::ScreenDistance, cmd::RefreshView,
                     cmd::SaveAsPicture, cmd::PickPath, cmd::PickProgram})) {
        return loaded && moves && !running;
    }
    if (id == cmd::SimulationSpeed) {
        return loaded && moves && !checking;
    }
    if (id == cmd::ShowSimPanel) {
        return loaded && !running;
    }
    // The view changes and the tool list; the frame also enables them for a loaded cut.
    if ((id >= cmd::ViewTop && id <= cmd::ZoomWindow) || id == cmd::ToolList) {
        // Every id numerically between ViewTop and ZoomWindow takes this rule, so an id added
        // inside that range joins it.
        return loaded && !running;
    }
    // The file commands wait while a run goes on.
    if (isOneOf(id, {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::SaveAll, cmd::FileSaveAs})) {
        // Unlike the other rules, the file commands ignore loaded: with nothing loaded they are
        // enabled.
        return !running;
    }
    if (id == cmd::GougeCheck) {
        return loaded && moves;
    }
    if (isOneOf(id, {cmd::SimToolAndHolder, cmd::SimToolLibrary, cmd::ImportProgram, cmd::GougeCheckSettings,
                     cmd::SavePart, cmd::SimPartOperation, cmd::SimImportPart})) {
        // The only rule that also reads IsSimulationActive.
        return open && !running && loaded;
    }
    return std::nullopt;
}

std::optional<bool> ToolpathCommandChecked(const IToolpathFrameView& tp, int id)
{
    // Tests that a rule exists, not its value, so a disabled PickPath still reports its mode.
    if (!ToolpathCommandEnabled(tp, id)) {
        return std::nullopt;
    }
    switch (id) {
    case cmd::PickPath:
        return tp.IsPickPath();
    case cmd::PickProgram:
        return tp.IsPickProgram();
    default:
        return std::nullopt;
    }
}

std::optional<bool> CuttingCommandEnabled(const ICuttingFrameView& cv, int id)
{
    const bool loaded = cv.IsSimulationLoaded();
    const bool cutting = cv.IsCutting();
    if (isOneOf(id, {cmd::ShowPart, cmd::ShowBlank, cmd::ShowCutModel})) {
        return loaded;
    }
    if (id == cmd::StopCut) {
        // Stop is the one cutting command that needs a running cut.
        return loaded && cutting;
    }
    // The view changes wait while a cut draws through the view.
    if (id >= cmd::ViewTop && id <= cmd::ZoomWindow) {
        return loaded && !cutting;
    }
    if (isOneOf(id, {cmd::StartCut, cmd::CutCommand33011, cmd::ResetCut, cmd::Allowance})) {
        return loaded && !cutting;
    }
    if (isOneOf(id, {cmd::StockCube, cmd::StockFromPart, cmd::CutToolAndHolder, cmd::CutToolLibrary,
                     cmd::CuttingSettingsCurrent, cmd::CuttingSpeed, cmd::ProgramManager, cmd::QueryDistance,
                     cmd::QueryArea, cmd::QueryVolume, cmd::QueryPoint, cmd::Section, cmd::CutPartOperation,
                     cmd::CutImportPart})) {
        return loaded;
    }
    return std::nullopt;
}

std::optional<bool> CuttingCommandChecked(const ICuttingFrameView& cv, int id)
{
    const std::optional<bool> enabled = CuttingCommandEnabled(cv, id);
    if (!enabled) {
        return std::nullopt;
    }
    switch (id) {
    case cmd::ShowPart:
        // *enabled is false for an unloaded view, so the check clears there even when the view's
        // flag is set.
        return *enabled && cv.ShowsPart();
    case cmd::ShowBlank:
        return *enabled && cv.ShowsStock();
    case cmd::ShowCutModel:
        return *enabled && cv.ShowsCutModel();
    case cmd::Allowance:
        return *enabled && cv.IsAllowanceShown();
    default:
        return std::nullopt;
    }
}

}  // namespace quorel
