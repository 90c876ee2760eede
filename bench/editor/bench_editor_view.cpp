// The editor view's painting: one screen of a 5-million-line program, scrolled to its
// middle, in colour mode with line numbers, drawn into an off-screen image.

#include "cam_program.h"
#include "support/bench_support.h"

#include "editor/view/editor_host.h"
#include "editor/view/quorel_view.h"
#include "platform/gbk.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_editor";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class BenchHost final : public editor::IEditorHost {
public:
    BenchHost()
    {
        settings.textFont.height = -16;
        settings.textFont.faceName = platform::toGbk(QStringLiteral("新宋体"));
        settings.lineNumberFont = settings.textFont;
        settings.showLineNumbers = true;
        settings.editorBackground = settings::Colour::rgb(255, 255, 255);
        settings.lineNumberBackground = settings::Colour::rgb(230, 230, 230);
        settings.lineNumberColour = settings::Colour::rgb(0, 128, 128);
        for (std::size_t i = 0; i < settings.letterColours.size(); ++i) {
            settings.letterColours[i] = settings::Colour::rgb(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91), 128);
        }
    }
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
    settings::EditorSettings settings;
};

void BM_PaintScreenInTheMiddle(benchmark::State& state)
{
    application();
    const std::size_t lines = benchsupport::size(5'000'000, 50'000);
    const auto file = std::filesystem::temp_directory_path() / ("bench_editor_paint_" + std::to_string(std::random_device{}()) + ".nc");
    benchprogram::writeCamProgram(file, lines * 20);
    BenchHost host;
    host.pending = QString::fromStdString(file.string());
    editor::CQuorelView view(host);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 1024);
    view.show();
    view.OnInitialUpdate();
    const bool loaded = view.LoadFile();
    std::filesystem::remove(file);
    if (!loaded) {
        state.SkipWithError("load failed");
        return;
    }
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.DrawText(painter, image.rect());
    }
    state.counters["lines"] = view.GetLineCount();
    state.counters["rows_per_screen"] = image.height() / view.LineHeight();
    state.counters["line_height"] = view.LineHeight();
    state.counters["height"] = image.height();
}
BENCHMARK(BM_PaintScreenInTheMiddle)->Unit(benchmark::kMillisecond);

}  // namespace
