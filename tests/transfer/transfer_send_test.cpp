// Sending a program to a machine on a pseudo-terminal: the exact bytes on the wire.

#include "transfer/serial_comm.h"
#include "transfer/transfer_texts.h"

#include "machine_peer.h"
#include "platform/serial/line_signals.h"
#include "recording_monitor.h"
#include "support/hang_bound.h"
#include "support/recording_prompt.h"
#include "transfer_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::RecordingPrompt;
using transfer::CommSettings;
using transfertest::eventually;
using transfertest::MachinePeer;
using transfertest::PeerStep;
using transfertest::plainLineTo;
using transfertest::RecordingMonitor;

// What a send produced: the bytes the machine read, the row's last progress text, the prompt's
// messages, and whether the transfer counted the send as whole.
struct SendResult {
    std::string wire;
    std::string progress;
    std::vector<std::string> messages;
    bool whole = false;
};

// Sends program with the plain line changed by adjust (a send that waits for XON gets it
// first), and gives what the machine read once it has read expectedSize bytes (and a
// moment more, for anything unexpected) and the row's last progress.
SendResult sendTo(MachinePeer& peer, const std::string& program, const std::function<void(CommSettings&)>& adjust,
                  std::size_t expectedSize)
{
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm(program, &monitor, prompt, false, 0);
    auto settings = plainLineTo(peer);
    adjust(settings);
    // Initial is checked with EXPECT, so a failed open still returns a SendResult.
    EXPECT_TRUE(comm.Initial(settings, false, true, false));
    // A send that waits for XON would block forever without it, so the peer sends XON first and
    // gives the line a moment to take it in.
    if (settings.waitXon) {
        EXPECT_TRUE(peer.send("\x11"));
        std::this_thread::sleep_for(50ms);  // the line has taken it in
    }
    comm.WriteData();
    // The wait's result is ignored; a short wire then shows up in the caller's comparison instead.
    peer.waitForBytes(expectedSize, 5000ms);
    // The extra 20 ms lets bytes beyond expectedSize arrive, so an unexpected tail fails the wire
    // comparison.
    std::this_thread::sleep_for(20ms);
    return {peer.received(), monitor.current(transfer::ProgressColumn), prompt.texts(), comm.sentWhole()};
}

// The row's last progress counts the program's lines as its total does, by their LF,
// dropped ones and those after the end character included: a whole send reads n/n.
TEST(TransferSend, FiltersShapeTheLinesOnTheWire)
{
    struct Case {
        const char* name;
        std::function<void(CommSettings&)> adjust;
        std::string program;
        std::string wire;
        std::string progress;
    };
    const auto percentBoth = [](CommSettings& s) {
        s.beginChar = '%';
        s.endChar = '%';
    };
    // Worked totals: "O1\r\n%\r\nG00X0\r\n%\r\n" has four LFs, so 4/4. In "begin and end", O1
    // before the first '%' is dropped but its CR LF still goes out. "end character alone" sends
    // only "%\r\n" yet reads 2/2. "a last fragment keeps its CR" reads 1/1, since only one LF
    // counts. A text with no LF has no total and no progress text.
    const Case cases[] = {
        {"begin and end", percentBoth, "O1\r\n%\r\nG00X0\r\n%\r\n", "\r\n%\r\nG00X0\r\n%\r\n", "4/4"},
        {"begin and end without blank lines",
         [&](CommSettings& s) {
             // The CR LF left from the dropped O1 is now a blank line, so it disappears from the
             // wire.
             percentBoth(s);
             s.ignoreBlankLines = true;
         },
         "O1\r\n%\r\nG00X0\r\n%\r\n", "%\r\nG00X0\r\n%\r\n", "4/4"},
        {"stops after the end line", percentBoth, "%\r\nG0\r\n%\r\nM30\r\n", "%\r\nG0\r\n%\r\n", "4/4"},
        {"end character alone ends at once", [](CommSettings& s) { s.endChar = '%'; }, "%\r\nG0\r\n", "%\r\n", "2/2"},
        {"end character drops the rest of its line", percentBoth, "%\r\nG0\r\n% tail\r\nG1\r\n", "%\r\nG0\r\n%\r\n",
         "4/4"},
        {"line numbers", [](CommSettings& s) { s.ignoreLineNumbers = true; }, "G01 N5 X1\r\n", "G01  X1\r\n", "1/1"},
        {"a line of only a line number",
         [](CommSettings& s) {
             // "N100" becomes empty and is dropped as blank. Lowercase "n20" is removed too,
             // leaving "G0". In "line numbers", the spaces around "N5" stay, which gives two
             // spaces.
             s.ignoreLineNumbers = true;
             s.ignoreBlankLines = true;
         },
         "N100\r\nn20G0\r\n", "G0\r\n", "2/2"},
        {"comments",
         [](CommSettings& s) {
             // '(' removes the text through ')': "(ONLY)" leaves a blank line that is dropped, and
             // "G0X1(C)" becomes "G0X1".
             s.ignoreChars = "(";
             s.ignoreBlankLines = true;
         },
         "(ONLY)\r\nG0X1(C)\r\n", "G0X1\r\n", "2/2"},
        {"two blank lines", [](CommSettings& s) { s.ignoreBlankLines = true; }, "G0\r\n\r\n \r\nG1\r\n", "G0\r\nG1\r\n",
         "4/4"},
        {"a one-character line ended by LF is not blank", [](CommSettings& s) { s.ignoreBlankLines = true; },
         "%\nG0\n\n%\n", "%\nG0\n%\n", "4/4"},
        {"a last fragment keeps its CR", [](CommSettings&) {}, "G0\r\nG1\r", "G0\r\nG1\r", "1/1"},
        {"a last fragment keeps its end character", [](CommSettings& s) { s.endChar = '%'; }, "G0\r\n%", "G0\r\n%",
         "1/1"},
        {"a text without a line end", [](CommSettings&) {}, "G0X1", "G0X1", ""},
        {"lines passed before the first character, waiting for XON",
         [&](CommSettings& s) {
             // The two blank lines and O1 come before the first '%' and none of them go out. All
             // six LFs still count, so 6/6; sendTo supplies the XON first.
             percentBoth(s);
             s.ignoreBlankLines = true;
             s.waitXon = true;
         },
         "\r\n\r\nO1\r\n%\r\nG0\r\n%\r\n", "%\r\nG0\r\n%\r\n", "6/6"},
    };
    for (const auto& c : cases) {
        MachinePeer peer;
        const auto result = sendTo(peer, c.program, c.adjust, c.wire.size());
        EXPECT_EQ(result.wire, c.wire) << c.name;
        EXPECT_EQ(result.progress, c.progress) << c.name;
        EXPECT_TRUE(result.messages.empty()) << c.name;
        // Even sends stopped by an end character, with lines left unsent, count as whole.
        EXPECT_TRUE(result.whole) << c.name;
    }
}

