// The checking run over programs built in code, with the real check engine on flat parts
// with boxes standing on them: the counts and texts it leaves, where it starts and stops,
// its tool changes, and what it tells the panel. The run's clock lets no time pass.
#include "animation_fixture.h"

#include "tests/gouge/check_fixture.h"
#include "toolpath/checking_run.h"
#include "toolpath/simulation_run.h"
#include "toolpath/tool_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using gougetest::CheckProgram;
using gougetest::checkSetting;
using toolpath::CheckRunOutcome;
using toolpath::ToolChangeResult;

// Drawing calls are dropped; only ShowRange is kept, in call order, so the tests can check the
// scene a run shows first, or that it showed none.
class NullRunSink final : public toolpath::IRunSink {
public:
    void AddTraceSegment(const simulate::Point3f&, const simulate::Point3f&, nc::PathItemKind) override {}
    void ShowToolFrame(const toolpath::ToolFrame&) override {}
    void ReportCurrentMove(std::uint32_t) override {}
    void ReportMessage(std::string_view) override {}
    void ClearTrace() override {}
    void ShowRange(std::uint32_t from, std::uint32_t to) override { ranges.emplace_back(from, to); }
    void DrawMoveWhole(std::uint32_t) override {}
    void SetCurrentTransform(const simulate::Matrix4&) override {}
    void RedrawPreviousLayers() override {}
    void LayerBackward() override {}

    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
};

// The panel and the view as the run sees them: the reports in order, the tools taken, and
// the view's own tool rule.
class RecordingHost final : public toolpath::ICheckRunHost {
public:
    // Begin, detail texts, "hits" and the tool verdicts all go into one list, so a test can check
    // the order of the panel's reports across kinds; positions are kept apart.
    void BeginProgress(std::uint32_t range) override { calls.push_back("begin " + std::to_string(range)); }
    void SetProgress(std::uint32_t position) override { positions.push_back(position); }
    void SetDetailText(std::string_view text) override { calls.push_back(std::string(text)); }
    void SetHits(std::vector<gouge::ui::GougeHit> given) override
    {
        calls.push_back("hits");
        hits = std::move(given);
    }
    // The verdict comes from toolCheckMessage alone: a tool with any message is refused, and the
    // run then ends without taking it, as the "refused by the view" case shows.
    bool ValidateTool(const tools::ToolRecord& tool) override
    {
        const bool ok = !toolpath::toolCheckMessage(tool).has_value();
        calls.push_back(ok ? "valid" : "refused");
        return ok;
    }
    void TakeTool(const tools::ToolRecord& tool) override { taken.push_back(tool); }

    std::vector<std::string> calls;
    std::vector<std::uint32_t> positions;
    std::vector<gouge::ui::GougeHit> hits;
    std::vector<tools::ToolRecord> taken;
};

// Tool D10 L15 with a shank from 16 up and a holder (radius 20) from 36 up, at z 1 over a
// plate at 0 with a pillar 60 high at x 30..40 and two low blocks (top 3) at y -20..-10,
// one at x 15..25 under the holder's reach of the pillar, one at x -25..-15 far from it.
modelgate::TrianglesHandle pillarPart()
{
    // Each box is x from, y from, x to, y to, top; the tool's bottom at z 1 sits 2 below the low
    // blocks' top of 3.
    return gougetest::plateWithBoxes(80.0f, {{30, -5, 40, 5, 60}, {15, -20, 25, -10, 3}, {-25, -20, -15, -10, 3}});
}

