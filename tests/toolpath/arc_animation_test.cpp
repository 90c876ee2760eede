// Arcs: the walk through the unit circle table in every plane and both directions, the
// chord, the deferred stops at the ends of a loop, angles from outside [0, 2 pi].
#include "animation_fixture.h"

#include "toolpath/arc_sub_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using animtest::Animation;
using animtest::Event;
using animtest::Point3f;
using animtest::Records;

constexpr double kTableAngle = 0.006283;  // the unit circle's step
constexpr float kNear = 1e-4f;

// The point at an angle on the circle about c in the plane (0 XY, 1 ZX, 2 YZ), w along the
// normal, from cos and sin.
Point3f onCircle(int plane, const Point3f& c, float r, double angle, float w)
{
    const auto cs = static_cast<float>(std::cos(angle));
    const auto sn = static_cast<float>(std::sin(angle));
    switch (plane) {
    case 1: return {c.x + r * sn, w, c.z + r * cs};
    case 2: return {w, c.y + r * cs, c.z + r * sn};
    default: return {c.x + r * cs, c.y + r * sn, w};
    }
}

// Table entry m's point; entry 1000 is entry 0.
Point3f entry(int plane, const Point3f& c, float r, int m, float w)
{
    return onCircle(plane, c, r, (m == 1000 ? 0 : m) * kTableAngle, w);
}

void expectNear(const Point3f& actual, const Point3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
    EXPECT_NEAR(actual.z, expected.z, kNear) << what;
}

// The segments as a chain of points: each segment's start is the previous one's end.
void expectChain(const std::vector<Event>& segments, const std::vector<Point3f>& points, const std::string& what)
{
    ASSERT_EQ(segments.size() + 1, points.size()) << what;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        expectNear(segments[i].from, points[i], what + " segment " + std::to_string(i) + " from");
        expectNear(segments[i].to, points[i + 1], what + " segment " + std::to_string(i) + " to");
    }
}

simulate::ArcSpan span(int plane, const Point3f& c, float r, float a1, float a2, float w1, float w2)
{
    return {onCircle(plane, c, r, a1, w1), onCircle(plane, c, r, a2, w2), c, r, a1, a2, plane};
}

nc::PathArc record(const simulate::ArcSpan& s)
{
    return {s.start.x, s.start.y, s.start.z, s.end.x, s.end.y, s.end.z, s.centre.x, s.centre.y, s.centre.z,
            s.radius, s.startAngle, s.endAngle, 100.0f, s.plane};
}

Records oneArc(const simulate::ArcSpan& s, nc::PathItemKind kind = nc::kItemCcwArc)
{
    Records r;
    r.AddArc(record(s), kind);
    return r;
}

float degrees(float d) { return d * std::numbers::pi_v<float> / 180.0f; }

TEST(ArcSubSteps, TableEntriesPerSubStepFollowTheRadiusOnScreenBetweenFourAndForty)
{
    struct Case {
        float radius;
        float zoom;
        int entries;
    };
    const Case cases[] = {{10, 1, 16}, {100, 1, 4}, {1, 1, 40}, {10, 2, 8}, {0.01f, 1, 40}, {1000, 1, 4}};
    for (const Case& c : cases) {
        const auto steps = toolpath::arcSubSteps(0.0f, 1.0f, false, c.radius, c.zoom, animtest::kMicron);
        ASSERT_TRUE(steps) << c.radius;
        EXPECT_EQ(steps->entries, c.entries) << c.radius << " at zoom " << c.zoom;
        EXPECT_EQ(steps->turnSubSteps, 1000 / c.entries);
    }
    EXPECT_FALSE(toolpath::arcSubSteps(1.0f, 1.0f, false, 10, 1, animtest::kMicron)) << "no sweep";
    EXPECT_FALSE(toolpath::arcSubSteps(0.0f, 1e-5f, false, 10, 1, animtest::kMicron)) << "shorter than a micron";
}

TEST(ArcAnimation, ACounterClockwiseArcOverAngleZeroClosesTheTableThenStartsItAgain)
{
    // Radius 10: 16 entries a sub-step, 62 whole sub-steps a turn; 350 degrees is in
    // sub-step 60, 10 degrees in sub-step 1.
    const Point3f c{};
    const simulate::ArcSpan arc = span(0, c, 10, degrees(350), degrees(10), 0, 0);
    Animation a(oneArc(arc), 0);
    EXPECT_TRUE(a.animator.AnimateCcwArc(arc, nc::kItemCcwArc, a.Run()));
    expectChain(a.sink.Segments(),
                {arc.start, entry(0, c, 10, 976, 0), entry(0, c, 10, 992, 0), entry(0, c, 10, 1000, 0),
                 entry(0, c, 10, 16, 0), arc.end},
                "350 to 10 degrees");
    // Sub-steps and the closing segment wait and count; the partial segments do not.
    EXPECT_EQ(a.clock.waits, (std::vector<int>{800, 800, 800}));
    expectNear(a.sink.events.back().to, arc.end, "the tool at the end");
}

