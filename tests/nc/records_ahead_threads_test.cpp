// The record arrays of a run with their pages faulted in ahead on a thread of their own:
// the records are the same whatever that thread does while the arrays grow and move, the
// pages it faulted in past the records are given back, and the thread has ended however
// the recorder is left. Also run under ThreadSanitizer (make tsan).

#include "nc/path_results.h"
#include "tests/support/hang_bound.h"
#include "tests/support/resident_pages.h"
#include "tests/support/thread_count.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using testsupport::residentPages;
using testsupport::threadCount;

constexpr std::size_t kMiB = std::size_t{1} << 20;

nc::PathLine lineRecord(int i)
{
    const auto f = static_cast<float>(i);
    return {f, f * 0.5f, 1.0f, -f, 2.0f, static_cast<float>(i % 7), 300.0f + f, 0.0f, f * 0.25f};
}
nc::PathItem itemRecord(int i) { return {nc::kItemFeed, i, i / 2, 0}; }
nc::PathArc arcRecord(int i)
{
    nc::PathArc a;
    a.centreX = static_cast<float>(i);
    a.centreZ = static_cast<float>(i % 5);
    a.radius = static_cast<float>(i % 101) + 0.5f;
    a.feed = static_cast<float>(i);
    return a;
}

// Appends n moves as the emitters do: room first, then the records.
void appendMoves(nc::PathRecorder& recorder, int n)
{
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(recorder.items.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        ASSERT_EQ(recorder.lines.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        recorder.items.Append(itemRecord(i));
        recorder.lines.Append(lineRecord(i));
        if (i % 9 == 0) {
            ASSERT_EQ(recorder.arcs.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
            recorder.arcs.Append(arcRecord(i));
        }
    }
}

}  // namespace

// From 20 records to tens of megabytes: every array grows many times (mostly moved), with
// pages faulted in ahead of the writing throughout.
TEST(RecordsFaultedInAhead, KeepEveryRecordThroughGrowthAndMoves)
{
    constexpr int kMoves = 700'000;
    nc::PathRecorder recorder(nc::kMaxRecordCapacity, 0);
    ASSERT_TRUE(recorder.Start(20));
    appendMoves(recorder, kMoves);
    const nc::PathResults results = recorder.Take();
    ASSERT_EQ(results.items.size(), std::size_t{kMoves});
    ASSERT_EQ(results.lines.size(), std::size_t{kMoves});
    ASSERT_EQ(results.arcs.size(), std::size_t{(kMoves + 8) / 9});
    for (int i = 0; i < kMoves; ++i) {
        const nc::PathItem item = itemRecord(i);
        const nc::PathLine line = lineRecord(i);
        ASSERT_EQ(std::memcmp(&results.items[i], &item, sizeof item), 0) << i;
        ASSERT_EQ(std::memcmp(&results.lines[i], &line, sizeof line), 0) << i;
        if (i % 9 == 0) {
            const nc::PathArc arc = arcRecord(i);
            ASSERT_EQ(std::memcmp(&results.arcs[i / 9], &arc, sizeof arc), 0) << i;
        }
    }
}

// The pages faulted in past the records (the lead) go back when the records are handed
// out: the run's memory is what its records take, as without faulting ahead.
TEST(RecordsFaultedInAhead, GiveBackThePagesPastTheRecords)
{
    constexpr std::size_t kLead = 8 * kMiB;
    nc::RecordArray<nc::PathLine> lines;
    ASSERT_TRUE(lines.Start(1'000'000));  // 36 MB reserved
    platform::PagesAhead ahead(1, kLead);
    lines.FollowAhead(ahead, 0);
    if (!ahead.Start()) {
        GTEST_SKIP() << "no thread";
    }
    constexpr int kRecords = 100'000;  // 3.6 MB, past three marks
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_EQ(lines.MakeRoom(nc::PathRecorder::kMoveReserve), nc::GrowResult::Ok);
        lines.Append(lineRecord(i));
    }
    const auto until = std::chrono::steady_clock::now() + testsupport::kHangBound;
    // The writer last told its position at its third mark, just below 3 MiB.
    while (ahead.Populated(0) < 2 * kMiB + kLead && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ahead.Stop();
    if (ahead.Populated(0) == 0) {
        GTEST_SKIP() << "the system faults no pages in ahead";
    }
    const char* block = reinterpret_cast<const char*>(lines.records().data());
    const std::size_t inUse = lines.records().bytesInUse();
    const std::size_t keep = (inUse + platform::kHugePageSize - 1) / platform::kHugePageSize * platform::kHugePageSize;
    ASSERT_GT(residentPages(block, keep, ahead.Populated(0)), 0u);  // the lead is there
    lines.LeaveAhead(ahead.Populated(0));
    EXPECT_EQ(residentPages(block, keep, lines.records().mappedBytes()), 0u);
    const nc::PathLine last = lineRecord(kRecords - 1);
    EXPECT_EQ(std::memcmp(&lines[kRecords - 1], &last, sizeof last), 0);
}

// However the recorder is left, the thread that faults its pages in has ended.
TEST(RecordsFaultedInAhead, TheirThreadEndsHoweverTheRecorderIsLeft)
{
    struct Case {
        const char* name;
        void (*leave)(nc::PathRecorder&);
    };
    // ThreadSanitizer starts a thread of its own with a process's first thread.
    std::thread([] {}).join();
    const Case cases[] = {
        {"records handed out", [](nc::PathRecorder& r) { (void)r.Take(); }},
        {"records handed out after an array was refused room",
         [](nc::PathRecorder& r) {
             while (r.lines.MakeRoom(nc::PathRecorder::kMoveReserve) == nc::GrowResult::Ok) {
                 r.lines.Append({});
             }
             (void)r.Take();
         }},
        {"started again", [](nc::PathRecorder& r) { ASSERT_TRUE(r.Start(200'000)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = threadCount();
        {
            nc::PathRecorder recorder(100'000, 0);
            ASSERT_TRUE(recorder.Start(20));
            appendMoves(recorder, 20'000);
            EXPECT_EQ(threadCount(), before + 1);
            c.leave(recorder);
            if (std::string(c.name) == "started again") {
                EXPECT_EQ(threadCount(), before + 1);  // one thread, for the new arrays
            } else {
                EXPECT_EQ(threadCount(), before);
            }
        }
        EXPECT_EQ(threadCount(), before);
    }
    // Left by an exception in the middle of the run (the recorder's destructor).
    const std::size_t before = threadCount();
    try {
        nc::PathRecorder recorder(nc::kMaxRecordCapacity, 0);
        ASSERT_TRUE(recorder.Start(20));
        appendMoves(recorder, 20'000);
        EXPECT_EQ(threadCount(), before + 1);
        throw std::runtime_error("run failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(threadCount(), before);
}
