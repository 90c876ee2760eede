// The simulation runs over records built in code: a clock that lets no time pass and a
// sink that records what a run showed, in order. The view's pause is the sink clearing
// the keep-running flag during a given trace segment.
#include "animation_fixture.h"

#include "toolpath/simulation_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using animtest::Point3f;
using toolpath::MoveEnd;

// One call the run made on its sink; only the fields that call carries are filled, the rest keep
// their zero defaults, and to serves as both a segment's end and a frame's tool point.
struct Shown {
    enum Type { Segment, Frame, Report, Message, Clear, Range, Whole, Transform, PreviousLayers, LayerBack };
    Type type = Segment;
    Point3f from{};
    Point3f to{};  // a segment's end, a frame's point
    std::uint32_t move = 0;
    std::uint32_t end = 0;  // a range's end
    simulate::Matrix4 transform{};
};

// Records each sink call in order and can pause the run: clearing keepRunning during a chosen
// trace segment is what the run's progress sees as a stop.
class RunRecorder final : public toolpath::IRunSink {
public:
    void AddTraceSegment(const Point3f& from, const Point3f& to, nc::PathItemKind) override
    {
        shown.push_back({Shown::Segment, from, to});
        // segments counts every trace segment since construction; with stopAtSegment at 0 the
        // pre-increment never equals it, so by default nothing stops.
        if (++segments == stopAtSegment) {
            keepRunning = false;
        }
    }
    void ShowToolFrame(const toolpath::ToolFrame& frame) override { shown.push_back({Shown::Frame, {}, frame.at}); }
    void ReportCurrentMove(std::uint32_t move) override { shown.push_back({Shown::Report, {}, {}, move}); }
    void ReportMessage(std::string_view) override { shown.push_back({Shown::Message}); }
    void ClearTrace() override { shown.push_back({Shown::Clear}); }
    void ShowRange(std::uint32_t from, std::uint32_t to) override
    {
        shown.push_back({Shown::Range, {}, {}, from, to});
    }
    void DrawMoveWhole(std::uint32_t move) override { shown.push_back({Shown::Whole, {}, {}, move}); }
    void SetCurrentTransform(const simulate::Matrix4& transform) override
    {
        Shown s{Shown::Transform};
        s.transform = transform;
        shown.push_back(s);
    }
    void RedrawPreviousLayers() override
    {
        shown.push_back({Shown::PreviousLayers});
        // The hook lets a test act as the view would on a layer change, for example lowering the
        // first shown move so a backward run can go on.
        if (onPreviousLayers) {
            onPreviousLayers();
        }
    }
    void LayerBackward() override { shown.push_back({Shown::LayerBack}); }

    std::vector<Shown> Of(Shown::Type type) const
    {
        std::vector<Shown> found;
        for (const Shown& s : shown) {
            if (s.type == type) {
                found.push_back(s);
            }
        }
        return found;
    }
    // The latest call of that type, or nullopt when there was none.
    std::optional<Shown> Last(Shown::Type type) const
    {
        const std::vector<Shown> found = Of(type);
        return found.empty() ? std::nullopt : std::optional<Shown>(found.back());
    }
    // Runs again, stopped during the given segment from now (1: the next).
    void StopAtSegmentFromNow(int segment)
    {
        // Relative to the count so far: at 5 segments, StopAtSegmentFromNow(3) stops during the
        // eighth; keepRunning is set first so a flag cleared by an earlier stop does not end the
        // new run at once.
        keepRunning = true;
        stopAtSegment = segments + segment;
    }

    std::vector<Shown> shown;
    int segments = 0;
    int stopAtSegment = 0;
    std::function<void()> onPreviousLayers;
    std::atomic<bool> keepRunning{true};
    // The progress reads the same flag the recorder clears, which is why RunOf hands it to every
    // forward and backward run.
    toolpath::KeepRunningProgress run{keepRunning};
};

