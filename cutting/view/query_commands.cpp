/*
 * Registers the four query commands, each passing its own id to the query dialog, and the
 * allowance toggle, which alone reports a checked state.
 */
#include "cutting/view/query_commands.h"

#include "cutting/view/solid_cut_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace cutting {

void QueryCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    const auto enabled = [&view](int id) {
        // Each id gets its own callback with the id captured by value; an empty rule answer
        // disables the command.
        return [&view, id] { return quorel::CuttingCommandEnabled(view, id).value_or(false); };
    };
    for (const int id : {cmd::QueryPoint, cmd::QueryDistance, cmd::QueryArea, cmd::QueryVolume}) {
        commands.add(id, {[&view, id] { view.Queries().OnQuery(id); }, enabled(id), {}});
    }
    commands.add(cmd::Allowance,
                 {[&view] { view.OnAllowance(); }, enabled(cmd::Allowance),
                  [&view] { return quorel::CuttingCommandChecked(view, cmd::Allowance).value_or(false); }});
}

}  // namespace cutting
