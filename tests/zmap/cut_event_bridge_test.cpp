// What a kernel reports becomes one extent and one tool position per frame, and the
// kernel's grid lock is the grid's own.

#include "zmap/cut_event_bridge.h"

#include "tests/zmap/recording_display.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(CutEventBridge, ExtentsGatherUntilTheFrameThatSendsThem)
{
    zmap::GridMutex mutex;
    zmaptest::RecordingStockDisplay display;
    int frames = 0;
    zmap::CutEventBridge bridge(mutex, display, [&] { ++frames; });
    bridge.addChangedExtent(5, 2, 7, 9);
    bridge.addChangedExtent(3, 8, 1, 4);
    bridge.drawFrame(1, 2, 3);
    bridge.drawFrame(1, 2, 3);  // nothing changed in between: no extent
    bridge.requestFrame();
    bridge.flush();
    bridge.flush();
    EXPECT_EQ(display.calls(), (std::vector<std::string>{"extentChanged", "toolMoved", "toolMoved", "extentChanged"}));
    ASSERT_EQ(display.extents.size(), 2u);
    const zmap::StockExtent& first = display.extents[0];
    EXPECT_EQ((std::array{first.minX, first.maxX, first.minY, first.maxY}), (std::array{2.0f, 8.0f, 1.0f, 9.0f}));
    EXPECT_FALSE(first.throughBottom);
    EXPECT_TRUE(display.extents[1].throughBottom);
    EXPECT_EQ(frames, 2);
}

TEST(CutEventBridge, EachPairGrowsItsEndsInEitherOrderAndAPointGrowsBothByItself)
{
    struct Row {
        const char* name;
        std::array<float, 4> added;     // xa, xb, ya, yb after (4, 6, 4, 6)
        std::array<float, 4> expected;  // min x, max x, min y, max y
    };
    const Row rows[] = {
        {"ascending", {1, 9, 2, 8}, {1, 9, 2, 8}},
        {"descending", {9, 1, 8, 2}, {1, 9, 2, 8}},
        {"a point below", {2, 2, 3, 3}, {2, 6, 3, 6}},  // a canned cycle's point: x1 = x2, y1 = y2
        {"a point above", {7, 7, 8, 8}, {4, 7, 4, 8}},
        {"a point inside", {5, 5, 5, 5}, {4, 6, 4, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        zmap::GridMutex mutex;
        zmaptest::RecordingStockDisplay display;
        zmap::CutEventBridge bridge(mutex, display);
        bridge.addChangedExtent(4, 6, 4, 6);
        bridge.addChangedExtent(row.added[0], row.added[1], row.added[2], row.added[3]);
        bridge.flush();
        ASSERT_EQ(display.extents.size(), 1u);
        const zmap::StockExtent& e = display.extents[0];
        EXPECT_EQ((std::array{e.minX, e.maxX, e.minY, e.maxY}), row.expected);
    }
}

TEST(CutEventBridge, TheKernelsLockIsTheGridsExclusiveLock)
{
    zmap::GridMutex mutex;
    zmap::NullStockDisplay display;
    zmap::CutEventBridge bridge(mutex, display);
    {
        zmap::GridLock lock(bridge);
        EXPECT_FALSE(mutex.try_lock_shared());
    }
    EXPECT_TRUE(mutex.try_lock_shared());
    mutex.unlock_shared();
}

}  // namespace
