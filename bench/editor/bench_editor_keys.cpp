// Keystrokes in a 5-million-line program: Backspace at a line start (joins two lines),
// Enter (splits one) and a paste of 1000 lines, each in the middle of the program. No
// keystroke may cost time in proportion to the program's length.

#include "cam_program.h"
#include "support/bench_support.h"

#include "editor/model/text_editor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>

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

void BM_BackspaceAtLineStart(benchmark::State& state)
{
    editor::CTextEditor& editor = bigProgram();
    for (auto _ : state) {
        placeCaret(editor, {editor.GetLineCount() / 2, -1});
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
    placeCaret(editor, {editor.GetLineCount() / 2, -1});
    for (auto _ : state) {
        editor.TypeCharacter('X');
    }
}
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMicrosecond);

void BM_Paste1000Lines(benchmark::State& state)
{
    editor::CTextEditor& editor = bigProgram();
    std::string clip;
    for (std::size_t i = 0; i < 1000; ++i) {
        benchprogram::appendMove(clip, i);
    }
    for (auto _ : state) {
        const int line = editor.GetLineCount() / 2;
        placeCaret(editor, {line, std::min(2, editor.Text().LastColumn(line))});
        if (!editor.Paste(clip)) {
            state.SkipWithError("paste failed");
            break;
        }
    }
    state.counters["lines"] = editor.GetLineCount();
}
BENCHMARK(BM_Paste1000Lines)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_UndoAndRedoPaste(benchmark::State& state)
{
    editor::CTextEditor& editor = bigProgram();
    for (auto _ : state) {
        editor.Undo();
        editor.Redo();
    }
}
BENCHMARK(BM_UndoAndRedoPaste)->Unit(benchmark::kMicrosecond);

}  // namespace
