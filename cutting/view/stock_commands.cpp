/*
 * Adds the two stock box commands to the view's command set. Each calls the view's handler and is
 * enabled only when the cutting command rules return true; a missing answer counts as disabled.
 */
#include "cutting/view/stock_commands.h"

#include "cutting/view/solid_cut_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace cutting {

void StockCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    const auto enabled = [&view](int id) {
        return [&view, id] { return quorel::CuttingCommandEnabled(view, id).value_or(false); };
    };
    commands.add(cmd::StockCube, {[&view] { view.OnStockCube(); }, enabled(cmd::StockCube)});
    commands.add(cmd::StockFromPart, {[&view] { view.OnStockFromPart(); }, enabled(cmd::StockFromPart)});
}

}  // namespace cutting
