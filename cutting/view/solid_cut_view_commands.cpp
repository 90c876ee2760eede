/*
 * Collects the cutting view's command groups, each a function from its own header, into one
 * CommandGroups object and returns it for installing.
 */
#include "cutting/view/solid_cut_view_commands.h"

#include "cutting/view/cut_run_commands.h"
#include "cutting/view/cut_settings_commands.h"
#include "cutting/view/layer_commands.h"
#include "cutting/view/program_manager_command.h"
#include "cutting/view/section_command.h"
#include "cutting/view/query_commands.h"
#include "cutting/view/solid_cut_view.h"
#include "cutting/view/stock_commands.h"
#include "cutting/view/tool_commands.h"
#include "cutting/view/view_change_commands.h"

namespace cutting {

// Builds a fresh collection on each call and returns it by value, so each caller gets its own copy
// and can add further groups to it.
quorel::CommandGroups<CSolidCutView> SolidCutViewCommandGroups()
{
    quorel::CommandGroups<CSolidCutView> groups;
    // Each group of the view's commands is added here as it is built.
    groups.add(StockCommands);
    groups.add(ProgramManagerCommands);
    groups.add(CutSettingsCommands);
    groups.add(LayerCommands);
    groups.add(ViewChangeCommands);
    groups.add(ToolCommands);
    groups.add(SectionCommands);
    groups.add(CutRunCommands);
    groups.add(QueryCommands);
    return groups;
}

}  // namespace cutting
