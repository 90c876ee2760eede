/*
 * Registers the view's two gouge-check commands; each runs its SimuView handler and is enabled
 * only when the view's command rule says true, an unanswered rule counting as disabled.
 */
#include "toolpath/ui/gouge_commands.h"

#include "toolpath/ui/simu_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

#include <utility>

namespace toolpath {

void GougeCommands(quorel::CommandSet& commands, SimuView& view)
{
    const std::pair<int, void (SimuView::*)()> handlers[] = {
        {cmd::GougeCheck, &SimuView::OnGougeCheck},
        {cmd::GougeCheckSettings, &SimuView::OnGougeCheckSettings},
    };
    for (const auto& [id, handler] : handlers) {
        // The view is held by reference, so it must outlive the command set.
        commands.add(id, {[&view, handler = handler] { (view.*handler)(); },
                          [&view, id = id] { return quorel::ToolpathCommandEnabled(view, id).value_or(false); }});
    }
}

}  // namespace toolpath
