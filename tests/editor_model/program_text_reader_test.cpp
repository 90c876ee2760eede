/*
 * Checks that a ProgramTextReader taken from a CProgramText keeps giving the lines the text had
 * when it was taken. The text may later be edited, cleared, or edited on another thread while it
 * is read. readAll copies the reader's lines one by one through Count and Line. The results are
 * compared either with the program the text was built from or, when nothing has been edited since
 * the reader was taken, with the live text.
 */
#include "program_text_lines.h"

#include "editor/model/program_file.h"
#include "editor/model/program_text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reads only through the reader, so what it returns is the snapshot and not the text as edited
// since.
std::vector<std::string> readAll(const nc::ProgramLines& lines)
{
    std::vector<std::string> all;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        all.emplace_back(lines.Line(i));
    }
    return all;
}

TEST(ProgramTextReader, KeepsTheLinesOfWhenItWasTakenWhateverTheEditsAfter)
{
    const std::vector<std::string> program{"O0001", "G0 X1", "M30"};
    editor::CProgramText text = textOf(program);
    const editor::ProgramTextReader reader(text);
    ASSERT_EQ(text.SetLine(1, "G1 X2 F100"), editor::TextError::None);
    const std::string_view added[] = {"G4 P1", "G0 Z5"};
    ASSERT_EQ(text.InsertLines(0, added), editor::TextError::None);
    ASSERT_EQ(text.EraseLines(3, 1), editor::TextError::None);
    EXPECT_EQ(readAll(reader), program);
    text.Clear();
    EXPECT_EQ(readAll(reader), program);
}

// The reader finds each line from where it found the one before: whatever order the lines
// are read in, over chunks of a load and the smaller ones edits leave, each is the line.
TEST(ProgramTextReader, EveryOrderOfReadingGivesTheLines)
{
    std::string bytes;
    for (int i = 0; i < 30000; ++i) {
        bytes += "N" + std::to_string(i) + " G1 X" + std::to_string(i % 89) + "\r\n";
    }
    editor::CProgramText text;
    ASSERT_EQ(editor::LoadProgramBytes(bytes, text), editor::LoadStatus::Loaded);
    const std::string_view added[] = {"G4 P1", "", "G0 Z5"};
    ASSERT_EQ(text.InsertLines(9000, added), editor::TextError::None);
    ASSERT_EQ(text.EraseLines(20000, 3000), editor::TextError::None);
    ASSERT_EQ(text.SetLine(4096, "M30"), editor::TextError::None);
    const editor::ProgramTextReader reader(text);
    const std::size_t count = reader.Count();

    std::vector<std::size_t> forward(count);
    std::iota(forward.begin(), forward.end(), std::size_t{0});
    std::vector<std::size_t> backward(forward.rbegin(), forward.rend());
    std::vector<std::size_t> strided;
    // Five passes start at 0, 1000, 2000, 3000 and 4000, and each jumps 4099 lines. Each read
    // therefore lands far from the one before instead of next to it.
    for (std::size_t start = 0; start < 4099; start += 1000) {
        for (std::size_t i = start; i < count; i += 4099) {
            strided.push_back(i);
        }
    }
    std::vector<std::size_t> shuffled = forward;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(58));
    // Nothing is edited after the reader is taken, so the live text's Line is the expected value
    // for every order.
    for (const auto* order : {&forward, &backward, &strided, &shuffled}) {
        for (const std::size_t i : *order) {
            ASSERT_EQ(reader.Line(i), text.Line(static_cast<int>(i))) << "line " << i;
        }
    }
}

// A worker reads its snapshot over and over while the text is edited on this thread: it
// always sees the same whole program (the sanitizer builds catch a read of freed chunks).
TEST(ProgramTextReader, AWorkerReadsItsSnapshotWhileTheTextIsEdited)
{
    std::vector<std::string> program;
    for (int i = 0; i < 20000; ++i) {
        program.push_back("N" + std::to_string(i) + " G1 X" + std::to_string(i % 97) + " Y2.5 F300");
    }
    editor::CProgramText text = textOf(program);
    const editor::ProgramTextReader reader(text);
    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    std::atomic<int> passes{0};
    std::jthread worker([&] {
        while (!stop.load()) {
            if (readAll(reader) != program) {
                ++mismatches;
            }
            ++passes;
        }
    });
    // The loop makes at least 2000 edits and keeps going until the worker has finished three whole
    // passes. Multiplying by 7919 spreads the edited lines over the text, and every 50th edit also
    // erases its line.
    for (int edit = 0; passes.load() < 3 || edit < 2000; ++edit) {
        const int line = (edit * 7919) % text.GetLineCount();
        ASSERT_EQ(text.SetLine(line, "G0 X" + std::to_string(edit)), editor::TextError::None);
        if (edit % 50 == 0) {
            ASSERT_EQ(text.EraseLines(line, 1), editor::TextError::None);
        }
    }
    // The worker only leaves its loop once stop is set. It is joined before mismatches is checked,
    // so every pass it made has been counted.
    stop = true;
    worker.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
