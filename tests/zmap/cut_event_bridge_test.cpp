// What a kernel reports becomes one extent and one tool position per frame, and the
// kernel's grid lock is the grid's own.

#include "zmap/cut_event_bridge.h"

#include "tests/zmap/recording_display.h"

#include <gtest/gtest.h>

#include <array>
#include <shared_mutex>

namespace {

TEST(CutEventBridge, ExtentsGatherUntilTheFrameThatSendsThem)
{
    std::shared_mutex mutex;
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

TEST(CutEventBridge, TheKernelsLockIsTheGridsExclusiveLock)
{
    std::shared_mutex mutex;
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
