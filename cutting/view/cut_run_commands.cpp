/*
 * Registers the four run commands on the set. Each one acts through the view and is enabled only
 * when the shared cutting rule answers true for its id; a missing answer counts as disabled.
 */
#include "cutting/view/cut_run_commands.h"

#include "cutting/view/solid_cut_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace cutting {

void CutRunCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    const auto add = [&commands, &view](int id, std::function<void()> run) {
        commands.add(id, {std::move(run), [&view, id] { return quorel::CuttingCommandEnabled(view, id).value_or(false); },
                          {}});
    };
    add(cmd::StartCut, [&view] { view.CutRuns().OnStartCut(); });
    add(cmd::StopCut, [&view] { view.CutRuns().OnStopCut(); });
    add(cmd::ResetCut, [&view] { view.ResetCut(); });
    add(cmd::CuttingSpeed, [&view] { view.CutRuns().OnCuttingSpeed(); });
}

}  // namespace cutting
