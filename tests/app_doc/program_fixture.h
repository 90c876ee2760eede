#pragma once

// The program started on a folder of its own with the real document template: programs
// open into documents with child frames and editor views; message boxes and the save
// dialog are answered by the test.

#include "app/doc/part_document_commands.h"
#include "app/doc/quorel_doc.h"
#include "app/frame/child_frame.h"
#include "app/frame/program_doc_template.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"

#include "editor/view/quorel_view.h"
#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QMdiArea>
#include <QSettings>
#include <gtest/gtest.h>

namespace doctest {

class ProgramTest : public testing::Test {
protected:
    ProgramTest() { QSettings(quorel::CQuorelApp::kRegistryKey, QStringLiteral("Quorel")).clear(); }
    ~ProgramTest() override { app().ExitInstance(); }

    static quorel::CQuorelApp& app() { return *quorel::CQuorelApp::instance(); }

    // Starts the program with the given Quorel.ini section text and command line.
    bool start(std::string_view generalSettings = "", const QStringList& arguments = {})
    {
        appFolder.write("Config/Quorel.ini", std::string("[Setting]\r\n") + std::string(generalSettings));
        quorel::InstallProgramDocTemplate(app(), [this](quorel::CProgramDocTemplate& made) {
            documents = &made;
            // The document command groups main.cpp registers.
            made.CommandGroups().document.add(&quorel::addPartDocumentCommands);
            made.SetSavePathChooser([this](const QString& folder) {
                saveDialogFolders << folder;
                return chosenSavePath;
            });
        });
        const bool started = app().InitInstance({appFolder.path(), lockFolder.path()}, QStringList{"quorel"} + arguments);
        messages.clear();
        return started;
    }

    QString file(std::string_view name, std::string_view bytes)
    {
        return QString::fromStdString(appFolder.write(name, bytes).string());
    }
    QString path(std::string_view name) const { return QString::fromStdString((appFolder / name).string()); }

    quorel::CQuorelDoc* activeDocument() const { return dynamic_cast<quorel::CQuorelDoc*>(app().ActiveDocument()); }
    editor::CQuorelView* activeEditor() const
    {
        quorel::CQuorelDoc* document = activeDocument();
        return document != nullptr ? document->EditorView() : nullptr;
    }

    testsupport::TempDir appFolder;
    testsupport::TempDir lockFolder;
    quorel::CProgramDocTemplate* documents = nullptr;
    QString chosenSavePath;
    QStringList saveDialogFolders;
    QStringList messages;
    int answer = QMessageBox::Yes;
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        return request.standardButtons.testFlag(QMessageBox::Yes) ? answer : int(QMessageBox::Ok);
    }};
};

}  // namespace doctest
