// The fast check: the whole-path passes find what the item-by-item check finds, on one
// core and on several, ignore tool changes, and stop within a chunk when cancelled.

#include "tests/gouge/check_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using gougetest::CheckProgram;
using gougetest::checkInput;
using gougetest::checkSetting;
using gougetest::checkTool;

// A boss 30 high and a pillar 60 high on a plate; a program whose tool gouges the plate,
// whose shank runs into the boss and whose holder reaches the pillar (D10 L15 tools).
struct HitFixture {
    HitFixture()
    {
        auto& r = program.records;
        r.line(-40, -30, 40, -40, -30, 5, nc::kItemRapid);
        r.line(-40, -30, 5, -40, -30, -0.5f);  // the gouge
        r.line(-40, -30, -0.5f, -40, -30, 1);
        r.line(-40, -30, 1, -19.5f, 0, 1);
        r.line(-19.5f, 0, 1, -17, 0, 1);  // the shank into the boss
        nc::PathArc arc;
        arc.startX = -17;
        arc.startY = 0;
        arc.endX = -27;
        arc.endY = -10;
        arc.startZ = arc.endZ = arc.centreZ = 1;
        arc.centreX = -17;
        arc.centreY = -10;
        arc.radius = 10;
        arc.startAngle = std::numbers::pi_v<float> / 2;
        arc.endAngle = std::numbers::pi_v<float>;
        r.arc(arc, false);
        r.line(-27, -10, 1, -27, -30, 1);
        r.toolChange(2);
        r.line(-27, -30, 1, 20, -30, 1);
        r.line(20, -30, 1, 20, 0, 1);  // the holder onto the pillar
        r.line(20, 0, 1, 20, 0, 40);
    }
    int items() const { return static_cast<int>(program.records.items.size()); }
    gouge::GougeCheckInput input(const tools::ToolRecord& tool) const
    {
        return checkInput(program, *part, tool, list, checkSetting(0.5f, true, true, true));
    }

    modelgate::TrianglesHandle part =
        gougetest::plateWithBoxes(80.0f, {{-10, -10, 10, 10, 30}, {30, -5, 40, 5, 60}});
    CheckProgram program;
    // Tool 2 is wide enough to gouge the boss from where tool 1 passes it.
    std::vector<tools::ToolRecord> list{zmaptest::flatToolRecord("30", "2")};
};

struct KindCase {
    const char* name;
    tools::ToolRecord tool;
};

const KindCase kKinds[] = {
    {"flat", checkTool(tools::kind::Cylinder, {"10", "0", "0", "15"})},
    {"ball", checkTool(tools::kind::Ball, {"10", "0", "0", "15"})},
    {"bull-nose", checkTool(tools::kind::BullNose, {"10", "2", "0", "15"})},
    {"taper", checkTool(tools::kind::Taper, {"6", "10", "15", "15"})},
    {"chamfer", checkTool(tools::kind::Chamfer, {"10", "0", "45", "15"})},
};

std::vector<float> sweptCells(const gouge::CGougeCheckModel& model)
{
    std::vector<float> cells;
    for (int r = 0; r < model.m_Rows; ++r) {
        cells.insert(cells.end(), model.m_Heights.row(r), model.m_Heights.row(r) + model.m_Cols);
    }
    return cells;
}

TEST(GougeWholePath, ThePassesFindWhatTheItemsFindForEveryToolKind)
{
    HitFixture fixture;
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel byItem(prompt);
        ASSERT_TRUE(byItem.Prepare(fixture.input(k.tool)));
        std::uint8_t hits = 0;
        for (int i = 0; i < fixture.items(); ++i) {
            hits |= byItem.CheckItem(i);  // the tool change is passed over: one tool throughout
        }
        EXPECT_EQ(hits, gouge::kGougeHit | gouge::kShankHit | gouge::kHolderHit);
        // The chamfer's point lays its axis cell a quarter cell higher (45 degrees).
        EXPECT_GT(byItem.GetMaxGouge(), 0.2f);

        for (const int cutters : {1, 4}) {
            SCOPED_TRACE(cutters);
            gouge::CGougeCheckModel whole(prompt);
            ASSERT_TRUE(whole.Prepare(fixture.input(k.tool)));
            platform::NullProgress progress;
            const gouge::WholePathResult result = whole.CheckWholePath(0, progress, cutters);
            EXPECT_FLOAT_EQ(result.maxGouge, byItem.GetMaxGouge());
            EXPECT_TRUE(result.gouge);
            EXPECT_TRUE(result.shankHit);
            EXPECT_TRUE(result.holderHit);
            EXPECT_FALSE(result.cancelled);
        }
        // The single-item sweeps, without regions, make the same passes.
        gouge::CGougeCheckModel single(prompt);
        ASSERT_TRUE(single.Prepare(fixture.input(k.tool)));
        for (int i = 0; i < fixture.items(); ++i) {
            single.SweepToolUnmarked(i);
        }
        EXPECT_FLOAT_EQ(single.FindGougeAll(), byItem.GetMaxGouge());
        for (int i = 0; i < fixture.items(); ++i) {
            single.SweepShank(i);
        }
        EXPECT_TRUE(single.AnyGougeAll());
        for (int i = 0; i < fixture.items(); ++i) {
            single.SweepHolder(i);
        }
        EXPECT_TRUE(single.AnyGougeAll());
    }
}

