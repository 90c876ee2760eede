#include "editor/model/program_file.h"
#include "editor/model/program_text.h"

#include "program_text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>


namespace {

using editor::CProgramText;
using editor::TextError;
using editor::TextPosition;
using Lines = std::vector<std::string>;

struct InsertRow {
    Lines before;
    TextPosition at;
    std::string text;
    Lines after;
    TextPosition end;
};

void PrintTo(const InsertRow& row, std::ostream* os)
{
    *os << ::testing::PrintToString(row.text) << " at " << row.at.line << "," << row.at.column;
}

class InsertTextTest : public ::testing::TestWithParam<InsertRow> {};

TEST_P(InsertTextTest, InsertsAndGivesThePositionAfterTheText)
{
    const InsertRow& row = GetParam();
    CProgramText text = textOf(row.before);
    const auto end = text.InsertText(row.at, row.text);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(linesOf(text), row.after);
    EXPECT_EQ(*end, row.end);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InsertTextTest,
    ::testing::Values(InsertRow{{"AB"}, {0, 0}, "X\r\n", {"AX", "B"}, {1, -1}},
                      InsertRow{{"AB"}, {0, -1}, "XY", {"XYAB"}, {0, 1}},
                      InsertRow{{"AB"}, {0, 1}, "1\r\n2\n3", {"AB1", "2", "3"}, {2, 0}},
                      InsertRow{{"G01X5", "M30"}, {0, 2}, "\r\n", {"G01", "X5", "M30"}, {1, -1}},
                      // A lone CR at the end is a line break kept as a final LF or CR LF is.
                      InsertRow{{"AB"}, {0, 0}, "X\r", {"AX", "B"}, {1, -1}},
                      InsertRow{{"G01X5", "M30"}, {0, 2}, "\r", {"G01", "X5", "M30"}, {1, -1}},
                      InsertRow{{"AB"}, {0, 1}, "\n\r", {"AB", "", ""}, {2, -1}},
                      InsertRow{{"AB"}, {0, 0}, "X\r\r", {"AX", "", "B"}, {2, -1}}));

struct RangeRow {
    Lines before;
    TextPosition a;
    TextPosition b;
    std::string extracted;
    Lines afterDelete;
};

void PrintTo(const RangeRow& row, std::ostream* os)
{
    *os << row.a.line << "," << row.a.column << " to " << row.b.line << "," << row.b.column;
}

class RangeTest : public ::testing::TestWithParam<RangeRow> {};

TEST_P(RangeTest, ExtractsAndDeletesTheSameBytesInEitherOrder)
{
    const RangeRow& row = GetParam();
    for (const bool swapped : {false, true}) {
        const TextPosition a = swapped ? row.b : row.a;
        const TextPosition b = swapped ? row.a : row.b;
        CProgramText text = textOf(row.before);
        EXPECT_EQ(text.ExtractText(a, b), row.extracted);
        const auto caret = text.DeleteRange(a, b);
        ASSERT_TRUE(caret.has_value());
        EXPECT_EQ(*caret, std::min(row.a, row.b));
        EXPECT_EQ(linesOf(text), row.afterDelete);
        // Putting the extracted text back restores the text byte for byte.
        text.InsertText(*caret, row.extracted);
        EXPECT_EQ(linesOf(text), row.before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeTest,
    ::testing::Values(RangeRow{{"AB", "CD"}, {0, -1}, {1, -1}, "AB\r\n", {"CD"}},
                      RangeRow{{"G01X12.5"}, {0, 2}, {0, 7}, "X12.5", {"G01"}},
                      RangeRow{{"AB", "CD", "EF"}, {0, 0}, {2, 0}, "B\r\nCD\r\nE", {"AF"}},
                      RangeRow{{"AB", "", "EF"}, {0, 1}, {2, -1}, "\r\n\r\n", {"ABEF"}}));

TEST(RangeTest, PositionsOutsideTheTextChangeNothing)
{
    CProgramText text = textOf({"AB", "CD"});
    const TextPosition bad[] = {{2, -1}, {-1, 0}, {0, -2}, {0, 2}, {1, 5}};
    for (const TextPosition p : bad) {
        EXPECT_FALSE(text.DeleteRange({0, -1}, p).has_value());
        EXPECT_FALSE(text.DeleteRange(p, {1, 1}).has_value());
        EXPECT_FALSE(text.ExtractText({0, -1}, p).has_value());
        EXPECT_FALSE(text.InsertText(p, "X\r\nY").has_value());
    }
    EXPECT_FALSE(text.DeleteRange({1, 0}, {1, 0}).has_value());
    EXPECT_EQ(linesOf(text), (Lines{"AB", "CD"}));
}

TEST(RangeTest, AnInsertionBeyondTheLimitsIsRefusedWhole)
{
    CProgramText text = textOf({"AB", "CD"}, {.maxLines = 3, .maxLineBytes = 6, .maxJoinedBytes = 5});
    TextError error = TextError::None;
    EXPECT_FALSE(text.InsertText({0, 0}, "1\r\n2\r\n", &error).has_value());
    EXPECT_EQ(error, TextError::TooLarge);
    EXPECT_FALSE(text.InsertText({1, 0}, "12345", &error).has_value());
    EXPECT_EQ(error, TextError::TooLarge);
    EXPECT_EQ(linesOf(text), (Lines{"AB", "CD"}));
    EXPECT_FALSE(text.ExtractText({0, -1}, {1, 1}, &error).has_value());
    EXPECT_EQ(error, TextError::TooLarge);
    EXPECT_TRUE(text.InsertText({1, 0}, "1234").has_value());
}

TEST(LongestLineTest, RemeasuringFindsTheFirstOfTheLongestLines)
{
    CProgramText text = textOf({"G0", "G01X5", "M30", "G01Y5"});
    text.RemeasureAll();
    EXPECT_EQ(text.LongestLine(), 1);
    EXPECT_EQ(text.LongestLength(), 7u);
    text.SetLine(3, "G01Y50");
    text.MeasureLine(3);
    EXPECT_EQ(text.LongestLine(), 3);
    text.DeleteRange({3, 3}, {3, 5});
    text.RemeasureAll();
    EXPECT_EQ(text.LongestLine(), 1);
}

// However edits cut a text's storage (copied chunks, pieces of loaded or rebuilt ones left
// in place), it saves and fingerprints as the same lines loaded afresh.
void expectAsLoaded(const CProgramText& text, const Lines& lines)
{
    std::string saved;
    for (const std::string& line : lines) {
        saved += line + "\r\n";
    }
    CProgramText fresh;
    ASSERT_EQ(editor::LoadProgramBytes(saved, fresh), editor::LoadStatus::Loaded);
    EXPECT_EQ(text.Fingerprint(), fresh.Fingerprint());
    const auto whole = [](const CProgramText& t) {
        return t.IsEmpty() ? std::optional<std::string>() : t.ExtractText({0, -1}, {t.GetLineCount() - 1, t.LastColumn(t.GetLineCount() - 1)});
    };
    EXPECT_EQ(whole(text), whole(fresh));
}

// Random edits of a text large enough to span many chunks, each checked against a plain
// vector of strings: line contents, count, joined size and the longest line.
TEST(ChunkedStorageTest, RandomEditsMatchAPlainLineArray)
{
    std::mt19937 random(12345);
    Lines reference;
    for (int i = 0; i < 30000; ++i) {
        reference.push_back("N" + std::to_string(i) + " G01 X" + std::string(random() % 40, '1'));
    }
    // Start from a loaded text, so edits meet both the load's shared storage and chunks
    // that earlier edits rebuilt.
    std::string bytes;
    for (const std::string& line : reference) {
        bytes += line + "\r\n";
    }
    CProgramText text;
    ASSERT_EQ(editor::LoadProgramBytes(bytes, text), editor::LoadStatus::Loaded);
    auto randomLine = [&](std::size_t lines) { return static_cast<int>(random() % lines); };
    for (int step = 0; step < 400; ++step) {
        const int kind = static_cast<int>(random() % 4);
        if (kind == 0) {
            // Insert a block of lines.
            const int at = randomLine(reference.size() + 1);
            Lines block(random() % 9000, "INSERTED " + std::to_string(step));
            std::vector<std::string_view> views(block.begin(), block.end());
            ASSERT_EQ(text.InsertLines(at, views), TextError::None);
            reference.insert(reference.begin() + at, block.begin(), block.end());
        } else if (kind == 1 && reference.size() > 10) {
            const int first = randomLine(reference.size());
            const int count = std::min<int>(static_cast<int>(random() % 12000), static_cast<int>(reference.size()) - first);
            ASSERT_EQ(text.EraseLines(first, count), TextError::None);
            reference.erase(reference.begin() + first, reference.begin() + first + count);
        } else if (kind == 2 && !reference.empty()) {
            const int at = randomLine(reference.size());
            const std::string line(random() % 300, 'Q');
            ASSERT_EQ(text.SetLine(at, line), TextError::None);
            reference[at] = line;
        } else if (!reference.empty()) {
            const int at = randomLine(reference.size());
            ASSERT_TRUE(text.InsertText({at, -1}, "A\r\nB").has_value());
            reference.insert(reference.begin() + at, "A");
            reference[at + 1] = "B" + reference[at + 1];
        }
        ASSERT_EQ(text.GetLineCount(), static_cast<int>(reference.size()));
        // Now and then a ready reserve, so edits also cut and repack chunks built in one.
        if (step % 3 == 0) {
            text.PrepareSpare();
        }
        if (step % 25 == 0) {
            expectAsLoaded(text, reference);
        }
    }
    ASSERT_EQ(linesOf(text), reference);
    std::int64_t joined = 0;
    std::size_t longest = 0;
    int longestLine = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        joined += static_cast<std::int64_t>(reference[i].size()) + 2;
        if (reference[i].size() + 2 > longest) {
            longest = reference[i].size() + 2;
            longestLine = static_cast<int>(i);
        }
        ASSERT_EQ(text.Line(static_cast<int>(i)), reference[i]);
    }
    EXPECT_EQ(text.JoinedSize(), joined);
    text.RemeasureAll();
    EXPECT_EQ(text.LongestLine(), longestLine);
    EXPECT_EQ(text.LongestLength(), longest);
    expectAsLoaded(text, reference);
}

}  // namespace

// The document tells an edited program from a saved one by the text's fingerprint: equal
// texts must agree however their lines were cut into storage, and any change must show.
TEST(ProgramTextFingerprintTest, EqualTextsAgreeAndEveryChangeShows)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) {
        lines.push_back("N" + std::to_string(i) + " G1 X" + std::to_string(i % 97) + ".5 Y-" + std::to_string(i % 13));
    }
    const auto build = [](const std::vector<std::string>& from) { return textOf(from); };
    const editor::CProgramText whole = build(lines);
    // The same lines appended in blocks of odd sizes, so they are cut into storage
    // differently.
    editor::CProgramText pieced;
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    for (std::size_t at = 0; at < views.size(); at += 333) {
        const std::size_t count = std::min<std::size_t>(333, views.size() - at);
        ASSERT_EQ(pieced.InsertLines(static_cast<int>(at), std::span(views).subspan(at, count)), editor::TextError::None);
    }
    ASSERT_EQ(linesOf(pieced), lines);
    EXPECT_EQ(pieced.Fingerprint(), whole.Fingerprint());
    // And as a load cuts them.
    std::string file;
    for (const std::string& line : lines) {
        file += line + "\r\n";
    }
    editor::CProgramText loaded;
    ASSERT_EQ(editor::LoadProgramBytes(file, loaded), editor::LoadStatus::Loaded);
    ASSERT_EQ(linesOf(loaded), lines);
    EXPECT_EQ(loaded.Fingerprint(), whole.Fingerprint());

    struct Change {
        const char* what;
        std::vector<std::string> lines;
    };
    std::vector<Change> changes;
    changes.push_back({"one byte", lines});
    changes.back().lines[12345][3] ^= 1;
    changes.push_back({"a line break moved", lines});
    changes.back().lines[7] += changes.back().lines[8].substr(0, 1);
    changes.back().lines[8].erase(0, 1);
    changes.push_back({"an empty line added at the end", lines});
    changes.back().lines.emplace_back();
    changes.push_back({"two lines swapped", lines});
    std::swap(changes.back().lines[100], changes.back().lines[101]);
    for (const Change& change : changes) {
        EXPECT_NE(build(change.lines).Fingerprint(), whole.Fingerprint()) << change.what;
    }
    EXPECT_NE(editor::CProgramText().Fingerprint(), build({""}).Fingerprint());
}

