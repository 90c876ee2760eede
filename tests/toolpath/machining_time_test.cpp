// "加工时间": the estimate over the move records and the rules of the dialog's texts.
#include "toolpath/machining_time.h"

#include "path_records_fixture.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>

namespace {

using toolpath::testing::PathRecordsFixture;

// Quarter arcs below have length radius × kHalfPi.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// A rapid of 500 and a feed line of 100 at F200.
PathRecordsFixture rapidAndLine()
{
    // The rapid goes from the origin to (300, 400, 0), a 3-4-5 triangle of length 500; the feed
    // line drops 100 in Z at F200.
    PathRecordsFixture records;
    records.line(nc::kItemRapid, 0, 0, 0, 300, 400, 0).line(nc::kItemFeed, 300, 400, 0, 300, 400, -100, 200);
    return records;
}

TEST(MachiningTime, RapidsGoAtTheRapidFeedAndTheOverrideScalesOnlyTheCuttingMoves)
{
    const PathRecordsFixture records = rapidAndLine();
    // The arguments after the view are the rapid feed and the override in percent. Rapid 500 /
    // 1000 = 0.5 min and feed 100 / 200 = 0.5 min; an override of 200 halves only the feed to
    // 0.25, and 50 doubles it to 1.0.
    const long double plain = toolpath::EstimateTimeProgramFeeds(records.View(), 1000, 100);
    const long double doubled = toolpath::EstimateTimeProgramFeeds(records.View(), 1000, 200);
    EXPECT_NEAR(static_cast<double>(plain), 0.5 + 0.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(doubled), 0.5 + 0.25, 1e-9);
    // The text rounds to one decimal, so 0.75 shows as 0.8.
    EXPECT_EQ(toolpath::MachiningTimeResult(plain), "总加工时间: 1.0 min");
    EXPECT_EQ(toolpath::MachiningTimeResult(doubled), "总加工时间: 0.8 min");
    EXPECT_NEAR(static_cast<double>(toolpath::EstimateTimeProgramFeeds(records.View(), 1000, 50)), 0.5 + 1.0, 1e-9);
}

TEST(MachiningTime, MovesWithoutAPositiveFeedAndCannedCycleLegsAddNothing)
{
    PathRecordsFixture records = rapidAndLine();
    // Added: a 1000-long line at feed 0, another at feed -50, a 1000-long cycle leg at F10,
    // records without data, and a tool change; with program feeds none of them changes the 1.0.
    records.line(nc::kItemFeed, 0, 0, 0, 0, 0, 1000, 0)
        .line(nc::kItemFeed, 0, 0, 0, 0, 0, 1000, -50)
        .line(nc::kItemCycleFeed, 0, 0, 0, 0, 0, -1000, 10)
        .dangling(nc::kItemFeed)
        .dangling(nc::kItemCwArc)
        .event(nc::kItemToolChange);
    // With typed feeds (rapid 1000, feed 100) both the zero-feed and negative-feed lines take 1000
    // / 100 = 10 min each, while the cycle leg still adds nothing.
    EXPECT_NEAR(static_cast<double>(toolpath::EstimateTimeProgramFeeds(records.View(), 1000, 100)), 1.0, 1e-9);
    // Typed feeds give the zero-feed line a time, but never the legs.
    EXPECT_NEAR(static_cast<double>(toolpath::EstimateTimeSetFeeds(records.View(), 1000, 100, 1, 1, 100)),
                0.5 + 1.0 + 10.0 + 10.0, 1e-9);
    // A rapid feed of 0 or below leaves the rapids out.
    EXPECT_NEAR(static_cast<double>(toolpath::EstimateTimeProgramFeeds(records.View(), 0, 100)), 0.5, 1e-9);
    // A negative rapid feed behaves like 0: only the 0.5 min feed line counts.
    EXPECT_NEAR(static_cast<double>(toolpath::EstimateTimeProgramFeeds(records.View(), -10, 100)), 0.5, 1e-9);
}

TEST(MachiningTime, TypedFeedsAreTakenPerKindOfMove)
{
    PathRecordsFixture records;
    // A 60-long line, then a clockwise quarter of radius 10 and a counter-clockwise quarter of
    // radius 20 about the origin, all at F1.
    records.line(nc::kItemFeed, 0, 0, 0, 60, 0, 0, 1)
        .arc(nc::kItemCwArc, 0, 0, 10, kHalfPi, 0, 1)
        .arc(nc::kItemCcwArc, 0, 0, 20, 0, kHalfPi, 1);
    const double cw = 10 * kHalfPi;
    const double ccw = 20 * kHalfPi;
    EXPECT_NEAR(static_cast<double>(toolpath::EstimateTimeSetFeeds(records.View(), 1000, 30, 5, 20, 100)),
                60.0 / 30 + cw / 5 + ccw / 20, 1e-5);
    // At F1 each move takes its length in minutes; the looser tolerance allows for float arc
    // lengths.
    EXPECT_NEAR(static_cast<double>(toolpath::EstimateTimeProgramFeeds(records.View(), 1000, 100)), 60.0 + cw + ccw,
                1e-4);
}

TEST(MachiningTimeTexts, TheOverrideIsAWholeNumberUpTo200DownToItsTick)
{
    struct Case {
        const char* text;
        std::optional<int> override;
    };
    // The cases show whole numbers from 1 to 200 snapped down to tens (155 gives 150, 5 gives 0),
    // "200.0" accepted, and fractions, exponents, signs, zero, empty text and values above 200 all
    // rejected.
    const Case cases[] = {
        {"155", 150}, {"95", 90},  {"100", 100},      {"200", 200},          {"5", 0},
        {"0", {}},    {"250", {}}, {"12.5", {}},      {"-10", {}},           {"", {}},
        {"abc", {}},  {"201", {}}, {"200.0", 200},    {"1e2", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolpath::OverrideFromText(c.text), c.override) << c.text;
    }
    // A tick snaps down to tens the same way: 137 gives 130 and 9 gives 0.
    EXPECT_EQ(toolpath::OverrideAtTick(137), 130);
    EXPECT_EQ(toolpath::OverrideAtTick(9), 0);
    EXPECT_EQ(toolpath::OverrideAtTick(200), 200);
    EXPECT_EQ(toolpath::OverrideTip(150), "进给倍率：150");
    EXPECT_EQ(toolpath::OverrideText(0), "0");
}

TEST(MachiningTimeTexts, AFeedIsKeptOnlyAboveZero)
{
    // Any positive number is accepted, including fractions; zero, negatives, empty text and a bare
    // point are not.
    EXPECT_TRUE(toolpath::FeedTextAccepted("1000"));
    EXPECT_TRUE(toolpath::FeedTextAccepted("0.5"));
    EXPECT_FALSE(toolpath::FeedTextAccepted("0"));
    EXPECT_FALSE(toolpath::FeedTextAccepted(""));
    EXPECT_FALSE(toolpath::FeedTextAccepted("-3"));
    EXPECT_FALSE(toolpath::FeedTextAccepted("."));
}

}  // namespace
