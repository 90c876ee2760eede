/*
 * Registers the section command, which opens the view's section dialog; it has no checked state.
 */
#include "cutting/view/section_command.h"

#include "cutting/view/solid_cut_view.h"

#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"

namespace cutting {

void SectionCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    commands.add(cmd::Section, {[&view] { view.Section().OnSection(); },
                                [&view] { return quorel::CuttingCommandEnabled(view, cmd::Section).value_or(false); }});
}

}  // namespace cutting
