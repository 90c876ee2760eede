// Where a stopped run stands against the drawn path's leading edge, and the first step of
// the next run, which finishes the stopped move from there.
#include "animation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using animtest::Animation;
using animtest::Event;
using animtest::Point3f;
using animtest::Records;

void expectPoint(const Point3f& actual, const Point3f& expected, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A run stopped at the point, in the current move: a straight move whose first sub-step
// ends there, stopped during it. It runs along z by whole units, so the point is exact.
void stopAt(Animation& a, const Point3f& at)
{
    // The line starts one unit below the point, so at speed 0 its first sub-step ends on it and a
    // stop asked during that sub-step lands there; keepRunning is set again afterwards so the
    // caller's next run is not stopped at once.
    a.sink.StopAtSegmentFromNow(1);
    a.animator.AnimateLine({at.x, at.y, at.z - 1}, {at.x, at.y, at.z + 9}, nc::kItemFeed, a.Run());
    a.sink.keepRunning = true;
}

Point3f onCircle(float r, float degrees)
{
    // Degrees to a point on the circle of radius r about the origin in the z 0 plane; 90 degrees
    // at radius 10 gives (0,10,0) up to rounding.
    const double a = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0};
}

TEST(ToolPlace, OnAStraightMoveTheToolIsBehindTheEdgeStopWhenNearerTheStartByMoreThanAHundredth)
{
    Records r;
    r.AddLine({0, 0, 0}, {10, 0, 0});
    struct Case {
        Point3f tool;
        toolpath::ToolPlace place;
    };
    // With the edge stop at x 6: 3 is 3 behind, 5.98 is 0.02 behind and counts as behind, 6.005 is
    // within a hundredth and counts as at it, 9 is ahead.
    const Case cases[] = {{{3, 0, 0}, toolpath::kBehindEdgeStop},
                          {{6.005f, 0, 0}, toolpath::kAtOrAheadOfEdgeStop},
                          {{5.98f, 0, 0}, toolpath::kBehindEdgeStop},
                          {{9, 0, 0}, toolpath::kAtOrAheadOfEdgeStop}};
    for (const Case& c : cases) {
        Animation a(r, 0);
        stopAt(a, {6, 0, 0});
        ASSERT_TRUE(a.animator.EdgeStop().set);
        a.animator.PresentTool(c.tool);
        EXPECT_EQ(a.animator.ClassifyToolPosition(), c.place) << c.tool.x;
    }
}

TEST(ToolPlace, AStopBehindTheEdgeStopRecordsTheInnerStopAndOneAheadReplacesTheEdgeStop)
{
    Records r;
    r.AddLine({0, 0, 0}, {10, 0, 0});
    Animation a(r, 0);
    stopAt(a, {6, 0, 0});

    // Stopped during the third unit sub-step at x 3, behind the edge at 6: the move returns false
    // and the stop is kept as the inner stop.
    a.sink.StopAtSegmentFromNow(3);
    EXPECT_FALSE(a.animator.AnimateLine({0, 0, 0}, {10, 0, 0}, nc::kItemFeed, a.Run()));
    ASSERT_TRUE(a.animator.InnerStop().set);
    expectPoint(a.animator.InnerStop().at, {3, 0, 0}, "inner");
    expectPoint(a.animator.EdgeStop().at, {6, 0, 0}, "edge unchanged");

    // Shifted by 0.005 and stopped at the sixth sub-step, the run stops at 6.005, within a
    // hundredth of the edge, so this stop becomes the new edge stop and the inner one is dropped.
    a.sink.StopAtSegmentFromNow(6);
    EXPECT_FALSE(a.animator.AnimateLine({0.005f, 0, 0}, {10.005f, 0, 0}, nc::kItemFeed, a.Run()));
    expectPoint(a.animator.EdgeStop().at, {6.005f, 0, 0}, "edge replaced");
    EXPECT_FALSE(a.animator.InnerStop().set);
}

