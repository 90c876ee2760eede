// Progress, echo and stopping while transfers run against a machine on a pseudo-terminal.

#include "transfer/serial_comm.h"

#include "machine_peer.h"
#include "recording_monitor.h"
#include "support/hang_bound.h"
#include "support/recording_prompt.h"
#include "support/thread_count.h"
#include "transfer_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <atomic>
#include <mutex>
#include <vector>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::RecordingPrompt;
using testsupport::threadCount;
using transfertest::eventually;
using transfertest::MachinePeer;
using transfertest::plainLineTo;
using transfertest::RecordingMonitor;

// Builds lines G01X1 to G01Xn, each ending in CRLF, so lines are distinct and countable; 3 lines
// make 21 bytes.
std::string numberedProgram(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += "G01X" + std::to_string(i) + "\r\n";
    }
    return text;
}

TEST(TransferProgress, ASendCountsItsLinesAgainstTheTotal)
{
    MachinePeer peer;
    const std::string program = numberedProgram(5000);
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm(program, &monitor, prompt, false, 3);
    auto settings = plainLineTo(peer);
    settings.flowControl = 1;  // XON/XOFF: the machine holds the first line back
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    comm.SetNameOfProcedure("O1234.nc");
    // The XOFF reaches the line before WriteData starts, so the send stops after its first line
    // and the row can be read at 1/5000.
    ASSERT_TRUE(peer.send("\x13"));
    std::this_thread::sleep_for(50ms);  // the line takes the XOFF in a moment later

    std::thread worker([&] { comm.WriteData(); });
    EXPECT_TRUE(eventually([&] { return monitor.current(transfer::ProgressColumn) == "1/5000"; }, 3000ms));
    EXPECT_EQ(monitor.current(transfer::StatusColumn), "传送中");
    EXPECT_EQ(monitor.current(transfer::ProgramColumn), "O1234.nc");
    // While the worker is held, the process-wide count shows only this transfer. It falls to 0
    // once WriteData returns.
    EXPECT_EQ(CSerialComm::GetRunningTransferCount(), 1);
    // XON releases the line, so WriteData sends the rest and returns.
    ASSERT_TRUE(peer.send("\x11"));
    worker.join();

    EXPECT_EQ(CSerialComm::GetRunningTransferCount(), 0);
    ASSERT_TRUE(peer.waitForBytes(program.size(), 5000ms));
    EXPECT_TRUE(peer.received() == program);
    auto progress = monitor.column(transfer::ProgressColumn);
    // At least a start value, the final count and the closing empty text are expected, because
    // Initial was given false for every keep flag.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.back(), "");  // not kept
    progress.pop_back();
    EXPECT_EQ(progress.back(), "5000/5000");
    unsigned last = 0;
    // Each text is parsed as done/total: from_chars reads the number, the remainder must be
    // exactly /5000, and counts may never go back.
    for (const auto& text : progress) {
        if (text.empty()) {
            continue;
        }
        unsigned done = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), done);
        EXPECT_EQ(std::string_view(end, text.data() + text.size() - end), "/5000");
        EXPECT_GE(done, last);
        last = done;
    }
    // Status and program name are cleared at the end too, as nothing was kept.
    EXPECT_EQ(monitor.current(transfer::StatusColumn), "");
    EXPECT_EQ(monitor.current(transfer::ProgramColumn), "");
}

TEST(TransferProgress, KeptColumnsStayAfterTheEnd)
{
    MachinePeer peer;
    const std::string program = numberedProgram(3);
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm(program, &monitor, prompt, false, 0);
    // With all three flags true, the program name, final count and start time stay after the end,
    // and only the status is cleared.
    ASSERT_TRUE(comm.Initial(plainLineTo(peer), true, true, true));
    comm.SetNameOfProcedure("P.nc");
    comm.WriteData();
    EXPECT_EQ(monitor.current(transfer::StatusColumn), "");
    EXPECT_EQ(monitor.current(transfer::ProgramColumn), "P.nc");
    EXPECT_EQ(monitor.current(transfer::ProgressColumn), "3/3");
    // Here the start time only has to contain a colon; its format is checked in the next test.
    EXPECT_NE(monitor.current(transfer::StartTimeColumn).find(':'), std::string::npos);
}

