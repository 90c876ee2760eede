// Keystrokes through the editor view as a user makes them: the key event, the edit of the
// text, the view's update after it and the paint that follows, timed one by one on a
// shown view of 1, 5 and 20 million lines. Each case reports the median and the 90th
// percentile; none may grow with the program's length.

#include "bench_editor_host.h"
#include "cam_program.h"
#include "support/bench_support.h"

#include "editor/view/quorel_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Counts the viewport's paints, so a sample is only taken when the paint really ran.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
    long paints = 0;
};

// What the window's update timer would do next: paint the regions the view marked dirty,
// now rather than after the timer's wait.
void paintPendingUpdates(QWidget& window)
{
    QCoreApplication::sendPostedEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

// The longest wait for a shown window's exposure, which takes seconds on a busy machine.
constexpr std::chrono::seconds kExposeWait{20};

// One loaded, shown view at a time: the 20-million-line one alone takes gigabytes.
struct LoadedView {
    explicit LoadedView(std::size_t count) : lines(count)
    {
        const auto file = std::filesystem::temp_directory_path() /
                          ("bench_editor_view_keys_" + std::to_string(std::random_device{}()) + ".nc");
        benchprogram::writeCamProgramLines(file, count, true);
        host.pending = QString::fromStdString(file.string());
        view = std::make_unique<editor::CQuorelView>(host);
        view->resize(1280, 1024);
        view->show();
        // The first paint waits for the window to be exposed.
        const Clock::time_point shown = Clock::now();
        while (!(view->windowHandle() != nullptr && view->windowHandle()->isExposed()) && Clock::now() - shown < kExposeWait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        view->OnInitialUpdate();
        loaded = view->LoadFile();
        std::filesystem::remove(file);
        QApplication::setActiveWindow(view.get());
        view->setFocus();
        view->viewport()->installEventFilter(&counter);
        paintPendingUpdates(*view);
    }

    std::size_t lines;
    benchsupport::BenchHost host;
    PaintCounter counter;
    std::unique_ptr<editor::CQuorelView> view;
    bool loaded = false;
};

LoadedView& loadedView(std::size_t lines)
{
    static std::unique_ptr<LoadedView> current;
    static const bool released = [] {
        benchsupport::beforeApplicationEnds().push_back([] { current.reset(); });
        return true;
    }();
    (void)released;
    if (!current || current->lines != lines) {
        current.reset();
        current = std::make_unique<LoadedView>(lines);
    }
    return *current;
}

std::size_t programLines(const benchmark::State& state)
{
    return benchsupport::size(static_cast<std::size_t>(state.range(0)), 20'000);
}

// Caret and anchor at a position, the line a third down the screen, everything painted.
void placeCaret(editor::CQuorelView& view, editor::TextPosition at)
{
    editor::CTextEditor& editor = view.Editor();
    editor.SetCaret(at);
    editor.SetSelStart(at);
    editor.SetSelEnd({-1, -1});
    editor.SetSelCollapsed(true);
    editor.EndTypingRun();
    view.horizontalScrollBar()->setValue(0);
    view.verticalScrollBar()->setValue(std::max(0, at.line * view.LineHeight() - view.viewport()->height() / 3));
    view.viewport()->update();
    paintPendingUpdates(view);
}

long minorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Sends one key and lets the update it asked for be painted; the time it all took and the
// page faults it met (first writes to fresh memory, slow on virtual machines).
double pressKey(LoadedView& loaded, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text, bool& painted,
                long& faults)
{
    const long before = loaded.counter.paints;
    const long faultsBefore = minorFaults();
    const Clock::time_point start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(loaded.view.get(), &press);
    paintPendingUpdates(*loaded.view);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    faults = minorFaults() - faultsBefore;
    painted = loaded.counter.paints > before;
    return seconds;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& samples, const LoadedView& loaded, long faults)
{
    if (samples.empty()) {
        return;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
    };
    state.counters["p50_ms"] = at(0.5) * 1e3;
    state.counters["p90_ms"] = at(0.9) * 1e3;
    state.counters["lines"] = loaded.view->GetLineCount();
    state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(samples.size());
}

// One case: prepare (untimed) puts the caret where the key acts, then the key is timed.
template <class Prepare>
void runKeyCase(benchmark::State& state, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text, Prepare prepare)
{
    benchsupport::application();
    LoadedView& loaded = loadedView(programLines(state));
    if (!loaded.loaded) {
        state.SkipWithError("load failed");
        return;
    }
    const int line = loaded.view->GetLineCount() / 2;
    std::vector<double> samples;
    samples.reserve(state.max_iterations);
    long index = 0;
    long faults = 0;
    for (auto _ : state) {
        prepare(*loaded.view, line, index++);
        // The event loop runs what the last paint left for idle time before the next key.
        QCoreApplication::sendPostedEvents();
        bool painted = false;
        long keyFaults = 0;
        const double seconds = pressKey(loaded, key, mods, text, painted, keyFaults);
        faults += keyFaults;
        if (!painted) {
            state.SkipWithError(loaded.view->windowHandle()->isExposed() ? "the key was not followed by a paint"
                                                                         : "the view's window is not exposed");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    reportPercentiles(state, samples, loaded, faults);
}

void BM_ViewEnter(benchmark::State& state)
{
    // Each split in a line of the program as loaded (splitting one line again and again
    // would only add empty lines, which change nothing on the screen below them).
    runKeyCase(state, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), [](editor::CQuorelView& view, int line, long index) {
        const int at = line + 2 * static_cast<int>(index);
        placeCaret(view, {at, std::min(3, view.GetLines().LastColumn(at))});
    });
}

void BM_ViewBackspaceJoin(benchmark::State& state)
{
    // Every other line, so each join joins two lines of the program as it was loaded
    // (joining at one place again and again would grow one line without end).
    runKeyCase(state, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"),
               [](editor::CQuorelView& view, int line, long index) {
                   placeCaret(view, {line + 2 * static_cast<int>(index), -1});
               });
}

void BM_ViewTypeCharacter(benchmark::State& state)
{
    // A run of 20 characters on one line, then the next line, as a user types a word.
    runKeyCase(state, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"), [](editor::CQuorelView& view, int line, long index) {
        if (index % 20 == 0) {
            const int at = line + static_cast<int>(index / 20);
            placeCaret(view, {at, std::min(5, view.GetLines().LastColumn(at))});
        }
    });
}

// Keys far apart, as a user who jumps through a long program: each key 100,000 lines
// from the last (scroll there, click, the screen painted, then the key). The places never
// repeat, so no screen the view painted before is met again.
constexpr int kFarStride = 100'003;

int farLine(const editor::CQuorelView& view, int line, long index)
{
    const long span = std::max(1, view.GetLineCount() - 10);
    return static_cast<int>((line + kFarStride * index) % span);
}

void BM_ViewEnterFarAway(benchmark::State& state)
{
    runKeyCase(state, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), [](editor::CQuorelView& view, int line, long index) {
        const int at = farLine(view, line, index);
        placeCaret(view, {at, std::min(3, view.GetLines().LastColumn(at))});
    });
}

void BM_ViewTypeCharacterFarAway(benchmark::State& state)
{
    runKeyCase(state, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"), [](editor::CQuorelView& view, int line, long index) {
        const int at = farLine(view, line, index);
        placeCaret(view, {at, std::min(5, view.GetLines().LastColumn(at))});
    });
}

// The paint of a whole screen after a jump: to a place never shown before, or back to one
// just shown (the reference: what is left when nothing about the place is new).
void runScreenCase(benchmark::State& state, bool newPlace)
{
    benchsupport::application();
    LoadedView& loaded = loadedView(programLines(state));
    if (!loaded.loaded) {
        state.SkipWithError("load failed");
        return;
    }
    editor::CQuorelView& view = *loaded.view;
    const int line = view.GetLineCount() / 3;
    std::vector<double> samples;
    samples.reserve(state.max_iterations);
    long index = 0;
    for (auto _ : state) {
        const int at = farLine(view, line, newPlace ? index : index % 2);
        ++index;
        if (!newPlace) {
            // Shown once just before, so the screen is known when it is timed.
            view.verticalScrollBar()->setValue(farLine(view, line, index % 2) * view.LineHeight());
            paintPendingUpdates(view);
        }
        QCoreApplication::sendPostedEvents();
        const long before = loaded.counter.paints;
        const Clock::time_point start = Clock::now();
        view.verticalScrollBar()->setValue(at * view.LineHeight());
        paintPendingUpdates(view);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (loaded.counter.paints == before) {
            state.SkipWithError("the jump was not followed by a paint");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    reportPercentiles(state, samples, loaded, 0);
}

void BM_ViewScreenAtNewPlace(benchmark::State& state)
{
    runScreenCase(state, true);
}

void BM_ViewScreenShownBefore(benchmark::State& state)
{
    runScreenCase(state, false);
}

QString thousandLines()
{
    std::string clip;
    for (std::size_t i = 0; i < 1000; ++i) {
        benchprogram::appendMove(clip, i);
    }
    return QString::fromLatin1(clip);
}

void BM_ViewPaste1000Lines(benchmark::State& state)
{
    benchsupport::application();
    QGuiApplication::clipboard()->setText(thousandLines());
    runKeyCase(state, Qt::Key_V, Qt::ControlModifier, QString(), [](editor::CQuorelView& view, int line, long) {
        placeCaret(view, {line, std::min(2, view.GetLines().LastColumn(line))});
    });
}

void BM_ViewUndoPaste(benchmark::State& state)
{
    benchsupport::application();
    QGuiApplication::clipboard()->setText(thousandLines());
    runKeyCase(state, Qt::Key_Z, Qt::ControlModifier, QString(), [](editor::CQuorelView& view, int line, long) {
        placeCaret(view, {line, std::min(2, view.GetLines().LastColumn(line))});
        view.OnEditPaste();
        paintPendingUpdates(view);
    });
}

void programSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1'000'000)->Arg(5'000'000)->Arg(20'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Fixed sample counts, so every size sees the same edits; a few under the smoke run.
const benchmark::IterationCount kKeySamples = benchsupport::tiny() ? 3 : 400;
const benchmark::IterationCount kPasteSamples = benchsupport::tiny() ? 3 : 100;

BENCHMARK(BM_ViewEnter)->Apply(programSizes)->Iterations(kKeySamples);
BENCHMARK(BM_ViewBackspaceJoin)->Apply(programSizes)->Iterations(kKeySamples);
BENCHMARK(BM_ViewTypeCharacter)->Apply(programSizes)->Iterations(kKeySamples);
BENCHMARK(BM_ViewEnterFarAway)->Apply(programSizes)->Iterations(kKeySamples);
BENCHMARK(BM_ViewTypeCharacterFarAway)->Apply(programSizes)->Iterations(kKeySamples);
BENCHMARK(BM_ViewScreenAtNewPlace)->Apply(programSizes)->Iterations(kKeySamples);
BENCHMARK(BM_ViewScreenShownBefore)->Apply(programSizes)->Iterations(kKeySamples);
BENCHMARK(BM_ViewPaste1000Lines)->Apply(programSizes)->Iterations(kPasteSamples);
BENCHMARK(BM_ViewUndoPaste)->Apply(programSizes)->Iterations(kPasteSamples);

}  // namespace
