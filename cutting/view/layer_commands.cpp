#include "cutting/view/layer_commands.h"

#include "cutting/view/solid_cut_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace cutting {

void LayerCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    const auto add = [&commands, &view](int id, std::function<void()> toggle) {
        commands.add(id, {std::move(toggle),
                          [&view, id] { return quorel::CuttingCommandEnabled(view, id).value_or(false); },
                          [&view, id] { return quorel::CuttingCommandChecked(view, id).value_or(false); }});
    };
    add(cmd::ShowBlank, [&view] { view.SetShowBlank(!view.ShowsStock()); });
    add(cmd::ShowPart, [&view] { view.SetShowPart(!view.ShowsPart()); });
    add(cmd::ShowCutModel, [&view] { view.SetShowCutStock(!view.ShowsCutModel()); });
}

}  // namespace cutting