TEST(TransferSend, WaitingForXonHoldsEverythingBackUntilTheMachineSendsIt)
{
    MachinePeer peer;
    const std::string program = "O1\r\n%\r\nG00X0\r\n%\r\n";
    RecordingPrompt prompt;
    CSerialComm comm(program, nullptr, prompt, false, 0);
    auto settings = plainLineTo(peer);
    settings.flowControl = 1;
    settings.waitXon = true;
    settings.beginChar = '%';
    settings.endChar = '%';
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    // WriteData blocks until XON, so it runs on a worker while the test plays the machine.
    std::thread worker([&] { comm.WriteData(); });

    ASSERT_TRUE(peer.send("G"));  // anything but XON releases nothing
    // Nothing may leave within 300 ms of the 'G'.
    EXPECT_FALSE(peer.waitForBytes(1, 300ms));
    ASSERT_TRUE(peer.send("\x11"));
    worker.join();
    // 13 bytes: "%\r\n" is 3, "G00X0\r\n" is 7 and "%\r\n" is 3; O1 before the begin character is
    // not sent.
    EXPECT_TRUE(peer.waitForBytes(13, 1000ms));
    EXPECT_EQ(peer.received(), "%\r\nG00X0\r\n%\r\n");
    EXPECT_TRUE(prompt.texts().empty());
}

TEST(TransferSend, AnXonThatCameBeforeTheSendStartedReleasesIt)
{
    MachinePeer peer;
    const std::string program = "G0\r\nG1\r\n";
    RecordingPrompt prompt;
    CSerialComm comm(program, nullptr, prompt, false, 0);
    auto settings = plainLineTo(peer);
    settings.flowControl = 1;
    settings.waitXon = true;
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    // The XON arrives before WriteData is called. The send must still find it, rather than wait
    // for another.
    ASSERT_TRUE(peer.send("\x11"));
    std::this_thread::sleep_for(50ms);  // the line has taken it in
    comm.WriteData();
    ASSERT_TRUE(peer.waitForBytes(program.size(), 1000ms));
    EXPECT_TRUE(peer.received() == program);
}

TEST(TransferSend, EachWrittenLineWaitsTheLineDelay)
{
    MachinePeer peer;
    const std::string program = "G0\r\n\r\nG1\r\nG2\r\n";
    RecordingPrompt prompt;
    CSerialComm comm(program, nullptr, prompt, false, 0);
    auto settings = plainLineTo(peer);
    settings.lineDelayMs = 100;
    settings.ignoreBlankLines = true;
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    const auto start = std::chrono::steady_clock::now();
    comm.WriteData();
    ASSERT_TRUE(peer.waitForBytes(12, 1000ms));
    EXPECT_EQ(peer.received(), "G0\r\nG1\r\nG2\r\n");
    // Each line leaves only after its delay: the k-th line no sooner than k delays.
    EXPECT_GE(peer.arrivalOf(0) - start, 100ms);
    EXPECT_GE(peer.arrivalOf(4) - start, 200ms);
    EXPECT_GE(peer.arrivalOf(8) - start, 300ms);
}

