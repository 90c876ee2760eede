/*
 * Gathers the tool-path view's command groups, from importing a program through view changes,
 * runs, tools and picking to the gouge check, into one set for SimuView.
 */
#include "toolpath/ui/simu_view_commands.h"

#include "toolpath/ui/gouge_commands.h"
#include "toolpath/ui/import_program_commands.h"
#include "toolpath/ui/layer_commands.h"
#include "toolpath/ui/panel_commands.h"
#include "toolpath/ui/pick_commands.h"
#include "toolpath/ui/query_commands.h"
#include "toolpath/ui/run_commands.h"
#include "toolpath/ui/screen_commands.h"
#include "toolpath/ui/simu_view.h"
#include "toolpath/ui/tool_commands.h"
#include "toolpath/ui/view_change_commands.h"

namespace toolpath {

// Builds a new set on each call, holding ten groups added in the order listed below.
quorel::CommandGroups<SimuView> SimuViewCommandGroups()
{
    quorel::CommandGroups<SimuView> groups;
    // Each group of the view's commands is added here as it is built.
    groups.add(ImportProgramCommands);
    groups.add(AddViewChangeCommands);
    groups.add(QueryCommands);
    groups.add(LayerCommands);
    groups.add(RunCommands);
    groups.add(ToolCommands);
    groups.add(ScreenCommands);
    groups.add(PanelCommands);
    groups.add(PickCommands);
    groups.add(GougeCommands);
    return groups;
}

}  // namespace toolpath
