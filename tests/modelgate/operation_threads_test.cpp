// Pause, resume and cancel come from other threads than the one that reads or writes, and a
// third thread follows the progress, as in the program. Runs under ThreadSanitizer too.
#include "modelgate/stl_reader.h"
#include "modelgate/stl_writer.h"
#include "modelgate/triangles_handle.h"
#include "stl_facets.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Enough facets that both pause points, 100 facets written or 100 records read, come long before
// the end.
constexpr int kFacets = 2000;

// Facet i is a right triangle with its first vertex at x = i and a +z normal, so a facet's index
// can be read back from its first coordinate.
std::vector<modelgate::test::StlFacet> facets()
{
    std::vector<modelgate::test::StlFacet> result;
    for (int i = 0; i < kFacets; ++i) {
        const float x = static_cast<float>(i);
        result.push_back({{0, 0, 1}, {{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}}});
    }
    return result;
}

}  // namespace

TEST(OperationThreads, PauseHoldsAndResumeOrCancelEndsAReadOrWrite)
{
    testsupport::TempDir dir;
    const std::string bytes = modelgate::test::binaryStl(facets());
    // Each of the four runs pairs read or write with resume or cancel, with a fresh target file
    // and container.
    for (const bool reading : {true, false}) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(reading ? "read" : "write") + (cancel ? ", cancelled" : ", resumed"));
            const auto target = dir.write("part.stl", "old part");
            modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
            // A write needs triangles to send out, so they are filled by reading the same bytes
            // under a separate control, which leaves the control under test untouched.
            if (!reading) {
                modelgate::OperationControl fill;
                ASSERT_TRUE(modelgate::ReadBinaryStl(bytes, *triangles, fill));
            }
            // A read counts progress in bytes: 84 for header and count plus 50 per record gives
            // 5084 after 100 records. A write counts facets.
            const int pauseAt = reading ? 84 + 50 * 100 : 100;  // bytes read, or facets written

            modelgate::OperationControl control;
            std::promise<void> reached;
            std::promise<void> pausedPromise;
            std::shared_future<void> paused = pausedPromise.get_future().share();
            // Runs on the worker thread. At exactly pauseAt it tells the main thread and blocks
            // until pause() has been called, so the pause is in force before the worker can go on.
            control.setProgressObserver([&](int progress) {
                if (progress == pauseAt) {
                    reached.set_value();
                    paused.wait();
                }
            });
            std::atomic<bool> finished{false};
            std::atomic<bool> progressInRange{true};
            // Polls from a third thread for the whole operation. A total of zero is taken as not
            // yet known, so only a negative progress or one past a known total fails.
            std::thread watcher([&] {
                while (!finished.load()) {
                    const int total = control.total();
                    const int progress = control.progress();
                    if (progress < 0 || (total > 0 && progress > total)) {
                        progressInRange.store(false);
                    }
                    std::this_thread::sleep_for(1ms);
                }
            });
            auto work = std::async(std::launch::async, [&] {
                return reading ? modelgate::ReadBinaryStl(bytes, *triangles, control)
                               : modelgate::WriteBinaryStl(target.string(), *triangles, control);
            });
            // Order matters: wait for the worker to reach pauseAt, pause, and only then release
            // the observer.
            reached.get_future().wait();
            control.pause();
            pausedPromise.set_value();
            // After 100 ms the work must still be running, and progress must not have moved past
            // pauseAt.
            EXPECT_EQ(work.wait_for(100ms), std::future_status::timeout);
            EXPECT_EQ(control.progress(), pauseAt);
            if (cancel) {
                control.cancel();
            } else {
                control.resume();
            }
            EXPECT_TRUE(work.get());
            // Set only after the work has ended, so the watcher polls for the whole operation.
            finished.store(true);
            watcher.join();
            EXPECT_TRUE(progressInRange.load());

            if (reading) {
                EXPECT_EQ(triangles->GetTriangleCount(), cancel ? 0u : unsigned{kFacets});
            } else {
                const std::string written = dir.read("part.stl");
                // A cancelled write leaves the old file. A resumed one matches the source from
                // byte 84 on, past the 80-byte header and the 4-byte count.
                EXPECT_TRUE(cancel ? written == "old part" : written.substr(84) == bytes.substr(84));
            }
        }
    }
}

// A file large enough to be decoded on several cores: every core holds at the pause, and
// a cancel reaches all of them.
TEST(OperationThreads, PauseHoldsEveryCoreOfALargeReadAndResumeOrCancelEndsIt)
{
    constexpr int kLargeFacets = 6 * 65'536;
    std::vector<modelgate::test::StlFacet> many;
    for (int i = 0; i < kLargeFacets; ++i) {
        const float x = static_cast<float>(i);
        many.push_back({{0, 0, 1}, {{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}}});
    }
    const std::string bytes = modelgate::test::binaryStl(many);
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "resumed");
        modelgate::TrianglesHandle triangles = modelgate::makeTriangles();
        modelgate::OperationControl control;
        std::promise<void> reached;
        std::atomic<bool> first{true};
        std::promise<void> pausedPromise;
        std::shared_future<void> paused = pausedPromise.get_future().share();
        // Several cores may report at once, so the atomic exchange lets only the first report
        // block, holding that core until the pause is set.
        control.setProgressObserver([&](int) {
            if (first.exchange(false)) {
                reached.set_value();
                paused.wait();
            }
        });
        auto work = std::async(std::launch::async, [&] { return modelgate::ReadBinaryStl(bytes, *triangles, control); });
        reached.get_future().wait();
        control.pause();
        pausedPromise.set_value();
        EXPECT_EQ(work.wait_for(100ms), std::future_status::timeout);
        // While paused, progress must stay short of the last record's start.
        EXPECT_LT(control.progress(), static_cast<int>(bytes.size()) - 50);
        if (cancel) {
            control.cancel();
        } else {
            control.resume();
        }
        EXPECT_TRUE(work.get());
        ASSERT_EQ(triangles->GetTriangleCount(), cancel ? 0u : unsigned{kLargeFacets});
        if (!cancel) {
            // The last record's start, as a read on one core ends.
            EXPECT_EQ(control.progress(), static_cast<int>(bytes.size()) - 50);
            // The last facet's first x equals its index, so the records came out in order.
            EXPECT_EQ(triangles->GetVertices()[9 * (kLargeFacets - 1)], static_cast<float>(kLargeFacets - 1));
        }
    }
}
