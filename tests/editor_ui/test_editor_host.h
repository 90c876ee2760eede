#pragma once

// An editor host for view tests: the pending open path, settings and display options the
// test sets, and the title and status texts the view gave back.

#include "editor/view/editor_host.h"

#include <QList>
#include <QString>

class TestEditorHost : public editor::IEditorHost {
public:
    editor::CTextEditor& Program() override { return program; }
    const QString& ProgramPath() const override { return path; }
    void SetProgramPath(const QString& p) override { path = p; }
    QString PendingOpenPath() const override { return pendingPath; }
    const settings::EditorSettings& EditorSettings() const override { return settings; }
    bool DisplayTotalPath() const override { return displayTotalPath; }
    QString DefaultFileName() const override { return defaultFileName; }
    void SetDocumentTitle(const QString& text) override { title = text; }
    void SetCaretStatusText(const QString& text) override { status = text; }
    std::filesystem::path ConfigFolder() const override { return configFolder; }
    bool CommandEnabled(int id) const override { return !disabledCommands.contains(id); }
    void ExecuteCommand(int id) override { executed << id; }

    editor::CTextEditor program;
    QString path;
    QString pendingPath;
    settings::EditorSettings settings;
    bool displayTotalPath = true;
    QString defaultFileName = QStringLiteral("Quorel1");
    QString title;
    QString status;
    std::filesystem::path configFolder;
    QList<int> disabledCommands;
    QList<int> executed;
};
