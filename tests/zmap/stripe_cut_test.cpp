// The flat kernel's runs share their grid rows among cutters: whatever the number of
// cutters and the rows a block holds, the grid is the one a single cutter leaves, bit for
// bit, on a long random path (lines along the axes and slanted, ramps, plunges, arcs both
// ways, points) through a tool change, a cancel and its resume, and pacing with small
// batches. Built with ThreadSanitizer it shows that the hand-over of the chunks orders the
// helpers' writes (label tsan).

#include "tests/support/thread_count.h"
#include "tests/zmap/grid_hash.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutter_governor.h"
#include "zmap/stripe_crew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// The grid the flat kernel's property test pins for this path (its renderer aside): a
// tool change put in it cuts nothing.
constexpr std::uint64_t kPropertyPathGrid = 0xe0865588d3c9d25full;

zmaptest::ProgramRecords propertyPath(float radius)
{
    zmaptest::ProgramRecords path = zmaptest::propertyTestPath(radius);
    path.items.insert(path.items.begin() + 5000, nc::PathItem{nc::kItemToolChange, 1, 1, 0});
    return path;
}

// Asks for a stop at its n-th poll, once (never for n 0).
class CancelAtPoll final : public platform::IProgress {
public:
    explicit CancelAtPoll(int poll) : m_poll(poll) {}
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t) override {}
    bool cancelled() const override { return ++m_polls == m_poll; }

private:
    int m_poll;
    mutable int m_polls = 0;
};

struct StripeCase {
    int cutters;  // 0: left to the machine
    int stripeRows;
    int batch;         // below 1000: a frame at the start of every batch
    int cancelAtPoll;  // 0: no cancel
};

void PrintTo(const StripeCase& c, std::ostream* out)
{
    *out << c.cutters << " cutters, blocks of " << c.stripeRows << ", batch " << c.batch << ", cancel at poll "
         << c.cancelAtPoll;
}

struct RunResult {
    std::uint64_t grid = 0;
    std::uint64_t cells = 0;  // over all runs and cutters
    int stops = 0;
    int toolChanges = 0;
};

// Cuts the path to its end as the cutting model does: a new kernel for every start, after a
// tool change from the item that follows it, after a stop from where it stopped.
RunResult cutWhole(const StripeCase& c)
{
    zmaptest::FlatRig rig(4.0f, 0.25f, 241, 241);
    const zmaptest::ProgramRecords path = propertyPath(rig.footprint.toolRadius);
    CancelAtPoll progress(c.cancelAtPoll);
    rig.setup.path = {path.items, path.lines, path.arcs, {}};
    rig.setup.rampZOffset = 0.01f;
    rig.setup.batchSize = c.batch;
    rig.setup.cutters = c.cutters;
    rig.setup.stripeRows = c.stripeRows;
    rig.setup.progress = &progress;
    RunResult result;
    unsigned item = 0;
    for (int starts = 0; starts < 10 && item < path.items.size(); ++starts) {
        zmap::CFlatCutKernel kernel;
        rig.setup.startItem = item;
        kernel.Setup(rig.setup);
        const int code = kernel.BeginCut();
        result.cells += kernel.cellsVisited();
        item = kernel.GetCurrentItem();
        if (code == zmap::kCutToolChange) {
            ++result.toolChanges;
            ++item;
        } else if (code == zmap::kCutStopped) {
            ++result.stops;
        } else {
            EXPECT_EQ(code, zmap::kCutEndOfPath);
        }
    }
    EXPECT_EQ(item, path.items.size());
    result.grid = zmaptest::gridHash(rig.grid, rig.setup.columns, rig.setup.rows);
    return result;
}

class StripedRun : public testing::TestWithParam<StripeCase> {};

TEST_P(StripedRun, LeavesTheGridOfOneCutterAndVisitsEachCellOnce)
{
    const StripeCase& c = GetParam();
    const RunResult striped = cutWhole(c);
    EXPECT_EQ(striped.grid, kPropertyPathGrid);
    EXPECT_EQ(striped.toolChanges, 1);
    EXPECT_EQ(striped.stops, c.cancelAtPoll > 0 ? 1 : 0);
    if (c.cutters > 0) {
        // The same chunks on one cutter: every row laid once, by one cutter. (A run left to
        // the machine may deal the rows anew between chunks, and its cutters then remember
        // less of what they laid.)
        const RunResult alone = cutWhole({1, c.stripeRows, c.batch, c.cancelAtPoll});
        EXPECT_EQ(striped.cells, alone.cells);
    }
}

// Blocks of 1, 3 and 8 rows split the tool's 17 rows among owners in different ways; 16 is
// about a whole stamp. Cutters 0: as many as the machine gives, fewer while it is busy.
INSTANTIATE_TEST_SUITE_P(Cutters, StripedRun,
                         testing::Values(StripeCase{1, 8, 1000, 0}, StripeCase{2, 8, 1000, 0},
                                         StripeCase{2, 16, 1000, 2}, StripeCase{3, 3, 7, 5}, StripeCase{5, 1, 1000, 3},
                                         StripeCase{5, 4, 250, 0}, StripeCase{8, 8, 13, 40}, StripeCase{8, 3, 1, 0},
                                         StripeCase{0, 1, 1000, 3}, StripeCase{0, 8, 7, 0}));

