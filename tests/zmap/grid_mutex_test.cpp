// The grid lock excludes the cut's writes from the readers whether a side waits by trying
// or asleep: holds shorter than the spin (a chunk against tiles) and holds far longer (a
// resampled grid, a reader the system set aside). Built with ThreadSanitizer (label tsan)
// it shows the writes reach the next holder.

#include "zmap/grid_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(GridMutex, ASideWaitsOutAHoldLongerThanItsSpinAndSeesItsWrites)
{
    struct Row {
        const char* name;
        bool holderWrites;  // the holder is the writer; else a reader holds and the writer waits
    };
    const Row rows[] = {{"a reader behind a long write", true}, {"the writer behind a long read", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        zmap::GridMutex mutex;
        int value = 0;
        std::atomic<bool> held{false}, released{false};
        std::jthread holder([&] {
            if (row.holderWrites) {
                std::unique_lock lock(mutex);
                held = true;
                std::this_thread::sleep_for(20ms);  // far beyond either side's spin
                value = 1;
                released = true;
            } else {
                std::shared_lock lock(mutex);
                held = true;
                std::this_thread::sleep_for(20ms);
                released = true;
            }
        });
        while (!held) {
            std::this_thread::yield();
        }
        if (row.holderWrites) {
            std::shared_lock lock(mutex);
            EXPECT_TRUE(released.load());
            EXPECT_EQ(value, 1);
        } else {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(released.load());
            value = 2;
        }
    }
}

TEST(GridMutex, ShortHoldsOfOneWriterAndSeveralReadersNeverOverlap)
{
    zmap::GridMutex mutex;
    // Written in two steps under the lock: a reader that saw them differ overlapped a write.
    int first = 0, second = 0;
    constexpr int kWrites = 20000;
    constexpr int kReaders = 3;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, reads{0};
    std::vector<std::jthread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                std::shared_lock lock(mutex);
                if (first != second) {
                    ++torn;
                }
                ++reads;
            }
        });
    }
    // On a busy machine the writes could all be over before a reader has run at all.
    while (reads.load() < kReaders) {
        std::this_thread::yield();
    }
    for (int i = 1; i <= kWrites; ++i) {
        std::unique_lock lock(mutex);
        first = i;
        second = i;
    }
    done = true;
    readers.clear();
    EXPECT_EQ(torn.load(), 0);
    std::shared_lock lock(mutex);
    EXPECT_EQ(second, kWrites);
}

}  // namespace