struct Program : animtest::Records {
    // Matrix index 0 holds a default-built entry so items added with matrix 0 refer to an existing
    // record; tests append their own matrices at 1 and up.
    std::vector<nc::PathMatrix> matrices{nc::PathMatrix{}};

    // Both record fields are -1, so the item points at no line or arc.
    void Add(nc::PathItemKind kind, std::int32_t matrix = 0) { items.push_back({kind, -1, -1, matrix}); }
    void AddLineIn(const Point3f& s, const Point3f& e, std::int32_t matrix, nc::PathItemKind kind = nc::kItemFeed)
    {
        AddLine(s, e, kind);
        items.back().matrix = matrix;
    }
    // A quarter turn counter-clockwise (or clockwise) about the origin, radius 10, z 0.
    void AddQuarter(bool ccw)
    {
        nc::PathArc arc;
        // Angles are in radians: counter-clockwise runs from 0 to pi/2 starting at (10,0),
        // clockwise from pi/2 back to 0 starting at (0,10).
        const float half = std::numbers::pi_v<float> / 2;
        arc.startX = ccw ? 10.0f : 0.0f;
        arc.startY = ccw ? 0.0f : 10.0f;
        arc.endX = ccw ? 0.0f : 10.0f;
        arc.endY = ccw ? 10.0f : 0.0f;
        arc.radius = 10.0f;
        arc.startAngle = ccw ? 0.0f : half;
        arc.endAngle = ccw ? half : 0.0f;
        AddArc(arc, ccw ? nc::kItemCcwArc : nc::kItemCwArc);
    }
    nc::PathRecordsView RunView() const { return {items, lines, arcs, matrices}; }
};

// A run over the program at the speed (40000: every line one segment, no waits).
struct RunOf {
    // Members are built in declaration order, so program, clock and sink exist before run takes
    // references to them, and outlive it on destruction.
    explicit RunOf(Program p, int speed = toolpath::kLargestSpeed)
        : program(std::move(p)), run(program.RunView(), animtest::unitCircle(), sink, clock, animtest::kMicron)
    {
        run.Animator().SetSpeed(speed);
    }
    void Forward(bool repeatForgotten = false)
    {
        // PrepareForward returning false, as at the program's end, means no run is started at all.
        if (run.PrepareForward(repeatForgotten)) {
            run.RunForward(sink.run);
        }
    }
    void Backward() { run.RunBackward(sink.run); }
    Point3f Tool() const { return run.Animator().ToolPosition(); }

    Program program;
    animtest::FakeWaitClock clock;
    RunRecorder sink;
    toolpath::SimulationRun run;
};

