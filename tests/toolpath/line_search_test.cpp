// The move of a program line: the outward search from the index equal to the line, over
// items built in code with the source lines each case names.
#include "toolpath/line_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::int32_t kEnd = -100;  // stands for a program end in a case's lines
constexpr std::int32_t kToolOffset = 1000;  // a case's T3 is kToolOffset + 3

// Feeds on the given source lines; kToolOffset + n is a change to tool n (its line field
// holds n, as the interpreter writes it), kEnd a program end.
std::vector<nc::PathItem> items(const std::vector<std::int32_t>& lines)
{
    std::vector<nc::PathItem> made;
    for (const std::int32_t line : lines) {
        if (line >= kToolOffset) {
            made.push_back({nc::kItemToolChange, line - kToolOffset, line - kToolOffset, 0});
        } else if (line == kEnd) {
            made.push_back({nc::kItemProgramEnd, -1, -1, 0});
        } else {
            made.push_back({nc::kItemFeed, static_cast<std::int32_t>(made.size()), line, 0});
        }
    }
    return made;
}

struct LineCase {
    const char* what;
    std::vector<std::int32_t> lines;
    std::int32_t line;
    std::optional<std::uint32_t> move;
};

TEST(LineSearch, TheNearestMoveOfTheLineTheLowerOnATie)
{
    constexpr std::int32_t T3 = kToolOffset + 3;
    constexpr std::int32_t T9 = kToolOffset + 9;
    const LineCase cases[] = {
        {"the move after the tool change", {0, 1, T3, 2, 2, 3}, 2, 3u},
        {"not the change to tool 3 with 3 in its line field", {0, 1, T3, 2, 2, 3}, 3, 5u},
        {"after the last move's line", {0, 1, T3, 2, 2, 3}, 4, std::nullopt},
        {"three moves of the line: the one at the line's index", {0, 1, 2, 2, 2, 3}, 2, 2u},
        {"three moves of the line after its index: the nearest", {0, 0, 0, 0, 0, 0, 5, 5, 5}, 5, 6u},
        {"nearer above than below", {4, 0, 1, 2, 3, 4, 6, 7}, 4, 5u},
        {"nearer below than above", {0, 1, 2, 3, 4, 7, 6, 8, 8, 9, 7, 11}, 7, 5u},
        {"a tie at distance five: the lower", {0, 1, 7, 3, 4, 5, 6, 8, 8, 9, 10, 11, 7, 13}, 7, 2u},
        {"only below, far", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, 3, 0u},
        {"only above, far", {0, 1, 1, 1, 1, 1, 1, 2}, 2, 7u},
        {"a line beyond the item count", {10, 10, 10, 11}, 10, 2u},
        {"a line with no move inside the range", {0, 2, 3}, 1, std::nullopt},
        {"a program end after the last move", {0, 1, 2, kEnd}, 2, 2u},
        {"a tool number at the end is no line", {0, 1, T9}, 5, std::nullopt},
        {"no moves", {}, 0, std::nullopt},
        {"only a tool change", {T3}, 3, std::nullopt},
        {"a negative line", {0, 1}, -1, std::nullopt},
    };
    for (const LineCase& c : cases) {
        const std::vector<nc::PathItem> made = items(c.lines);
        EXPECT_EQ(toolpath::MoveOfProgramLine(made, c.line), c.move) << c.what;
    }
}

TEST(LineSearch, AMillionMovesFindTheirOwnLineAndTheFarthest)
{
    // Two moves a line from line 10 on: move i is line 10 + i / 2, so line L lies near
    // index 2 (L - 10), far from L for large lines.
    std::vector<nc::PathItem> made;
    constexpr std::uint32_t kMoves = 1'000'000;
    made.reserve(kMoves);
    for (std::uint32_t i = 0; i < kMoves; ++i) {
        made.push_back({nc::kItemFeed, static_cast<std::int32_t>(i), static_cast<std::int32_t>(10 + i / 2), 0});
    }
    EXPECT_EQ(toolpath::MoveOfProgramLine(made, 10), 1u) << "moves 0 and 1: the nearer to index 10";
    EXPECT_EQ(toolpath::MoveOfProgramLine(made, 20), 20u) << "moves 20 and 21 are line 20";
    EXPECT_EQ(toolpath::MoveOfProgramLine(made, 400'000), 2 * (400'000 - 10)) << "the lower of the two is nearer";
    EXPECT_EQ(toolpath::MoveOfProgramLine(made, 10 + kMoves / 2 - 1), kMoves - 2);
    EXPECT_EQ(toolpath::MoveOfProgramLine(made, 10 + kMoves / 2), std::nullopt);
    EXPECT_EQ(toolpath::MoveOfProgramLine(made, 5), std::nullopt) << "before the first move's line: every index";
}

}  // namespace