namespace {

// A table case: its edits, made in turn.
struct EditsRow {
    const char* what;
    std::vector<LinesEdit> edits;
};

void PrintTo(const EditsRow& row, std::ostream* os) { *os << row.what; }

class EditedAsLoadedTest : public ::testing::TestWithParam<EditsRow> {};

// Edits that add chunks, remove them, or keep their number, at the start, inside and at
// the end of a loaded text of many chunks: after each, every line is found by its number
// and the text saves, fingerprints and measures as the same lines loaded afresh.
TEST_P(EditedAsLoadedTest, EveryLineIsWhereAFreshLoadPutsIt)
{
    Lines reference;
    for (int i = 0; i < 40000; ++i) {
        reference.push_back("N" + std::to_string(i) + " G01 X" + std::to_string(i % 89) + std::string(i % 23, '5'));
    }
    std::string bytes;
    for (const std::string& line : reference) {
        bytes += line + "\r\n";
    }
    CProgramText text;
    ASSERT_EQ(editor::LoadProgramBytes(bytes, text), editor::LoadStatus::Loaded);
    int step = 0;
    for (const LinesEdit& edit : GetParam().edits) {
        ASSERT_NO_FATAL_FAILURE(applyLinesEdit(text, reference, edit, step, "P", 'Y'));
        ++step;
    }
    expectAsLoaded(text, reference);
    std::string saved;
    for (const std::string& line : reference) {
        saved += line + "\r\n";
    }
    CProgramText fresh;
    ASSERT_EQ(editor::LoadProgramBytes(saved, fresh), editor::LoadStatus::Loaded);
    text.RemeasureAll();
    fresh.RemeasureAll();
    EXPECT_EQ(text.LongestLine(), fresh.LongestLine());
    EXPECT_EQ(text.LongestLength(), fresh.LongestLength());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedAsLoadedTest,
    ::testing::Values(EditsRow{"a 1000-line paste inside, three times", {{20000, 1, 1001, 20}, {20500, 1, 1001, 20}, {3, 1, 1001, 20}}},
                      EditsRow{"a paste and its undo", {{17000, 1, 1000, 25}, {17000, 1000, 1, 25}}},
                      EditsRow{"one line typed into, split and joined", {{12345, 1, 1, 30}, {12345, 1, 2, 10}, {12345, 2, 1, 10}}},
                      EditsRow{"lines of many chunks erased", {{5000, 25000, 0, 0}, {100, 3000, 0, 0}}},
                      EditsRow{"many chunks replaced by few", {{1000, 30000, 10, 300}}},
                      EditsRow{"few lines replaced by many chunks", {{39000, 5, 20000, 40}}},
                      EditsRow{"at the start and the end", {{0, 1, 3000, 8}, {-1, 0, 3000, 8}, {0, 9000, 2, 2}, {-4, 3, 0, 0}}},
                      EditsRow{"everything erased, then written again", {{0, 40000, 0, 0}, {0, 0, 5000, 12}, {2500, 0, 1, 900}}}));

}  // namespace

