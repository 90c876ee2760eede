/*
 * Registers the view's two tool commands on its command set: each runs its view handler and is
 * enabled when ToolpathCommandEnabled says so for its id, with no answer counting as disabled.
 */
#include "toolpath/ui/tool_commands.h"

#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace toolpath {

void ToolCommands(quorel::CommandSet& commands, SimuView& view)
{
    const auto enabled = [&view](int id) {
        return [&view, id] { return quorel::ToolpathCommandEnabled(view, id).value_or(false); };
    };
    commands.add(cmd::SimToolAndHolder, {[&view] { view.OnCurrentToolAndHolder(); }, enabled(cmd::SimToolAndHolder)});
    commands.add(cmd::SimToolLibrary, {[&view] { view.OnToolLibrary(); }, enabled(cmd::SimToolLibrary)});
}

}  // namespace toolpath
