// Keystrokes in a 5-million-line program: Backspace at a line start (joins two lines),
// Enter (splits one) and a paste of 1000 lines, each in the middle of the program. No
// keystroke may cost time in proportion to the program's length. Keys that lengthen a
// line move on to fresh lines, so each repetition meets lines of the program's own length
// instead of one line grown by every key before it.

#include "cam_program.h"
#include "support/bench_support.h"

#include "editor/model/text_editor.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

editor::CTextEditor& bigProgram()
{
    static editor::CTextEditor editor = [] {
        const auto file =
            std::filesystem::temp_directory_path() / ("bench_editor_keys_" + std::to_string(std::random_device{}()) + ".nc");
        benchprogram::writeCamProgram(file, benchsupport::size(5'000'000, 50'000) * 20);
        editor::CTextEditor loaded;
        loaded.LoadFile(file);
        std::filesystem::remove(file);
        return loaded;
    }();
    return editor;
}

void placeCaret(editor::CTextEditor& editor, editor::TextPosition at)
{
    editor.SetCaret(at);
    editor.SetSelStart(at);
    editor.SetSelEnd({-1, -1});
    editor.SetSelCollapsed(true);
    editor.EndTypingRun();
}

// Lines the lengthening keys walk through before they start over (a second pass meets
// lines one key longer).
constexpr int kFreshLineSpan = 1'000'000;
// Characters typed on one line before the caret moves to the next, as a word is typed.
constexpr int kCharactersPerLine = 32;

void BM_BackspaceAtLineStart(benchmark::State& state)
{
    editor::CTextEditor& editor = bigProgram();
    // A join at line n leaves line n the next unjoined one: each key, in every
    // repetition, joins two lines of the program as loaded.
    static const int first = editor.GetLineCount() / 4;
    static const int span = std::min(kFreshLineSpan, editor.GetLineCount() / 4);
    static int step = 0;
    for (auto _ : state) {
        placeCaret(editor, {first + step++ % span, -1});
        if (editor.TypeCharacter(8) != editor::CTextEditor::TypeResult::Typed) {
            state.SkipWithError("Backspace did not join the lines");
            break;
        }
    }
    state.counters["lines"] = editor.GetLineCount();
}
BENCHMARK(BM_BackspaceAtLineStart)->Unit(benchmark::kMicrosecond);

void BM_Enter(benchmark::State& state)
{
    editor::CTextEditor& editor = bigProgram();
    for (auto _ : state) {
        const int line = editor.GetLineCount() / 2;
        placeCaret(editor, {line, std::min(3, editor.Text().LastColumn(line))});
        if (editor.TypeCharacter(13) != editor::CTextEditor::TypeResult::Typed) {
            state.SkipWithError("Enter did not split the line");
            break;
        }
    }
    state.counters["lines"] = editor.GetLineCount();
}
BENCHMARK(BM_Enter)->Unit(benchmark::kMicrosecond);

void BM_TypeCharacter(benchmark::State& state)
{
    editor::CTextEditor& editor = bigProgram();
    static const int first = editor.GetLineCount() / 2;
    static const int span = std::min(kFreshLineSpan, editor.GetLineCount() / 4);
    static int typed = 0;  // on over the repetitions: each starts on a fresh line
    for (auto _ : state) {
        if (typed % kCharactersPerLine == 0) {
            placeCaret(editor, {first + typed / kCharactersPerLine % span, -1});
        }
        ++typed;
        editor.TypeCharacter('X');
    }
}
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMicrosecond);

const std::string& thousandLines()
{
    static const std::string clip = [] {
        std::string text;
        for (std::size_t i = 0; i < 1000; ++i) {
            benchprogram::appendMove(text, i);
        }
        return text;
    }();
    return clip;
}

bool pasteInTheMiddle(editor::CTextEditor& editor)
{
    const int line = editor.GetLineCount() / 2;
    placeCaret(editor, {line, std::min(2, editor.Text().LastColumn(line))});
    return editor.Paste(thousandLines());
}

void BM_Paste1000Lines(benchmark::State& state)
{
    editor::CTextEditor& editor = bigProgram();
    for (auto _ : state) {
        if (!pasteInTheMiddle(editor)) {
            state.SkipWithError("paste failed");
            break;
        }
    }
    state.counters["lines"] = editor.GetLineCount();
}
BENCHMARK(BM_Paste1000Lines)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Its own paste to take back and put again: run alone, the last edit would otherwise be
// none (nothing to undo) or another benchmark's key.
void BM_UndoAndRedoPaste(benchmark::State& state)
{
    editor::CTextEditor& editor = bigProgram();
    if (!pasteInTheMiddle(editor)) {
        state.SkipWithError("paste failed");
        return;
    }
    for (auto _ : state) {
        if (!editor.Undo() || !editor.Redo()) {
            state.SkipWithError("the paste was not undone and redone");
            break;
        }
    }
}
BENCHMARK(BM_UndoAndRedoPaste)->Unit(benchmark::kMicrosecond);

// Keystrokes scattered over a program of its own (an Enter or a character at a random
// line, 10 000 of them): what they take in all, the memory they leave held beside the
// loaded text and the chunks the text is then stored in, and a nearby key's cost after
// them (an edit's bookkeeping grows with the chunks).
void BM_ScatteredEditsHeld(benchmark::State& state)
{
    constexpr int kScatteredEdits = 10'000;
    constexpr int kKeysAfter = 2'000;
    for (auto _ : state) {
        state.PauseTiming();
        const auto file = std::filesystem::temp_directory_path() /
                          ("bench_editor_scattered_" + std::to_string(std::random_device{}()) + ".nc");
        benchprogram::writeCamProgram(file, benchsupport::size(5'000'000, 50'000) * 20);
        auto editor = std::make_unique<editor::CTextEditor>();
        editor->LoadFile(file);
        std::filesystem::remove(file);
        const struct mallinfo2 loaded = mallinfo2();
        std::mt19937 random(92);
        state.ResumeTiming();
        for (int i = 0; i < kScatteredEdits; ++i) {
            const int line = static_cast<int>(random() % static_cast<unsigned>(editor->GetLineCount()));
            placeCaret(*editor, {line, std::min(3, editor->Text().LastColumn(line))});
            editor->TypeCharacter(i % 2 == 0 ? 13 : 'X');
        }
        state.PauseTiming();
        const struct mallinfo2 edited = mallinfo2();
        const auto started = std::chrono::steady_clock::now();
        const int line = editor->GetLineCount() / 2;
        for (int i = 0; i < kKeysAfter; ++i) {
            placeCaret(*editor, {line + 2 * i, std::min(3, editor->Text().LastColumn(line + 2 * i))});
            editor->TypeCharacter(13);
        }
        const std::chrono::duration<double, std::micro> after = std::chrono::steady_clock::now() - started;
        state.counters["held_MB"] =
            (static_cast<double>(edited.uordblks + edited.hblkhd) - static_cast<double>(loaded.uordblks + loaded.hblkhd)) / 1e6;
        state.counters["chunks"] = static_cast<double>(editor->Text().ChunkCount());
        state.counters["enter_after_us"] = after.count() / kKeysAfter;
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScatteredEditsHeld)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