TEST(TransferProgress, TheStartTimeShowsHoursAndTwoDigitMinutesOfLocalTime)
{
    struct Case {
        int hour, minute;
        const char* shown;
    };
    // Each case builds a local time on a fixed day, with tm_isdst -1 so mktime decides daylight
    // saving itself. Hours must be unpadded and minutes two digits, e.g. 9 h 5 min shows as 9:05.
    for (const Case c : {Case{9, 5, "9:05"}, Case{0, 0, "0:00"}, Case{13, 10, "13:10"}, Case{23, 59, "23:59"}}) {
        std::tm local{};
        local.tm_year = 2026 - 1900;
        local.tm_mon = 0;
        local.tm_mday = 15;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_isdst = -1;
        RecordingMonitor monitor;
        // transferStatus is called directly, without a transfer, so only the time formatting is
        // exercised.
        transfer::MonitorRowProgress rows(monitor, 0);
        transfer::TransferStatus status;
        status.startTime = std::mktime(&local);
        rows.transferStatus(status);
        EXPECT_EQ(monitor.current(transfer::StartTimeColumn), c.shown);
    }
}

TEST(TransferProgress, AReceptionCountsLinesWithoutATotal)
{
    MachinePeer peer;
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm({}, &monitor, prompt, false, 0);
    ASSERT_TRUE(comm.Initial(plainLineTo(peer), false, true, false));
    // The peer sends two lines, waits until ReadData has taken them, then hangs up; waiting first
    // matters because a hang-up drops bytes still on the line. The hang-up ends ReadData, which
    // runs on the test thread.
    peer.play({transfertest::PeerStep::send("G0\r\nG1\r\n"), transfertest::PeerStep::waitUntilTaken(),
               transfertest::PeerStep::hangUp()});
    comm.ReadData();
    // With no program there is no total, so progress shows only the count.
    EXPECT_EQ(monitor.current(transfer::ProgressColumn), "2");
    EXPECT_EQ(comm.GetData(), "G0\r\nG1\r\n");
}

TEST(TransferEcho, SwitchedOnMidTransferItShowsOnlyLinesDoneFromThenOn)
{
    MachinePeer peer;
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm({}, &monitor, prompt, false, 0);
    ASSERT_TRUE(comm.Initial(plainLineTo(peer), false, false, false));
    std::thread worker([&] { comm.ReadData(); });

    // L2 has no line end yet, so exactly one line is done when the echo is switched on.
    ASSERT_TRUE(peer.send("L1\r\nL2"));
    ASSERT_TRUE(eventually([&] { return comm.linesDone() == 1; }));
    comm.DisplayTransmittingData(true);
    EXPECT_TRUE(monitor.echoInUse());
    ASSERT_TRUE(peer.send("\r\nL3\r\n"));
    // The echo starts from the unfinished L2, not the finished L1.
    EXPECT_TRUE(eventually([&] { return monitor.echo() == "L2\r\nL3\r\n"; }));
    peer.hangUp();
    worker.join();

    EXPECT_EQ(monitor.echo(), "L2\r\nL3\r\n");
    // ReadData gives the echo edit back when it ends, while the data keeps all three lines.
    EXPECT_FALSE(monitor.echoInUse());
    EXPECT_EQ(comm.GetData(), "L1\r\nL2\r\nL3\r\n");
}

TEST(TransferEcho, StartedByTheConstructorItShowsTheWholeSend)
{
    MachinePeer peer;
    const std::string program = "%\r\nG0X1 (FAST)\r\nM30\r\n%\r\n";
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm(program, &monitor, prompt, true, 0);
    // Passing true for the echo takes the edit at construction, before Initial.
    EXPECT_TRUE(monitor.echoInUse());
    auto settings = plainLineTo(peer);
    // With ( in ignoreChars, the bracketed (FAST) is left off the line, while the space before it
    // stays.
    settings.ignoreChars = "(";
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    comm.WriteData();
    // The echo shows the program as it stands, comments included.
    EXPECT_EQ(monitor.echo(), program);
    const std::string filtered = "%\r\nG0X1 \r\nM30\r\n%\r\n";
    EXPECT_TRUE(peer.waitForBytes(filtered.size(), 2000ms));
    EXPECT_EQ(peer.received(), filtered);
    // WriteData gives the edit back when it ends.
    EXPECT_FALSE(monitor.echoInUse());
}