// The moves as text, per item the engine's own hits ("-" for none).
struct CheckRun {
    // The part is built anew for each CheckRun, so every case in a loop starts from the same
    // geometry and empty records.
    explicit CheckRun(gouge::OverCutSetting s, std::vector<tools::ToolRecord> list = {})
        : part(pillarPart()), setting(s), toolList(std::move(list))
    {
    }
    // The order matters: the start is set and PrepareCheckStart applied before startedAt is read,
    // because PrepareCheckStart moves the current move by the start mode. The engine is then
    // prepared over the same program, part and starting tool, and only then is the check run.
    CheckRunOutcome Run(int speed = toolpath::kLargestSpeed)
    {
        const nc::PathRecordsView records = program.view();
        toolpath::SimulationRun run(records, animtest::unitCircle(), sink, clock, animtest::kMicron);
        run.SetCurrentMove(startMove);
        run.PrepareCheckStart(setting);
        startedAt = run.CurrentMove();
        toolpath::CheckRunSetup setup{setting, toolList, tool};
        gouge::CGougeCheckModel model(prompt);
        // The engine gets the starting tool, not setup.tool; a failed preparation is flagged and
        // an empty outcome returned, so the case's own checks still run against it.
        if (!model.Prepare(gougetest::checkInput(program, *part, tool, toolList, setting))) {
            ADD_FAILURE() << "the engine was not prepared";
            return {};
        }
        // A false keepRunning before Run makes the run stop before any move is counted, as
        // AStopEndsTheRun relies on.
        const toolpath::KeepRunningProgress progress(keepRunning);
        const CheckRunOutcome outcome = run.RunCheck(model, setup, host, speed, progress);
        endedAt = run.CurrentMove();
        endShown = run.EndShown();
        // setup.tool is read after the run because a tool change that the view accepts replaces it
        // there; otherwise it is still the D10 given.
        toolAfter = setup.tool;
        speedAfter = run.Animator().Speed().speed;
        return outcome;
    }

    modelgate::TrianglesHandle part;
    gouge::OverCutSetting setting;
    std::vector<tools::ToolRecord> toolList;
    tools::ToolRecord tool = gougetest::flatTool("10");
    CheckProgram program;
    // The move the run is set to before PrepareCheckStart; zero unless a case sets it.
    std::uint32_t startMove = 0;
    animtest::FakeWaitClock clock;
    NullRunSink sink;
    RecordingHost host;
    testsupport::RecordingPrompt prompt;
    std::atomic<bool> keepRunning{true};
    // startedAt, endedAt, endShown, toolAfter and speedAfter are filled in by Run and mean nothing
    // before it.
    std::uint32_t startedAt = 0;
    std::uint32_t endedAt = 0;
    std::uint32_t endShown = 0;
    tools::ToolRecord toolAfter;
    int speedAfter = 0;
};

// All three moves run at z 1, so only a box's top above 1 can be cut.
void clearMove(zmaptest::ProgramRecords& r) { r.line(-60, -60, 1, -40, -60, 1); }       // touches nothing
void gougeMove(zmaptest::ProgramRecords& r) { r.line(-30, -15, 1, -10, -15, 1); }      // through the far block
// At x 20 the move crosses the near block at y -20..-10, and by y 0 the holder's radius of 20
// reaches the pillar's face at x 30, 10 away.
void holderAndGougeMove(zmaptest::ProgramRecords& r) { r.line(20, -30, 1, 20, 0, 1); }  // block, pillar

