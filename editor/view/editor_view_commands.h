#pragma once

// The editor view's own commands: the edit menu (undo, redo, cut, copy, paste, delete,
// select all) on this view's text, and printing it. Later editor command groups (find and replace, the
// editor's other commands) add theirs through CommandGroups<CQuorelView> the same way.

#include "docview/command_set.h"

namespace editor {

class CQuorelView;

void addEditCommands(quorel::CommandSet& commands, CQuorelView& view);
// Print, print preview and page set-up of this view's program.
void addPrintCommands(quorel::CommandSet& commands, CQuorelView& view);

}  // namespace editor