TEST(TransferEcho, ALongEchoIsCutBackToItsLastCharacters)
{
    MachinePeer peer;
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm({}, &monitor, prompt, true, 0);
    ASSERT_TRUE(comm.Initial(plainLineTo(peer), false, false, false));
    std::thread worker([&] { comm.ReadData(); });

    // First past the 1 MB limit, then a little more once the echo has shown it.
    const std::string program = numberedProgram(120000);
    // rfind finds the last line end at or before byte 1,100,000, so the first part is whole lines
    // and passes 1 MB.
    const std::size_t firstPart = program.rfind('\n', 1'100'000) + 1;
    // Sent in 32768-byte pieces; min keeps the last piece from running past firstPart.
    for (std::size_t at = 0; at < firstPart; at += 32768) {
        ASSERT_TRUE(peer.send(std::string_view(program).substr(at, std::min<std::size_t>(32768, firstPart - at))));
    }
    // The count of line ends in the first part is the linesDone value ReadData must reach once it
    // has read that part.
    const auto firstLines = static_cast<unsigned>(std::count(program.begin(), program.begin() + firstPart, '\n'));
    // However the echo took the first part in, it has been cut back once it passed 1 MB.
    const std::string_view shown(program.data(), firstPart);
    ASSERT_TRUE(eventually([&] {
        const std::string echo = monitor.echo();
        // The echo must be non-empty, under 200,000 characters, and a tail of the first part,
        // which shows the cut kept only the last characters.
        return comm.linesDone() == firstLines && !echo.empty() && echo.size() < 200'000 && shown.ends_with(echo);
    }));
    ASSERT_TRUE(peer.send(std::string_view(program).substr(firstPart)));
    ASSERT_TRUE(eventually([&] { return comm.linesDone() == 120000; }));
    comm.StopSendOrReceive();
    worker.join();

    const std::string echo = monitor.echo();
    // After the rest arrives, the echo is the kept tail plus everything after it. Its size must
    // therefore exceed the second part's size but stay below that size plus 200,000, and the echo
    // must equal the program's end.
    EXPECT_LT(echo.size(), 200'000 + program.size() - firstPart);
    EXPECT_GT(echo.size(), program.size() - firstPart);
    EXPECT_EQ(program.substr(program.size() - echo.size()), echo);
}

TEST(TransferEcho, AnObjectThatNeverTransferredGivesTheEditBack)
{
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    {
        // COM10 is refused by Initial, so no transfer runs, yet the destructor must still give
        // back the edit the constructor took.
        CSerialComm comm({}, &monitor, prompt, true, 0);
        EXPECT_TRUE(monitor.echoInUse());
        transfer::CommSettings refused;
        refused.portName = "COM10";
        EXPECT_FALSE(comm.Initial(refused, false, false, false));
    }
    EXPECT_FALSE(monitor.echoInUse());
}

TEST(TransferEcho, AnEditInUseIsLeftAlone)
{
    RecordingMonitor monitor;
    monitor.setEchoInUse(true);
    // Another owner already holds the edit, so a constructor asking for the echo must neither take
    // it nor clear its text.
    monitor.appendEcho("other transfer");
    RecordingPrompt prompt;
    CSerialComm comm({}, &monitor, prompt, true, 0);
    EXPECT_EQ(monitor.echo(), "other transfer");
}

TEST(TransferEcho, SwitchingOnOffOnStartsNoThread)
{
    MachinePeer peer;
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm({}, &monitor, prompt, false, 0);
    ASSERT_TRUE(comm.Initial(plainLineTo(peer), false, false, false));
    std::thread worker([&] { comm.ReadData(); });
    ASSERT_TRUE(peer.send("A\r\n"));
    ASSERT_TRUE(eventually([&] { return comm.linesDone() == 1; }));
    // Measured with the transfer already running, so the later count isolates threads that echo
    // switching might start.
    const std::size_t before = threadCount();

    // Fifty on/off pairs and a final on. The sleep gives any thread they had started time to show
    // in the count.
    for (int i = 0; i < 50; ++i) {
        comm.DisplayTransmittingData(true);
        comm.DisplayTransmittingData(false);
    }
    comm.DisplayTransmittingData(true);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(threadCount(), before);  // the transfer's own worker shows the echo

    ASSERT_TRUE(peer.send("B\r\n"));
    // Only B shows, because A was done before the echo was last switched on.
    EXPECT_TRUE(eventually([&] { return monitor.echo() == "B\r\n"; }));
    comm.StopSendOrReceive();
    worker.join();
    EXPECT_EQ(monitor.echo(), "B\r\n");
}

TEST(TransferEcho, TheEchoFollowsAReceiveBufferThatKeepsGrowing)
{
    MachinePeer peer;
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm({}, &monitor, prompt, true, 0);
    ASSERT_TRUE(comm.Initial(plainLineTo(peer), false, false, false));
    std::thread worker([&] { comm.ReadData(); });

    const std::string program = numberedProgram(20000);  // about 200 KB: many growth steps
    for (std::size_t at = 0; at < program.size(); at += 4000) {
        ASSERT_TRUE(peer.send(std::string_view(program).substr(at, 4000)));
    }
    ASSERT_TRUE(eventually([&] { return comm.linesDone() == 20000; }));
    comm.StopSendOrReceive();
    worker.join();
    // The whole 20,000-line program stays under the cut limit, so the echo and the data must each
    // match it byte for byte.
    EXPECT_EQ(monitor.echo(), program);
    EXPECT_EQ(comm.GetData(), program);
}

// A progress that keeps every status and cancels on request.
class RecordingTransferProgress final : public transfer::ITransferProgress {
public:
    // m_range starts at -1, so range() shows whether setRange was ever called.
    void setRange(std::int64_t total) override { m_range = total; }
    void setPosition(std::int64_t) override {}
    // The atomic lets the test thread set the cancel while the transfer worker reads it.
    bool cancelled() const override { return m_cancel.load(); }
    void transferStatus(const transfer::TransferStatus& status) override
    {
        std::lock_guard lock(m_mutex);
        // Each report is stored under the mutex, because reports come from the worker while the
        // test thread may call statuses().
        m_statuses.push_back({status.phase, status.linesDone, status.linesTotal, std::string(status.doneText)});
    }

    struct Seen {
        transfer::TransferPhase phase;
        unsigned linesDone;
        unsigned linesTotal;
        std::string doneText;
    };
    std::vector<Seen> statuses() const
    {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }
    void cancel() { m_cancel = true; }
    std::int64_t range() const { return m_range.load(); }

private:
    mutable std::mutex m_mutex;
    std::vector<Seen> m_statuses;
    std::atomic<bool> m_cancel{false};
    std::atomic<std::int64_t> m_range{-1};
};

TEST(TransferStatusReports, ASendReportsValuesFromStartToEndOnItsOneThread)
{
    MachinePeer peer;
    const std::string program = numberedProgram(3000);
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    RecordingTransferProgress progress;
    CSerialComm comm(program, &monitor, prompt, false, 0);
    comm.SetProgress(&progress);
    auto settings = plainLineTo(peer);
    settings.flowControl = 1;
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    ASSERT_TRUE(peer.send("\x13"));
    std::this_thread::sleep_for(50ms);

    // Counted before the std::thread starts, so the later check allows exactly that one worker and
    // no added reporting thread.
    const std::size_t workersBefore = testsupport::unnamedWorkerCount();
    std::thread worker([&] { comm.WriteData(); });
    ASSERT_TRUE(eventually([&] { return comm.linesDone() == 1; }));
    std::this_thread::sleep_for(100ms);  // held by the XOFF: the worker waits, nothing else runs
    EXPECT_EQ(testsupport::unnamedWorkerCount(), workersBefore + 1);
    ASSERT_TRUE(peer.send("\x11"));
    worker.join();

    const auto seen = progress.statuses();
    ASSERT_GE(seen.size(), 2u);
    // The range is the line total, 3000, not the byte count.
    EXPECT_EQ(progress.range(), 3000);
    EXPECT_EQ(seen.front().phase, transfer::TransferPhase::Started);
    EXPECT_EQ(seen.back().phase, transfer::TransferPhase::Ended);
    EXPECT_EQ(seen.back().linesDone, 3000u);
    EXPECT_EQ(seen.back().linesTotal, 3000u);
    // The last report carries the whole sent program as its done text.
    EXPECT_EQ(seen.back().doneText, program);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].linesDone, seen[i - 1].linesDone);
    }
    // The monitor's row is left alone when another progress is given.
    EXPECT_TRUE(monitor.column(transfer::StatusColumn).empty());
    EXPECT_TRUE(prompt.texts().empty());
}