TEST(ToolPlace, OnAnArcOverAngleZeroTheAnglesAfterItCountATurnMore)
{
    struct Case {
        const char* what;
        nc::PathItemKind kind;
        float edge, tool;  // degrees
        toolpath::ToolPlace place;
    };
    // Counter-clockwise from 350 to 10 degrees; clockwise from 10 to 350.
    const Case cases[] = {
        {"ccw, tool past zero, edge before it", nc::kItemCcwArc, 355, 5, toolpath::kAtOrAheadOfEdgeStop},
        {"ccw, tool behind", nc::kItemCcwArc, 355, 352, toolpath::kBehindEdgeStop},
        {"ccw, both past zero", nc::kItemCcwArc, 8, 2, toolpath::kBehindEdgeStop},
        {"cw, tool past zero, edge before it", nc::kItemCwArc, 5, 355, toolpath::kAtOrAheadOfEdgeStop},
        {"cw, tool behind", nc::kItemCwArc, 5, 8, toolpath::kBehindEdgeStop},
        {"cw, both past zero", nc::kItemCwArc, 352, 358, toolpath::kBehindEdgeStop},
    };
    // Each arc crosses angle zero; counted a turn on, a ccw tool at 5 degrees is 365, ahead of an
    // edge at 355, and with both past zero 2 stays behind 8.
    for (const Case& c : cases) {
        const bool ccw = c.kind == nc::kItemCcwArc;
        const float from = ccw ? 350.0f : 10.0f;
        const float to = ccw ? 10.0f : 350.0f;
        Records r;
        const Point3f s = onCircle(10, from);
        const Point3f e = onCircle(10, to);
        // The angles go in as radians converted from the case's degrees.
        r.AddArc({s.x, s.y, 0, e.x, e.y, 0, 0, 0, 0, 10, from * std::numbers::pi_v<float> / 180,
                  to * std::numbers::pi_v<float> / 180, 100, 0},
                 c.kind);
        Animation a(r, 0);
        stopAt(a, onCircle(10, c.edge));
        a.animator.PresentTool(onCircle(10, c.tool));
        EXPECT_EQ(a.animator.ClassifyToolPosition(), c.place) << c.what;
        // A decided position raises no message.
        EXPECT_TRUE(a.sink.Messages().empty()) << c.what;
    }
}

TEST(ToolPlace, RecordsAndAnglesThatCannotBeReadLeaveItUndecidedWithTheirMessage)
{
    // A quarter circle of radius 10 about the origin; points at radius 5 are off it.
    const nc::PathArc quarter{10, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, std::numbers::pi_v<float> / 2, 100, 0};
    struct Case {
        const char* what;
        nc::PathItemKind kind;
        std::int32_t record;
        Point3f edge, tool;
        const char* message;
    };
    // Points on the arc at 30 and 60 degrees, and (0,5,0) at radius 5, off the circle of radius
    // 10.
    const Point3f on1 = onCircle(10, 30);
    const Point3f on2 = onCircle(10, 60);
    const Point3f off{0, 5, 0};
    const Case cases[] = {
        {"record index beyond the items", nc::kItemCcwArc, 7, on1, on2, "参数错误100!"},
        {"ccw, tool off the arc", nc::kItemCcwArc, 0, on1, off, "参数错误101!"},
        {"ccw, edge stop off the arc", nc::kItemCcwArc, 0, off, on2, "参数错误102!"},
        {"cw, tool off the arc", nc::kItemCwArc, 0, on1, off, "参数错误103!"},
        {"cw, edge stop off the arc", nc::kItemCwArc, 0, off, on2, "参数错误104!"},
    };
    for (const Case& c : cases) {
        Records r;
        r.AddArc(quarter, c.kind);
        // Index 7 points past the only record; the other cases keep index 0 and make the tool or
        // the edge stop fail instead.
        r.items[0].index = c.record;
        Animation a(r, 0);
        stopAt(a, c.edge);
        a.animator.PresentTool(c.tool);
        EXPECT_EQ(a.animator.ClassifyToolPosition(), toolpath::kUndecidable) << c.what;
        // Each failure gives exactly one message, a different one per case, so the message tells
        // which check refused.
        EXPECT_EQ(a.sink.Messages(), std::vector<std::string>{c.message}) << c.what;
    }
}

// An undecidable stop is not recorded: the move goes on at full pace from the last point
// reached before the stop.
TEST(ToolPlace, AnUndecidableStopLetsTheMoveGoOnWithoutWaiting)
{
    Records r;
    r.AddLine({0, 0, 0}, {10, 0, 0});
    r.items[0].index = 5;  // beyond the items: "参数错误100!"
    Animation a(r, 0);
    stopAt(a, {6, 0, 0});
    // The stop falls in the third unit sub-step, 2 to 3, so the rest of the move is one segment
    // from 2 to 10.
    a.sink.StopAtSegmentFromNow(3);
    const std::size_t waitsBefore = a.clock.waits.size();
    EXPECT_TRUE(a.animator.AnimateLine({0, 0, 0}, {10, 0, 0}, nc::kItemFeed, a.Run()));
    // Only the waits of this run are counted, from the count taken before it.
    EXPECT_EQ(a.clock.waits.size() - waitsBefore, 2u);
    const std::vector<Event> segments = a.sink.Segments();
    expectPoint(segments.back().from, {2, 0, 0}, "from the last point before the stop");
    expectPoint(segments.back().to, {10, 0, 0});
    EXPECT_FALSE(a.animator.InnerStop().set);
    expectPoint(a.animator.EdgeStop().at, {6, 0, 0});
}