// Four moves: move 1 gouges, move 2 gouges and hits the holder. Shank is off, so the texts have
// one line for the gouge and one for the holder.
TEST(CheckingRun, ACompleteAnimatedRunCountsTheMovesWithHitsOfEachKindThatIsOn)
{
    gouge::OverCutSetting setting = checkSetting(0.5f, true, false, true);
    setting.bOutputReport = 1;
    CheckRun check(setting);
    clearMove(check.program.records);
    gougeMove(check.program.records);
    holderAndGougeMove(check.program.records);
    clearMove(check.program.records);
    const CheckRunOutcome outcome = check.Run(1000);  // slow enough to animate every move
    EXPECT_TRUE(outcome.complete);
    const toolpath::CheckTexts texts = toolpath::checkRunTexts(outcome, setting);
    EXPECT_EQ(texts.labels, "检查完成\n发生过切的刀轨数: \n发生夹头碰撞的刀轨数: ");
    EXPECT_EQ(texts.values, "\n2\n1");
    EXPECT_GT(outcome.maxGouge, 1.0f);  // the block stands 2 above the tool's bottom
    // The end is one past the last move, 4 for moves 0 to 3, matching the "begin 4" range.
    EXPECT_EQ(check.endedAt, 4u);
    // The panel heard of the range, every move (slow speed), the hits in move order and the end.
    EXPECT_EQ(check.host.calls, (std::vector<std::string>{"begin 4", "检查中…", "hits", "检查完成"}));
    // The positions end at 4, the range given at the start, and after the first two zeros there is
    // one per move.
    EXPECT_EQ(check.host.positions, (std::vector<std::uint32_t>{0, 0, 1, 2, 3, 4}));
    ASSERT_EQ(check.host.hits.size(), 2u);
    EXPECT_EQ(check.host.hits[0].nHitBits, gouge::kGougeHit);
    // Only moves with hits are listed, in move order, so the clear moves 0 and 3 leave no entry.
    EXPECT_EQ(check.host.hits[1].nHitBits, gouge::kGougeHit | gouge::kHolderHit);
    // The run's own speed is back.
    EXPECT_EQ(check.speedAfter, 0);
}

// Moves: clear, holder and gouge, gouge. The run stops at move 1; the gouge in that same move is
// counted, but the gouge in move 2 is never reached.
TEST(CheckingRun, StopAtHolderStopsAtTheFirstHolderHitAndItsGougeIsCounted)
{
    gouge::OverCutSetting setting = checkSetting(0.5f, true, false, true);
    setting.bStopOnHolder = 1;
    setting.bHideToolAndPath = 1;
    CheckRun check(setting);
    clearMove(check.program.records);
    holderAndGougeMove(check.program.records);
    gougeMove(check.program.records);
    const CheckRunOutcome outcome = check.Run();
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.counts.gouge, 1u);
    EXPECT_EQ(outcome.counts.holder, 1u);
    EXPECT_EQ(check.endedAt, 1u);
    // The current move stays at the hit move 1, while the shown range ends one past it.
    EXPECT_EQ(check.endShown, 2u);  // the hit move stays drawn
    const toolpath::CheckTexts texts = toolpath::checkRunTexts(outcome, setting);
    EXPECT_EQ(texts.labels, "检查中途停止\n发生过切的刀轨数: \n发生夹头碰撞的刀轨数: ");
    EXPECT_EQ(texts.values, "\n1\n1");
    // The panel's status line no longer says the check goes on.
    ASSERT_FALSE(check.host.calls.empty());
    EXPECT_EQ(check.host.calls.back(), "检查中途停止");
}

// Shank is on too, and no move hits anything, so SetHits is never called.
TEST(CheckingRun, WithReportOutputOnAndNoHitsThePanelGetsNoNewArray)
{
    gouge::OverCutSetting setting = checkSetting(0.5f, true, true, true);
    setting.bOutputReport = 1;
    CheckRun check(setting);
    clearMove(check.program.records);
    clearMove(check.program.records);
    const CheckRunOutcome outcome = check.Run();
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(std::count(check.host.calls.begin(), check.host.calls.end(), "hits"), 0);
}