TEST(TransferStatusReports, ACancelThroughTheProgressStopsEitherTransfer)
{
    struct Case {
        const char* name;
        bool sending;
    };
    // Each case uses a fresh peer. The send is held by an XOFF and the receive by a silent
    // machine, so both are waiting when the cancel comes.
    for (const Case c : {Case{"a send held by XOFF", true}, Case{"a receive waiting for the machine", false}}) {
        MachinePeer peer;
        const std::string program = numberedProgram(10);
        RecordingPrompt prompt;
        RecordingTransferProgress progress;
        // The receive case gets an empty program.
        CSerialComm comm(c.sending ? std::string_view(program) : std::string_view(), nullptr, prompt, false, 0);
        comm.SetProgress(&progress);
        auto settings = plainLineTo(peer);
        settings.flowControl = 1;
        ASSERT_TRUE(comm.Initial(settings, false, false, false)) << c.name;
        if (c.sending) {
            ASSERT_TRUE(peer.send("\x13"));
            std::this_thread::sleep_for(50ms);
        }
        std::atomic<bool> ended{false};
        std::thread worker([&] {
            c.sending ? comm.WriteData() : comm.ReadData();
            ended = true;
        });
        // After 100 ms the worker must still be running, so what ends it is the cancel and not an
        // early finish.
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(ended.load()) << c.name;
        progress.cancel();
        EXPECT_TRUE(eventually([&] { return ended.load(); }, testsupport::kHangBound)) << c.name;
        // If the cancel failed, a stop frees the worker so join cannot hang; the failure is
        // already recorded.
        if (!ended) {
            comm.StopSendOrReceive();
        }
        worker.join();
        EXPECT_TRUE(prompt.texts().empty()) << c.name;  // the operator's own cancel: no message
        EXPECT_EQ(CSerialComm::GetRunningTransferCount(), 0) << c.name;
    }
}

