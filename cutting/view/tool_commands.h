#pragma once

// The cutting view's "刀具" group: "当前刀具和夹头" (32995) edits the tool the next cut
// starts with, "刀具库" (32996) manages the tool library.

#include "docview/command_set.h"

#include "tools/ui/tool_page_services.h"

namespace cutting {

class CSolidCutView;

void ToolCommands(quorel::CommandSet& commands, CSolidCutView& view);

// The tool dialogs' services from the view: its tool, the unit and the program's folder.
tools::ui::ToolPageServices ToolDialogServices(const CSolidCutView& view);

// 32995: the dialog on a copy of the view's tool; after a cut only when the reset is
// agreed to, and then the cut is reset. A tool the cutting check refuses changes nothing.
void OnToolAndHolder(CSolidCutView& view);
// 32996: the tool library, modal; the view takes nothing from it.
void OnToolLibrary(const CSolidCutView& view);

}  // namespace cutting
