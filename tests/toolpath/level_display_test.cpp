// "显示当前层" over a program cut in Z levels: the range of the current move's level, from
// the plunge that brings the tool to it up to the move that leaves it, found from moves
// that move the tool only.
#include "layer_programs.h"

#include "toolpath/level_display.h"

#include <gtest/gtest.h>

namespace {

using toolpath::CurrentLevelRange;
using toolpath::ShownRange;
using toolpath::testing::PathRecordsFixture;
using toolpath::testing::layers::appendLevels;

// After a tool change (move 0): the plunge from 10 (1), three feeds at 0 (2..4), the
// retract (5), the plunge to -1 (6), three feeds at -1 (7..9), the retract (10), the
// rapid at 10 (11) and the program end (12).
PathRecordsFixture roughing()
{
    PathRecordsFixture p;
    p.event(nc::kItemToolChange);
    appendLevels(p, {10, 0, 0, 0, 0, 10, -1, -1, -1, -1, 10});
    p.event(nc::kItemProgramEnd);
    return p;
}

TEST(CurrentLevelRange, ALevelRunsFromItsPlungeToBeforeTheMoveThatLeavesIt)
{
    const PathRecordsFixture p = roughing();
    const struct {
        std::uint32_t current;
        ShownRange range;
        const char* what;
    } cases[] = {
        {3, {1, 5}, "the first level: its plunge up to the feed before the retract"},
        {2, {1, 5}, "the same from its first feed"},
        {8, {6, 10}, "the second level: its plunge from 10 up to the feed before the retract"},
        {11, {10, 13}, "the rapid at 10: from the retract that came up to it to the program's end"},
    };
    for (const auto& c : cases) {
        const toolpath::CurrentLevel level = CurrentLevelRange(p.View(), c.current);
        EXPECT_EQ(level.current, c.current) << c.what;
        ASSERT_TRUE(level.range) << c.what;
        EXPECT_EQ(*level.range, c.range) << c.what;
    }
}

TEST(CurrentLevelRange, TheCurrentMoveMovesOnToTheNextMoveThatMovesTheTool)
{
    const PathRecordsFixture p = roughing();
    const toolpath::CurrentLevel fromToolChange = CurrentLevelRange(p.View(), 0);
    EXPECT_EQ(fromToolChange.current, 1u);
    ASSERT_TRUE(fromToolChange.range);
    EXPECT_EQ(*fromToolChange.range, (ShownRange{0, 1}))
        << "the plunge starts at 10, the next move at 0; nothing above it before move 1 gives 0";

    for (const std::uint32_t current : {12u, 13u}) {
        const toolpath::CurrentLevel past = CurrentLevelRange(p.View(), current);
        EXPECT_EQ(past.current, 13u) << "stops at the move count";
        EXPECT_FALSE(past.range) << "nothing after the last move: the range stays";
    }
}

}  // namespace
