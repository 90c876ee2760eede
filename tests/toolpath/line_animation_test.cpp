// Straight moves: sub-steps of one length unit along the longest component, their waits,
// frames, and where a stop asked for inside the move is recorded.
#include "animation_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using animtest::Animation;
using animtest::Event;
using animtest::Point3f;
using animtest::Records;

// EXPECT_FLOAT_EQ allows only a few units in the last place, so sub-step ends must match the
// stepped values closely, not within a wide tolerance.
void expectPoint(const Point3f& actual, const Point3f& expected, const char* what = "")
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

Records oneLine(const Point3f& s, const Point3f& e)
{
    Records r;
    r.AddLine(s, e);
    return r;
}

TEST(LineAnimation, TenSubStepsOfOneUnitAlongXEachDrawnThenWaitingTenMilliseconds)
{
    // The longest component is x = 10.7, so the move is cut into 10 pieces. Each piece adds (1.07,
    // 0.3, 0), and the last ends exactly at the end point.
    const Point3f end{10.7f, 3.0f, 0.0f};
    Animation a(oneLine({}, end), 0);
    EXPECT_TRUE(a.animator.AnimateLine({}, end, nc::kItemFeed, a.Run()));

    const std::vector<Event> segments = a.sink.Segments();
    ASSERT_EQ(segments.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const auto& s = segments[static_cast<std::size_t>(i)];
        // For example, piece 3 (i = 2) ends at (3.21, 0.9, 0). The last piece is compared with end
        // itself rather than 10 × 1.07.
        const Point3f to = i == 9 ? end : Point3f{1.07f * static_cast<float>(i + 1), 0.3f * static_cast<float>(i + 1), 0};
        expectPoint(s.to, to, "sub-step end");
        if (i > 0) {
            expectPoint(s.from, segments[static_cast<std::size_t>(i - 1)].to, "sub-step start");
        }
        // The fake clock only adds up the waits, so piece i is drawn after i waits of 10000, at
        // 10000 × i.
        EXPECT_EQ(s.at, 10000LL * i) << "each piece is drawn, then the run waits";
    }
    EXPECT_EQ(a.clock.waits, std::vector<int>(10, 10000));
    // Frame skip 1 at speed 0: a frame after every piece, then one at the end.
    const std::vector<Event> frames = a.sink.Frames();
    // With frame skip 1 there are ten frames, one per piece, plus a final frame at the end, eleven
    // in all.
    ASSERT_EQ(frames.size(), 11u);
    expectPoint(frames[2].to, segments[2].to);
    expectPoint(frames.back().to, end);
    EXPECT_FALSE(frames.back().frame.multiAxis);
    // The frame counter is back at 0 once the move is done.
    EXPECT_EQ(a.animator.FrameCounter(), 0);
}

TEST(LineAnimation, SubStepsFollowTheLongestComponentTiesKeepingTheEarlierAxis)
{
    struct Case {
        const char* what;
        Point3f end;
        int speed;
        std::size_t pieces;
        std::vector<int> waits;
    };
    // The piece count is the whole units of the longest component, at least one: 0.5 gives 1, 3.5
    // gives 3, 4.2 gives 4. When |dx| = |dy|, x is used. At speeds 20000 and 40000 a single piece
    // is drawn, with waits of 5000 and 0.
    const Case cases[] = {
        {"half a unit: one piece, one wait before it", {0.5f, 0, 0}, 0, 1, {10000}},
        {"|dx| = |dy|: by x", {3.5f, -3.5f, 1.0f}, 0, 3, {10000, 10000, 10000}},
        {"z longest", {1.0f, 2.0f, -4.2f}, 0, 4, std::vector<int>(4, 10000)},
        {"speed 20000: one piece", {10.7f, 3.0f, 0}, 20000, 1, {5000}},
        {"speed 40000: one piece, no wait", {10.7f, 3.0f, 0}, 40000, 1, {0}},
    };
    for (const Case& c : cases) {
        Animation a(oneLine({}, c.end), c.speed);
        EXPECT_TRUE(a.animator.AnimateLine({}, c.end, nc::kItemFeed, a.Run())) << c.what;
        const std::vector<Event> segments = a.sink.Segments();
        EXPECT_EQ(segments.size(), c.pieces) << c.what;
        EXPECT_EQ(a.clock.waits, c.waits) << c.what;
        if (c.pieces == 1) {
            // A one-piece move waits before its piece, so the piece is drawn at the first wait's
            // length.
            EXPECT_EQ(segments[0].at, c.waits[0]) << c.what << ": one piece waits first";
        }
        expectPoint(segments.back().to, c.end, c.what);
    }
}

TEST(LineAnimation, AStopDuringTheLastSubStepLetsTheMoveFinishAndRecordsNothing)
{
    const Point3f end{10.7f, 3.0f, 0.0f};
    Animation a(oneLine({}, end), 0);
    // Stopping at piece 10, the last one, is the same as reaching the end. AnimateLine returns
    // true and neither stop is recorded.
    a.sink.stopAtSegment = 10;
    EXPECT_TRUE(a.animator.AnimateLine({}, end, nc::kItemFeed, a.Run()));
    EXPECT_FALSE(a.animator.EdgeStop().set);
    EXPECT_FALSE(a.animator.InnerStop().set);
    // The last piece's frame, the report, the tool at the stop and at the end.
    const auto& e = a.sink.events;
    ASSERT_GE(e.size(), 4u);
    // The last four events are the final frame, the report and two tool positions, the last at the
    // end point.
    EXPECT_EQ(e[e.size() - 4].type, Event::Frame);
    EXPECT_EQ(e[e.size() - 3].type, Event::Report);
    expectPoint(e.back().to, end);
    expectPoint(a.animator.ToolPosition(), end);
}

