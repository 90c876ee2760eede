/*
 * Registers the view's path-pick and program-pick commands. Each runs the view's handler and is
 * enabled and checked by the shared tool-path command rules, and a rule that gives no answer
 * counts as false.
 */
#include "toolpath/ui/pick_commands.h"

#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace toolpath {

void PickCommands(quorel::CommandSet& commands, SimuView& view)
{
    commands.add(cmd::PickPath,
                 {[&view] { view.OnPickPath(); },
                  // The mode reads the frame the view has drawn: none before the first paint.
                  [&view] { return quorel::ToolpathCommandEnabled(view, cmd::PickPath).value_or(false) && view.HasPainted(); },
                  [&view] { return quorel::ToolpathCommandChecked(view, cmd::PickPath).value_or(false); }});
    // Unlike path picking, program picking does not wait for a painted frame.
    commands.add(cmd::PickProgram,
                 {[&view] { view.OnPickProgram(); },
                  [&view] { return quorel::ToolpathCommandEnabled(view, cmd::PickProgram).value_or(false); },
                  [&view] { return quorel::ToolpathCommandChecked(view, cmd::PickProgram).value_or(false); }});
}

}  // namespace toolpath