TEST(ResumeForward, FromTheInnerStopFinishesTheMoveAndLeavesTheEdgeStop)
{
    Records r;
    r.AddLine({0, 0, 0}, {10, 0, 0});
    r.AddLine({10, 0, 0}, {10, 5, 0});
    Animation a(r, 0);
    stopAt(a, {6, 0, 0});
    // An inner stop at 3, behind the edge at 6, sets up the resume.
    a.sink.StopAtSegmentFromNow(3);
    a.animator.AnimateLine({0, 0, 0}, {10, 0, 0}, nc::kItemFeed, a.Run());
    ASSERT_TRUE(a.animator.InnerStop().set);
    a.sink.keepRunning = true;

    const std::size_t before = a.sink.Segments().size();
    // Resuming from the inner stop goes from 3 to 10 by unit sub-steps, seven segments, and moves
    // on to move 1; the edge stop stays for later runs.
    EXPECT_TRUE(a.animator.ResumeForward(a.Run()));
    const std::vector<Event> segments = a.sink.Segments();
    ASSERT_EQ(segments.size() - before, 7u);
    expectPoint(segments[before].from, {3, 0, 0}, "from the inner stop");
    expectPoint(segments.back().to, {10, 0, 0}, "to the move's end");
    EXPECT_FALSE(a.animator.InnerStop().set);
    EXPECT_TRUE(a.animator.EdgeStop().set);
    EXPECT_EQ(a.animator.CurrentMove(), 1u);
}

TEST(ResumeForward, FromTheEdgeStopOnAnArcFinishesItToItsEndAndClearsTheStop)
{
    for (const nc::PathItemKind kind : {nc::kItemCcwArc, nc::kItemCwArc}) {
        const bool ccw = kind == nc::kItemCcwArc;
        const float from = ccw ? 0.0f : 150.0f;
        const float to = ccw ? 150.0f : 0.0f;
        const Point3f s = onCircle(10, from);
        const Point3f e = onCircle(10, to);
        Records r;
        r.AddArc({s.x, s.y, 0, e.x, e.y, 0, 0, 0, 0, 10, from * std::numbers::pi_v<float> / 180,
                  to * std::numbers::pi_v<float> / 180, 100, 0},
                 kind);
        Animation a(r, 0);
        // Stopped at 60 degrees, between the arc's ends at 0 and 150 either way round, so the edge
        // stop lies on the arc.
        stopAt(a, onCircle(10, 60));
        EXPECT_TRUE(a.animator.ResumeForward(a.Run())) << ccw;
        const std::vector<Event> segments = a.sink.Segments();
        ASSERT_GT(segments.size(), 3u);
        // segments[0] is stopAt's own sub-step, so the resumed part begins at index 1.
        expectPoint(segments[1].from, onCircle(10, 60), "from the edge stop");
        expectPoint(segments.back().to, e, "to the arc's end");
        EXPECT_EQ(segments.back().kind, kind);
        EXPECT_FALSE(a.animator.EdgeStop().set);
        EXPECT_EQ(a.animator.CurrentMove(), 1u) << "not beyond the item count";
    }
}

TEST(ResumeBackward, FromTheEdgeStopTheMoveRunsBackToItsStartAndTheStopStays)
{
    Records r;
    r.AddLine({0, 0, 0}, {0, 0, 8});
    r.AddLine({0, 0, 8}, {10, 0, 8});
    Animation a(r, 0);
    // Move 1 is current and the shown end is 1, so stopAt leaves an edge stop at (4,0,8) inside
    // move 1.
    a.animator.SetCurrentMove(1);
    a.animator.SetEndShown(1);
    stopAt(a, {4, 0, 8});

    const std::size_t before = a.sink.Segments().size();
    // Running back from x 4 to the start of move 1 at x 0 takes four unit segments.
    EXPECT_TRUE(a.animator.ResumeBackward(a.Run()));
    const std::vector<Event> segments = a.sink.Segments();
    ASSERT_EQ(segments.size() - before, 4u);
    expectPoint(segments[before].from, {4, 0, 8});
    expectPoint(segments.back().to, {0, 0, 8}, "the move's start");
    ASSERT_TRUE(a.animator.EdgeStop().set);
    expectPoint(a.animator.EdgeStop().at, {4, 0, 8});
    EXPECT_EQ(a.animator.CurrentMove(), 1u) << "the backward loop goes on from it";
}

