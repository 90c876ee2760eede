/*
 * Registers the four layer commands in the command set. Each command pairs a LayerStepper handler,
 * called on the view's stepper, with an enabled check that asks the simulation command rules about
 * the view.
 */
#include "toolpath/ui/layer_commands.h"

#include "toolpath/ui/layer_stepper.h"
#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

#include <utility>

namespace toolpath {

void LayerCommands(quorel::CommandSet& commands, SimuView& view)
{
    LayerStepper& layers = view.Layers();
    const std::pair<int, void (LayerStepper::*)()> handlers[] = {
        {cmd::ForwardByLayer, &LayerStepper::OnLayerForward},
        {cmd::BackByLayer, &LayerStepper::OnLayerBackward},
        {cmd::BackToStart, &LayerStepper::OnGoToStart},
        {cmd::ForwardToEnd, &LayerStepper::OnGoToEnd},
    };
    for (const auto& [id, handler] : handlers) {
        // The loop variables go into the lambdas through init-captures. A rules answer that is
        // empty counts as disabled.
        commands.add(id, {[&layers, handler = handler] { (layers.*handler)(); },
                          [&view, id = id] { return quorel::ToolpathCommandEnabled(view, id).value_or(false); }});
    }
}

}  // namespace toolpath
