/*
 * Tests CIntQueue, an integer FIFO. It hands out items in push order and gives 0 once empty, grows
 * from capacity 10 to 20 on the eleventh push, and can be patched in place by FindLast and SetAt.
 * Reset and Init(0) leave it empty.
 */
#include "nc/int_queue.h"

#include <gtest/gtest.h>

namespace {

TEST(IntQueue, HandsOutItemsInOrderThenZero)
{
    nc::CIntQueue queue;
    for (int v : {7, 8, 9}) {
        ASSERT_TRUE(queue.Push(v));
    }
    EXPECT_EQ(queue.GetCount(), 3);
    EXPECT_EQ(queue.PopFront(), 7);
    EXPECT_EQ(queue.PopFront(), 8);
    EXPECT_EQ(queue.PopFront(), 9);
    // PopFront signals empty with 0, so a stored 0 cannot be told from an empty queue by PopFront
    // alone.
    EXPECT_EQ(queue.PopFront(), 0);
    EXPECT_EQ(queue.GetCount(), 0);
}

TEST(IntQueue, EleventhPushDoublesToTwentyAndKeepsItems)
{
    nc::CIntQueue queue;
    for (int i = 0; i < 10; ++i) {
        queue.Push(i);
    }
    EXPECT_EQ(queue.GetCapacity(), 10);
    queue.Push(10);
    EXPECT_EQ(queue.GetCapacity(), 20);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(queue.PopFront(), i);
    }
}

TEST(IntQueue, FindLastAndSetAtPatchWhileFilling)
{
    nc::CIntQueue queue;
    queue.Init(4);
    for (int v : {3, 5, 3, 6}) {
        queue.Push(v);
    }
    // FindLast gives the index of the last match, 2 for {3,5,3,6}, and −1 when the value is
    // absent.
    EXPECT_EQ(queue.FindLast(3), 2);
    EXPECT_EQ(queue.FindLast(4), -1);
    // Patches the second 3 into 4. The two writes after it, at 9 and −1, lie outside the four
    // items and change nothing.
    queue.SetAt(2, 4);
    queue.SetAt(9, 1);  // outside: ignored
    queue.SetAt(-1, 1);
    EXPECT_EQ(queue.PopFront(), 3);
    EXPECT_EQ(queue.PopFront(), 5);
    EXPECT_EQ(queue.PopFront(), 4);
    EXPECT_EQ(queue.PopFront(), 6);
}

TEST(IntQueue, PushAfterPopLosesNothing)
{
    nc::CIntQueue queue;
    queue.Init(3);
    queue.Push(1);
    queue.Push(2);
    queue.Push(3);
    EXPECT_EQ(queue.PopFront(), 1);
    // Four items after these pushes exceed the Init(3) capacity; the test only pins down that
    // order and count survive.
    queue.Push(4);
    queue.Push(5);
    EXPECT_EQ(queue.GetCount(), 4);
    for (int v : {2, 3, 4, 5}) {
        EXPECT_EQ(queue.PopFront(), v);
    }
}

TEST(IntQueue, ResetAndInitEmpty)
{
    nc::CIntQueue queue;
    queue.Push(1);
    queue.Reset();
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.PopFront(), 0);
    queue.Init(0);
    EXPECT_EQ(queue.GetCapacity(), 0);
    EXPECT_EQ(queue.FindLast(1), -1);
}

}  // namespace