namespace {

// A paste's worth of lines (about 20 KB, a large edit).
Lines pastedLines(int count, const std::string& tag)
{
    Lines lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(tag + " X" + std::to_string(i) + ".5 Y-" + std::to_string(i * 7 % 991));
    }
    return lines;
}

TextError insertLines(CProgramText& text, int at, const Lines& lines)
{
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return text.InsertLines(at, views);
}

// Whether the page holding address is mapped in the process.
bool pageMapped(const void* address)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) / page * page);
    return ::mincore(start, page, &resident) == 0;
}

}  // namespace

// Large edits build their chunks in the ready reserve until it runs low; a renewed reserve
// is only made then; a small edit takes memory of its own, an edit larger than the reserve
// takes it where the reserve ends. Every text stays what a plain line array says.
TEST(SpareReserveTest, LargeEditsTakeTheReserveUntilItIsRenewed)
{
    Lines reference = pastedLines(20000, "N");
    CProgramText text = textOf(reference);
    EXPECT_EQ(text.SpareLeft(), 0U);
    EXPECT_TRUE(text.SpareLow());
    ASSERT_TRUE(text.PrepareSpare());
    EXPECT_FALSE(text.PrepareSpare());  // not low: kept
    const std::size_t full = text.SpareLeft();
    ASSERT_GT(full, 0U);

    const Lines paste = pastedLines(1000, "P");
    ASSERT_EQ(insertLines(text, 500, paste), TextError::None);
    reference.insert(reference.begin() + 500, paste.begin(), paste.end());
    const std::size_t afterPaste = text.SpareLeft();
    EXPECT_LT(afterPaste, full);

    ASSERT_EQ(text.SetLine(10, "G01 X1"), TextError::None);
    reference[10] = "G01 X1";
    EXPECT_EQ(text.SpareLeft(), afterPaste);

    const Lines huge = pastedLines(static_cast<int>(full / 8), "H");  // more bytes than the reserve holds
    ASSERT_EQ(insertLines(text, 7000, huge), TextError::None);
    reference.insert(reference.begin() + 7000, huge.begin(), huge.end());
    ASSERT_EQ(linesOf(text), reference);

    // Pastes until the reserve runs low; the renewed one is full again.
    text.PrepareSpare();
    int pastes = 0;
    while (!text.SpareLow()) {
        ASSERT_EQ(insertLines(text, 3, paste), TextError::None);
        reference.insert(reference.begin() + 3, paste.begin(), paste.end());
        ASSERT_LT(++pastes, 1000);
    }
    EXPECT_GT(pastes, 1);
    ASSERT_TRUE(text.PrepareSpare());
    EXPECT_EQ(text.SpareLeft(), full);
    ASSERT_EQ(insertLines(text, 12345, paste), TextError::None);
    reference.insert(reference.begin() + 12345, paste.begin(), paste.end());
    ASSERT_EQ(linesOf(text), reference);
    expectAsLoaded(text, reference);

    // A copy carves nothing from the original's reserve: both stay right when edited.
    CProgramText copy = text;
    EXPECT_EQ(copy.SpareLeft(), 0U);
    ASSERT_TRUE(copy.PrepareSpare());
    ASSERT_EQ(insertLines(copy, 0, paste), TextError::None);
    ASSERT_EQ(insertLines(text, 1, paste), TextError::None);
    Lines copyReference = reference;
    copyReference.insert(copyReference.begin(), paste.begin(), paste.end());
    reference.insert(reference.begin() + 1, paste.begin(), paste.end());
    EXPECT_EQ(linesOf(copy), copyReference);
    EXPECT_EQ(linesOf(text), reference);
}