void expectPoint(const Point3f& actual, const Point3f& expected, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Three straight moves along x, 0 -> 10 -> 20 -> 30, and the program's end.
Program threeLines()
{
    Program p;
    p.AddLine({0, 0, 0}, {10, 0, 0}, nc::kItemRapid);
    p.AddLine({10, 0, 0}, {20, 0, 0});
    p.AddLine({20, 0, 0}, {30, 0, 0});
    p.Add(nc::kItemProgramEnd);
    return p;
}

TEST(SimulationRun, TheFirstForwardRunAfterALoadClearsThePictureAndGrowsThePathFromMoveZero)
{
    // Current move 2 and end shown 4 stand for what a load may leave; the forward run with
    // repeatForgotten true must ignore both and start again from move 0.
    RunOf r(threeLines());
    r.run.SetCurrentMove(2);  // as a load may leave it
    r.run.SetEndShown(4);
    r.Forward(true);
    ASSERT_FALSE(r.sink.shown.empty());
    EXPECT_EQ(r.sink.shown.front().type, Shown::Clear);
    const std::vector<Shown> segments = r.sink.Of(Shown::Segment);
    ASSERT_EQ(segments.size(), 3u);
    expectPoint(segments[0].from, {0, 0, 0}, "grows from move 0");
    expectPoint(segments[2].to, {30, 0, 0});
    EXPECT_EQ(r.run.EndShown(), 3u) << "the end shown follows the run up to the program's end";
    EXPECT_TRUE(r.run.ToolShown());
}

TEST(SimulationRun, AProgramEndReportsTheLastLineOrArcAndPutsTheToolAtItsEnd)
{
    Program p = threeLines();
    // The items become rapid, feed, feed, tool change and program end, so the program end is item
    // 4 and the last motion is move 2.
    p.items.insert(p.items.begin() + 3, {nc::kItemToolChange, 5, 5, 0});
    RunOf r(p);
    r.Forward(true);
    ASSERT_TRUE(r.sink.Last(Shown::Report));
    EXPECT_EQ(r.sink.Last(Shown::Report)->move, 2u);
    expectPoint(r.sink.Last(Shown::Frame)->to, {30, 0, 0});
    EXPECT_EQ(r.run.CurrentMove(), 4u) << "the current move names the program end";
    EXPECT_FALSE(r.run.ForwardPossible());
}

TEST(SimulationRun, AStopBetweenMovesShowsTheToolAtTheStartOfALineOrArcElseAtTheEndOfTheLastOneBefore)
{
    struct Case {
        const char* what;
        nc::PathItemKind second;  // the move after the stop
        std::uint32_t reported;
        Point3f tool;
    };
    const Case cases[] = {
        {"a line", nc::kItemFeed, 1, {10, 0, 0}},
        {"an arc", nc::kItemCcwArc, 1, {10, 0, 0}},
        {"a tool change", nc::kItemToolChange, 0, {10, 0, 0}},
        {"a transform change", nc::kItemTransformChange, 0, {10, 0, 0}},
    };
    // Each run stops during move 0's one segment; where the tool is then shown depends on whether
    // move 1 has a start point of its own.
    for (const Case& c : cases) {
        Program p;
        p.AddLine({0, 0, 0}, {10, 0, 0});
        if (c.second == nc::kItemCcwArc) {
            p.AddQuarter(true);
        } else if (c.second == nc::kItemFeed) {
            p.AddLine({10, 0, 0}, {20, 0, 0});
        } else {
            p.Add(c.second);
        }
        p.AddLine({10, 0, 0}, {20, 5, 0});
        RunOf r(p);
        r.sink.StopAtSegmentFromNow(1);  // asked for during move 0's one piece
        r.Forward(true);
        EXPECT_EQ(r.run.CurrentMove(), 1u) << c.what;
        EXPECT_EQ(r.sink.Last(Shown::Report)->move, c.reported) << c.what;
        expectPoint(r.sink.Last(Shown::Frame)->to, c.tool, c.what);
        EXPECT_EQ(r.sink.Of(Shown::Segment).size(), 1u) << c.what;
    }
}

TEST(SimulationRun, ToolChangesLeaveTheToolAsItIsAndTheRunGoesOn)
{
    Program p = threeLines();
    // A tool change at item 1 pushes the lines to items 0, 2 and 3; the run still draws three
    // segments.
    p.items.insert(p.items.begin() + 1, {nc::kItemToolChange, 3, 3, 0});
    RunOf r(p);
    r.Forward(true);
    EXPECT_EQ(r.sink.Of(Shown::Segment).size(), 3u);
    for (const Shown& frame : r.sink.Of(Shown::Frame)) {
        EXPECT_EQ(frame.to.y, 0.0f) << "no frame for the tool change";
    }
    expectPoint(r.Tool(), {30, 0, 0});
}

TEST(SimulationRun, ATransformChangeGoingBackwardRestoresTheTransformOfTheNearestEarlierMove)
{
    Program p;
    // Twelve values each; element 12 of the shown transform comes from the tenth value, 7 for
    // matrix 1 and 1 for matrix 2, which tells the two apart.
    p.matrices.push_back({{0, 1, 0, -1, 0, 0, 0, 0, 1, 7, 8, 9}});
    p.matrices.push_back({{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}});
    p.AddLineIn({0, 0, 0}, {10, 0, 0}, 1);
    // Two changes in a row, so the backward run must pass both to get back to move 0's matrix.
    p.Add(nc::kItemTransformChange, 2);
    p.Add(nc::kItemTransformChange, 2);
    p.AddLineIn({10, 0, 0}, {20, 0, 0}, 2);
    RunOf r(p);
    r.Forward(true);
    ASSERT_EQ(r.sink.Last(Shown::Transform)->transform[12], 1.0f) << "forward: the change's own transform";
    r.sink.shown.clear();
    r.Backward();
    const std::vector<Shown> transforms = r.sink.Of(Shown::Transform);
    ASSERT_GE(transforms.size(), 2u);
    EXPECT_EQ(transforms.back().transform[12], 7.0f) << "move 0's transform, past both changes";
    EXPECT_EQ(transforms.back().transform[1], 1.0f);
    expectPoint(r.Tool(), {0, 0, 0});
    EXPECT_EQ(r.run.CurrentMove(), 0u);
    EXPECT_FALSE(r.run.BackwardPossible());
}

TEST(SimulationRun, ABackwardRunBelowTheFirstShownMoveAsksForThePreviousLayersAndGoesOn)
{
    Program p;
    for (int i = 0; i < 6; ++i) {
        p.AddLine({static_cast<float>(i), 0, 0}, {static_cast<float>(i + 1), 0, 0});
    }
    RunOf r(p);
    r.Forward(true);
    // With the first shown move at 3, going below it asks for the previous layers; the hook
    // answers by showing from 0, so the run carries on down to move 0.
    r.run.SetFirstShown(3);  // a layer shows moves 3..5
    r.sink.onPreviousLayers = [&r] { r.run.SetFirstShown(0); };
    r.sink.shown.clear();
    r.Backward();
    ASSERT_EQ(r.sink.Of(Shown::PreviousLayers).size(), 1u);
    EXPECT_EQ(r.sink.Of(Shown::Segment).size(), 6u) << "every move run back, the layer's and those before";
    expectPoint(r.Tool(), {0, 0, 0});
}

TEST(SimulationRun, APauseInsideABackwardMoveThenForwardFirstFinishesThatMoveFromTheStop)
{
    Program p;
    p.AddLine({0, 0, 0}, {0, 0, 10});
    p.AddLine({0, 0, 10}, {0, 0, 20});
    // At speed 0 each line advances one unit per segment, so each 10-long move takes ten segments.
    RunOf r(p, 0);  // unit sub-steps
    r.Forward(true);
    r.sink.StopAtSegmentFromNow(4);  // move 1 back from z 20 to 16
    r.Backward();
    EXPECT_EQ(r.run.CurrentMove(), 1u);
    expectPoint(r.Tool(), {0, 0, 16});
    r.sink.shown.clear();
    r.sink.keepRunning = true;
    // With repeatForgotten left false the run picks up at the stop: from z 16 to 20 is four unit
    // segments.
    r.Forward();
    const std::vector<Shown> segments = r.sink.Of(Shown::Segment);
    ASSERT_FALSE(segments.empty());
    expectPoint(segments.front().from, {0, 0, 16}, "from the stop");
    EXPECT_EQ(segments.size(), 4u) << "the rest of move 1 only";
    expectPoint(r.Tool(), {0, 0, 20});
}

TEST(SimulationRun, AtTheEndForwardStartsNothingWhileBackwardStillRuns)
{
    Program p = threeLines();
    p.items.pop_back();  // no program end: the run goes through to the item count
    RunOf r(p);
    r.Forward(true);
    // Current move 3 equals the item count; with nothing left ahead, PrepareForward makes no sink
    // call at all.
    ASSERT_EQ(r.run.CurrentMove(), 3u);
    r.sink.shown.clear();
    EXPECT_FALSE(r.run.PrepareForward(false));
    EXPECT_TRUE(r.sink.shown.empty());
    EXPECT_TRUE(r.run.BackwardPossible());
    r.Backward();
    EXPECT_EQ(r.sink.Of(Shown::Segment).size(), 3u);
    expectPoint(r.Tool(), {0, 0, 0});
}

TEST(SimulationRun, ForwardAndBackwardArePossibleUnlessTheToolIsWithinAHundredthOfTheProgramsEnds)
{
    Program p;
    p.AddLine({0, 0, 0}, {10, 0, 0});
    p.AddLine({10, 0, 0}, {20, 0, 0});
    Program endless = p;
    p.Add(nc::kItemProgramEnd);
    struct Case {
        const Program* program;
        std::uint32_t current;
        Point3f tool;
        bool forward;
        bool backward;
    };
    // Distances to the path's ends: (19.995, 0.005) is about 0.007 from (20,0), inside a
    // hundredth, so forward is off; 19.98 is 0.02 away, and so is 0.02 from the start, so both
    // stay on.
    const Case cases[] = {
        {&endless, 1, {20, 0, 0}, false, true},
        {&endless, 1, {19.995f, 0.005f, 0}, false, true},
        {&endless, 1, {19.98f, 0, 0}, true, true},
        {&endless, 0, {0, 0, 0}, true, false},
        {&endless, 0, {0.02f, 0, 0}, true, true},
        {&endless, 0, {10, 0, 0}, true, true},
        {&p, 2, {7, 7, 7}, false, true},   // the program end, a non-motion last move
        {&p, 1, {20, 0, 0}, true, true},   // not the last item yet
        {&p, 3, {20, 0, 0}, false, true},  // run through
    };
    for (const Case& c : cases) {
        RunOf r(*c.program);
        r.run.SetCurrentMove(c.current);
        r.run.Animator().PresentTool(c.tool);
        EXPECT_EQ(r.run.ForwardPossible(), c.forward) << c.current << " " << c.tool.x;
        EXPECT_EQ(r.run.BackwardPossible(), c.backward) << c.current << " " << c.tool.x;
    }
    // Move 0 is a tool change, so backward is refused wherever the tool stands, here at (5,5,5).
    Program toolChangeFirst;
    toolChangeFirst.Add(nc::kItemToolChange);
    toolChangeFirst.AddLine({0, 0, 0}, {1, 0, 0});
    RunOf r(toolChangeFirst);
    r.run.Animator().PresentTool({5, 5, 5});
    EXPECT_FALSE(r.run.BackwardPossible()) << "move 0 is no motion";
}

TEST(SimulationStep, TheFirstStepAfterALoadClearsThePictureAndShowsTheRangeUpToTheCurrentMove)
{
    RunOf r(threeLines());
    // Stepping two moves after the load draws moves 0 and 1 as the range 0 to 2, and leaves the
    // tool at move 1's end (20,0,0) with current move 1.
    ASSERT_TRUE(r.run.StepForward(2, true));
    EXPECT_EQ(r.sink.shown.front().type, Shown::Clear);
    ASSERT_TRUE(r.sink.Last(Shown::Range));
    EXPECT_EQ(r.sink.Last(Shown::Range)->move, 0u);
    EXPECT_EQ(r.sink.Last(Shown::Range)->end, 2u);
    EXPECT_EQ(r.run.CurrentMove(), 1u);
    EXPECT_EQ(r.run.EndShown(), 2u);
    expectPoint(r.Tool(), {20, 0, 0});
    EXPECT_EQ(r.sink.Last(Shown::Report)->move, 1u);
}

TEST(SimulationStep, AStepForwardByThreeDrawsThreeMovesWholeAndPutsTheToolAtTheLastOnesEnd)
{
    Program p;
    for (int i = 0; i < 8; ++i) {
        p.AddLine({static_cast<float>(i), 0, 0}, {static_cast<float>(i + 1), 0, 0});
    }
    RunOf r(p);
    r.run.StepForward(1, true);  // move 0, the tool at its end
    r.sink.shown.clear();
    // From move 0's end, three steps draw moves 1, 2 and 3 whole; end shown becomes one past the
    // last one drawn, 4, and the tool sits at that move's end, x 4.
    ASSERT_TRUE(r.run.StepForward(3, false));
    const std::vector<Shown> whole = r.sink.Of(Shown::Whole);
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[0].move, 1u);
    EXPECT_EQ(whole[2].move, 3u);
    EXPECT_TRUE(r.sink.Of(Shown::Segment).empty()) << "no animation";
    EXPECT_EQ(r.run.CurrentMove(), 3u);
    EXPECT_EQ(r.run.EndShown(), 4u);
    expectPoint(r.Tool(), {4, 0, 0});
}

