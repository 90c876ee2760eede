/*
 * Registers the six run commands. Each command calls a RunController member, and each one's
 * enabled state comes from the shared tool-path rules.
 */
#include "toolpath/ui/run_commands.h"

#include "toolpath/ui/run_controller.h"
#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

#include <utility>

namespace toolpath {

void RunCommands(quorel::CommandSet& commands, SimuView& view)
{
    RunController& runs = view.Runs();
    const std::pair<int, void (RunController::*)()> handlers[] = {
        {cmd::RunForward, &RunController::OnRunForward}, {cmd::RunBackward, &RunController::OnRunBackward},
        {cmd::Pause, &RunController::OnPause},           {cmd::StepForward, &RunController::OnStepForward},
        {cmd::StepBack, &RunController::OnStepBackward}, {cmd::SimulationSpeed, &RunController::OnSpeed},
    };
    for (const auto& [id, handler] : handlers) {
        // Structured bindings are copied into init-captures. The lambdas keep references to the
        // view and its controller, which must outlive the command set's use of them.
        commands.add(id, {[&runs, handler = handler] { (runs.*handler)(); },
                          [&view, id = id] { return quorel::ToolpathCommandEnabled(view, id).value_or(false); }});
    }
}

}  // namespace toolpath