// A stop ends a reception waiting for the machine, keeping what came. (How soon:
// bench_transfer's BM_TransferCancel.)
TEST(TransferStop, AStopEndsAWaitingReception)
{
    MachinePeer peer;
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm({}, &monitor, prompt, true, 0);
    EXPECT_TRUE(comm.Initial(plainLineTo(peer), false, false, false));
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        comm.ReadData();
        ended = true;
    });
    EXPECT_TRUE(peer.send("G0\r\nG1"));
    EXPECT_TRUE(eventually([&] { return comm.linesDone() == 1; }));
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(ended.load());

    comm.StopSendOrReceive();
    const bool stopped = eventually([&] { return ended.load(); }, testsupport::kHangBound);
    if (!stopped) {
        peer.hangUp();  // ends the reception that the stop did not, so that the test ends
    }
    worker.join();
    ASSERT_TRUE(stopped) << "the reception went on after the stop";
    // The unfinished G1 stays in the data. The stop raises no prompt, and the status cell is
    // cleared.
    EXPECT_EQ(comm.GetData(), "G0\r\nG1");
    EXPECT_TRUE(prompt.texts().empty());
    EXPECT_EQ(monitor.current(transfer::StatusColumn), "");
}

TEST(TransferStop, AStopBeforeTheTransferEndsItAtItsFirstCheck)
{
    MachinePeer peer;
    RecordingPrompt prompt;
    const std::string program = numberedProgram(10);
    CSerialComm comm(program, nullptr, prompt, false, 0);
    ASSERT_TRUE(comm.Initial(plainLineTo(peer), false, false, false));
    // A stop issued before WriteData makes the send end at its first check: no line is done, and
    // no byte reaches the line within 100 ms.
    comm.StopSendOrReceive();
    comm.WriteData();
    EXPECT_EQ(comm.linesDone(), 0u);
    EXPECT_FALSE(peer.waitForBytes(1, 100ms));
}

TEST(TransferStop, TerminateCommSilencesTheSideThreadsWhileTheTransferGoesOn)
{
    MachinePeer peer;
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm({}, &monitor, prompt, true, 0);
    ASSERT_TRUE(comm.Initial(plainLineTo(peer), false, false, false));
    std::thread worker([&] { comm.ReadData(); });
    ASSERT_TRUE(peer.send("A\r\n"));
    ASSERT_TRUE(eventually([&] { return monitor.echo() == "A\r\n"; }));

    // After TerminateComm, echo and progress writes stop, but ReadData goes on and still takes B.
    comm.TerminateComm();
    const auto progressWrites = monitor.column(transfer::ProgressColumn).size();
    ASSERT_TRUE(peer.send("B\r\n"));
    ASSERT_TRUE(eventually([&] { return comm.linesDone() == 2; }));
    // The 1.2 s wait gives any delayed echo or progress write time to appear, so their absence
    // shows they were silenced.
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(monitor.echo(), "A\r\n");
    EXPECT_EQ(monitor.column(transfer::ProgressColumn).size(), progressWrites);

    comm.StopSendOrReceive();
    worker.join();
    EXPECT_EQ(comm.GetData(), "A\r\nB\r\n");
}

}  // namespace