// A paste of many short lines (a few kilobytes, well under a chunk) costs what it adds:
// the pieces of the chunk it lands in stay where they are instead of being copied with it,
// and so does the lines' undo.
TEST(SpareReserveTest, APasteOfShortLinesTakesFromTheReserveOnlyWhatItAdds)
{
    Lines reference = pastedLines(20000, "N");
    CProgramText text = textOf(reference);
    Lines paste;
    std::size_t pastedBytes = 0;
    for (int i = 0; i < 1000; ++i) {
        paste.push_back("X" + std::to_string(i % 100) + "Y1");
        pastedBytes += paste.back().size();
    }
    ASSERT_GE(pastedBytes, 4096U);
    ASSERT_TRUE(text.PrepareSpare());
    const std::size_t before = text.SpareLeft();
    ASSERT_EQ(insertLines(text, 2000, paste), TextError::None);
    EXPECT_LE(before - text.SpareLeft(), pastedBytes + paste.size() * sizeof(std::uint32_t) + alignof(std::uint32_t));
    reference.insert(reference.begin() + 2000, paste.begin(), paste.end());
    EXPECT_EQ(linesOf(text), reference);
    ASSERT_EQ(text.EraseLines(2000, 1000), TextError::None);
    EXPECT_EQ(linesOf(text), pastedLines(20000, "N"));
    expectAsLoaded(text, pastedLines(20000, "N"));
}