// The machine stops the line with XOFF; the line takes it in a moment later.
void holdWithXoff(MachinePeer& peer)
{
    ASSERT_TRUE(peer.send("\x13"));
    std::this_thread::sleep_for(50ms);
}

std::string lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "G01X" + std::to_string(i) + "Y0\r\n";
    }
    return text;
}

TEST(TransferSend, TheMachinesXoffPausesTheOutputUntilItsXon)
{
    MachinePeer peer;
    const std::string program = lines(40);
    RecordingPrompt prompt;
    CSerialComm comm(program, nullptr, prompt, false, 0);
    auto settings = plainLineTo(peer);
    settings.flowControl = 1;
    // With 40 lines and a 10 ms delay on each, the send lasts at least 400 ms, so an XOFF after 30
    // bytes (into the fourth line) lands mid-send.
    settings.lineDelayMs = 10;
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    std::thread worker([&] { comm.WriteData(); });

    ASSERT_TRUE(peer.waitForBytes(30, 2000ms));
    ASSERT_TRUE(peer.send("\x13"));
    std::this_thread::sleep_for(50ms);
    // Sampled after the 50 ms the line needs to take in the XOFF, so bytes already in flight are
    // counted.
    const std::size_t held = peer.receivedCount();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(peer.receivedCount(), held);
    // The pause came before the end of the program, so the hold really stopped output.
    EXPECT_LT(held, program.size());
    ASSERT_TRUE(peer.send("\x11"));
    // The join shows the XON released the worker. The full program then arrives with no byte lost
    // or doubled.
    worker.join();
    ASSERT_TRUE(peer.waitForBytes(program.size(), 2000ms));
    EXPECT_TRUE(peer.received() == program);
}

// A stop ends a send blocked by the machine's XOFF, without a message. (How soon:
// bench_transfer's BM_TransferCancel.)
TEST(TransferSend, AStopWhileTheMachineHoldsXoffEndsTheSendWithoutAMessage)
{
    MachinePeer peer;
    const std::string program = lines(10);
    RecordingMonitor monitor;
    RecordingPrompt prompt;
    CSerialComm comm(program, &monitor, prompt, false, 0);
    auto settings = plainLineTo(peer);
    settings.flowControl = 1;
    EXPECT_TRUE(comm.Initial(settings, false, false, false));
    holdWithXoff(peer);
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        comm.WriteData();
        ended = true;
    });
    // One line has been counted, and its write is now stuck behind the XOFF.
    EXPECT_TRUE(eventually([&] { return comm.linesDone() == 1; }));
    std::this_thread::sleep_for(50ms);  // the write is blocked now
    EXPECT_FALSE(ended.load());

    comm.StopSendOrReceive();
    // Wait until the worker reports that WriteData has returned, up to the test suite's hang
    // bound.
    const bool stopped = eventually([&] { return ended.load(); }, testsupport::kHangBound);
    if (!stopped) {
        peer.hangUp();  // ends the send that the stop did not, so that the test ends
    }
    worker.join();
    ASSERT_TRUE(stopped) << "the send went on after the stop";
    EXPECT_TRUE(prompt.texts().empty());
    // A stopped send is not whole, leaves the row's status empty and leaves no transfer counted as
    // running.
    EXPECT_FALSE(comm.sentWhole());
    EXPECT_EQ(monitor.current(transfer::StatusColumn), "");
    EXPECT_EQ(CSerialComm::GetRunningTransferCount(), 0);
    // The abandoned line was flushed: an XON now brings nothing.
    EXPECT_TRUE(peer.send("\x11"));
    EXPECT_FALSE(peer.waitForBytes(1, 100ms));
}

// Modem lines as a machine on DTR/DSR flow control holds them.
class FakeLineSignals final : public platform::serial::ILineSignals {
public:
    // Records the level and always reports success, so Initial sees a working DTR.
    bool setDtr(bool on) override
    {
        dtr = on;
        return true;
    }
    // The transfer reads DSR from here; the test flips dataSetReady while WriteData waits on the
    // worker.
    std::optional<bool> dsr() const override { return dataSetReady.load(); }

    // Atomic because the transfer writes it and the test thread reads it.
    std::atomic<bool> dtr {false};
    std::atomic<bool> dataSetReady {false};
};

