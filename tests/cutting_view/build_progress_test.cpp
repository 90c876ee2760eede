// The status-bar progress of a stock-list build, polled every 10 ms with the test's clock:
// a build that ends within 100 ms moves no bar; a longer one shows its range and its
// positions until it ends, and the next build waits its 100 ms again.
#include "cutting/view/build_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cutting::BuildProgressWatch;
using cutting::BuildState;

class BarLog final : public platform::IProgress {
public:
    explicit BarLog(std::vector<std::string>& log) : m_log(log) { m_log.push_back("shown"); }
    ~BarLog() override { m_log.push_back("gone"); }
    void setRange(std::int64_t total) override { m_log.push_back("range " + std::to_string(total)); }
    void setPosition(std::int64_t position) override { m_log.push_back("at " + std::to_string(position)); }
    bool cancelled() const override { return false; }

private:
    std::vector<std::string>& m_log;
};

struct WatchRig {
    BuildState state;
    std::vector<std::string> log;
    BuildProgressWatch watch{[this] { return state; }, [this] { return std::make_unique<BarLog>(log); }};

    // Polls every 10 ms from `from` to `to` (exclusive) with the build's done cells
    // growing by one per poll.
    void pollEvery10(std::int64_t from, std::int64_t to)
    {
        for (std::int64_t t = from; t < to; t += cutting::kBuildPollMs) {
            watch.Poll(t);
            ++state.done;
        }
    }
};

TEST(BuildProgress, ABuildEndingWithin100msMovesNoBar)
{
    WatchRig rig;
    rig.state = {true, 500, 0};
    rig.pollEvery10(0, 100);
    rig.state.building = false;
    rig.watch.Poll(100);
    EXPECT_TRUE(rig.log.empty());
    EXPECT_FALSE(rig.watch.Showing());
}

TEST(BuildProgress, ALongerBuildShowsItsRangeAndPositionsUntilItEnds)
{
    WatchRig rig;
    rig.pollEvery10(0, 50);  // nothing being built
    rig.state = {true, 500, 0};
    rig.pollEvery10(50, 180);
    ASSERT_TRUE(rig.watch.Showing());
    rig.state.building = false;
    rig.watch.Poll(180);
    EXPECT_FALSE(rig.watch.Showing());
    // Seen building at 50; shown at the first poll 100 ms on (150), then at 160 and 170.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"shown", "range 500", "at 10", "at 11", "at 12", "gone"}));

    // The next build waits its own 100 ms.
    rig.log.clear();
    rig.state = {true, 40, 0};
    rig.pollEvery10(200, 290);
    EXPECT_TRUE(rig.log.empty());
    rig.watch.Poll(300);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"shown", "range 40", "at 9"}));
}

}  // namespace
