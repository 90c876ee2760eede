// The level and pass searches and the ranges the layer commands show, over programs built
// in code (layer_programs.h).
#include "layer_programs.h"

#include "toolpath/layer_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using toolpath::kPathLevels;
using toolpath::kPathPasses;
using toolpath::LayerScan;
using toolpath::ShownRange;
using toolpath::testing::PathRecordsFixture;
using namespace toolpath::testing::layers;

// Every boundary a scan meets: forward from the move to the last, backward down to move 1.
std::vector<std::uint32_t> boundaries(const PathRecordsFixture& p, int pathKind, LayerScan scan, std::uint32_t from)
{
    const nc::PathRecordsView records = p.View();
    // One scan object is asked move by move in scan order: ascending for Forward, descending for
    // the backward scans. The cases on consecutive level moves depend on that order.
    toolpath::LayerBoundaryScan search(records, pathKind, scan);
    std::vector<std::uint32_t> found;
    if (scan == LayerScan::Forward) {
        // The forward scan asks every move from the start index up to the item count, which is
        // excluded.
        for (std::uint32_t move = from; move < records.items.size(); ++move) {
            if (search.IsBoundary(move)) {
                found.push_back(move);
            }
        }
    } else {
        // The backward loop stops at move 1, so move 0 is never asked. With from = 0 the loop body
        // never runs, so the unsigned counter cannot wrap below zero.
        for (std::uint32_t move = from; move >= 1; --move) {
            if (search.IsBoundary(move)) {
                found.push_back(move);
            }
        }
    }
    return found;
}

