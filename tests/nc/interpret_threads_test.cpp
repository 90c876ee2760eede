// Interpretations on worker threads: runs that share one definition share nothing they
// write, and a cancel through the progress ends a run before its end.

#include "nc/interpret.h"

#include "run_fixture.h"
#include "tests/support/hang_bound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Lines, arcs, a transform and a tool change, so that every kind of run state is used.
std::vector<std::string> program(int moves, int seed)
{
    std::vector<std::string> lines{"%\r\n", "G0 X0 Y0 Z5\r\n", "T" + std::to_string(seed) + " M6\r\n"};
    for (int i = 0; i < moves; ++i) {
        const int x = (i * seed) % 97;
        switch (i % 4) {
        case 0: lines.push_back("G1 X" + std::to_string(x) + " Y" + std::to_string(i % 31) + " F300\r\n"); break;
        case 1: lines.push_back("G2 X" + std::to_string(x + 10) + " R20\r\n"); break;
        case 2: lines.push_back("G68 X0 Y0 R" + std::to_string(seed * 5) + "\r\n"); break;
        default: lines.push_back("G69\r\nG0 Z" + std::to_string(i % 7) + "\r\n"); break;
        }
    }
    return nctest::SplitProgram([&] {
        std::string text;
        for (const std::string& l : lines) {
            text += l;
        }
        return text;
    }());
}

std::string runToText(const nc::ControllerModel& definition, const std::vector<std::string>& lines)
{
    platform::NullProgress progress;
    nc::GoOnPrompt prompt;
    const nc::InterpretResult result =
        nc::Interpret(definition, nc::StringProgramLines(lines), {}, progress, prompt);
    return (result.ok ? "ok\n" : "failed\n") + nctest::RecordsAsText(result.records);
}

TEST(InterpretThreads, TwoRunsAtOnceGiveTheRecordsOfRunsOneAfterTheOther)
{
    nctest::Interpreter nc;
    const std::shared_ptr<const nc::ControllerModel> definition = nc.object().Definition();
    ASSERT_NE(definition, nullptr);
    const auto first = program(3000, 3);
    const auto second = program(2500, 7);
    const std::string expectedFirst = runToText(*definition, first);
    const std::string expectedSecond = runToText(*definition, second);
    ASSERT_NE(expectedFirst, expectedSecond);
    ASSERT_GT(expectedFirst.size(), 1000u);

    std::string gotFirst;
    std::string gotSecond;
    {
        std::jthread a([&] { gotFirst = runToText(*definition, first); });
        std::jthread b([&] { gotSecond = runToText(*definition, second); });
    }
    EXPECT_EQ(gotFirst, expectedFirst);
    EXPECT_EQ(gotSecond, expectedSecond);
}

// Two interpreter objects sharing the definition, as the tool-path view and the cut
// would, run at once through the façade.
TEST(InterpretThreads, FacadesSharingADefinitionRunAtOnce)
{
    nctest::Interpreter nc;
    nc::CNcInterpreter other(nc.object().Definition());
    const auto lines = program(2000, 5);
    const nc::StringProgramLines view(lines);
    ASSERT_TRUE(nc.object().Run(view, {}));
    const std::string expected = nctest::RecordsAsText(nc.object().TakeResults());

    bool okA = false;
    bool okB = false;
    {
        std::jthread a([&] { okA = nc.object().Run(view, {}); });
        std::jthread b([&] { okB = other.Run(view, {}); });
    }
    EXPECT_TRUE(okA && okB);
    EXPECT_EQ(nctest::RecordsAsText(nc.object().TakeResults()), expected);
    EXPECT_EQ(nctest::RecordsAsText(other.TakeResults()), expected);
}

// The caller's progress cancels; the run ends before its next line.
class CancellingProgress final : public platform::IProgress {
public:
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t position) override { m_position.store(position); }
    bool cancelled() const override { return m_cancel.load(); }
    std::int64_t position() const { return m_position.load(); }
    void cancel() { m_cancel.store(true); }

private:
    std::atomic<std::int64_t> m_position{0};
    std::atomic<bool> m_cancel{false};
};

// The cancel reaches the run on its worker, which ends failed with part of the records. (How
// soon: bench_nc's BM_InterpretCancel.)
TEST(InterpretThreads, CancelThroughTheProgressEndsTheRunBeforeItsEnd)
{
    struct Case {
        const char* name;
        bool viaStop;  // CNcInterpreter::Stop instead of the caller's progress
    };
    for (const Case& c : {Case{"progress", false}, Case{"stop", true}}) {
        nctest::Interpreter nc;
        std::vector<std::string> lines{"%\r\n", "G0 X0 Y0 Z5\r\n"};
        for (int i = 0; i < 3'000'000; ++i) {
            lines.push_back(i % 2 ? "G1 X1 F100\r\n" : "G1 X2 F100\r\n");
        }
        CancellingProgress progress;
        bool ok = true;
        Clock::time_point ended;
        std::jthread worker([&] {
            ok = nc.object().Run(nc::StringProgramLines(lines), {}, &progress);
            ended = Clock::now();
        });
        while (progress.position() == 0) {
            std::this_thread::yield();
        }
        const Clock::time_point asked = Clock::now();
        if (c.viaStop) {
            nc.object().Stop();
        } else {
            progress.cancel();
        }
        worker.join();
        EXPECT_FALSE(ok) << c.name;
        EXPECT_LT(ended - asked, testsupport::kHangBound) << c.name;
        EXPECT_LT(nc.object().TakeResults().lines.size(), lines.size() - 2) << c.name;
    }
}

}  // namespace
