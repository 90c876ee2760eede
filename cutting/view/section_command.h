#pragma once

// The cutting view's "截面" (33027): the section dialog, which cuts the shown stock open
// with a plane.

#include "docview/command_set.h"

namespace cutting {

class CSolidCutView;

void SectionCommands(quorel::CommandSet& commands, CSolidCutView& view);

}  // namespace cutting
