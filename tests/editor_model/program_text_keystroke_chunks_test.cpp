// Keystrokes cut the chunks they land in: the lines they change go to a small chunk of
// their own, the rest stays where it was, and small chunks side by side are merged. The
// text must read, save, undo and redo as if nothing had been cut.

#include "editor/model/program_file.h"
#include "editor/model/program_text.h"
#include "editor/model/text_editor.h"

#include "program_text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using editor::CProgramText;
using editor::TextError;
using editor::TextPosition;
using Lines = std::vector<std::string>;

std::string joined(const Lines& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

std::string savedBytes(const CProgramText& text)
{
    const auto file = std::filesystem::temp_directory_path() /
                      ("quorel_keystroke_chunks_" + std::to_string(std::random_device{}()) + ".nc");
    EXPECT_FALSE(editor::SaveProgramFile(file, text));
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(file);
    return bytes;
}

// Short lines, so the load cuts a chunk at every 4096 lines: the chunk edges are known.
constexpr int kChunkLines = 4096;
constexpr int kLoadedChunks = 12;

Lines shortLines()
{
    Lines lines;
    for (int i = 0; i < kChunkLines * kLoadedChunks; ++i) {
        lines.push_back("N" + std::to_string(i) + " X" + std::to_string(i % 7));
    }
    return lines;
}

struct ChunksRow {
    const char* what;
    std::vector<LinesEdit> edits;
    // The chunks the edits may leave beyond the loaded ones.
    int extraChunks;
};

void PrintTo(const ChunksRow& row, std::ostream* os) { *os << row.what; }

// n edits, each a key: from line first on, step lines apart.
std::vector<LinesEdit> keys(int n, int first, int step, int count, int added)
{
    std::vector<LinesEdit> edits;
    for (int i = 0; i < n; ++i) {
        edits.push_back({first + i * step, count, added, 9});
    }
    return edits;
}

std::vector<LinesEdit> operator+(std::vector<LinesEdit> a, const std::vector<LinesEdit>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class KeystrokeChunksTest : public ::testing::TestWithParam<ChunksRow> {};

// After every edit each line is found by its number; at the end the text saves the bytes
// of the same lines, fingerprints and measures as they load afresh, and the chunks stay
// few.
TEST_P(KeystrokeChunksTest, LinesReadAndSaveAsAPlainArraySays)
{
    Lines reference = shortLines();
    CProgramText text;
    ASSERT_EQ(editor::LoadProgramBytes(joined(reference), text), editor::LoadStatus::Loaded);
    ASSERT_EQ(text.ChunkCount(), static_cast<std::size_t>(kLoadedChunks));
    int step = 0;
    for (const LinesEdit& edit : GetParam().edits) {
        ASSERT_NO_FATAL_FAILURE(applyLinesEdit(text, reference, edit, step, "K", 'Z'));
        ++step;
    }
    EXPECT_EQ(savedBytes(text), joined(reference));
    EXPECT_EQ(text.JoinedSize(), static_cast<std::int64_t>(joined(reference).size()));
    CProgramText fresh;
    ASSERT_EQ(editor::LoadProgramBytes(joined(reference), fresh), editor::LoadStatus::Loaded);
    EXPECT_EQ(text.Fingerprint(), fresh.Fingerprint());
    text.RemeasureAll();
    fresh.RemeasureAll();
    EXPECT_EQ(text.LongestLine(), fresh.LongestLine());
    EXPECT_EQ(text.LongestLength(), fresh.LongestLength());
    EXPECT_LE(text.ChunkCount(), static_cast<std::size_t>(kLoadedChunks + GetParam().extraChunks));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, KeystrokeChunksTest,
    ::testing::Values(
        ChunksRow{"a key on a chunk's first line", {{kChunkLines, 1, 1, 9}}, 2},
        ChunksRow{"a key on a chunk's last line", {{kChunkLines - 1, 1, 1, 9}}, 2},
        ChunksRow{"Enter on the last line of one chunk, then on the first of the next",
                  {{kChunkLines - 1, 1, 2, 9}, {kChunkLines + 1, 1, 2, 9}}, 3},
        ChunksRow{"two lines joined across a chunk edge", {{kChunkLines - 1, 2, 1, 9}}, 2},
        ChunksRow{"the first and the last line of the text", {{0, 1, 2, 9}, {-2, 1, 2, 9}, {-1, 0, 1, 9}}, 2},
        // Each key's piece meets the last one's: they merge into one growing piece
        // until it outgrows the grain, then the next piece starts.
        ChunksRow{"Enter stepping down through a chunk edge", keys(80, kChunkLines - 60, 3, 1, 2), 6},
        ChunksRow{"Enter stepping up through a chunk edge", keys(80, kChunkLines + 60, -2, 1, 2), 6},
        ChunksRow{"one line replaced 300 times", keys(300, 5000, 0, 1, 1), 2},
        ChunksRow{"Enter 300 times at one place", keys(300, 5000, 1, 1, 2), 8},
        ChunksRow{"a key, then its piece erased whole", {{5000, 1, 2, 9}, {5000, 2, 0, 0}}, 2},
        ChunksRow{"keys beside a piece on either side, then one line across all three",
                  {{5000, 1, 1, 9}, {4999, 1, 1, 9}, {5001, 1, 1, 9}, {4990, 20, 1, 9}}, 4},
        ChunksRow{"a key in every chunk, each then put back by a key",
                  keys(kLoadedChunks, 1000, kChunkLines, 1, 2) + keys(kLoadedChunks, 1000, kChunkLines + 1, 2, 1),
                  2 * kLoadedChunks},
        ChunksRow{"a key, then a paste and its removal beside it",
                  {{7000, 1, 2, 9}, {7001, 0, 1000, 30}, {7001, 1000, 0, 0}}, 6},
        ChunksRow{"a large erase across pieces and slices", keys(20, 3000, 150, 1, 2) + std::vector<LinesEdit>{{2900, 4000, 1, 9}}, 4}));

// A loaded text with GBK bytes, edited by random insertions and removals of a few bytes
// (with CR, LF and CR LF breaks) all over it, checked against the same edits made to one
// plain string of its saved bytes.
TEST(KeystrokeChunks, RandomSmallEditsMatchAPlainString)
{
    std::mt19937 random(92);
    std::string reference;
    for (int i = 0; i < 9000; ++i) {
        reference += "N" + std::to_string(i) + " G01 X" + std::to_string(random() % 1000) + (i % 5 == 0 ? " (\xB5\xB6\xC7\xB0)" : "") +
                     "\r\n";
    }
    CProgramText text;
    ASSERT_EQ(editor::LoadProgramBytes(reference, text), editor::LoadStatus::Loaded);
    const auto lineStart = [&](int line) {
        std::size_t at = 0;
        for (int i = 0; i < line; ++i) {
            at = reference.find('\n', at) + 1;
        }
        return at;
    };
    const auto randomPosition = [&](int nearLine) {
        const int line = std::clamp(nearLine, 0, text.GetLineCount() - 1);
        const int last = text.LastColumn(line);
        return TextPosition{line, static_cast<int>(random() % static_cast<unsigned>(last + 2)) - 1};
    };
    const std::vector<std::pair<std::string, std::string>> inserts{
        {"X", "X"}, {"\r\n", "\r\n"}, {"\n", "\r\n"}, {"\rY", "\r\nY"}, {"G01\r\nX5", "G01\r\nX5"},
        {"\xB5\xB6", "\xB5\xB6"}, {"A\nB\rC\r\n", "A\r\nB\r\nC\r\n"}};
    int here = 4500;
    for (int step = 0; step < 1500; ++step) {
        // Mostly near the last edit (typing), now and then far away (a jump).
        here = random() % 8 == 0 ? static_cast<int>(random() % static_cast<unsigned>(text.GetLineCount()))
                                 : here + static_cast<int>(random() % 7) - 3;
        const TextPosition at = randomPosition(here);
        if (random() % 3 != 0) {
            const auto& [typed, stored] = inserts[random() % inserts.size()];
            ASSERT_TRUE(text.InsertText(at, typed).has_value()) << "step " << step;
            reference.insert(lineStart(at.line) + static_cast<std::size_t>(at.column + 1), stored);
        } else {
            const TextPosition to = randomPosition(at.line + static_cast<int>(random() % 3));
            if (to == at) {
                continue;
            }
            ASSERT_TRUE(text.DeleteRange(at, to).has_value()) << "step " << step;
            const std::size_t from = lineStart(at.line) + static_cast<std::size_t>(at.column + 1);
            const std::size_t until = lineStart(to.line) + static_cast<std::size_t>(to.column + 1);
            reference.erase(std::min(from, until), std::max(from, until) - std::min(from, until));
        }
        here = at.line;
        if (step % 100 == 0) {
            ASSERT_EQ(joined(linesOf(text)), reference) << "step " << step;
        }
    }
    EXPECT_EQ(savedBytes(text), reference);
    EXPECT_EQ(static_cast<std::size_t>(text.JoinedSize()), reference.size());
    EXPECT_EQ(text.GetLineCount(), static_cast<int>(std::count(reference.begin(), reference.end(), '\n')));
}

// However many keys land all over a text, the chunks it is stored in stay a bounded
// number: a text of 40 loaded chunks, keyed at places just far enough apart that each key
// could cut two chunks of its own, then 10 000 times at random.
TEST(KeystrokeChunks, ScatteredKeysLeaveABoundedNumberOfChunks)
{
    Lines reference;
    for (int i = 0; i < 40 * kChunkLines; ++i) {
        reference.push_back("N" + std::to_string(i) + " X" + std::to_string(i % 7));
    }
    CProgramText text;
    ASSERT_EQ(editor::LoadProgramBytes(joined(reference), text), editor::LoadStatus::Loaded);
    ASSERT_EQ(text.ChunkCount(), 40U);
    const auto key = [&](int line) {
        const std::string changed = std::string(text.Line(line)) + "Y";
        const std::string_view view(changed);
        ASSERT_EQ(text.ReplaceLines(line, 1, std::span(&view, 1)), TextError::None);
        reference[static_cast<std::size_t>(line)] = changed;
    };
    for (int line = 0; line < text.GetLineCount(); line += 140) {
        key(line);
    }
    // About 1200 (a thousand and some more than the loaded ones), not two for each key.
    EXPECT_LE(text.ChunkCount(), 1250U);
    std::mt19937 random(7);
    for (int i = 0; i < 10000; ++i) {
        key(static_cast<int>(random() % static_cast<unsigned>(text.GetLineCount())));
    }
    EXPECT_EQ(linesOf(text), reference);
    EXPECT_LE(text.ChunkCount(), 1250U);
}

// Keys at far places and nearby, undone one by one back to the loaded text and redone
// to the last: at every step the text is what it was at that step going forward.
TEST(KeystrokeChunks, UndoAndRedoAcrossCutChunksGiveBackEveryStep)
{
    const std::string loaded = joined(shortLines());
    editor::CTextEditor editor;
    ASSERT_EQ(editor.LoadBytes(loaded), editor::LoadStatus::Loaded);
    std::mt19937 random(11);
    std::vector<std::uint64_t> steps{editor.Text().Fingerprint()};
    int here = 100;
    for (int i = 0; i < 400; ++i) {
        here = random() % 4 == 0 ? static_cast<int>(random() % static_cast<unsigned>(editor.GetLineCount())) : here + 1;
        here = std::min(here, editor.GetLineCount() - 1);
        const TextPosition at{here, std::min(2, editor.Text().LastColumn(here))};
        editor.PlaceCaret(at);
        editor.SetSelStart(editor.Caret());
        editor.SetSelEnd({-1, -1});
        editor.SetSelCollapsed(true);
        editor.EndTypingRun();
        const unsigned char keysTyped[] = {13, 'Q', 8, 13};
        editor.TypeCharacter(keysTyped[random() % 4]);
        editor.EndTypingRun();
        if (editor.Text().Fingerprint() != steps.back()) {
            steps.push_back(editor.Text().Fingerprint());
        }
    }
    const std::string edited = savedBytes(editor.Text());
    for (std::size_t i = steps.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor.Undo()) << "step " << i;
        ASSERT_EQ(editor.Text().Fingerprint(), steps[i - 1]) << "undo to step " << i - 1;
    }
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(savedBytes(editor.Text()), loaded);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        ASSERT_TRUE(editor.Redo()) << "step " << i;
        ASSERT_EQ(editor.Text().Fingerprint(), steps[i]) << "redo to step " << i;
    }
    EXPECT_EQ(savedBytes(editor.Text()), edited);
}

}  // namespace
