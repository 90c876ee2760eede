// How many cutters a run fields chunk by chunk: half as many after slow chunks close
// together (helpers kept the lead waiting), one more after a calm stretch that doubles
// while tries fail at once.

#include "zmap/cutter_governor.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::microseconds;

constexpr int kCalm = 0;
constexpr int kSlow = 300;

// Chunks the lead cut in 100 us, waiting `waited` us for the helpers.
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

TEST(CutterGovernor, ALoneSlowChunkNowAndThenTakesNoCutterAway)
{
    zmap::CutterGovernor governor(3);
    for (int i = 0; i < 20; ++i) {
        chunks(governor, 1, kSlow);
        chunks(governor, 8, kCalm);
    }
    EXPECT_EQ(governor.active(), 3);
}

TEST(CutterGovernor, SlowChunksCloseTogetherHalveTheCuttersDownToTheLead)
{
    zmap::CutterGovernor governor(6);
    chunks(governor, 1, kSlow);
    chunks(governor, 7, kCalm);
    chunks(governor, 1, kSlow);
    EXPECT_EQ(governor.active(), 3);
    chunks(governor, 2, kSlow);
    EXPECT_EQ(governor.active(), 1);
    chunks(governor, 10, kSlow);
    EXPECT_EQ(governor.active(), 1);
}

TEST(CutterGovernor, ACalmStretchBringsOneBackAndFailedTriesLengthenIt)
{
    zmap::CutterGovernor governor(4);
    chunks(governor, 2, kSlow);
    ASSERT_EQ(governor.active(), 2);
    chunks(governor, 31, kCalm);
    EXPECT_EQ(governor.active(), 2);
    chunks(governor, 1, kCalm);
    EXPECT_EQ(governor.active(), 3);
    // The one brought back makes its first chunk slow: it goes, and the next try waits
    // twice as long.
    chunks(governor, 1, kSlow);
    ASSERT_EQ(governor.active(), 2);
    chunks(governor, 63, kCalm);
    EXPECT_EQ(governor.active(), 2);
    chunks(governor, 1, kCalm);
    EXPECT_EQ(governor.active(), 3);
    // This try holds: the stretch is short again.
    chunks(governor, 1, kCalm);
    chunks(governor, 32, kCalm);
    EXPECT_EQ(governor.active(), 4);
}

TEST(CutterGovernor, OneCutterStaysOne)
{
    zmap::CutterGovernor governor(1);
    chunks(governor, 100, kSlow);
    chunks(governor, 100, kCalm);
    EXPECT_EQ(governor.active(), 1);
}

}  // namespace
