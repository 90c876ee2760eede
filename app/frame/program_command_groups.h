#pragma once

// The command groups registered for the holders of a program's child frame (its editor
// view, its document and the frame itself) and the makers of its simulation views. A subsystem that adds commands to one of them
// registers its group once at start-up (main.cpp); every frame made later applies it.

#include "app/frame/view_factories.h"

#include "docview/command_set.h"

namespace editor {
class CQuorelView;
}

namespace quorel {

class CChildFrame;
class CQuorelDoc;

struct ProgramCommandGroups {
    CommandGroups<editor::CQuorelView> editorView;
    CommandGroups<CQuorelDoc> document;
    CommandGroups<CChildFrame> frame;
    // The simulation columns' views.
    SimulationViewFactories views;
};

}  // namespace quorel