TEST(LayerSearch, FindsTheBoundariesByThePathKindAndTheScan)
{
    // Each of the ten feeds starts at the origin and runs one unit along X. Only move 5 ends at Z
    // 5, so it is the one line that leaves the level at 0.
    PathRecordsFixture leavesInZ;  // a flat level at 0 with a line at 0 that leaves it (5), discontinuous
    for (int i = 0; i < 10; ++i) {
        leavesInZ.line(nc::kItemFeed, 0, 0, 0, 1, 0, i == 5 ? 5.0f : 0.0f);
    }
    // Three confirmations cut by a tool change: the level at 0 is not yet one when the
    // move at 5 comes, so the first level is the one at 5.
    PathRecordsFixture interrupted = levels({10, 0, 0, 0});
    interrupted.event(nc::kItemToolChange);
    // Starts 0, 5, 5, 5, 5, 5, 7 land on moves 5..11. The only run of consecutive equal Z long
    // enough to make a level is 6..10, and the move at 11 leaves it, which gives the expected
    // boundary {11}.
    appendLevels(interrupted, {0, 5, 5, 5, 5, 5, 7});
    PathRecordsFixture others = levels({0, 0, 0, 0});  // events, cycle legs and lost records skip
    // After four feeds at 0 (moves 0..3) come the transform change (4), a cycle feed starting at Z
    // 7 (5), a dangling record (6) and an arc (7). The feed at Z 3 is move 8, so the boundary is 8
    // and not 5.
    others.event(nc::kItemTransformChange).line(nc::kItemCycleFeed, 0, 0, 7, 0, 0, 0).dangling(nc::kItemFeed);
    others.arc(nc::kItemCcwArc, 0, 0, 1, 0, 1).line(nc::kItemFeed, 0, 0, 3, 1, 0, 3);
    PathRecordsFixture tiny;  // a change of 0.00001 or less counts as negative
    // Move 0 goes +1 in X. Moves 1 and 2 go +0.00001, which counts as negative, so move 1 flips
    // the sign. Move 3 goes +0.0001, which is positive, so it flips back.
    tiny.line(nc::kItemFeed, 0, 0, 0, 1, 0, 0).line(nc::kItemFeed, 0, 0, 0, 0.00001f, 0, 0);
    tiny.line(nc::kItemFeed, 0, 0, 0, 0.00001f, 0, 0).line(nc::kItemFeed, 0, 0, 0, 0.0001f, 0, 0);
    // Move 4 goes -0.00001 in Y and move 5 goes +1 in Y. The Y sign flips at move 5, the third
    // expected boundary.
    tiny.line(nc::kItemFeed, 0, 0, 0, 0, -0.00001f, 0).line(nc::kItemFeed, 0, 0, 0, 0, 1, 0);
    PathRecordsFixture noPart;  // arcs, Z-only lines and cycle legs take no part in passes
    noPart.line(nc::kItemFeed, 0, 0, 0, 1, 0, 0).arc(nc::kItemCwArc, 0, 0, 1, 1, 0);
    noPart.line(nc::kItemFeed, 0, 0, 0, 0, 0, 1).line(nc::kItemCycleFeed, 1, 0, 0, 0, 0, 0);
    // Moves 1..3 (the arc, the Z-only line and the cycle leg) are passed over. Rapid move 4 goes
    // +X like move 0, and rapid move 5 reverses it, so rapids take part and 5 is the only
    // boundary.
    noPart.line(nc::kItemRapid, 2, 0, 0, 3, 0, 0).line(nc::kItemRapid, 3, 0, 0, 2, 0, 0);

    struct Case {
        const char* what;
        PathRecordsFixture program;
        int pathKind;
        LayerScan scan;
        std::uint32_t from;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"levels: the plunge after four moves at 0 ends the level", approachAndTwoLevels(), kPathLevels,
         LayerScan::Forward, 0, {6}},
        {"levels: every level of four or more", threeLevels(), kPathLevels, LayerScan::Forward, 0, {6, 13}},
        {"levels: a level of three moves does not count", shortLevelBetween(), kPathLevels, LayerScan::Forward, 0,
         {6, 16}},
        {"levels: the confirmations must follow one another", interrupted, kPathLevels, LayerScan::Forward, 0, {11}},
        {"levels: other moves take no part", others, kPathLevels, LayerScan::Forward, 0, {8}},
        {"levels backward: the plunge's start ends a level", threeLevels(), kPathLevels, LayerScan::Backward, 19,
         {13, 6}},
        {"levels backward: a line leaving the level in Z ends it", leavesInZ, kPathLevels, LayerScan::Backward, 9,
         {5}},
        {"levels to the end: not so", leavesInZ, kPathLevels, LayerScan::BackwardToEnd, 9, {}},
        {"levels forward: not so", leavesInZ, kPathLevels, LayerScan::Forward, 0, {}},
        {"passes: each reversal of the direction", zigZag(), kPathPasses, LayerScan::Forward, 0, {4, 6}},
        {"passes backward: a Y-only step after an X move", zigZag(), kPathPasses, LayerScan::Backward, 8, {6, 3}},
        {"passes to the end: the same", zigZag(), kPathPasses, LayerScan::BackwardToEnd, 8, {6, 3}},
        {"passes: 0.00001 is negative, 0.0001 positive, X before Y", tiny, kPathPasses, LayerScan::Forward, 0,
         {1, 3, 5}},
        {"passes: arcs, Z-only lines and cycle legs take no part", noPart, kPathPasses, LayerScan::Forward, 0, {5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boundaries(c.program, c.pathKind, c.scan, c.from), c.expected) << c.what;
    }
}

TEST(LayerSearch, LayerForwardShowsTheNextLayersFromTheCurrentMove)
{
    struct Case {
        const char* what;
        PathRecordsFixture program;
        int pathKind;
        std::uint32_t current;
        int interval;
        ShownRange expected;
    };
    const Case cases[] = {
        {"the first level without its retract", approachAndTwoLevels(), kPathLevels, 0, 1, {0, 5}},
        {"interval 2: passes two levels, shows the second", threeLevels(), kPathLevels, 0, 2, {6, 12}},
        {"from the last move of a level: the next one", threeLevels(), kPathLevels, 4, 1, {4, 12}},
        {"a three-move level merges with the next", shortLevelBetween(), kPathLevels, 4, 1, {4, 15}},
        {"no boundary: up to the program's end", threeLevels(), kPathLevels, 13, 1, {13, 20}},
        {"a pass with its step", zigZag(), kPathPasses, 0, 1, {0, 4}},
        {"a pass of a single move merges with the next", zigZag(), kPathPasses, 3, 1, {3, 6}},
        {"interval 2: passes two passes, shows the second", zigZag(), kPathPasses, 0, 2, {4, 6}},
        {"an interval below 1 counts as 1", approachAndTwoLevels(), kPathLevels, 0, 0, {0, 5}},
    };
    for (const Case& c : cases) {
        // The shown range starts as the whole program. Its end is the item count, one past the
        // last move.
        const ShownRange shown{0, static_cast<std::uint32_t>(c.program.View().items.size())};
        EXPECT_EQ(toolpath::LayerForwardRange(c.program.View(), c.pathKind, c.current, shown, c.interval), c.expected)
            << c.what;
    }
}