// A reserve whose chunks are all gone, once replaced, serves as the next reserve (of this
// text or another) instead of new memory.
TEST(SpareReserveTest, AReserveWhoseChunksAreGoneServesAgain)
{
    CProgramText text = textOf(pastedLines(5000, "N"));
    ASSERT_TRUE(text.PrepareSpare());
    const std::size_t reserveSize = text.SpareLeft();
    const Lines paste = pastedLines(1000, "P");
    ASSERT_EQ(insertLines(text, 2500, paste), TextError::None);
    const char* inReserve = text.Line(2500).data();
    while (!text.SpareLow()) {
        ASSERT_EQ(insertLines(text, 10, paste), TextError::None);
    }
    ASSERT_TRUE(text.PrepareSpare());
    ASSERT_EQ(text.EraseLines(0, text.GetLineCount()), TextError::None);
    ASSERT_EQ(insertLines(text, 0, pastedLines(100, "N")), TextError::None);
    EXPECT_TRUE(pageMapped(inReserve));

    CProgramText other = textOf(pastedLines(10, "N"));
    ASSERT_TRUE(other.PrepareSpare());
    ASSERT_EQ(insertLines(other, 5, paste), TextError::None);
    const auto distance = std::abs(other.Line(5).data() - inReserve);
    EXPECT_LT(static_cast<std::size_t>(distance), reserveSize);
    EXPECT_EQ(linesOf(text), pastedLines(100, "N"));
    EXPECT_EQ(other.Line(5), paste.front());
}
