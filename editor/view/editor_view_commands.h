#pragma once

// The editor view's own commands: the edit menu (undo, redo, cut, copy, paste, delete,
// select all, find, replace) on this view's text, printing it, and the view menu's editor
// commands (font, background, word colours, line numbers, statistics). Later editor
// command groups add theirs through CommandGroups<CQuorelView> the same way.

#include "docview/command_set.h"

namespace editor {

class CQuorelView;

void addEditCommands(quorel::CommandSet& commands, CQuorelView& view);
// Print, print preview and page set-up of this view's program.
void addPrintCommands(quorel::CommandSet& commands, CQuorelView& view);

}  // namespace editor
