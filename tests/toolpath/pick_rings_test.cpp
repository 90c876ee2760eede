// The pixels a hover reads around the cursor: ring by ring in a fixed order, none outside
// the framebuffer, all inside the one block that is read.
#include "toolpath/pick_rings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// The visitor records each pixel and returns false, so the walk never stops early and every visit
// is kept, repeats included.
Pixels visited(int box, int x, int y, int width, int height)
{
    Pixels pixels;
    toolpath::ForEachRingPixel(box, x, y, width, height, [&](int px, int py) {
        pixels.emplace_back(px, py);
        return false;
    });
    return pixels;
}

TEST(PickRings, ABoxOfZeroReadsNothingAndABoxOfOneOnlyTheCursorsPixel)
{
    EXPECT_TRUE(visited(0, 5, 5, 10, 10).empty());
    EXPECT_TRUE(toolpath::RingBlock(0, 5, 5, 10, 10).Empty());
    // With box 1, ring 0's four sides all collapse onto the cursor, so the same pixel is visited
    // four times.
    EXPECT_EQ(visited(1, 5, 5, 10, 10), (Pixels{{5, 5}, {5, 5}, {5, 5}, {5, 5}}));
    EXPECT_EQ(toolpath::RingBlock(1, 5, 5, 10, 10), (toolpath::PixelBlock{5, 5, 1, 1}));
}

TEST(PickRings, TheSecondRingGoesLeftRightBottomTopForEachStep)
{
    // For ring 1, each step t from −1 to 1 visits the left column (4, 5+t), then the right (6,
    // 5+t), the bottom row (5+t, 4) and the top (5+t, 6). Corner pixels therefore come twice.
    const Pixels expected{{5, 5}, {5, 5}, {5, 5}, {5, 5},                                 // ring 0
                          {4, 4}, {6, 4}, {4, 4}, {4, 6}, {4, 5}, {6, 5}, {5, 4}, {5, 6},  // ring 1
                          {4, 6}, {6, 6}, {6, 4}, {6, 6}};
    EXPECT_EQ(visited(2, 5, 5, 10, 10), expected);
    // Box 2 covers rings 0 and 1: a 3 × 3 block whose corner is one pixel left of and below the
    // cursor.
    EXPECT_EQ(toolpath::RingBlock(2, 5, 5, 10, 10), (toolpath::PixelBlock{4, 4, 3, 3}));
}

TEST(PickRings, AtTheFramebuffersEdgesThePixelsOutsideAreSkippedInPlace)
{
    struct Case {
        int box, x, y;
        toolpath::PixelBlock block;
    };
    constexpr int kWidth = 20;
    constexpr int kHeight = 12;
    // Box 10 at (1, 6) reaches 9 pixels out: x −8..10 clips to 0..10 (width 11) and y −3..15 clips
    // to 0..11 (height 12). A cursor at x −5 with box 3 reaches no column, so the block is empty.
    for (const Case& c : {Case{4, 0, 0, {0, 0, 4, 4}}, Case{4, kWidth - 1, kHeight - 1, {16, 8, 4, 4}},
                          Case{10, 1, 6, {0, 0, 11, 12}}, Case{3, -5, 6, {}}}) {
        SCOPED_TRACE(c.x);
        // The same order as in a framebuffer large enough, less what lies outside this one.
        Pixels inside;
        // Shifting by 100 inside a 1000-pixel framebuffer clips nothing, which gives the unclipped
        // order to filter.
        for (const auto& p : visited(c.box, c.x + 100, c.y + 100, 1000, 1000)) {
            const int px = p.first - 100;
            const int py = p.second - 100;
            if (px >= 0 && py >= 0 && px < kWidth && py < kHeight) {
                inside.emplace_back(px, py);
            }
        }
        const Pixels pixels = visited(c.box, c.x, c.y, kWidth, kHeight);
        EXPECT_EQ(pixels, inside);
        const toolpath::PixelBlock block = toolpath::RingBlock(c.box, c.x, c.y, kWidth, kHeight);
        EXPECT_EQ(block, c.block);
        // Every pixel handed to the visitor must lie in the one block that is read.
        for (const auto& [px, py] : pixels) {
            EXPECT_TRUE(block.Contains(px, py)) << px << ',' << py;
        }
    }
}

TEST(PickRings, TheWalkStopsAtTheFirstPixelTheVisitorTakes)
{
    int calls = 0;
    const bool stopped = toolpath::ForEachRingPixel(5, 5, 5, 10, 10, [&](int px, int py) {
        ++calls;
        return px == 6 && py == 4;
    });
    EXPECT_TRUE(stopped);
    // Four cursor visits, then (4, 4) and (6, 4): a larger box starts its ring 1 just as box 2
    // does.
    EXPECT_EQ(calls, 6);
    // Returns false when the visitor takes no pixel.
    EXPECT_FALSE(toolpath::ForEachRingPixel(2, 5, 5, 10, 10, [](int, int) { return false; }));
}

}  // namespace
