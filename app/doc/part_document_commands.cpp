/*
 * Registers the document's save-part command with a handler that calls OnSavePart and an enabled
 * test that asks the simulation command rules.
 */
#include "app/doc/part_document_commands.h"

#include "app/doc/quorel_doc.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "docview/simulation_view_roles.h"

namespace quorel {

void addPartDocumentCommands(CommandSet& commands, CQuorelDoc& document)
{
    commands.add(cmd::SavePart, {[&document] { document.OnSavePart(); },
                                 [&document] {
                                     const auto* toolpath = document.FindView<IToolpathFrameView>();
                                     // No tool-path frame view, or no answer from the rules
                                     // (nullopt), leaves the command disabled.
                                     return toolpath != nullptr &&
                                            ToolpathCommandEnabled(*toolpath, cmd::SavePart).value_or(false);
                                 },
                                 {}});
}

}  // namespace quorel
