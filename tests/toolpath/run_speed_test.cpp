// What the speed slider sets for a run, and the spinning wait the pace is kept by.
#include "toolpath/run_speed.h"
#include "toolpath/wait_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(RunSpeed, TheSliderSetsTheDelayValueTheFastPaceAndTheFrameSkip)
{
    struct Case {
        int speed;
        int delayValue;
        int frameSkip;
        bool fast;
    };
    const Case cases[] = {
        {0, 40000, 1, false},     {999, 39001, 1, false},  {19999, 20001, 19, false}, {20000, 20000, 20, true},
        {34999, 5001, 34, true},  {35000, 5000, 70, true}, {40000, 0, 80, true},
    };
    for (const Case& c : cases) {
        const toolpath::RunSpeed pace = toolpath::runSpeed(c.speed);
        EXPECT_EQ(pace.delayValue, c.delayValue) << c.speed;
        EXPECT_EQ(pace.frameSkip, c.frameSkip) << c.speed;
        EXPECT_EQ(pace.fast, c.fast) << c.speed;
    }
}

TEST(RunSpeed, SubStepsOfLinesAndArcsWaitAQuarterAndAFiftiethOfTheDelayValue)
{
    struct Case {
        int speed;
        int line;
        int arc;
    };
    const Case cases[] = {{0, 10000, 800}, {20000, 5000, 400}, {39950, 12, 1}, {39951, 12, 0}, {40000, 0, 0}};
    for (const Case& c : cases) {
        const toolpath::RunSpeed pace = toolpath::runSpeed(c.speed);
        EXPECT_EQ(pace.lineSubStepDelay(), c.line) << c.speed;
        EXPECT_EQ(pace.arcSubStepDelay(), c.arc) << c.speed;
    }
}

// Only that the wait is not cut short: how close it keeps to the time is a benchmark figure.
TEST(SteadyWaitClock, ReturnsOnlyOnceTheTimeHasPassed)
{
    toolpath::SteadyWaitClock clock;
    const auto start = std::chrono::steady_clock::now();
    clock.BusyWaitMicroseconds(2000);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(2000));
    clock.BusyWaitMicroseconds(0);
    clock.BusyWaitMicroseconds(-5);
}

}  // namespace