TEST(ArcAnimation, EveryPlaneAndDirectionWalksTheTableEntriesOfTheArc)
{
    // Radius 10 (16 entries a sub-step): 0.5 rad is in sub-step 4, 2.0 in 19; 5.5 in 54,
    // 0.7 in 6.
    struct Span {
        float a1;
        float a2;
        std::vector<int> entries;
    };
    std::vector<int> plain;
    for (int m = 80; m <= 304; m += 16) {
        plain.push_back(m);
    }
    std::vector<int> overZero;
    for (int m = 880; m <= 992; m += 16) {
        overZero.push_back(m);
    }
    overZero.push_back(1000);
    for (int m = 16; m <= 96; m += 16) {
        overZero.push_back(m);
    }
    const Span spans[] = {{0.5f, 2.0f, plain}, {5.5f, 0.7f, overZero}};
    const Point3f c{1, 2, 3};
    const float w = 7;
    for (int plane = 0; plane < 3; ++plane) {
        for (const bool clockwise : {false, true}) {
            for (const Span& s : spans) {
                const std::string what = "plane " + std::to_string(plane) + (clockwise ? " cw " : " ccw ") +
                                         std::to_string(s.a1) + " to " + std::to_string(s.a2);
                const simulate::ArcSpan arc = span(plane, c, 10, s.a1, s.a2, w, w);
                Animation a(oneArc(arc), 0);
                const bool done = clockwise ? a.animator.AnimateCwArc(arc, nc::kItemCwArc, a.Run())
                                            : a.animator.AnimateCcwArc(arc, nc::kItemCcwArc, a.Run());
                EXPECT_TRUE(done) << what;
                std::vector<Point3f> points{arc.start};
                for (const int m : s.entries) {
                    points.push_back(entry(plane, c, 10, m, w));
                }
                points.push_back(arc.end);
                if (clockwise) {
                    std::reverse(points.begin(), points.end());
                }
                expectChain(a.sink.Segments(), points, what);
                // Frame skip 1: a frame at every sub-step's end, then at the end.
                const std::vector<Event> frames = a.sink.Frames();
                ASSERT_FALSE(frames.empty()) << what;
                expectNear(frames.back().to, points.back(), what + " final frame");
                expectNear(frames.front().to, points[2], what + " first frame");
            }
        }
    }
}

TEST(ArcAnimation, AHelixKeepsTheHeldCoordinateOfEachWalk)
{
    // Heights by the end of the motion they come from: the first partial segment's table
    // point, a loop segment's first and second point, the tool, the last partial
    // segment's table point.
    enum End { S, E };
    struct Case {
        int plane;
        bool clockwise;
        End firstTable, loopFrom, loopTo, tool, lastTable;
    };
    const Case cases[] = {
        {0, false, S, S, S, S, E}, {1, false, S, S, S, S, E}, {2, false, E, S, E, S, S},
        {0, true, S, E, E, E, E},  {1, true, E, E, E, E, E},  {2, true, S, S, S, S, E},
    };
    const Point3f c{};
    for (const Case& k : cases) {
        const std::string what = "plane " + std::to_string(k.plane) + (k.clockwise ? " cw" : " ccw");
        // The arc rises from 1 at its start to 5 at its end; the motion runs back along a
        // clockwise walk.
        const simulate::ArcSpan arc = span(k.plane, c, 10, 0.5f, 2.0f, 1, 5);
        Animation a(oneArc(arc), 0);
        if (k.clockwise) {
            a.animator.AnimateCwArc(arc, nc::kItemCwArc, a.Run());
        } else {
            a.animator.AnimateCcwArc(arc, nc::kItemCcwArc, a.Run());
        }
        const float motionStart = k.clockwise ? 5.0f : 1.0f;
        const float motionEnd = k.clockwise ? 1.0f : 5.0f;
        const auto height = [&](End e) { return e == S ? motionStart : motionEnd; };
        const auto normal = [&](const Point3f& p) { return k.plane == 0 ? p.z : k.plane == 1 ? p.y : p.x; };
        const std::vector<Event> segments = a.sink.Segments();
        ASSERT_GT(segments.size(), 3u) << what;
        EXPECT_FLOAT_EQ(normal(segments.front().to), height(k.firstTable)) << what;
        EXPECT_FLOAT_EQ(normal(segments[1].from), height(k.loopFrom)) << what;
        EXPECT_FLOAT_EQ(normal(segments[1].to), height(k.loopTo)) << what;
        EXPECT_FLOAT_EQ(normal(segments.back().from), height(k.lastTable)) << what;
        const std::vector<Event> frames = a.sink.Frames();
        EXPECT_FLOAT_EQ(normal(frames.front().to), height(k.tool)) << what;
        EXPECT_FLOAT_EQ(normal(frames.back().to), motionEnd) << what << ": the end itself";
    }
}

