#pragma once

// The commands of the "NC功能" menu on an editor view: go to a line, and the functions
// that rewrite the whole program (line numbers, spaces, case, translate, rotate, mirror,
// feed and spindle). Each asks its dialog, records the text for undo (or, on a long
// program, asks before it clears the history), runs under the wait cursor and leaves the
// caret at the start. All are enabled while the program has lines. Redo of a recorded
// function runs it again with the recorded parameters.

#include "docview/command_set.h"

#include <filesystem>
#include <functional>

namespace nc {
class CNcInterpreter;
}

namespace editor {
class CQuorelView;
}

namespace editor::ncfunctions {

// What the commands take from the application.
struct NcFunctionServices {
    // The controller definition the transforms read their words from (may be null).
    std::function<const nc::CNcInterpreter*()> interpreter;
    // DecimalDot: the program writes ',' as the decimal separator.
    std::function<bool()> decimalComma;
    // The folder of Quorel.ini (the number format) and Editor.ini (the prompt flag).
    std::filesystem::path configFolder;
    // The prompt's "先保存再执行": saves the view's document.
    std::function<void()> saveDocument;
};

void addNcFunctionCommands(quorel::CommandSet& commands, CQuorelView& view, NcFunctionServices services);

}  // namespace editor::ncfunctions