TEST(LineAnimation, AStopInSubStepThreeOfTenRecordsTheEdgeStopThere)
{
    const Point3f end{10.7f, 3.0f, 0.0f};
    Animation a(oneLine({}, end), 0);
    a.sink.stopAtSegment = 3;
    // A stop at piece 3 makes AnimateLine return false. The edge stop is recorded at the end of
    // piece 3, 3 × (1.07, 0.3, 0) = (3.21, 0.9, 0), for move 0.
    EXPECT_FALSE(a.animator.AnimateLine({}, end, nc::kItemFeed, a.Run()));
    ASSERT_TRUE(a.animator.EdgeStop().set);
    expectPoint(a.animator.EdgeStop().at, {3.21f, 0.9f, 0.0f});
    EXPECT_EQ(a.animator.EdgeStop().move, 0u);
    EXPECT_FALSE(a.animator.InnerStop().set);
    EXPECT_EQ(a.sink.Segments().size(), 3u);
    // Three pieces are drawn but only two waits pass, because the run stops before waiting after
    // piece 3.
    EXPECT_EQ(a.clock.waits.size(), 2u) << "no wait after the stopped piece";
    const auto& e = a.sink.events;
    EXPECT_EQ(e[e.size() - 2].type, Event::Report);
    expectPoint(e.back().to, {3.21f, 0.9f, 0.0f});
}

TEST(LineAnimation, AOnePieceMoveStoppedMeanwhileEndsWithTheToolAtItsEnd)
{
    const Point3f end{0.5f, 0, 0};
    Animation a(oneLine({}, end), 0);
    a.sink.stopAtSegment = 1;
    // A move of a single piece that is stopped still counts as finished. It returns true, records
    // no edge stop and ends with its frame after one report. The piece keeps the rapid kind.
    EXPECT_TRUE(a.animator.AnimateLine({}, end, nc::kItemRapid, a.Run()));
    EXPECT_FALSE(a.animator.EdgeStop().set);
    EXPECT_EQ(a.sink.events.back().type, Event::Frame);
    EXPECT_EQ(a.sink.OfType(Event::Report).size(), 1u);
    EXPECT_EQ(a.sink.Segments()[0].kind, nc::kItemRapid);
}

TEST(LineAnimation, AZeroLengthMoveAndAFasterThanFullSpeedDrawNothing)
{
    // A zero-length move and a speed of 40001, just above 40000, both return true without any
    // event.
    Animation still(oneLine({1, 1, 1}, {1, 1, 1}), 0);
    EXPECT_TRUE(still.animator.AnimateLine({1, 1, 1}, {1, 1, 1}, nc::kItemFeed, still.Run()));
    Animation beyond(oneLine({}, {5, 0, 0}), 40001);
    EXPECT_TRUE(beyond.animator.AnimateLine({}, {5, 0, 0}, nc::kItemFeed, beyond.Run()));
    EXPECT_TRUE(still.sink.events.empty());
    EXPECT_TRUE(beyond.sink.events.empty());
}

TEST(LineAnimation, ANonFinitePointAtAStopEndsTheMoveWithoutARecord)
{
    const float inf = std::numeric_limits<float>::infinity();
    Animation a(oneLine({}, {inf, 0, 0}), 0);
    a.sink.stopAtSegment = 1;
    // Stopping at the first piece of a move toward infinity returns false, and neither stop
    // position is recorded.
    EXPECT_FALSE(a.animator.AnimateLine({}, {inf, 0, 0}, nc::kItemFeed, a.Run()));
    EXPECT_FALSE(a.animator.EdgeStop().set);
    EXPECT_FALSE(a.animator.InnerStop().set);
}

TEST(LineAnimation, FramesComeEveryFrameSkipSubStepsAndMultiAxisFramesCarryTheToolAngles)
{
    // Speed 3000: frame skip 3, waits of 9250.
    const Point3f end{7.0f, 0, 0};
    // At speed 3000 the 7 pieces of (7, 0, 0) give frames after pieces 3 and 6 plus the final
    // frame at the end. Each piece waits 9250.
    Animation a(oneLine({}, end), 3000);
    // In multi-axis mode each frame carries the angles set here.
    a.animator.SetMultiAxis(true);
    a.animator.SetToolAngles(15.0f, -30.0f);
    EXPECT_TRUE(a.animator.AnimateLine({}, end, nc::kItemFeed, a.Run()));
    const std::vector<Event> frames = a.sink.Frames();
    ASSERT_EQ(frames.size(), 3u);
    expectPoint(frames[0].to, {3, 0, 0});
    expectPoint(frames[1].to, {6, 0, 0});
    expectPoint(frames[2].to, end);
    for (const Event& f : frames) {
        EXPECT_TRUE(f.frame.multiAxis);
        EXPECT_FLOAT_EQ(f.frame.angle4, 15.0f);
        EXPECT_FLOAT_EQ(f.frame.angle5, -30.0f);
    }
    EXPECT_EQ(a.clock.waits, std::vector<int>(7, 9250));
}

}  // namespace