// nStartLine counts from one, so 10 starts at move 9 and sees only the gouge at index 10, and 9
// starts at 8 and sees both. A line of 0 starts at move 0. Lines past the program start at 12, the
// move count, and complete with no moves checked.
TEST(CheckingRun, AGivenStartCountsMovesFromOneAndOneBeyondTheProgramCompletesWithNothing)
{
    struct Case {
        std::uint32_t given;
        std::uint32_t startedAt;
        bool complete;
        std::uint32_t gouges;
    };
    // Twelve moves: the ninth and the eleventh gouge.
    const Case cases[] = {{10, 9, true, 1}, {9, 8, true, 2}, {0, 0, true, 2}, {13, 12, true, 0}, {100, 12, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        gouge::OverCutSetting setting = checkSetting(0.5f, true, false, false);
        setting.nStartMode = gouge::kStartAtGivenLine;
        setting.nStartLine = c.given;
        setting.bHideToolAndPath = 1;
        CheckRun check(setting);
        for (int i = 0; i < 12; ++i) {
            if (i == 8 || i == 10) {
                gougeMove(check.program.records);
            } else {
                clearMove(check.program.records);
            }
        }
        const CheckRunOutcome outcome = check.Run();
        EXPECT_EQ(check.startedAt, c.startedAt);
        EXPECT_EQ(outcome.complete, c.complete);
        EXPECT_EQ(outcome.counts.gouge, c.gouges);
        // The start scene shows no move yet.
        ASSERT_FALSE(check.sink.ranges.empty());
        // Whatever the start, the first scene is an empty range at the start move.
        EXPECT_EQ(check.sink.ranges.front(), std::make_pair(c.startedAt, c.startedAt));
    }
    gouge::OverCutSetting beyond = checkSetting(0.5f, true, false, false);
    beyond.nStartMode = gouge::kStartAtGivenLine;
    beyond.nStartLine = 100;
    // With gouge the only kind on, the texts carry a single value, 0 for an outcome with no
    // counts.
    EXPECT_EQ(toolpath::checkRunTexts({.complete = true}, beyond).values, "\n0");
}

// With the tool hidden, the start mode leaves move 0. Once the tool is shown at (-40, -60, 1), the
// end of move 0, the start goes on to move 1, without a ShowRange call.
TEST(CheckingRun, TheCurrentToolPositionStartsAtTheNextMoveWhenTheToolStandsAtTheCurrentOnesEnd)
{
    gouge::OverCutSetting setting = checkSetting(0.5f, true, false, false);
    setting.nStartMode = gouge::kStartAtToolPosition;
    CheckProgram program;
    clearMove(program.records);
    gougeMove(program.records);
    animtest::FakeWaitClock clock;
    NullRunSink sink;
    toolpath::SimulationRun run(program.view(), animtest::unitCircle(), sink, clock, animtest::kMicron);
    run.SetCurrentMove(0);
    run.PrepareCheckStart(setting);
    EXPECT_EQ(run.CurrentMove(), 0u);  // no tool shown yet
    run.SetToolShown(true);
    run.Animator().SetToolPosition({-40, -60, 1});
    run.PrepareCheckStart(setting);
    EXPECT_EQ(run.CurrentMove(), 1u);
    EXPECT_TRUE(sink.ranges.empty());  // the picture stays
}

// The program-end item takes index 1, so the gouge is move 2 and the run ends at 3, past all three
// items.
TEST(CheckingRun, AProgramEndBeforeFurtherMovesDoesNotEndTheRun)
{
    CheckRun check(checkSetting(0.5f, true, false, false));
    clearMove(check.program.records);
    check.program.records.items.push_back({nc::kItemProgramEnd, 0, 0, 0});
    gougeMove(check.program.records);
    const CheckRunOutcome outcome = check.Run(1000);
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.counts.gouge, 1u);
    EXPECT_EQ(check.endedAt, 3u);
}

