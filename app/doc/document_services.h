#pragma once

// What a document uses of the program around it, given when it is made: the settings it
// reads (and the save-as folder it updates), the file being opened, the status bar, and
// the dialogs it opens. The application fills it; tests fill it with their own answers.

#include "app/doc/part_choices.h"
#include "app/doc/part_io_status.h"

#include "editor/model/program_file_read.h"
#include "editor/print/print_services.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/path_settings.h"

#include <QString>

#include <filesystem>

#include <functional>
#include <memory>
#include <string>

namespace quorel {

class CQuorelDoc;

struct DocumentServices {
    const settings::GeneralSettings* general = nullptr;
    const settings::EditorSettings* editor = nullptr;
    // SaveASPath; save-as keeps its chosen folder here for the rest of the run.
    settings::PathSettings* paths = nullptr;
    // PartTolerance and CuttingMode as the application holds them.
    std::string partTolerance;
    bool cuttingMode = false;

    std::function<QString()> pendingOpenPath;
    // The read of that file started before the document was made, if any.
    std::function<std::unique_ptr<editor::ProgramFileRead>()> takeProgramFileRead;
    // Status bar pane 1.
    std::function<void(const QString&)> setCaretStatusText;
    // The folder of the settings files.
    std::filesystem::path configFolder;
    // The program's commands by id (the editor's context menu runs them).
    std::function<bool(int)> commandEnabled;
    std::function<void(int)> executeCommand;
    // The save dialog opened in folder: the chosen path, empty when cancelled.
    std::function<QString(const QString& folder)> chooseSavePath;
    // The tool list and part-operations dialogs, run modally for the document.
    std::function<void(CQuorelDoc&)> runToolListDialog;
    std::function<void(CQuorelDoc&)> runPartOperationDialog;
    // The part import dialog of a document and the save-part dialog, and where the part
    // import and export show their progress.
    std::function<PartImportDialog(CQuorelDoc&)> partImportDialog;
    PartExportDialog partExportDialog;
    std::function<PartIoStatus()> partIoStatus;
    // Printers, print dialogs and the program's page set-up, for the editor view.
    editor::print::PrintServices printing;
};

// The save dialog: default extension nc, overwrite prompt, the program file filters.
QString chooseSavePathWithDialog(const QString& folder);

}  // namespace quorel