TEST(SimulationStep, AStepBackPutsTheToolAtTheMovesStartAndLeavesThePathDrawn)
{
    Program p;
    for (int i = 0; i < 8; ++i) {
        p.AddLine({static_cast<float>(i), 0, 0}, {static_cast<float>(i + 1), 0, 0});
    }
    RunOf r(p);
    r.run.StepForward(6, true);  // moves 0..5, the tool at 6
    r.sink.shown.clear();
    r.run.StepBackward(2);  // at the end of move 5: back to move 4's start
    EXPECT_EQ(r.run.CurrentMove(), 4u);
    expectPoint(r.Tool(), {4, 0, 0});
    EXPECT_EQ(r.run.EndShown(), 6u) << "the drawn path is not shortened";
    EXPECT_TRUE(r.sink.Of(Shown::Range).empty());
    r.run.StepBackward(2);  // at move 4's start: two moves back
    EXPECT_EQ(r.run.CurrentMove(), 2u);
    expectPoint(r.Tool(), {2, 0, 0});
    EXPECT_TRUE(r.sink.Of(Shown::LayerBack).empty());
    // From move 2, stepping two back goes below the first shown move, so the sink is asked to go
    // back a layer before current move reaches 0.
    r.run.SetFirstShown(3);
    r.run.StepBackward(2);
    EXPECT_EQ(r.sink.shown.size() > 0 ? r.sink.Of(Shown::LayerBack).size() : 0u, 1u)
        << "below the first shown move plus the interval the previous layer comes first";
    EXPECT_EQ(r.run.CurrentMove(), 0u);
}

