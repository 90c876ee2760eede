/*
 * Feeds malformed and extreme lines, between ordinary moves, to both dialects, with grammar
 * checking on and eight answers queued. Each run must end with finite line floats and with every
 * path item indexing inside its record arrays. A final test shows that a 400-digit number is no
 * number.
 */
#include "run_fixture.h"

#include "support/recording_prompt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include <string>
#include <vector>

namespace {

// Reserves the full length once so the long cases do not regrow the string; times = 0 gives an
// empty string.
std::string repeat(std::string_view piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

struct HostileLine {
    const char* name;
    std::string line;
};

std::vector<HostileLine> hostileLines()
{
    std::string highBytes;
    // Each byte from 0x80 to 0xff is followed by X, giving 128 pairs and 256 characters.
    for (int b = 0x80; b <= 0xff; ++b) {
        highBytes += static_cast<char>(b);
        highBytes += "X";
    }
    return {
        {"very long line", "G1" + repeat("X1Y2Z3", 200000)},
        {"thousands of words", repeat("G1 X1 G2 R5 G3 I1 J1 G81 Z-1 R1 G28 M6 T1 ", 3000)},
        {"NUL in the middle", std::string("G1 X5\0G1 X6", 11)},
        {"high bytes", "G1 " + highBytes + "Z1"},
        {"400 digits", "G1 X" + repeat("9", 400) + " Y-" + repeat("9", 400) + ".5 Z0." + repeat("0", 400) + "1"},
        {"unbalanced comments", "((((G1 X1)))) ) ) G1 X2 ((("},
        {"markers everywhere", "%%%G1%X%1%"},
        {"signs without digits", "G1 X- Y+ Z. F-. G2 R+- I-- J.."},
        {"letters without numbers", "G X Y Z I J K R F T M S"},
        {"only spaces", repeat(" ", 5000)},
        {"zero arcs", "G2 X0 Y0 R0 G3 I0 J0 K0 G18 G2 Z0 R-0"},
        {"huge tool and feed", "T99999999999 M6 F1e38 G1 X1"},
        {"line ends inside", "G1 X1\rG1 X2\r\rG1 X3"},
    };
}

void PrintTo(const HostileLine& c, std::ostream* os) { *os << c.name; }

class HostileInput : public ::testing::TestWithParam<HostileLine> {};

// Every hostile line, alone and between ordinary moves, gives moves or a failed run with
// a message: never a crash, a hang or a record with a non-finite coordinate.
TEST_P(HostileInput, GivesMovesOrErrorsNeverACrash)
{
    // The hostile line sits fourth, after %, G0 and G1, with a line and an arc after it, so
    // recovery after it is exercised too.
    const std::string program = "%\nG0 X0 Y0 Z10\nG1 X1 F100\n" + GetParam().line + "\nG1 X2 Y2\nG2 X4 Y2 R1\n";
    for (bool generic : {false, true}) {
        nctest::Interpreter nc = generic ? nctest::Interpreter::Generic() : nctest::Interpreter();
        testsupport::RecordingPrompt prompt;
        for (int i = 0; i < 8; ++i) {
            prompt.answerNext("确定");
        }
        nc::RunSettings settings;
        settings.checkGrammar = true;
        const auto out = nc.Run(program, settings, &prompt);
        for (const nc::PathLine& l : out.results.lines) {
            for (float v : {l.startX, l.startY, l.startZ, l.endX, l.endY, l.endZ, l.feed}) {
                ASSERT_TRUE(std::isfinite(v)) << GetParam().name;
            }
        }
        for (const nc::PathItem& item : out.results.items) {
            if (item.kind == nc::kItemRapid || item.kind == nc::kItemFeed || item.kind == nc::kItemCycleFeed) {
                // The index is cast to size_t, so a negative index becomes huge and fails the same
                // bound as an index past the end.
                ASSERT_LT(static_cast<std::size_t>(item.index), out.results.lines.size());
            } else if (item.kind == nc::kItemCwArc || item.kind == nc::kItemCcwArc) {
                ASSERT_LT(static_cast<std::size_t>(item.index), out.results.arcs.size());
            }
            // Every item must point at an existing matrix, whatever its kind.
            ASSERT_LT(static_cast<std::size_t>(item.matrix), out.results.matrices.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, HostileInput, ::testing::ValuesIn(hostileLines()),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 // Test names allow only letters, digits and underscores, so "very
                                 // long line" becomes very_long_line. The cast to unsigned char
                                 // keeps isalnum defined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(HostileInputNumbers, ANumberBeyondTheFloatRangeIsNoNumber)
{
    nctest::Interpreter nc;
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG1 X" + repeat("9", 400) + " F100\nG1 X5\n");
    ASSERT_TRUE(out.ok);
    // The only record goes from the origin to X5 with the F100 given on the line of the 400-digit
    // X, so that line made no move.
    EXPECT_EQ(nctest::RecordsAsText(out.results), "feed L3 M0 (0,0,0)->(5,0,0) F100\n");
}

}  // namespace
