/*
 * Registers the part import and part operation commands on the document, each enabled only as the
 * cutting frame view's rule allows.
 */
#include "app/doc/cutting_part_commands.h"

#include "app/doc/quorel_doc.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "docview/simulation_view_roles.h"

namespace quorel {

namespace {

bool enabledByTheView(const CQuorelDoc& doc, int id)
{
    const auto* view = doc.FindView<ICuttingFrameView>();
    // No cutting view, or a rule that gives no answer for the id, leaves the command disabled.
    return view != nullptr && CuttingCommandEnabled(*view, id).value_or(false);
}

}  // namespace

void CuttingPartCommands(CommandSet& commands, CQuorelDoc& doc)
{
    // The lambdas keep a reference to the document, which must outlive the command set.
    commands.add(cmd::CutImportPart, {[&doc] { doc.OnImportPart(); },
                                      [&doc] { return enabledByTheView(doc, cmd::CutImportPart); }});
    commands.add(cmd::CutPartOperation, {[&doc] { doc.OnPartOperation(); },
                                         [&doc] { return enabledByTheView(doc, cmd::CutPartOperation); }});
}

}  // namespace quorel