TEST(TransferSend, DtrDsrFlowHoldsTheLinesWhileTheMachineDropsDsr)
{
    MachinePeer peer;
    const std::string program = lines(3);
    RecordingPrompt prompt;
    CSerialComm comm(program, nullptr, prompt, false, 0);
    auto owned = std::make_unique<FakeLineSignals>();
    // The reference is taken before ownership moves into comm, so the test can still drive the
    // fake.
    FakeLineSignals& line = *owned;
    comm.SetLineSignals(std::move(owned));
    auto settings = plainLineTo(peer);
    settings.flowControl = 3;
    // flowControl 3 is the DTR/DSR mode these two tests exercise.
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    // Initial raised DTR.
    EXPECT_TRUE(line.dtr);

    std::thread worker([&] { comm.WriteData(); });
    // While DSR is low, nothing leaves within 200 ms.
    EXPECT_FALSE(peer.waitForBytes(1, 200ms));
    // Raising DSR releases the send; the join then shows WriteData returned.
    line.dataSetReady = true;
    worker.join();
    ASSERT_TRUE(peer.waitForBytes(program.size(), 1000ms));
    EXPECT_TRUE(peer.received() == program);
}

TEST(TransferSend, DtrDsrFlowOnALineWithoutModemLinesSendsAtOnce)
{
    MachinePeer peer;  // a pseudo-terminal has no modem lines
    const std::string program = lines(3);
    const auto result = sendTo(peer, program, [](CommSettings& s) { s.flowControl = 3; }, program.size());
    EXPECT_EQ(result.wire, program);
}

// The one message of a send that ended before the whole program went out.
std::string cutShortMessage(const MachinePeer& peer, std::string_view sentOfTotal)
{
    // Port path, cut-short text, "sent/total" and the lines unit, joined with nothing between
    // them.
    return peer.portPath() + transfer::texts::kSendCutShort + std::string(sentOfTotal) + transfer::texts::kLinesUnit;
}

TEST(TransferSend, ASendTimeoutNeverEndsEarlyAndNamesTheLinesSent)
{
    MachinePeer peer;
    const std::string program = lines(10);
    RecordingPrompt prompt;
    RecordingMonitor monitor;
    CSerialComm comm(program, &monitor, prompt, false, 0);
    auto settings = plainLineTo(peer);
    settings.flowControl = 1;
    settings.sendTimeoutMs = 1000;
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    holdWithXoff(peer);
    const auto start = std::chrono::steady_clock::now();
    // The line is held by XOFF, so only the 1000 ms send timeout can end WriteData.
    comm.WriteData();
    const auto took = std::chrono::steady_clock::now() - start;
    // At least the full timeout, and well under three times it.
    EXPECT_GE(took, 1000ms);
    EXPECT_LT(took, 3000ms);
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{cutShortMessage(peer, "0/10")});
    EXPECT_EQ(comm.linesDone(), 0u) << "the count ends where the message says, not at the line that did not leave";
    EXPECT_FALSE(comm.sentWhole());
    // The row still resets as after a whole program.
    EXPECT_EQ(monitor.current(transfer::StatusColumn), "");
    EXPECT_EQ(monitor.current(transfer::ProgressColumn), "");
}

TEST(TransferSend, AMachineThatNeverSendsXonOrHangsUpEndsTheSendWithAMessage)
{
    {
        MachinePeer peer;
        RecordingPrompt prompt;
        const std::string program = lines(3);
        CSerialComm comm(program, nullptr, prompt, false, 0);
        auto settings = plainLineTo(peer);
        settings.waitXon = true;
        ASSERT_TRUE(comm.Initial(settings, false, false, false));
        // The garbage holds an XOFF but no XON. The hang-up after 100 ms is what ends the wait,
        // with 0 of 3 lines sent.
        peer.play({PeerStep::send("garbage\x13"), PeerStep::pause(100), PeerStep::hangUp()});
        comm.WriteData();
        EXPECT_EQ(comm.linesDone(), 0u);
        EXPECT_EQ(prompt.texts(), std::vector<std::string>{cutShortMessage(peer, "0/3")});
    }
    {
        MachinePeer peer(9600);  // slow enough to hang up in the middle
        RecordingPrompt prompt;
        // About 22890 bytes, far beyond the 100 the machine reads before hanging up.
        const std::string program = lines(2000);
        CSerialComm comm(program, nullptr, prompt, false, 0);
        ASSERT_TRUE(comm.Initial(plainLineTo(peer), false, false, false));
        peer.play({PeerStep::waitForBytes(100), PeerStep::hangUp()});
        comm.WriteData();
        EXPECT_LT(comm.linesDone(), 2000u);
        EXPECT_FALSE(comm.sentWhole());
        // The message names the lines the count ends at.
        EXPECT_EQ(prompt.texts(),
                  std::vector<std::string>{cutShortMessage(peer, std::to_string(comm.linesDone()) + "/2000")});
    }
}

}  // namespace
