// How many cutters a run fields chunk by chunk: one fewer after a chunk whose helpers kept
// the lead waiting, one more after a calm stretch that doubles while tries fail at once.

#include "zmap/cutter_governor.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::microseconds;

// A chunk the lead cut in 100 us, waiting `waited` us for the helpers.
void chunks(zmap::CutterGovernor& governor, int count, int waited)
{
    for (int i = 0; i < count; ++i) {
        governor.chunkDone(microseconds(100), microseconds(waited));
    }
}

TEST(CutterGovernor, CalmChunksKeepEveryCutter)
{
    zmap::CutterGovernor governor(5);
    chunks(governor, 1000, 90);
    EXPECT_EQ(governor.active(), 5);
}

TEST(CutterGovernor, EachSlowChunkTakesOneCutterAwayDownToTheLead)
{
    zmap::CutterGovernor governor(3);
    chunks(governor, 1, 101);
    EXPECT_EQ(governor.active(), 2);
    chunks(governor, 5, 500);
    EXPECT_EQ(governor.active(), 1);
}

TEST(CutterGovernor, ACalmStretchBringsOneBackAndFailedTriesLengthenIt)
{
    zmap::CutterGovernor governor(4);
    chunks(governor, 1, 300);
    ASSERT_EQ(governor.active(), 3);
    chunks(governor, 31, 0);
    EXPECT_EQ(governor.active(), 3);
    chunks(governor, 1, 0);
    EXPECT_EQ(governor.active(), 4);
    // The try fails at once: the next one waits twice as long.
    chunks(governor, 1, 300);
    ASSERT_EQ(governor.active(), 3);
    chunks(governor, 63, 0);
    EXPECT_EQ(governor.active(), 3);
    chunks(governor, 1, 0);
    EXPECT_EQ(governor.active(), 4);
    // This try holds: the stretch is short again.
    chunks(governor, 1, 0);
    chunks(governor, 1, 300);
    ASSERT_EQ(governor.active(), 3);
    chunks(governor, 32, 0);
    EXPECT_EQ(governor.active(), 4);
}

TEST(CutterGovernor, OneCutterStaysOne)
{
    zmap::CutterGovernor governor(1);
    chunks(governor, 100, 500);
    chunks(governor, 100, 0);
    EXPECT_EQ(governor.active(), 1);
}

}  // namespace
