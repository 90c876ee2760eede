#pragma once

// What the editor benchmarks give the view around it: a program of their own, colour
// mode with line numbers in a 16-pixel font, and a status bar and title that go nowhere.

#include "editor/view/editor_host.h"
#include "platform/gbk.h"

#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace benchsupport {

inline std::unique_ptr<QApplication>& applicationHolder()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

// What must go before the application object: views kept from one benchmark to the next.
inline std::vector<std::function<void()>>& beforeApplicationEnds()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_editor";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication>& app = applicationHolder();
    if (!app) {
        app = std::make_unique<QApplication>(argc, argv);
    }
    return *app;
}

// Ends the application before main returns: left to the exit handlers, it would go after
// Qt's own globals, which a shown window's input devices still use.
inline void endApplication()
{
    for (const std::function<void()>& release : beforeApplicationEnds()) {
        release();
    }
    beforeApplicationEnds().clear();
    applicationHolder().reset();
}

// Colour mode with line numbers: the costlier way to paint, as users run it.
inline settings::EditorSettings benchEditorSettings()
{
    settings::EditorSettings settings;
    settings.textFont.height = -16;
    settings.textFont.faceName = platform::toGbk(QStringLiteral("新宋体"));
    settings.lineNumberFont = settings.textFont;
    settings.showLineNumbers = true;
    settings.editorBackground = settings::Colour::rgb(255, 255, 255);
    settings.lineNumberBackground = settings::Colour::rgb(230, 230, 230);
    settings.lineNumberColour = settings::Colour::rgb(0, 128, 128);
    for (std::size_t i = 0; i < settings.letterColours.size(); ++i) {
        settings.letterColours[i] =
            settings::Colour::rgb(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91), 128);
    }
    return settings;
}

class BenchHost final : public editor::IEditorHost {
public:
    editor::CTextEditor& Program() override { return program; }
    const QString& ProgramPath() const override { return path; }
    void SetProgramPath(const QString& p) override { path = p; }
    QString PendingOpenPath() const override { return pending; }
    const settings::EditorSettings& EditorSettings() const override { return settings; }
    bool DisplayTotalPath() const override { return true; }
    QString DefaultFileName() const override { return {}; }
    void SetDocumentTitle(const QString&) override {}
    void SetCaretStatusText(const QString&) override {}
    std::filesystem::path ConfigFolder() const override { return {}; }
    bool CommandEnabled(int) const override { return false; }
    void ExecuteCommand(int) override {}

    editor::CTextEditor program;
    QString path;
    QString pending;
    settings::EditorSettings settings = benchEditorSettings();
};

}  // namespace benchsupport
