/*
 * Checks that nc::LoadTextFileLines cuts a program file into the same lines as
 * editor::LoadProgramBytes, and hands each line back ending in CR LF. It also checks that a CR LF
 * pair spanning a 1 MiB boundary stays one line end, and that each failing load leaves the result
 * empty and posts the expected prompt texts. Finally it checks that the loaded lines, through
 * View(), can be given straight to CNcInterpreter::Run.
 */
#include "nc/nc_interpreter.h"
#include "nc/text_file_lines.h"

#include "editor/model/program_file.h"

#include "support/recording_prompt.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One split case: the name becomes the test's suffix, the raw file bytes are what is written, and
// the lines are what both loaders must give.
struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // without their CR LF
};

std::vector<SplitCase> splitCases()
{
    // A lone CR, a lone LF and CR LF each end a line, while LF then CR is two ends with an empty
    // line between. A last line without an end still counts. A NUL ends the text, so
    // "A\r\nB\0C\r\nD" gives only A and B, and a NUL right after a line end adds no empty line.
    return {
        {"CrLf", "A\r\nB\r\n", {"A", "B"}},
        {"NoFinalLineEnd", "A\r\nB", {"A", "B"}},
        {"LoneCr", "A\rB\r", {"A", "B"}},
        {"LoneLf", "A\nB\n", {"A", "B"}},
        {"LfCrIsTwoEnds", "A\n\rB", {"A", "", "B"}},
        {"EmptyLines", "\r\n\r\nA\r\n", {"", "", "A"}},
        {"NulEndsTheText", std::string("A\r\nB\0C\r\nD", 9), {"A", "B"}},
        {"NulAfterALineEnd", std::string("A\r\n\0B", 5), {"A"}},
        {"OnlyALineEnd", "\n", {""}},
        {"GbkBytes", "\xb5\xb6\xbe\xdf G1\r\n", {"\xb5\xb6\xbe\xdf G1"}},
    };
}

// Makes gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class TextFileLinesSplit : public ::testing::TestWithParam<SplitCase> {};

// The loader cuts lines exactly as the editor's loader does, and hands each out with CR LF.
TEST_P(TextFileLinesSplit, MatchesTheEditorsLoader)
{
    const SplitCase& c = GetParam();
    testsupport::TempDir dir;
    nc::TextFileLines loaded;
    // These loads are expected to succeed, so no prompt is given.
    ASSERT_TRUE(nc::LoadTextFileLines(dir.write("p.nc", c.bytes), loaded, nullptr));
    std::vector<std::string> lines;
    for (std::string_view line : loaded.lines) {
        // Every line, the empty one included, carries CR LF, so it has at least two bytes;
        // stripping the last two leaves the text to compare.
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
        lines.emplace_back(line.substr(0, line.size() - 2));
    }
    EXPECT_EQ(lines, c.lines);

    // The editor's loader is the reference: its lines must equal the stripped ones case by case.
    editor::CProgramText text;
    ASSERT_EQ(editor::LoadProgramBytes(c.bytes, text), editor::LoadStatus::Loaded);
    std::vector<std::string> editorLines;
    for (int i = 0; i < text.GetLineCount(); ++i) {
        editorLines.emplace_back(text.Line(i));
    }
    EXPECT_EQ(lines, editorLines);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFileLinesSplit, ::testing::ValuesIn(splitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A CR LF pair cut by the read block is still one line end.
TEST(TextFileLines, LineEndAcrossReadBlocks)
{
    testsupport::TempDir dir;
    // 1u << 20 is 1048576 bytes; the CR is the last of them and its LF the first byte after. Two
    // lines are expected, not an extra empty one.
    std::string bytes(1u << 20, 'X');
    bytes[(1u << 20) - 1] = '\r';
    bytes += "\nG1\r\n";
    nc::TextFileLines loaded;
    ASSERT_TRUE(nc::LoadTextFileLines(dir.write("p.nc", bytes), loaded, nullptr));
    ASSERT_EQ(loaded.lines.size(), 2u);
    EXPECT_EQ(loaded.lines[1], "G1\r\n");
}

TEST(TextFileLines, FailuresSayWhy)
{
    testsupport::TempDir dir;
    struct Failure {
        std::filesystem::path path;
        std::size_t maxLines;
        std::vector<std::string> messages;
    };
    // In order: an empty path, a missing file, a folder, an empty file (refused with no message),
    // and four lines where maxLines allows three.
    const Failure failures[] = {
        {{}, 100, {"请选择文件"}},
        {dir / "missing.nc", 100, {"文件不存在或损坏，请重新选择"}},
        {dir.path(), 100, {"文件不存在或损坏，请重新选择"}},
        {dir.write("empty.nc", ""), 100, {}},
        {dir.write("long.nc", "A\nB\nC\nD\n"), 3, {"文件太大或损坏"}},
    };
    for (const Failure& f : failures) {
        testsupport::RecordingPrompt prompt;
        nc::TextFileLines loaded;
        EXPECT_FALSE(nc::LoadTextFileLines(f.path, loaded, &prompt, f.maxLines)) << f.path;
        EXPECT_EQ(prompt.texts(), f.messages) << f.path;
        EXPECT_TRUE(loaded.lines.empty());
    }
}

// What a simulation does with a program file: load it and interpret it.
TEST(TextFileLines, FeedTheInterpreter)
{
    testsupport::TempDir dir;
    nc::TextFileLines loaded;
    // Lone CRs end both lines.
    ASSERT_TRUE(nc::LoadTextFileLines(dir.write("p.nc", "X0 Y0 Z0\rG1 X5 F10\r"), loaded, nullptr));
    // No controller file exists at this path.
    nc::CNcInterpreter interpreter(dir / "no.ctl");
    EXPECT_TRUE(interpreter.Run(loaded.View(), {}));
    EXPECT_EQ(interpreter.TakeResults().lines.size(), 1u);
}

}  // namespace