// The flat kernel with its helper maker in reach, to drive a crew chunk by chunk.
class CrewLead final : public zmap::CFlatCutKernel {
public:
    using CFlatCutKernel::MakeStripeHelper;
};

// How a run left to the machine might deal its cutters to the chunks: a fixed pattern, or
// a long pseudo-random one (a busy machine's governor takes cutters away and brings them
// back at any chunk).
struct DealCase {
    const char* name;
    std::vector<int> pattern;  // cutters of chunk k: pattern[k % size]
    unsigned chunkItems;
};

void PrintTo(const DealCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<int> shuffledDeal(int crew, int chunks, std::uint32_t seed)
{
    std::vector<int> pattern;
    for (int k = 0; k < chunks; ++k) {
        seed = seed * 1664525u + 1013904223u;
        pattern.push_back(1 + static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(crew)));
    }
    return pattern;
}

class DealtRun : public testing::TestWithParam<DealCase> {};

// A run left to the machine deals the rows anew when it fields fewer or more cutters: a
// helper left out of some chunks and called back in others must still lay its rows as the
// lead would, and the grid be the one of one cutter.
TEST_P(DealtRun, RowsDealtAnewBetweenChunksLeaveTheGridOfOneCutter)
{
    constexpr int kCrew = 4;
    constexpr int kBlockRows = 3;
    const DealCase& c = GetParam();
    zmaptest::FlatRig rig(4.0f, 0.25f, 241, 241);
    const zmaptest::ProgramRecords path = zmaptest::propertyTestPath(rig.footprint.toolRadius);
    rig.setup.path = {path.items, path.lines, path.arcs, {}};
    rig.setup.rampZOffset = 0.01f;
    CrewLead lead;
    lead.Setup(rig.setup);
    ASSERT_TRUE(lead.BuildTables());
    std::vector<std::unique_ptr<zmap::CCutKernel>> helpers;
    for (int i = 1; i < kCrew; ++i) {
        helpers.push_back(lead.MakeStripeHelper());
        ASSERT_NE(helpers.back(), nullptr);
    }
    zmap::CStripeCrew crew(std::move(helpers), kBlockRows);
    ASSERT_EQ(crew.cutters(), kCrew);
    const auto items = static_cast<unsigned>(path.items.size());
    for (unsigned first = 0, chunk = 0; first < items; first += c.chunkItems, ++chunk) {
        const unsigned end = std::min(items, first + c.chunkItems);
        const int active = c.pattern[chunk % c.pattern.size()];
        crew.handOut(first, end, active, lead);
        lead.CutStripe(first, end, crew.leadStripes(active));
        crew.waitForChunk();
    }
    crew.finish();
    EXPECT_EQ(zmaptest::gridHash(rig.grid, rig.setup.columns, rig.setup.rows), kPropertyPathGrid);
}

INSTANTIATE_TEST_SUITE_P(Deals, DealtRun,
                         testing::Values(DealCase{"FixedPatternChunksOf200", {1, 4, 2, 4, 3, 1, 4, 2}, 200},
                                         DealCase{"ShuffledChunksOf200", shuffledDeal(4, 97, 1u), 200},
                                         DealCase{"ShuffledChunksOf37", shuffledDeal(4, 211, 7u), 37},
                                         DealCase{"ShuffledChunksOf5", shuffledDeal(4, 401, 11u), 5},
                                         DealCase{"ShuffledChunksOf1", shuffledDeal(4, 1009, 13u), 1}),
                         [](const testing::TestParamInfo<DealCase>& info) { return std::string(info.param.name); });

// A run left to the machine whose cutters are dealt by a busy machine's governor: the grid
// of one cutter, whatever the deal.
class ShuffledShare final : public zmap::ICutterShare {
public:
    explicit ShuffledShare(int cutters) : m_pattern(shuffledDeal(cutters, 61, 3u)) {}
    int active() const override { return m_pattern[m_chunk % m_pattern.size()]; }
    void chunkDone(std::chrono::nanoseconds, std::chrono::nanoseconds) override { ++m_chunk; }

private:
    std::vector<int> m_pattern;
    std::size_t m_chunk = 0;
};

TEST(StripedRunThreads, ARunWhoseCutterCountChangesEveryChunkLeavesTheGridOfOneCutter)
{
    zmaptest::FlatRig rig(4.0f, 0.25f, 241, 241);
    const zmaptest::ProgramRecords path = zmaptest::propertyTestPath(rig.footprint.toolRadius);
    ShuffledShare share(8);  // the run fields no more than the machine gives
    rig.setup.path = {path.items, path.lines, path.arcs, {}};
    rig.setup.rampZOffset = 0.01f;
    rig.setup.stripeRows = 2;
    rig.setup.batchSize = 1;  // a chunk an item
    rig.setup.cutterShare = &share;
    rig.cutKernel().Setup(rig.setup);
    ASSERT_EQ(rig.cutKernel().BeginCut(), zmap::kCutEndOfPath);
    EXPECT_EQ(zmaptest::gridHash(rig.grid, rig.setup.columns, rig.setup.rows), kPropertyPathGrid);
}

