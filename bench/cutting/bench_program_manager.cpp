// Adding a program to the program manager: a CAM-style program file of a million lines
// (feed moves in X, Y and Z, arcs every seventeenth line) through the factory definition,
// from the chosen file to the filled row, as the dialog does it (read and cut into lines,
// then interpreted, on its worker). Reports lines per second for reading with cutting and
// for interpreting (each phase timed on the UI thread from the row's appearance), the
// longest the UI thread was kept from its events (an input would wait that long), and the
// process's peak resident set over one add.
#include "cutting/dialogs/program_manager_dlg.h"

#include "controls/widgets/report_lists.h"
#include "nc/controller_parser.h"
#include "nc/factory_controller.h"
#include "platform/ui/message_box.h"

#include "support/bench_support.h"
#include "support/fresh_process.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTickMs = 5;
constexpr double kTickSeconds = kTickMs / 1e3;

void appendCoordinate(std::string& text, char letter, int thousandths)
{
    char buffer[24];
    text += ' ';
    text += letter;
    if (thousandths < 0) {
        text += '-';
        thousandths = -thousandths;
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, thousandths / 1000);
    text.append(buffer, end);
    text += '.';
    end = std::to_chars(buffer, buffer + sizeof buffer, 1000 + thousandths % 1000).ptr;
    text.append(buffer + 1, end);
}

void writeProgram(const std::filesystem::path& path, std::size_t lineCount)
{
    std::string text;
    text.reserve(lineCount * 36);
    text += "%\r\nG90 G17 G40 G49 G80 T1 M6\r\nG0 X0. Y0. Z50. S12000 M3\r\n";
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % 100000);
    };
    int x = 0;
    int y = 0;
    for (std::size_t n = 3; n + 2 < lineCount; ++n) {
        if (n % 17 == 0) {
            x += 5000;
            text += n % 2 ? "G2" : "G3";
            appendCoordinate(text, 'X', x);
            appendCoordinate(text, 'Y', y);
            text += " R5.";
        } else {
            x = next() - 50000;
            y = next() - 50000;
            text += "G1";
            appendCoordinate(text, 'X', x);
            appendCoordinate(text, 'Y', y);
            appendCoordinate(text, 'Z', -(next() % 5000));
            if (n % 10 == 0) {
                text += " F1500.";
            }
        }
        text += "\r\n";
    }
    text += "M30\r\n%\r\n";
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void BM_ProgramManagerAdd(benchmark::State& state)
{
    const std::size_t lineCount = benchsupport::size(1'000'000, 2'000);
    benchsupport::TempFolder folder("quorel_bench_program_manager");
    const std::filesystem::path program = folder.path() / "program.nc";
    writeProgram(program, lineCount);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.path().string()));

    auto definition = std::make_shared<nc::ControllerModel>();
    if (!nc::ParseControllerText(nc::FactoryControllerFile(), *definition)) {
        state.SkipWithError("the factory definition did not load");
        return;
    }
    cutting::dialogs::ProgramManagerSetup setup;
    setup.tool.name = "D10";
    setup.tool.toolDims = {"10", "0", "0", "50"};
    setup.run.definition = std::move(definition);
    // Messages would wait for a user; the program asks nothing.
    platform::ui::ScopedMessageInterceptor silent([](const platform::ui::MessageRequest&) { return 0; });

    double readSeconds = 0;
    double interpretSeconds = 0;
    double longestStall = 0;
    std::size_t peak = 0;
    bool ok = true;
    for (auto _ : state) {
        cutting::dialogs::CProgramManagerDlg dialog({}, setup);
        dialog.show();
        QApplication::processEvents();
        benchsupport::resetPeakRss();

        // A tick every few milliseconds: how late one comes is how long an input would
        // have waited.
        QTimer ticker;
        Clock::time_point lastTick = Clock::now();
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            const double late = std::chrono::duration<double>(now - lastTick).count() - kTickSeconds;
            longestStall = std::max(longestStall, late);
            lastTick = now;
        });
        ticker.start(kTickMs);

        const Clock::time_point start = Clock::now();
        dialog.AddProgramFile(QString::fromStdString(program.string()));
        Clock::time_point rowShown{};
        while (dialog.IsAdding()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (rowShown == Clock::time_point{} && dialog.List()->topLevelItemCount() > 0) {
                rowShown = Clock::now();
            }
        }
        ticker.stop();
        const Clock::time_point filled = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(filled - start).count());
        readSeconds += std::chrono::duration<double>(rowShown - start).count();
        interpretSeconds += std::chrono::duration<double>(filled - rowShown).count();
        peak = std::max(peak, benchsupport::peakRssBytes());
        ok = ok && dialog.List()->topLevelItemCount() == 1 && !dialog.List()->topLevelItem(0)->text(2).isEmpty();
        dialog.reject();
    }
    if (!ok) {
        state.SkipWithError("the program was not added");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lineCount));
    state.counters["read_lines_per_s"] = static_cast<double>(lineCount) * runs / readSeconds;
    state.counters["interpret_lines_per_s"] = static_cast<double>(lineCount) * runs / interpretSeconds;
    state.counters["ui_stall_max_ms"] = longestStall * 1e3;
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(BM_ProgramManagerAdd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
