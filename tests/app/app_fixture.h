#pragma once

// A started program on a folder of its own: Config/ files written by the test, a lock
// folder, message boxes answered by the test, and documents made by a small template
// whose views play the editor and the tool-path view.

#include "app/document_template.h"
#include "app/main_frame.h"
#include "app/quorel_app.h"
#include "docview/command_ids.h"
#include "docview/program_view_roles.h"

#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

class EditorView : public QWidget, public quorel::IProgramEditorView {
public:
    void ShowCaretPosition() override { ++caretShown; }
    void SelectLine(int) override {}
    void SyncCaret() override {}
    int caretShown = 0;
};

class SimulationView : public QWidget, public quorel::IToolpathRunControl {
public:
    // keepRunning false stops a running view, and true never restarts a stopped one. Each call is
    // counted either way.
    void SetRunFlag(bool keepRunning) override { running = running && keepRunning; ++stopRequests; }
    bool IsRunning() const override { return running; }
    void StopAndHidePanels() override { calls.push_back("StopAndHidePanels"); }
    void CloseMeasureWindows(int keep) override { calls.push_back("CloseMeasureWindows(" + std::to_string(keep) + ")"); }
    bool running = false;
    std::vector<std::string> calls;
    int stopRequests = 0;
};

class Document : public quorel::IQuorelDocument {
public:
    std::vector<QWidget*> Views() const override { return {editor, simulation}; }
    // Records the path the application has pending at the moment it asks the document to load.
    void LoadProgramText() override { loadedFrom = quorel::CQuorelApp::instance()->PendingOpenPath(); }
    bool OnFileSave() override
    {
        ++saves;
        return true;
    }
    EditorView* editor = nullptr;
    SimulationView* simulation = nullptr;
    QString loadedFrom;
    int saves = 0;
};

class DocumentTemplate : public quorel::IDocumentTemplate {
public:
    quorel::IQuorelDocument* OpenDocumentFile(const QString& path) override
    {
        opened.push_back(path);
        auto frameWidget = std::make_unique<QWidget>();
        auto document = std::make_unique<Document>();
        document->editor = new EditorView;
        document->simulation = new SimulationView;
        auto* layout = new QVBoxLayout(frameWidget.get());
        layout->addWidget(document->editor);
        layout->addWidget(document->simulation);
        QMdiArea* area = quorel::CQuorelApp::instance()->MainFrame()->MdiArea();
        // The subwindow takes ownership of the frame widget, and the views belong to it through
        // the layout. Only the Document itself is owned by m_documents. The returned pointer stays
        // valid until CloseAllDocuments.
        QMdiSubWindow* frame = area->addSubWindow(frameWidget.release());
        frame->show();
        area->setActiveSubWindow(frame);
        Document* raw = document.get();
        m_documents.emplace(frame, std::move(document));
        return raw;
    }
    std::vector<quorel::IQuorelDocument*> Documents() const override
    {
        std::vector<quorel::IQuorelDocument*> all;
        for (const auto& [frame, document] : m_documents) {
            all.push_back(document.get());
        }
        return all;
    }
    quorel::IQuorelDocument* DocumentOfFrame(QMdiSubWindow* frame) const override
    {
        const auto it = m_documents.find(frame);
        return it == m_documents.end() ? nullptr : it->second.get();
    }
    bool CloseAllDocuments() override
    {
        for (auto& [frame, document] : m_documents) {
            // Deleting a subwindow also deletes its views, after which the map's keys dangle, so
            // the map is cleared at once.
            delete frame;
        }
        m_documents.clear();
        ++closeAllCalls;
        return true;
    }
    // Null unless exactly one document is open.
    Document* only() const { return m_documents.size() == 1 ? m_documents.begin()->second.get() : nullptr; }

    std::vector<QString> opened;
    int closeAllCalls = 0;

private:
    std::map<QMdiSubWindow*, std::unique_ptr<Document>> m_documents;
};

class AppTest : public testing::Test {
protected:
    // Clears the settings stored under the program's key so a test does not see what an earlier
    // test stored there.
    AppTest() { QSettings(quorel::CQuorelApp::kRegistryKey, QStringLiteral("Quorel")).clear(); }
    // Tests that end the instance themselves get a second ExitInstance call here.
    ~AppTest() override { app().ExitInstance(); }

    static quorel::CQuorelApp& app() { return *quorel::CQuorelApp::instance(); }
    quorel::CMainFrame& frame() { return *app().MainFrame(); }

    // Writes Config/<name> of the program's folder.
    void writeConfig(std::string_view name, std::string_view bytes)
    {
        appFolder.write("Config/" + std::string(name), bytes);
    }
    std::string readConfig(std::string_view name) { return appFolder.read("Config/" + std::string(name)); }

    // What a test puts in place of the subsystems that register with the application.
    struct Subsystems {
        quorel::CQuorelApp::CommMonitorFactory createCommMonitor;
        std::function<void()> machineSettings;
    };

    bool start(const QStringList& arguments = {}, Subsystems services = {})
    {
        // documents is set only once the application calls the factory, so it stays null if start
        // never gets that far.
        app().SetDocumentTemplateFactory([this] {
            auto made = std::make_unique<DocumentTemplate>();
            documents = made.get();
            return made;
        });
        app().SetCommMonitorFactory(services.createCommMonitor);
        // The groups are reset so that a machine settings command exists only in tests that pass
        // one.
        app().FrameCommandGroups() = {};
        if (services.machineSettings) {
            app().FrameCommandGroups().add([run = services.machineSettings](quorel::CommandSet& commands, quorel::CMainFrame&) {
                commands.add(cmd::MachineSettings, {run, {}, {}});
            });
        }
        return app().InitInstance({appFolder.path(), lockFolder.path()}, QStringList{"quorel"} + arguments);
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : messages) {
            texts << m.text;
        }
        return texts;
    }

    testsupport::TempDir appFolder;
    testsupport::TempDir lockFolder;
    DocumentTemplate* documents = nullptr;
    std::vector<platform::ui::MessageRequest> messages;
    // Yes to every question, OK to everything else, unless a test says otherwise.
    std::function<int(const platform::ui::MessageRequest&)> answer = [](const platform::ui::MessageRequest& r) {
        return r.standardButtons.testFlag(QMessageBox::Yes) ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
    };
    // Declared last so that messages and answer are built before it and destroyed after it.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages.push_back(request);
        return answer(request);
    }};
};

}  // namespace apptest