TEST(ArcAnimation, BothAnglesInOneSubStepLessThanHalfATurnApartDrawTheChord)
{
    const simulate::ArcSpan arc = span(0, {}, 10, 0.51f, 0.55f, 0, 0);
    for (const bool clockwise : {false, true}) {
        Animation a(oneArc(arc), 0);
        EXPECT_TRUE(clockwise ? a.animator.AnimateCwArc(arc, nc::kItemCwArc, a.Run())
                              : a.animator.AnimateCcwArc(arc, nc::kItemCcwArc, a.Run()));
        expectChain(a.sink.Segments(), clockwise ? std::vector{arc.end, arc.start} : std::vector{arc.start, arc.end},
                    "chord");
        EXPECT_EQ(a.clock.waits, std::vector<int>{800});
        EXPECT_EQ(a.animator.FrameCounter(), 1);
    }
}

TEST(ArcAnimation, AtFastSpeedsTheArcEndsWithoutAFinalFrameAndAboveSpeed39950SubStepsNeitherWaitNorCount)
{
    const simulate::ArcSpan arc = span(0, {}, 10, 0.5f, 2.0f, 0, 0);
    struct Case {
        int speed;
        bool finalFrame;
        int wait;
        int counted;  // timed segments counted since the last frame (14 sub-steps, skip 79)
    };
    const Case cases[] = {{19999, true, 400, 0}, {20000, false, 400, 14}, {39950, false, 1, 14}, {39951, false, 0, 0}};
    for (const Case& c : cases) {
        Animation a(oneArc(arc), c.speed);
        EXPECT_TRUE(a.animator.AnimateCcwArc(arc, nc::kItemCcwArc, a.Run()));
        const std::vector<Event> frames = a.sink.Frames();
        EXPECT_EQ(!frames.empty() && frames.back().to == arc.end, c.finalFrame) << c.speed;
        EXPECT_EQ(a.clock.waits, std::vector<int>(14, c.wait)) << c.speed;
        if (c.speed >= 39950) {
            EXPECT_EQ(a.animator.FrameCounter(), c.counted) << c.speed;
        }
    }
}

TEST(ArcAnimation, AStopInALoopsFirstThreeSubStepsIsCarriedOutOnlyAfterThem)
{
    // 0.5 to 3.0 rad: loop sub-steps from entry 80 on; the stop asked for in the first is
    // carried out at the fourth, ending at entry 144.
    const Point3f c{};
    const simulate::ArcSpan arc = span(0, c, 10, 0.5f, 3.0f, 0, 0);
    Animation a(oneArc(arc), 0);
    a.sink.stopAtSegment = 2;
    EXPECT_FALSE(a.animator.AnimateCcwArc(arc, nc::kItemCcwArc, a.Run()));
    EXPECT_EQ(a.sink.Segments().size(), 5u);
    ASSERT_TRUE(a.animator.EdgeStop().set);
    expectNear(a.animator.EdgeStop().at, entry(0, c, 10, 144, 0), "edge stop");
    EXPECT_EQ(a.sink.OfType(Event::Report).size(), 1u);
}

// A loop of five sub-steps lies wholly in the windows at its two ends: the stop waits for
// the move's end, where the record inside the move is void.
TEST(ArcAnimation, AStopDeferredToTheEndOfTheMoveClearsTheRecordInsideIt)
{
    const Point3f c{};
    const simulate::ArcSpan whole = span(0, c, 10, 0.5f, 3.0f, 0, 0);
    const simulate::ArcSpan piece = span(0, c, 10, 0.5f, 1.06f, 0, 0);
    for (const bool behindTheEdge : {false, true}) {
        const char* what = behindTheEdge ? "behind the edge stop" : "at the leading edge";
        Animation a(oneArc(whole), 0);
        a.sink.stopAtSegment = 2;
        ASSERT_FALSE(a.animator.AnimateCcwArc(whole, nc::kItemCcwArc, a.Run()));
        ASSERT_TRUE(a.animator.EdgeStop().set);
        if (behindTheEdge) {
            // Stepped back and run again: the next stop lies behind the drawn path's edge.
            a.animator.SetEndShown(1);
            a.sink.StopAtSegmentFromNow(2);
            ASSERT_FALSE(a.animator.AnimateCcwArc(whole, nc::kItemCcwArc, a.Run()));
            ASSERT_TRUE(a.animator.InnerStop().set);
        }

        a.sink.StopAtSegmentFromNow(2);
        const std::size_t before = a.sink.events.size();
        EXPECT_TRUE(a.animator.AnimateCcwArc(piece, nc::kItemCcwArc, a.Run())) << what;
        for (std::size_t i = before; i < a.sink.events.size(); ++i) {
            EXPECT_NE(a.sink.events[i].type, Event::Report) << what << ": no stop inside the move";
        }
        expectNear(a.animator.ToolPosition(), piece.end, what);
        EXPECT_FALSE(a.animator.InnerStop().set) << what;
        EXPECT_EQ(a.animator.EdgeStop().set, behindTheEdge) << what;
    }
}

