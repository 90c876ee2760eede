// The editor view's painting: one screen of a 5-million-line program, scrolled to its
// middle, in colour mode with line numbers, drawn into an off-screen image.

#include "bench_editor_host.h"
#include "cam_program.h"
#include "support/bench_support.h"

#include "editor/view/quorel_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

using benchsupport::application;
using benchsupport::BenchHost;

// The program is written by size in bytes, about 20 per move line, so its line count is
// approximate; the lines counter reports what the view actually loaded.
void BM_PaintScreenInTheMiddle(benchmark::State& state)
{
    application();
    const std::size_t lines = benchsupport::size(5'000'000, 50'000);
    const auto file = std::filesystem::temp_directory_path() / ("bench_editor_paint_" + std::to_string(std::random_device{}()) + ".nc");
    benchprogram::writeCamProgram(file, lines * 20);
    BenchHost host;
    host.pending = QString::fromStdString(file.string());
    editor::CQuorelView view(host);
    // Lets show() and the layout run without the window appearing on screen.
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
        // A fresh painter each iteration ends its painting when it goes out of scope, so every
        // sample is a complete paint of the same screen.
        view.DrawText(painter, image.rect());
    }
    state.counters["lines"] = view.GetLineCount();
    // Integer division: a 1000-pixel image with 16-pixel lines gives 62 rows.
    state.counters["rows_per_screen"] = image.height() / view.LineHeight();
    state.counters["line_height"] = view.LineHeight();
    state.counters["height"] = image.height();
}
BENCHMARK(BM_PaintScreenInTheMiddle)->Unit(benchmark::kMillisecond);

}  // namespace
