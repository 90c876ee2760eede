#include "toolpath/ui/run_commands.h"

#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

#include <utility>

namespace toolpath {

void RunCommands(quorel::CommandSet& commands, SimuView& view)
{
    const std::pair<int, void (SimuView::*)()> handlers[] = {
        {cmd::RunForward, &SimuView::OnRunForward},   {cmd::RunBackward, &SimuView::OnRunBackward},
        {cmd::Pause, &SimuView::OnPause},             {cmd::StepForward, &SimuView::OnStepForward},
        {cmd::StepBack, &SimuView::OnStepBackward},   {cmd::SimulationSpeed, &SimuView::OnSpeed},
    };
    for (const auto& [id, handler] : handlers) {
        commands.add(id, {[&view, handler = handler] { (view.*handler)(); },
                          [&view, id = id] { return quorel::ToolpathCommandEnabled(view, id).value_or(false); }});
    }
}

}  // namespace toolpath
