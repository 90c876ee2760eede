/*
 * Registers the frame's four simulation commands (start and end of the tool-path and cutting
 * simulations) in a command set, each running the matching frame handler.
 */
#include "app/frame/child_frame_commands.h"

#include "app/frame/child_frame.h"

#include "docview/command_ids.h"

namespace quorel {

void addChildFrameCommands(CommandSet& commands, CChildFrame& frame)
{
    const auto add = [&commands, &frame](int id, void (CChildFrame::*run)()) {
        // Enabled only when the frame's rule says so: a command with no rule, or whose view is
        // missing, reads as disabled through value_or(false).
        commands.add(id, {[&frame, run] { (frame.*run)(); },
                          [&frame, id] { return frame.CommandEnabled(id).value_or(false); },
                          {}});
    };
    add(cmd::StartSimulation, &CChildFrame::OnStartSimulation);
    add(cmd::EndSimulation, &CChildFrame::OnEndSimulation);
    add(cmd::StartCutting, &CChildFrame::OnStartCutting);
    add(cmd::EndCutting, &CChildFrame::OnEndCutting);
}

}  // namespace quorel
