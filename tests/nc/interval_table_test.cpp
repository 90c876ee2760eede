/*
 * Tests CIntervalTable, a table of [start, end] spans, each with a value and a data field, held in
 * a capacity set by Allocate or the constructor. spans copies start and end of each entry in index
 * order for comparison. A span that covers existing ones replaces them, but a partial overlap is
 * refused with nothing removed. Invalid ranges and an unallocated table are refused too.
 */
#include "nc/interval_table.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> spans(const nc::CIntervalTable& table)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < table.GetCount(); ++i) {
        out.emplace_back(table.GetAt(i).start, table.GetAt(i).end);
    }
    return out;
}

using Spans = std::vector<std::pair<int, int>>;

TEST(IntervalTable, LongerMatchReplacesTheShorterOneItEnds)
{
    nc::CIntervalTable table;
    ASSERT_TRUE(table.Allocate(16));
    EXPECT_TRUE(table.Insert(0, 0, 4, 0));
    // [0,1] covers [0,0], so it replaces it and takes over value 7 and data 1.
    EXPECT_TRUE(table.Insert(0, 1, 7, 1));
    EXPECT_EQ(spans(table), (Spans{{0, 1}}));
    EXPECT_EQ(table.GetAt(0).value, 7);
    EXPECT_EQ(table.GetAt(0).data, 1);

    EXPECT_TRUE(table.Insert(2, 2, 1, 0));
    EXPECT_EQ(spans(table), (Spans{{0, 1}, {2, 2}}));

    // [1,2] covers [2,2] but cuts into [0,1], so it is refused.
    EXPECT_FALSE(table.Insert(1, 2, 9, 0));
    EXPECT_EQ(spans(table), (Spans{{0, 1}, {2, 2}}));
}

TEST(IntervalTable, RefusedInsertRemovesNothing)
{
    nc::CIntervalTable table(8);
    table.Insert(0, 1, 0, 0);
    table.Insert(3, 4, 0, 0);
    table.Insert(6, 9, 0, 0);
    // Would swallow [3,4] but overlaps [6,9] partly.
    EXPECT_FALSE(table.Insert(2, 7, 0, 0));
    EXPECT_EQ(spans(table), (Spans{{0, 1}, {3, 4}, {6, 9}}));
    // [2,9] covers both [3,4] and [6,9] entirely, so both go and one span remains.
    EXPECT_TRUE(table.Insert(2, 9, 0, 0));
    EXPECT_EQ(spans(table), (Spans{{0, 1}, {2, 9}}));
}

TEST(IntervalTable, FullTableRefusesEvenAfterRemovals)
{
    nc::CIntervalTable table;
    table.Allocate(2);
    EXPECT_TRUE(table.Insert(0, 0, 0, 0));
    EXPECT_TRUE(table.Insert(0, 1, 0, 0));  // replaces the first position
    EXPECT_EQ(table.GetCount(), 1);
    // Count is 1 yet this third insert is refused: room is not regained by replacement, only by
    // Clear.
    EXPECT_FALSE(table.Insert(3, 3, 0, 0));
    table.Clear();
    EXPECT_TRUE(table.Insert(3, 3, 0, 0));
}

TEST(IntervalTable, InvalidRangesAndPositions)
{
    nc::CIntervalTable table(4);
    // A negative start and a start past the end are both refused.
    EXPECT_FALSE(table.Insert(-1, 2, 0, 0));
    EXPECT_FALSE(table.Insert(3, 2, 0, 0));
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetAt(0).start, -1);  // outside: an empty record, never a stray read
    table.Insert(0, 0, 0, 0);
    table.Insert(2, 3, 0, 0);
    // Index 5 is outside and changes nothing; index 0 removes [0,0].
    table.RemoveAt(5);
    table.RemoveAt(0);
    EXPECT_EQ(spans(table), (Spans{{2, 3}}));
}

TEST(IntervalTable, UnallocatedTableRefuses)
{
    nc::CIntervalTable table;
    EXPECT_FALSE(table.Insert(0, 0, 0, 0));
}

}  // namespace