// Fields every cutter and counts the chunks it is told of.
class CountingShare final : public zmap::ICutterShare {
public:
    explicit CountingShare(int cutters) : m_cutters(cutters) {}
    int active() const override { return m_cutters; }
    void chunkDone(std::chrono::nanoseconds, std::chrono::nanoseconds) override { ++told; }

    int told = 0;

private:
    int m_cutters;
};

// The helpers' threads start with the run, and the lead waits for them in its first
// chunks however idle the machine is: a governor told of those would halve the cutters
// twice before the run had begun. It hears of every chunk after them.
TEST(StripedRunThreads, AGovernedRunKeepsTheChunksItsHelpersStartInFromTheGovernor)
{
    constexpr unsigned kItems = 40;
    constexpr int kStartingChunks = 2;
    zmaptest::FlatRig rig(4.0f, 0.25f, 241, 241);
    const zmaptest::ProgramRecords path = zmaptest::propertyTestPath(rig.footprint.toolRadius);
    ASSERT_GE(path.items.size(), kItems);
    CountingShare share(4);
    rig.setup.path = {std::span(path.items).first(kItems), path.lines, path.arcs, {}};
    rig.setup.rampZOffset = 0.01f;
    rig.setup.batchSize = 1;  // a chunk an item
    rig.setup.cutterShare = &share;
    rig.cutKernel().Setup(rig.setup);
    ASSERT_EQ(rig.cutKernel().BeginCut(), zmap::kCutEndOfPath);
    EXPECT_EQ(share.told, static_cast<int>(kItems) - kStartingChunks);
}

// Counts the helpers' threads at the first frame of a run.
class ThreadCountingDisplay final : public zmap::ICutRenderer {
public:
    void addChangedExtent(float, float, float, float) override {}
    void requestFrame() override {}
    void drawFrame(float, float, float) override
    {
        if (helpersAtFrame < 0) {
            helpersAtFrame = static_cast<int>(testsupport::namedThreadCount(zmap::kStripeCutterName));
        }
    }
    void lockGrid() override {}
    void unlockGrid() override {}

    int helpersAtFrame = -1;
};

TEST(StripedRunThreads, HelpersLiveForTheRunOnlyAndOnlyTheFlatKernelHasThem)
{
    zmaptest::FlatRig flat(4.0f, 0.25f, 241, 241);
    zmaptest::BallRig ball(zmaptest::ballTool(4.0f), 0.25f, 241, 241);
    const zmaptest::ProgramRecords path = propertyPath(flat.footprint.toolRadius);
    for (zmaptest::GridRig* rig : {static_cast<zmaptest::GridRig*>(&flat), static_cast<zmaptest::GridRig*>(&ball)}) {
        const bool flatTool = rig == &flat;
        SCOPED_TRACE(flatTool ? "flat" : "ball");
        ThreadCountingDisplay display;
        CancelAtPoll progress(30);
        rig->setup.path = {path.items, path.lines, path.arcs, {}};
        rig->setup.batchSize = 100;
        rig->setup.cutters = 4;
        rig->setup.renderer = &display;
        rig->setup.progress = &progress;
        rig->cutKernel().Setup(rig->setup);
        EXPECT_EQ(rig->cutKernel().BeginCut(), zmap::kCutStopped);
        EXPECT_EQ(display.helpersAtFrame, flatTool ? 3 : 0);
        EXPECT_EQ(testsupport::namedThreadCount(zmap::kStripeCutterName), 0u);
    }
}

TEST(StripedRunThreads, StampsCalledDirectlyAfterARunLayEveryRow)
{
    zmaptest::FlatRig rig(4.0f, 0.25f, 241, 241);
    const zmaptest::ProgramRecords path = propertyPath(rig.footprint.toolRadius);
    rig.setup.path = {std::span(path.items).first(3000), path.lines, path.arcs, {}};
    rig.setup.cutters = 4;
    rig.setup.stripeRows = 1;
    rig.kernel.Setup(rig.setup);
    ASSERT_EQ(rig.kernel.BeginCut(), zmap::kCutEndOfPath);
    // As the gouge check stamps: below everything the path cut, every row of the disc.
    rig.kernel.CutPoint(30.0f, 30.0f, -50.0f);
    const int centre = zmap::CCutKernel::Round(30.0f / rig.cell);
    const int reach = static_cast<int>((rig.footprint.toolRadius - rig.cell) / rig.cell);
    for (int row = centre - reach; row <= centre + reach; ++row) {
        EXPECT_EQ(rig.at(centre, row), -50.0f) << "row " << row;
    }
}

}  // namespace
