/*
 * Registers the shared view-change commands with handlers that forward to SimuView, and an enabled
 * test that asks ToolpathCommandEnabled with the view and command id, where no answer counts as
 * disabled.
 */
#include "toolpath/ui/view_change_commands.h"

#include "toolpath/ui/simu_view.h"

#include "controls/gl/view_change_commands.h"
#include "docview/simulation_command_rules.h"

namespace toolpath {

void AddViewChangeCommands(quorel::CommandSet& commands, SimuView& view)
{
    controls::AddViewChangeCommands(
        commands,
        {[&view](controls::StandardView standard) { view.OnStandardView(standard); }, [&view] { view.OnFit(); },
         [&view] { view.OnDynamicRotate(); }, [&view] { view.OnDynamicPan(); }, [&view] { view.OnDynamicZoom(); },
         [&view] { view.OnZoomWindow(); }},
        [&view](int id) { return quorel::ToolpathCommandEnabled(view, id).value_or(false); });
}

}  // namespace toolpath
