// The move records as the drawing and the tool frames read them: a move's transform, the
// moves that move the tool, and the points a tool is shown at.
#include "toolpath/path_items.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using toolpath::MoveEnd;

// A feed, a clockwise arc, a tool change, a transform change, a rapid under it, a
// program end; the first two come before the first transform record.
struct Program {
    std::vector<nc::PathItem> items{
        {nc::kItemFeed, 0, 1, 5},          {nc::kItemCwArc, 0, 2, 5},  {nc::kItemToolChange, 3, 3, 5},
        {nc::kItemTransformChange, -1, -1, 0}, {nc::kItemRapid, 1, 5, 0}, {nc::kItemProgramEnd, -1, -1, 0},
        {nc::kItemCycleFeed, 7, 6, 0},  // a line index beyond the lines
    };
    std::vector<nc::PathLine> lines{{0, 0, 0, 10, 0, 0, 100}, {1, 2, 3, 4, 5, 6}};
    std::vector<nc::PathArc> arcs{{10, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, 1.5708f, 100, nc::kPlaneXY}};
    std::vector<nc::PathMatrix> matrices{{{0, 1, 0, -1, 0, 0, 0, 0, 1, 7, 8, 9}}};  // 90° about z, moved

    nc::PathRecordsView view() const { return {items, lines, arcs, matrices}; }
};

TEST(PathItems, ARecordFillsTheAxisColumnsAndTheTranslationAndLeavesTheBottomRow)
{
    simulate::Matrix4 m{};
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
    toolpath::LoadPathMatrix(m, nc::PathMatrix{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}});
    EXPECT_EQ(m, (simulate::Matrix4{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
}

TEST(PathItems, AMovesTransformIsMultipliedOntoTheMatrixOnlyWhenBothIndicesAreInRange)
{
    const Program program;
    const simulate::Matrix4 view = simulate::translationMatrix(100, 0, 0);
    struct Case {
        std::uint32_t move;
        bool applied;
        std::uint32_t outOfRange;
    };
    for (const Case c : {Case{3, true, 0}, Case{4, true, 0}, Case{0, false, 5}, Case{1, false, 5}, Case{9, false, 9}}) {
        simulate::Matrix4 transform = simulate::identityMatrix();
        std::optional<std::uint32_t> outOfRange;
        const simulate::Matrix4 m = toolpath::MultiplyItemTransform(program.view(), c.move, transform, view, &outOfRange);
        SCOPED_TRACE(c.move);
        EXPECT_EQ(!outOfRange.has_value(), c.applied);
        if (!c.applied) {
            EXPECT_EQ(*outOfRange, c.outOfRange);
            EXPECT_EQ(m, view);
            EXPECT_EQ(transform, simulate::identityMatrix());
            continue;
        }
        // (1, 0, 0) turns to (0, 1, 0), moves by (7, 8, 9), then by the view's 100 in x.
        EXPECT_FLOAT_EQ(m[0] * 1 + m[12], 107.0f);
        EXPECT_FLOAT_EQ(m[1] * 1 + m[13], 9.0f);
        EXPECT_FLOAT_EQ(m[14], 9.0f);
        EXPECT_FLOAT_EQ(transform[12], 7.0f);
        EXPECT_FLOAT_EQ(transform[15], 1.0f);
    }
}

TEST(PathItems, LinesArcsAndCycleFeedsAreMotionToolChangesEndsAndTransformsAreNot)
{
    const Program program;
    const bool motion[] = {true, true, false, false, true, false, true};
    for (std::uint32_t i = 0; i < program.items.size(); ++i) {
        EXPECT_EQ(toolpath::IsMotionItem(program.view(), i), motion[i]) << "move " << i;
    }
    EXPECT_FALSE(toolpath::IsMotionItem(program.view(), 7));
}

TEST(PathItems, TheToolIsShownAtAMovesStartOrEndAndAtNothingElse)
{
    const Program program;
    const auto at = [&](std::uint32_t move, MoveEnd which) { return toolpath::MovePoint(program.view(), move, which); };
    EXPECT_EQ(at(0, MoveEnd::Start), (simulate::Point3f{0, 0, 0}));
    EXPECT_EQ(at(0, MoveEnd::End), (simulate::Point3f{10, 0, 0}));
    // A clockwise arc ends at its end point, whichever way it runs.
    EXPECT_EQ(at(1, MoveEnd::Start), (simulate::Point3f{10, 0, 0}));
    EXPECT_EQ(at(1, MoveEnd::End), (simulate::Point3f{0, 10, 0}));
    EXPECT_EQ(at(4, MoveEnd::End), (simulate::Point3f{4, 5, 6}));
    for (const std::uint32_t none : {2u, 3u, 5u, 6u, 7u}) {
        EXPECT_FALSE(at(none, MoveEnd::Start)) << "move " << none;
        EXPECT_FALSE(at(none, MoveEnd::End)) << "move " << none;
    }
}

}  // namespace