// The first line with D10 (radius 5) stops at y -37 at its edge, clear of the block at y -20..-10.
// With D30 (radius 15) the same line's edge reaches y -17, inside the block. Tool numbers 2, 3 and
// 4 are the records' second arguments.
TEST(CheckingRun, ToolChangesTakeTheListsToolOrEndTheRunSayingWhy)
{
    tools::ToolRecord d30 = zmaptest::flatToolRecord("30", "2");  // reaches the block from y -30
    tools::ToolRecord tooBig = zmaptest::flatToolRecord("0", "3");  // no diameter: the view refuses it
    tools::ToolRecord notSolid = zmaptest::flatToolRecord("10", "4");
    notSolid.kind = -2;  // a point in the library's numbering
    const std::vector<tools::ToolRecord> list{d30, tooBig, notSolid};
    struct Case {
        const char* name;
        int number;
        ToolChangeResult failure;
        bool complete;
        std::uint32_t gouges;
        std::vector<std::string> hostCalls;
        std::size_t taken;
    };
    // The range is 3 because the tool change counts as an item. NotListed and NotSolid end the run
    // before the view is asked, so there is no "valid" or "refused" in those lists.
    const Case cases[] = {
        {"listed", 2, ToolChangeResult::None, true, 1, {"begin 3", "检查中…", "valid", "检查完成"}, 1},
        {"missing", 7, ToolChangeResult::NotListed, false, 0, {"begin 3", "检查中…", "检查中途停止"}, 0},
        {"not solid", 4, ToolChangeResult::NotSolid, false, 0, {"begin 3", "检查中…", "检查中途停止"}, 0},
        // The view's own message only; the previous tool stays.
        {"refused by the view", 3, ToolChangeResult::None, false, 0, {"begin 3", "检查中…", "refused", "检查中途停止"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckRun check(checkSetting(0.5f, true, false, false), list);
        check.program.records.line(20, -40, 1, 20, -32, 1);  // D10: clear of the block
        check.program.records.toolChange(c.number);
        check.program.records.line(20, -40, 1, 20, -32, 1);  // D30: into it
        const CheckRunOutcome outcome = check.Run();
        EXPECT_EQ(outcome.toolChange, c.failure);
        EXPECT_EQ(outcome.complete, c.complete);
        EXPECT_EQ(outcome.counts.gouge, c.gouges);
        EXPECT_EQ(check.host.calls, c.hostCalls);
        ASSERT_EQ(check.host.taken.size(), c.taken);
        if (c.taken > 0) {
            EXPECT_EQ(check.host.taken[0].kind, tools::kind::Cylinder);
            EXPECT_EQ(check.toolAfter.toolDims[0], "30");
        } else {
            EXPECT_EQ(check.toolAfter.toolDims[0], "10");
        }
    }
}

TEST(CheckingRun, AStopEndsTheRunAsStoppedWithTheCountsSoFar)
{
    CheckRun check(checkSetting(0.5f, true, false, false));
    gougeMove(check.program.records);
    clearMove(check.program.records);
    check.keepRunning = false;
    const CheckRunOutcome outcome = check.Run();
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.counts.gouge, 0u);
    EXPECT_EQ(toolpath::checkRunTexts(outcome, check.setting).labels, "检查中途停止\n发生过切的刀轨数: ");
}

// A progress that cancels once the first chunk of a pass has been swept.
class StopAfterFirstChunk final : public platform::IProgress {
public:
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t position) override { swept = position; }
    // Any position past zero cancels, so the first chunk is swept in full and then the pass stops.
    bool cancelled() const override { return swept > 0; }
    std::int64_t swept = 0;
};

