/*
 * Registers save, save as and tool list on the document, with enable rules taken from the
 * tool-path and cutting views where the document has them.
 */
#include "app/doc/document_commands.h"

#include "app/doc/quorel_doc.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "docview/simulation_view_roles.h"

namespace quorel {
namespace {

// Saving waits while the tool-path simulation runs.
bool toolpathIdle(const CQuorelDoc& document, int id)
{
    const auto* toolpath = document.FindView<IToolpathFrameView>();
    // Unlike the cutting part commands, a missing tool-path view or a rule with no answer leaves
    // saving enabled.
    return toolpath == nullptr || ToolpathCommandEnabled(*toolpath, id).value_or(true);
}

// The tool list needs a simulation that has loaded the program (the tool path not running).
bool toolListAvailable(const CQuorelDoc& document)
{
    const auto* toolpath = document.FindView<IToolpathFrameView>();
    const auto* cutting = document.FindView<ICuttingFrameView>();
    // If either view is missing there is nothing to wait for, so the tool list stays available.
    if (toolpath == nullptr || cutting == nullptr) {
        return true;
    }
    // E.g. a loaded but running tool path is refused unless the cutting simulation is loaded.
    return (toolpath->IsSimulationLoaded() && !toolpath->IsRunning()) || cutting->IsSimulationLoaded();
}

}  // namespace

void addDocumentCommands(CommandSet& commands, CQuorelDoc& document)
{
    // The third member of each entry is left empty.
    commands.add(cmd::FileSave, {[&document] { document.OnFileSave(); }, [&document] { return toolpathIdle(document, cmd::FileSave); }, {}});
    commands.add(cmd::FileSaveAs,
                 {[&document] { document.OnFileSaveAs(); }, [&document] { return toolpathIdle(document, cmd::FileSaveAs); }, {}});
    commands.add(cmd::ToolList,
                 {[&document] { document.OnToolList(); }, [&document] { return toolListAvailable(document); }, {}});
}

}  // namespace quorel
