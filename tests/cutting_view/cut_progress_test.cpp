// The cut's progress as the status bar shows it: the model's one position over all
// programs becomes the program being cut and the item within it.
#include "cutting/view/cut_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cutting::CutProgress;
using cutting::LocateProgramItem;

// What the status bar's progress was told, in order.
class BarLog final : public platform::IProgress {
public:
    explicit BarLog(std::vector<std::string>& log) : m_log(log) {}
    void setRange(std::int64_t total) override { m_log.push_back("range " + std::to_string(total)); }
    void setPosition(std::int64_t position) override { m_log.push_back("at " + std::to_string(position)); }
    bool cancelled() const override { return false; }

private:
    std::vector<std::string>& m_log;
};

struct LocateCase {
    std::int64_t overall;
    int program;
    std::int64_t item;
};

TEST(CutProgress, AnOverallPositionFallsInTheProgramItReachesAndPastTheEndStaysInTheLast)
{
    const std::vector<std::int64_t> counts = {10, 0, 5};
    const LocateCase cases[] = {
        {0, 0, 0}, {9, 0, 9}, {10, 2, 0}, {12, 2, 2}, {15, 2, 5}, {20, 2, 10},
    };
    for (const LocateCase& c : cases) {
        const cutting::ProgramItem at = LocateProgramItem(counts, c.overall);
        EXPECT_EQ(at.program, c.program) << c.overall;
        EXPECT_EQ(at.item, c.item) << c.overall;
    }
    EXPECT_EQ(LocateProgramItem({}, 3).program, 0);
}

TEST(CutProgress, TheSecondProgramsBeginningChangesThePaneAndTheRangeBeforeItsPosition)
{
    std::vector<std::string> log;
    CutProgress progress({4, 7}, 0, std::make_unique<BarLog>(log), [&log](int program) {
        log.push_back("pane " + std::to_string(program));
    });
    progress.setRange(11);  // the model's range over all programs: not the bar's
    for (const std::int64_t overall : {0, 3, 4, 6, 11}) {
        progress.setPosition(overall);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"at 0", "at 3", "range 7", "pane 1", "at 0", "at 2", "at 7"}));
}

TEST(CutProgress, AContinuedCutStartsInTheProgramTheViewShowed)
{
    std::vector<std::string> log;
    CutProgress progress({4, 7}, 1, std::make_unique<BarLog>(log), [&log](int program) {
        log.push_back("pane " + std::to_string(program));
    });
    progress.setPosition(6);
    EXPECT_EQ(log, (std::vector<std::string>{"at 2"}));
}

}  // namespace
