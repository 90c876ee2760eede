#pragma once

// What the editor view needs of the program around it: the program it shows (owned by
// the document: the text with its caret and selection, and the file's path), the file
// being opened, the settings it starts with and their folder, the document's title, the
// status bar, printing and the program's commands (the context menu runs them).
// The document supplies it from the application and the main frame; tests supply their own.

#include "editor/model/program_file_read.h"
#include "editor/model/text_editor.h"
#include "editor/print/print_services.h"
#include "settings/editor_settings.h"

#include <QString>

#include <filesystem>
#include <memory>

namespace editor {

class IEditorHost {
public:
    virtual ~IEditorHost() = default;
    // The program's text model; the view holds a reference for its whole life.
    virtual CTextEditor& Program() = 0;
    // The program file's full path; empty for an untitled program.
    virtual const QString& ProgramPath() const = 0;
    virtual void SetProgramPath(const QString& path) = 0;
    // The path every opening route stores before the document is made.
    virtual QString PendingOpenPath() const = 0;
    // The read of that file started before the window was built, if any (taken once).
    virtual std::unique_ptr<ProgramFileRead> TakeProgramFileRead() { return nullptr; }
    virtual const settings::EditorSettings& EditorSettings() const = 0;
    // The folder of Editor.ini, which the view's dialogs read and write.
    virtual std::filesystem::path ConfigFolder() const = 0;
    // DisTotalPath: the title shows the full path (else it stays empty).
    virtual bool DisplayTotalPath() const = 0;
    // The title of a new document.
    virtual QString DefaultFileName() const = 0;
    virtual void SetDocumentTitle(const QString& title) = 0;
    // Status bar pane 1.
    virtual void SetCaretStatusText(const QString& text) = 0;
    // A command of the program by id: whether it is enabled now, and running it as its
    // menu item would.
    virtual bool CommandEnabled(int id) const = 0;
    virtual void ExecuteCommand(int id) = 0;
    // Printers, print dialogs and the page set-up; without them printing finds no printer.
    virtual print::PrintServices PrintServices() const { return {}; }
};

}  // namespace editor