TEST(ArcAnimation, ANonFinitePointAtAStopEndsTheArcAsDrawnWithoutARecord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const simulate::ArcSpan arc = span(0, {}, 10, 0.5f, 3.0f, nan, nan);
    Animation a(oneArc(arc), 0);
    a.sink.stopAtSegment = 2;
    EXPECT_TRUE(a.animator.AnimateCcwArc(arc, nc::kItemCcwArc, a.Run()));
    EXPECT_FALSE(a.animator.EdgeStop().set);
    EXPECT_FALSE(a.animator.InnerStop().set);
}

TEST(ArcAnimation, AnglesFromOutsideATurnAreBroughtIntoItAndEveryTableIndexStaysInTheTable)
{
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    struct Case {
        float a1, a2;      // as handed in
        float n1, n2;      // brought into the turn
    };
    const Case cases[] = {
        {-0.1f, 1.0f, twoPi - 0.1f, 1.0f},
        {twoPi + 0.1f, 1.0f, 0.1f, 1.0f},
        {0.5f, twoPi + 0.1f, 0.5f, 0.1f},
        {-0.1f, twoPi + 0.1f, twoPi - 0.1f, 0.1f},
        {twoPi, 0.3f, twoPi, 0.3f},  // in the turn: sub-step 62 ends past the table's end
        {0.3f, twoPi, 0.3f, twoPi},
    };
    for (const float radius : {10.0f, 1.0f, 300.0f}) {
        for (const Case& k : cases) {
            for (const bool clockwise : {false, true}) {
                const std::string what = std::to_string(k.a1) + " to " + std::to_string(k.a2) + " radius " +
                                         std::to_string(radius) + (clockwise ? " cw" : " ccw");
                const Point3f p1 = onCircle(0, {}, radius, k.n1, 0);
                const Point3f p2 = onCircle(0, {}, radius, k.n2, 0);
                const simulate::ArcSpan handed{p1, p2, {}, radius, k.a1, k.a2, 0};
                const simulate::ArcSpan inTurn{p1, p2, {}, radius, k.n1, k.n2, 0};
                Animation a(oneArc(handed), 0);
                Animation b(oneArc(inTurn), 0);
                if (clockwise) {
                    a.animator.AnimateCwArc(handed, nc::kItemCwArc, a.Run());
                    b.animator.AnimateCwArc(inTurn, nc::kItemCwArc, b.Run());
                } else {
                    a.animator.AnimateCcwArc(handed, nc::kItemCcwArc, a.Run());
                    b.animator.AnimateCcwArc(inTurn, nc::kItemCcwArc, b.Run());
                }
                const std::vector<Event> got = a.sink.Segments();
                const std::vector<Event> expected = b.sink.Segments();
                ASSERT_EQ(got.size(), expected.size()) << what;
                EXPECT_FALSE(got.empty()) << what;
                for (std::size_t i = 0; i < got.size(); ++i) {
                    expectNear(got[i].to, expected[i].to, what);
                    EXPECT_TRUE(std::isfinite(got[i].to.x) && std::isfinite(got[i].to.y)) << what;
                }
            }
        }
    }
}

TEST(ArcAnimation, AFullCircleSweepsAWholeTurnInsteadOfNothing)
{
    // As the records store it: equal angles, the end on the start, a negative radius.
    const Point3f c{};
    const Point3f p{10, 0, 0};
    const simulate::ArcSpan circle{p, p, c, -10.0f, 0.0f, 0.0f, 0};
    for (const bool clockwise : {false, true}) {
        Animation a(oneArc(circle), 0);
        EXPECT_TRUE(clockwise ? a.animator.AnimateCwArc(circle, nc::kItemCwArc, a.Run())
                              : a.animator.AnimateCcwArc(circle, nc::kItemCcwArc, a.Run()));
        const std::vector<Event> segments = a.sink.Segments();
        // The first partial segment, 61 sub-steps, the closing segment, the last partial.
        ASSERT_EQ(segments.size(), 64u) << clockwise;
        expectNear(segments.front().from, p, "from the start");
        expectNear(segments.back().to, p, "back to it");
        expectNear(segments[31].to, entry(0, c, 10, 512, 0), "half way");
    }
}

}  // namespace
