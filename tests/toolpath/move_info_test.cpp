// The panel's move list read off the records: the type and the coordinates of lines and
// arcs as "%.4f", the last move for the move count, nothing for moves that do not move
// the tool or lie beyond the program.
#include "path_records_fixture.h"

#include "toolpath/move_info.h"

#include <gtest/gtest.h>

namespace {

using toolpath::moveInfo;
using Values = std::array<std::string, toolpath::kMoveInfoValues>;

// Rapid, feed, clockwise arc of radius 5 about (10, 0) from 0 to -90 degrees, cycle feed,
// tool change, an arc whose record is missing, program end.
toolpath::testing::PathRecordsFixture program()
{
    toolpath::testing::PathRecordsFixture f;
    f.line(nc::kItemRapid, 0, 0, 10, 1.5f, -2.25f, 10)
        .line(nc::kItemFeed, 1.5f, -2.25f, 10, 1.5f, -2.25f, -0.125f, 100)
        .arc(nc::kItemCwArc, 10, 0, 5, 0, -1.5707964f, 100)
        .line(nc::kItemCycleFeed, 3, 4, 5, 3, 4, -20)
        .event(nc::kItemToolChange)
        .dangling(nc::kItemCcwArc)
        .event(nc::kItemProgramEnd);
    return f;
}

TEST(MoveInfo, LinesAndArcsGiveTheirTypeAndCoordinatesAsFourDecimals)
{
    const auto f = program();
    const struct {
        std::uint32_t n;
        const char* type;
        Values values;
    } cases[] = {
        {0, "LINE", {"0.0000", "0.0000", "10.0000", "1.5000", "-2.2500", "10.0000", "", "", "", ""}},
        {1, "LINE", {"1.5000", "-2.2500", "10.0000", "1.5000", "-2.2500", "-0.1250", "", "", "", ""}},
        {2, "CW", {"15.0000", "0.0000", "0.0000", "10.0000", "-5.0000", "0.0000", "10.0000", "0.0000", "0.0000", "5.0000"}},
        {3, "FIXED_CYCLE", {"3.0000", "4.0000", "5.0000", "3.0000", "4.0000", "-20.0000", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        const auto info = moveInfo(f.View(), c.n);
        ASSERT_TRUE(info) << c.n;
        EXPECT_EQ(info->move, c.n);
        EXPECT_EQ(info->type, c.type) << c.n;
        ASSERT_TRUE(info->values) << c.n;
        EXPECT_EQ(*info->values, c.values) << c.n;
    }
}

TEST(MoveInfo, OtherMovesAndIndexesBeyondTheProgramGiveNothing)
{
    const auto f = program();
    EXPECT_FALSE(moveInfo(f.View(), 4)) << "a tool change";
    EXPECT_FALSE(moveInfo(f.View(), 6)) << "the program end";
    EXPECT_FALSE(moveInfo(f.View(), 7)) << "the move count shows the last move, the end";
    EXPECT_FALSE(moveInfo(f.View(), 8)) << "beyond the count";
    EXPECT_FALSE(moveInfo(toolpath::testing::PathRecordsFixture().View(), 0)) << "an empty program";

    const auto missing = moveInfo(f.View(), 5);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->type, "CCW");
    EXPECT_FALSE(missing->values) << "a record beyond its array gives the type alone";
}

TEST(MoveInfo, TheMoveCountShowsTheLastMove)
{
    toolpath::testing::PathRecordsFixture f;
    f.line(nc::kItemRapid, 0, 0, 0, 1, 0, 0).line(nc::kItemFeed, 1, 0, 0, 2, 0, 0);
    const auto info = moveInfo(f.View(), 2);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->move, 1u);
    EXPECT_EQ((*info->values)[3], "2.0000");
}

}  // namespace
