#pragma once

// What the cutting view needs of the program around it, handed in by its maker so this
// folder includes nothing of the application shell or the editor.

#include "docview/command_set.h"
#include "docview/frame_services.h"
#include "nc/program_lines.h"
#include "platform/progress.h"
#include "tools/tool_record.h"

#include <QString>

#include <filesystem>

#include <functional>
#include <memory>
#include <vector>

class QLTriangles;
class QProgressBar;

namespace cutting {

class CSolidCutView;

struct SolidCutViewServices {
    quorel::IAppServices& app;
    quorel::IFrameServices& frame;
    // The editor's program as a load reads it: a snapshot taken when it is called; null
    // without an editor.
    std::function<std::unique_ptr<nc::ProgramLines>()> programLines;
    // The file path the editor keeps for its program.
    std::function<QString()> programPath;
    // The document's part container and tool list (both live as long as the document).
    QLTriangles* part = nullptr;
    const std::vector<tools::ToolRecord>* toolList = nullptr;
    // The application's default cutting tool, copied at the view's first show.
    std::function<tools::ToolRecord()> defaultTool;
    // The view's command set is filled by these when it is made.
    const quorel::CommandGroups<CSolidCutView>& commandGroups;
    // Called when the simulation ends (the frame clears the main frame's record of it).
    std::function<void()> ended;
    // The status bar's progress control, or null.
    std::function<QProgressBar*()> statusProgress = {};
    // The program's folder, whose Resource/ holds the dialogs' pictures.
    std::function<std::filesystem::path()> appFolder = {};
    // Progress on the status bar's control: shown while it lives, at 0 and hidden when it
    // goes unless keepShownWhenDone; reports from any thread. Empty or null: no bar.
    std::function<std::unique_ptr<platform::IProgress>(bool keepShownWhenDone)> makeStatusProgress = {};
};

}  // namespace cutting