TEST(SimulationStep, AStepForwardAfterAStopInsideAMoveDrawsThatMoveWhole)
{
    Program p;
    p.AddLine({0, 0, 0}, {0, 0, 10});
    p.AddLine({0, 0, 10}, {0, 0, 20});
    RunOf r(p, 0);
    // At speed 0 the stop comes during the third unit segment of move 0, leaving an edge stop
    // inside it.
    r.sink.StopAtSegmentFromNow(3);
    r.Forward(true);
    ASSERT_TRUE(r.run.Animator().EdgeStop().set);
    r.sink.shown.clear();
    // The step finishes move 0 as one whole drawing instead of animating the rest, clears the edge
    // stop and leaves the tool at z 10.
    r.run.StepForward(1, false);
    ASSERT_EQ(r.sink.Of(Shown::Whole).size(), 1u);
    EXPECT_EQ(r.sink.Of(Shown::Whole)[0].move, 0u);
    EXPECT_FALSE(r.run.Animator().EdgeStop().set);
    expectPoint(r.Tool(), {0, 0, 10});
}

}  // namespace

namespace {

TEST(SimulationRun, AtFullSpeedARunShowsAFrameEveryEightyLinesAndReportsEveryEightiethMove)
{
    Program p;
    for (int i = 0; i < 400; ++i) {
        p.AddLine({static_cast<float>(i), 0, 0}, {static_cast<float>(i + 1), 5, 0}, nc::kItemRapid);
    }
    RunOf r(p);
    r.Forward(true);
    EXPECT_EQ(r.sink.Of(Shown::Segment).size(), 400u);
    // 400 lines at full speed give a frame and a report every 80 lines, 5 in all, plus one more at
    // the end, 6.
    EXPECT_EQ(r.sink.Of(Shown::Frame).size(), 400u / 80u + 1u) << "and the last at the end";
    EXPECT_EQ(r.sink.Of(Shown::Report).size(), 400u / 80u + 1u);
}

}  // namespace
