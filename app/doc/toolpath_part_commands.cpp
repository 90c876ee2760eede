/*
 * Adds the part-operation and part-import commands to a command set; each one runs its handler on
 * the document it was added with, and is enabled only when that document holds a tool-path view
 * whose rule enables the command id.
 */
#include "app/doc/toolpath_part_commands.h"

#include "app/doc/quorel_doc.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "docview/simulation_view_roles.h"

namespace quorel {

namespace {

// No tool-path view, or a rule that gives no answer for the id, leaves the command disabled.
bool enabledByTheView(const CQuorelDoc& doc, int id)
{
    const auto* view = doc.FindView<IToolpathFrameView>();
    return view != nullptr && ToolpathCommandEnabled(*view, id).value_or(false);
}

}  // namespace

void ToolpathPartCommands(CommandSet& commands, CQuorelDoc& doc)
{
    commands.add(cmd::SimPartOperation, {[&doc] { doc.OnPartOperation(); },
                                         [&doc] { return enabledByTheView(doc, cmd::SimPartOperation); }});
    commands.add(cmd::SimImportPart, {[&doc] { doc.OnImportPart(); },
                                      [&doc] { return enabledByTheView(doc, cmd::SimImportPart); }});
}

}  // namespace quorel
