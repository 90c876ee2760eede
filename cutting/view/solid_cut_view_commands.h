#pragma once

// The command groups of the cutting view: one file per menu group in this folder, each
// added by one line in SolidCutViewCommandGroups (a group is a function
// void(quorel::CommandSet&, CSolidCutView&) that adds its ids with their handlers and
// enable rules). The program installs them with the view's maker; tests add groups of
// their own beside them.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

quorel::CommandGroups<CSolidCutView> SolidCutViewCommandGroups();

}  // namespace cutting