// The second chunk lies at y 40, away from every box, with the tool bottom at -2.5, 2.5 into the
// plate at 0. The first chunk goes 2 into the far block. Stopped after the first chunk, the
// deepest is 2 and only the gouge pass is named; run through, it is 2.5 and both passes are named.
TEST(WholePathCheck, StoppedHalfwayItReportsTheDeepestGougeOfTheMovesSweptAndNamesEachPass)
{
    auto part = pillarPart();
    CheckProgram program;
    // A first chunk of moves 2 into the far block, then moves 2.5 into the plate.
    for (int i = 0; i < gouge::kPassChunkItems; ++i) {
        program.records.line(-30, -15, 1, -10, -15, 1);
    }
    for (int i = 0; i < gouge::kPassChunkItems; ++i) {
        program.records.line(-60, 40, -2.5f, -40, 40, -2.5f);
    }
    const std::vector<tools::ToolRecord> none;
    const gouge::OverCutSetting setting = checkSetting(0.5f, true, false, true);
    testsupport::RecordingPrompt prompt;
    struct Case {
        const char* name;
        bool stop;
        float deepest;
        const char* labels;
    };
    // Every kind that is on is listed; a skipped pass found nothing.
    const Case cases[] = {{"stopped", true, 2.0f, "检查中途停止\n发生刀具过切:\n发生夹头碰撞:"},
                          {"through", false, 2.5f, "检查完成\n发生刀具过切:\n发生夹头碰撞:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gouge::CGougeCheckModel model(prompt);
        ASSERT_TRUE(model.Prepare(gougetest::checkInput(program, *part, gougetest::flatTool("10"), none, setting)));
        StopAfterFirstChunk stopping;
        platform::NullProgress through;
        std::vector<std::string> passes;
        const gouge::WholePathResult result = model.CheckWholePath(
            0, c.stop ? static_cast<platform::IProgress&>(stopping) : through, 1,
            [&passes](gouge::CGougeCheckModel::Solid solid) { passes.emplace_back(toolpath::passText(solid)); });
        EXPECT_EQ(result.cancelled, c.stop);
        EXPECT_NEAR(result.maxGouge, c.deepest, 0.01f);
        const toolpath::CheckTexts texts = toolpath::wholePathTexts(result, setting);
        EXPECT_EQ(texts.labels, c.labels);
        // Both cases report a gouge and no holder hit; in the stopped case the holder pass never
        // ran, yet it reads the same as a pass that found nothing.
        EXPECT_EQ(texts.values, "\n有\n无");
        const std::vector<std::string> stoppedPasses{"刀具过切检查中…"};
        const std::vector<std::string> allPasses{"刀具过切检查中…", "夹头碰撞检查中…"};
        EXPECT_EQ(passes, c.stop ? stoppedPasses : allPasses);
    }
    // The first move of the fast check by the start setting.
    gouge::OverCutSetting given = setting;
    given.nStartMode = gouge::kStartAtGivenLine;
    given.nStartLine = 10;
    // A given line counts from one (10 gives 9); 100 is past the 20 moves and gives 19, the last
    // move. Tool position gives the position passed in, 3, and program start gives 0.
    EXPECT_EQ(toolpath::wholePathStart(given, 3, 20), 9u);
    given.nStartLine = 100;
    EXPECT_EQ(toolpath::wholePathStart(given, 3, 20), 19u);
    given.nStartMode = gouge::kStartAtToolPosition;
    EXPECT_EQ(toolpath::wholePathStart(given, 3, 20), 3u);
    given.nStartMode = gouge::kStartAtProgramStart;
    EXPECT_EQ(toolpath::wholePathStart(given, 3, 20), 0u);
}

// Each case breaks only rules that come later in the order, or breaks several and expects the
// earliest. "no check on" also lacks a part and a shank, yet gets the request to choose an item. A
// kind of 8 is refused even with a full tool. The shank case has its holder but not its shank.
TEST(CheckStart, RefusalsComeInTheirOrder)
{
    const tools::ToolRecord bare = [] {
        tools::ToolRecord tool = gougetest::flatTool("10");
        tool.shankDefined = 0;
        tool.holderDefined = 0;
        return tool;
    }();
    const tools::ToolRecord holderOnly = [] {
        tools::ToolRecord tool = gougetest::flatTool("10");
        tool.shankDefined = 0;
        return tool;
    }();
    const tools::ToolRecord full = gougetest::flatTool("10");
    struct Case {
        const char* name;
        gouge::OverCutSetting setting;
        std::size_t triangles;
        const tools::ToolRecord& tool;
        int kind;
        const char* refusal;  // null: none
    };
    const Case cases[] = {
        {"no check on, nothing else either", checkSetting(0.5f, false, false, false), 0, bare, 1, "请选择检查项目"},
        {"no part", checkSetting(0.5f, true, false, false), 0, bare, 1, "过切碰撞检查必须导入零件实体"},
        {"a kind beyond the table", checkSetting(0.5f, true, false, false), 2, full, 8, "刀具定义错误"},
        {"a point", checkSetting(0.5f, true, false, false), 2, full, 1, "过切碰撞检查必须定义实体刀具"},
        {"a line", checkSetting(0.5f, true, true, true), 2, full, 2, "过切碰撞检查必须定义实体刀具"},
        {"shank without a shank", checkSetting(0.5f, false, true, true), 2, holderOnly, 3, "刀柄碰撞检查，必须定义刀柄"},
        {"holder without a holder", checkSetting(0.5f, false, false, true), 2, bare, 3, "夹头碰撞检查，必须定义夹头"},
        {"all there", checkSetting(0.5f, true, true, true), 2, full, 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string_view> refusal = toolpath::checkRefusal(c.setting, c.triangles, c.tool, c.kind, true);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(refusal.has_value());
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(*refusal, c.refusal);
        }
    }
    // One move's gouge asks nothing of the shank and the holder.
    EXPECT_FALSE(toolpath::checkRefusal(checkSetting(0.5f, true, true, true), 2, bare, 3, false).has_value());
}

// A gouge of 0.0001 is reported as found and one of 0.00009 is not, whatever the setting's 0.5.
// Each kind that is on gets one label and one value, in the order gouge, shank, holder.
TEST(CheckTexts, TheWholePathCheckSaysWhetherEachKindWasFound)
{
    struct Case {
        const char* name;
        gouge::WholePathResult result;
        gouge::OverCutSetting setting;
        const char* labels;
        const char* values;
    };
    const Case cases[] = {
        {"stopped, gouge only, deep enough", {.maxGouge = 0.0001f, .cancelled = true}, checkSetting(0.5f, true, false, false),
         "检查中途停止\n发生刀具过切:", "\n有"},
        {"a gouge below the depth", {.maxGouge = 0.00009f}, checkSetting(0.5f, true, false, false), "检查完成\n发生刀具过切:",
         "\n无"},
        {"all three", {.maxGouge = 0.0f, .shankHit = true}, checkSetting(0.5f, true, true, true),
         "检查完成\n发生刀具过切:\n发生刀柄碰撞:\n发生夹头碰撞:", "\n无\n有\n无"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const toolpath::CheckTexts texts = toolpath::wholePathTexts(c.result, c.setting);
        EXPECT_EQ(texts.labels, c.labels);
        EXPECT_EQ(texts.values, c.values);
    }
    // Four decimals, rounded: 1.23456 gives 1.2346.
    EXPECT_EQ(toolpath::maxGougeText(1.23456f), "1.2346");
}

// "x" reads as 0, so number 0 finds the first record. " 7abc" reads as 7, the leading space
// skipped and the letters ignored, and being listed before "7" it is the one found. No number or
// list returns null.
TEST(CheckTexts, TheToolListIsSearchedByTheNumberAsAtoiReadsIt)
{
    std::vector<tools::ToolRecord> list{zmaptest::flatToolRecord("10", "x"), zmaptest::flatToolRecord("12", " 7abc"),
                                        zmaptest::flatToolRecord("14", "7")};
    ASSERT_NE(toolpath::findListedTool(list, 7), nullptr);
    EXPECT_EQ(toolpath::findListedTool(list, 7)->toolDims[0], "12");
    EXPECT_EQ(toolpath::findListedTool(list, 0)->toolDims[0], "10");
    EXPECT_EQ(toolpath::findListedTool(list, 8), nullptr);
    EXPECT_EQ(toolpath::findListedTool({}, 1), nullptr);
}

}  // namespace
