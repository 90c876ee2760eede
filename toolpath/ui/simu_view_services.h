#pragma once

// What the tool-path view needs of the program around it, handed in by its maker so this
// folder includes nothing of the application shell or the editor view.

#include "docview/command_set.h"
#include "docview/frame_services.h"
#include "docview/program_view_roles.h"
#include "tools/tool_record.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class QLTriangles;
class QWidget;

namespace editor {
class CProgramText;
}

namespace toolpath {

class SimuView;

struct SimuViewServices {
    quorel::IAppServices& app;
    quorel::IFrameServices& frame;
    // The document's program, which a load interprets.
    const editor::CProgramText& program;
    // The document's part container (lives as long as the document).
    QLTriangles* part = nullptr;
    std::function<void(const QString& title)> setTitle;
    // The shortcut menu's commands go through the program's command route.
    std::function<bool(int id)> commandEnabled;
    std::function<void(int id)> executeCommand;
    // The application's current simulation tool, copied at the view's first show.
    std::function<tools::ToolRecord()> currentTool;
    // Tells the document's editor view about this view (at its first show: the editor is
    // not yet among the document's views when the maker runs).
    std::function<void(editor::ISimulationLink* link)> linkEditor;
    // The view's command set is filled by these when it is made.
    const quorel::CommandGroups<SimuView>& commandGroups;
    // Whether the system takes a file name of this length (an imported program's).
    std::function<bool(const QString& path)> validFileName = {};
    // The active document's tool-path view (the machining-time window computes on it);
    // unset: the view that opened the window.
    std::function<SimuView*()> activeView = {};
    // The document's editor view, which the move report follows; null without one.
    std::function<quorel::IProgramEditorView*()> editorView = {};
    // The tool dialogs' unit (true for millimetres) and the program folder whose Config/
    // they read; the tool library of the panel's type choice is read there too.
    std::function<bool()> isMetric = {};
    std::function<std::filesystem::path()> appFolder = {};
    // The gouge check's: the document's numbered tool list (library numbering) and its
    // part tolerance as a number.
    std::function<std::vector<tools::ToolRecord>()> toolList = {};
    std::function<double()> partTolerance = {};
    // Makes the view its frame's active view (after a load, and as the pick-path mode
    // starts), whether or not the window has the focus; unset: no frame to tell.
    std::function<void(QWidget* view)> activate = {};
};

}  // namespace toolpath
