#include "nc/nc_interpreter.h"
#include "nc/normalize_word.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

struct Case {
    const char* text;
    const char* normalised;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << "\" -> \"" << c.normalised << '"'; }

class NormalizeWordTest : public ::testing::TestWithParam<Case> {};

TEST_P(NormalizeWordTest, RewritesLikeTheProgramLines)
{
    EXPECT_EQ(nc::CNcInterpreter::NormalizeWord(GetParam().text), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Words, NormalizeWordTest,
                         ::testing::Values(Case{"G01", "G1"}, Case{"M030", "M30"}, Case{"X-05", "X-5"},
                                           Case{"X0.5", "X0.5"}, Case{"G10", "G10"}, Case{"1.05", "1.05"},
                                           Case{"G00", "G0"}, Case{"X-005", "X-5"}, Case{"100", "100"},
                                           Case{"g01 x 05.0", "G1X5.0"}, Case{"X 0 5", "X5"},
                                           Case{"G81,G082", "G81,G82"}, Case{"0", "0"}, Case{"", ""},
                                           Case{"007", "7"}, Case{"x.05", "X.05"}, Case{"X00", "X0"},
                                           Case{"X0 0 7", "X7"}, Case{"1 0", "10"}, Case{"G0 .5", "G0.5"}));

TEST(NormalizeWordGbk, LeavesTwoByteCharactersWhole)
{
    // The trail byte of this character is 'z' (0x7A); upper-casing it would corrupt it.
    const std::string text = std::string("g01 ") + "\x81\x7a" + " x05";
    EXPECT_EQ(nc::NormalizeWord(text), std::string("G1") + "\x81\x7a" + "X5");
}

TEST(NormalizeWordGbk, ZeroAfterALeadByteIsJudgedLikeAnyOther)
{
    // A lead byte before a digit takes that digit as its trail: the pair is kept whole,
    // and its '0' still goes before another digit.
    EXPECT_EQ(nc::NormalizeWord("\x81" "05"), "\x81" "5");
    EXPECT_EQ(nc::NormalizeWord("\x81" "0"), "\x81" "0");
}

TEST(NormalizeWordInto, CopiesALineInOnePass)
{
    const std::string line = "n0010 g01 x-05 y0.5\r\n";
    char out[32] = {};
    const std::size_t length = nc::NormalizeWordInto(line.data(), line.size(), out);
    EXPECT_EQ(std::string(out, length), "N10G1X-5Y0.5\r\n");
    EXPECT_EQ(line, "n0010 g01 x-05 y0.5\r\n");
}

// A NUL ends a program line: what comes before it is normalised as the whole word
// would be, and read tells where it stood. Zeros waiting for the next byte, a lead byte
// whose trail would be the NUL, and a zero after a digit each end the line cleanly.
TEST(NormalizeLineInto, StopsAtTheFirstNul)
{
    struct LineCase {
        std::string text;
        const char* normalised;
        std::size_t read;
    };
    const LineCase cases[] = {
        {"g01 x-05 y0.50", "G1X-5Y0.50", 14},
        {std::string("G1 X10\0G1 X6", 12), "G1X10", 6},
        {std::string("X00\0" "5", 5), "X0", 3},
        {std::string("\0G1", 3), "", 0},
        {std::string("G1 \x81\0z", 6), "G1\x81", 4},
        {std::string("G1 \x81z\0", 6), "G1\x81z", 5},
    };
    for (const LineCase& c : cases) {
        char out[32] = {};
        std::size_t read = 99;
        const std::size_t length = nc::NormalizeLineInto(c.text.data(), c.text.size(), out, read);
        EXPECT_EQ(std::string(out, length), c.normalised) << c.normalised;
        EXPECT_EQ(read, c.read) << c.normalised;
        const std::size_t whole = std::min(c.read, c.text.size());
        EXPECT_EQ(std::string(out, length), nc::NormalizeWord(std::string_view(c.text).substr(0, whole)));
    }
}

// A line is copied in runs of bytes that stay as they are; every other byte is left to
// the byte-by-byte rules. Lines mixing both at every offset, every length around the run's
// width, and every byte that ends a run (zeros after letters, signs, points and digits,
// spaces, lower case, NUL, lead and trail bytes) give what the word rules give up to the
// NUL.
TEST(NormalizeLineInto, RunsOfPlainBytesReadAsTheWordRules)
{
    static constexpr char kBytes[] = "0000123456789..-+XYZGgxz   \0\x81\x7a\xff\x80\r";
    std::uint32_t seed = 2024;
    auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (std::size_t length = 0; length <= 70; ++length) {
        for (int sample = 0; sample < 400; ++sample) {
            std::string text(length, 'X');
            // Mostly plain bytes, with a few that end a run, so that runs of every length occur.
            const std::uint32_t rare = 1 + next(12);
            for (char& c : text) {
                c = next(rare) == 0 ? kBytes[next(sizeof kBytes - 1)] : "0123456789.XYZ-"[next(15)];
            }
            std::string out(length + 1, '#');
            std::size_t read = 99;
            const std::size_t written = nc::NormalizeLineInto(text.data(), text.size(), out.data(), read);
            const std::size_t nul = std::min(text.find('\0'), text.size());
            ASSERT_EQ(read, nul) << testing::PrintToString(text);
            ASSERT_EQ(out.substr(0, written), nc::NormalizeWord(std::string_view(text).substr(0, nul)))
                << testing::PrintToString(text);
        }
    }
}

TEST(NormalizeWordInPlace, WorksInTheCallersBuffer)
{
    char line[] = "n0010 g01 x-05 y0.5\r\n";
    const std::size_t length = nc::NormalizeWordInPlace(line, sizeof line - 1);
    EXPECT_EQ(std::string(line, length), "N10G1X-5Y0.5\r\n");
}

}  // namespace