TEST(LayerSearch, LayerBackwardCutsTheRangeAtTheToolOrLeavesItOutAndGoesBack)
{
    struct Case {
        const char* what;
        int pathKind;
        std::uint32_t current;
        ShownRange shown;
        bool firstLayer;
        int interval;
        ShownRange expected;
        bool expectedFirstLayer;
    };
    const Case cases[] = {
        {"from the middle of a level: that level up to the tool", kPathLevels, 17, {13, 20}, false, 1, {13, 18}, false},
        {"at the range's end: the level before", kPathLevels, 18, {13, 18}, false, 1, {6, 13}, false},
        {"interval 2: two levels back", kPathLevels, 18, {13, 18}, false, 2, {0, 6}, true},
        {"down to move 0: the first-layer flag", kPathLevels, 13, {6, 13}, false, 1, {0, 6}, true},
        {"after it: from the first shown move", kPathLevels, 3, {6, 13}, true, 1, {0, 6}, true},
        {"an end of 0: nothing before", kPathLevels, 0, {0, 0}, false, 1, {0, 0}, false},
        {"the end at most the item count", kPathLevels, 30, {13, 20}, false, 1, {13, 20}, false},
    };
    // threeLevels: the approach (0), the level at 0 (1..6, ending with the retract 6), the plunge
    // 7... The cases below use its boundaries at 6 and 13 found above.
    const PathRecordsFixture program = threeLevels();
    for (const Case& c : cases) {
        // From current 17 in {13, 20}, the range is cut just past the tool, at {13, 18}. From the
        // range's end, 18, the search goes to the previous level {6, 13}. Reaching move 0 sets
        // firstLayer. A current of 30, beyond the 20 moves, leaves {13, 20} as it was.
        const toolpath::LayerBackwardResult result =
            toolpath::LayerBackwardRange(program.View(), c.pathKind, c.current, c.shown, c.firstLayer, c.interval);
        EXPECT_EQ(result.range, c.expected) << c.what;
        EXPECT_EQ(result.firstLayer, c.expectedFirstLayer) << c.what;
    }
    const toolpath::LayerBackwardResult pass =
        toolpath::LayerBackwardRange(zigZag().View(), kPathPasses, 8, {4, 9}, false, 1);
    // In the zig-zag the pass boundary below move 8 is the step at 6, so the range runs from that
    // step to the end it had.
    EXPECT_EQ(pass.range, (ShownRange{6, 9})) << "passes: back to the step into the last pass";
}

TEST(LayerSearch, TheFirstAndTheLastLayer)
{
    const PathRecordsFixture single = levels({0, 0, 0, 0, 0, 0});
    // The first layer of threeLevels is {0, 5} whatever shown range is passed in. For the single
    // six-move level there is no boundary, so the end 4 of the given range is kept.
    EXPECT_EQ(toolpath::FirstLayerRange(threeLevels().View(), kPathLevels, {13, 20}), (ShownRange{0, 5}));
    EXPECT_EQ(toolpath::FirstLayerRange(zigZag().View(), kPathPasses, {6, 9}), (ShownRange{0, 4}));
    EXPECT_EQ(toolpath::FirstLayerRange(single.View(), kPathLevels, {2, 4}), (ShownRange{0, 4}))
        << "a single layer leaves the end where it was";
    EXPECT_EQ(toolpath::LastLayerRange(threeLevels().View(), kPathLevels), (ShownRange{13, 20}));
    EXPECT_EQ(toolpath::LastLayerRange(zigZag().View(), kPathPasses), (ShownRange{6, 9}));
    EXPECT_EQ(toolpath::LastLayerRange(single.View(), kPathLevels), (ShownRange{0, 6})) << "a single layer: all";
    // An empty program gives the empty range {0, 0}.
    EXPECT_EQ(toolpath::LastLayerRange(PathRecordsFixture().View(), kPathLevels), (ShownRange{0, 0}));
}

}  // namespace