TEST(ResumeBackward, OnMoveZeroTheFinishedPieceEndsTheRun)
{
    Records r;
    r.AddLine({0, 0, 0}, {10, 0, 0});
    Animation a(r, 0);
    stopAt(a, {4, 0, 0});
    // At move 0 there is no earlier move, so the finished piece returns false and ends the run,
    // while the edge stop is kept.
    EXPECT_FALSE(a.animator.ResumeBackward(a.Run()));
    expectPoint(a.sink.Segments().back().to, {0, 0, 0});
    EXPECT_TRUE(a.animator.EdgeStop().set);
}

TEST(FirstStep, RecordsOutOfRangeEndTheRunAndAnglesThatFailLetTheLoopStartWithoutFinishing)
{
    struct Case {
        const char* what;
        nc::PathItemKind kind;
        bool forward;
        bool result;
    };
    const Case cases[] = {
        {"line record beyond the lines, forward", nc::kItemFeed, true, false},
        {"line record beyond the lines, backward", nc::kItemFeed, false, false},
        {"arc record beyond the arcs", nc::kItemCcwArc, true, false},
        {"ccw arc, the stop off its circle", nc::kItemCcwArc, true, true},
        {"cw arc, the stop off its circle", nc::kItemCwArc, false, true},
        {"a tool change", nc::kItemToolChange, true, true},
    };
    for (const Case& c : cases) {
        Records r;
        // One arc record and one line record, so item 0 with index 1 is past either list; the
        // item's kind is overwritten per case.
        r.AddArc({10, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, std::numbers::pi_v<float> / 2, 100, 0}, nc::kItemCcwArc);
        r.AddLine({}, {1, 1, 1});
        r.items[0].kind = c.kind;
        // Cases whose description says beyond get the out-of-range index.
        if (std::string(c.what).find("beyond") != std::string::npos) {
            r.items[0].index = 1;
        }
        Animation a(r, 0);
        // Behind the drawn path's edge: the inner stop, at a point off the arc.
        a.animator.SetEndShown(1);
        // (2,3,0) lies about 3.6 from the origin, off the radius-10 arc.
        stopAt(a, {2, 3, 0});
        ASSERT_TRUE(a.animator.InnerStop().set) << c.what;
        const std::size_t before = a.sink.Segments().size();
        // Out-of-range records return false and end the run; a failing angle, or a tool change,
        // returns true so the loop starts, yet no segment is drawn and current move stays 0.
        EXPECT_EQ(c.forward ? a.animator.ResumeForward(a.Run()) : a.animator.ResumeBackward(a.Run()), c.result)
            << c.what;
        EXPECT_EQ(a.sink.Segments().size(), before) << c.what << ": nothing finished";
        EXPECT_EQ(a.animator.CurrentMove(), 0u) << c.what;
    }
}

TEST(FirstStep, AMultiAxisRunTurnsTheToolByTheStoppedLinesRotaryAngles)
{
    Records r;
    // The two extra values are the line's rotary angles, 30 and 45, carried into the frame when
    // the animator is multi-axis.
    r.AddLine({0, 0, 0}, {10, 0, 0}, nc::kItemFeed, 30.0f, 45.0f);
    Animation a(r, 0);
    a.animator.SetMultiAxis(true);
    stopAt(a, {4, 0, 0});
    EXPECT_TRUE(a.animator.ResumeForward(a.Run()));
    const std::vector<Event> frames = a.sink.Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames.back().frame.multiAxis);
    EXPECT_FLOAT_EQ(frames.back().frame.angle4, 30.0f);
    EXPECT_FLOAT_EQ(frames.back().frame.angle5, 45.0f);
}

TEST(FirstStep, WithoutAStopThereIsNothingToFinish)
{
    Records r;
    r.AddLine({0, 0, 0}, {10, 0, 0});
    Animation a(r, 0);
    // With no stop set, both resumes are no-ops that let the run's loop start.
    EXPECT_TRUE(a.animator.ResumeForward(a.Run()));
    EXPECT_TRUE(a.animator.ResumeBackward(a.Run()));
    EXPECT_TRUE(a.sink.events.empty());
    EXPECT_EQ(a.animator.CurrentMove(), 0u);
}

}  // namespace