TEST(GougeWholePath, SharedRowsLeaveTheGridOneCoreLeaves)
{
    HitFixture fixture;
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        testsupport::RecordingPrompt prompt;
        platform::NullProgress progress;
        gouge::CGougeCheckModel alone(prompt);
        ASSERT_TRUE(alone.Prepare(fixture.input(k.tool)));
        EXPECT_EQ(alone.SweepPath(gouge::CGougeCheckModel::Solid::Tool, 0, progress, 1).itemsSwept, fixture.items());
        alone.SweepPath(gouge::CGougeCheckModel::Solid::Holder, 0, progress, 1);
        for (const int cutters : {3, 8}) {
            SCOPED_TRACE(cutters);
            gouge::CGougeCheckModel shared(prompt);
            ASSERT_TRUE(shared.Prepare(fixture.input(k.tool)));
            shared.SweepPath(gouge::CGougeCheckModel::Solid::Tool, 0, progress, cutters);
            shared.SweepPath(gouge::CGougeCheckModel::Solid::Holder, 0, progress, cutters);
            EXPECT_TRUE(sweptCells(shared) == sweptCells(alone));
            // The lead has every row again afterwards.
            EXPECT_EQ(shared.CheckItem(1), gouge::kGougeHit);
        }
    }
}

TEST(GougeWholePath, AToolChangeCountsItemByItemOnly)
{
    HitFixture fixture;
    auto& r = fixture.program.records;
    r.items.resize(8);  // up to the tool change
    r.line(-22, -30, 1, -22, 0, 1);  // tool 2 (∅30) reaches the boss, tool 1 does not
    const auto tool = checkTool(tools::kind::Cylinder, {"10", "0", "0", "15"});
    auto setting = checkSetting(0.5f, true, false, false);
    testsupport::RecordingPrompt prompt;

    gouge::CGougeCheckModel byItem(prompt);
    ASSERT_TRUE(byItem.Prepare(checkInput(fixture.program, *fixture.part, tool, fixture.list, setting)));
    for (int i = 0; i < 7; ++i) {
        byItem.CheckItem(i);
    }
    auto next = fixture.list[0];
    next.kind = tools::toSimulatorKind(next.kind);
    ASSERT_TRUE(byItem.ChangeTool(next));
    EXPECT_EQ(byItem.CheckItem(8), gouge::kGougeHit);
    EXPECT_GT(byItem.GetMaxGouge(), 20.0f);

    gouge::CGougeCheckModel whole(prompt);
    ASSERT_TRUE(whole.Prepare(checkInput(fixture.program, *fixture.part, tool, fixture.list, setting)));
    platform::NullProgress progress;
    EXPECT_NEAR(whole.CheckWholePath(0, progress, 2).maxGouge, 0.49f, 1e-5f);
}

// Cancels once the work has reported `after` items.
class CancelAfter final : public platform::IProgress {
public:
    explicit CancelAfter(std::int64_t after) : m_after(after) {}
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t position) override { m_position = position; }
    bool cancelled() const override { return m_position >= m_after; }
    std::int64_t position() const { return m_position; }

private:
    std::int64_t m_after;
    std::int64_t m_position = 0;
};

TEST(GougeWholePath, ACancelEndsThePassWithinAChunkAndItsComparisonStillRuns)
{
    // Drill legs, each 0.001 deeper than the one before, then a shank pass to be skipped.
    auto part = gougetest::plate(60.0f);
    CheckProgram program;
    constexpr int kLegs = 3 * gouge::kPassChunkItems;
    for (int i = 0; i < kLegs; ++i) {
        program.records.point(static_cast<float>(i % 20) * 5.0f - 50.0f, static_cast<float>(i / 20) * 2.5f - 50.0f,
                              -0.1f - 0.001f * static_cast<float>(i));
    }
    const std::vector<tools::ToolRecord> none;
    for (const int cutters : {1, 4}) {
        SCOPED_TRACE(cutters);
        testsupport::RecordingPrompt prompt;
        gouge::CGougeCheckModel model(prompt);
        ASSERT_TRUE(model.Prepare(
            checkInput(program, *part, gougetest::flatTool("4"), none, checkSetting(0.5f, true, true, false))));
        CancelAfter progress(1);
        const gouge::WholePathResult result = model.CheckWholePath(0, progress, cutters);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(progress.position(), gouge::kPassChunkItems);
        // The deepest leg swept is the chunk's last, lifted by the tolerance.
        EXPECT_NEAR(result.maxGouge, 0.1f + 0.001f * (gouge::kPassChunkItems - 1) - 0.01f, 1e-4f);
        EXPECT_FALSE(result.shankHit);
    }
}

}  // namespace
