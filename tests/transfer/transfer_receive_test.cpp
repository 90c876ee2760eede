// Receiving a program from a machine on a pseudo-terminal, and programs of every byte
// value both ways.

#include "transfer/serial_comm.h"

#include "machine_peer.h"
#include "recording_monitor.h"
#include "support/recording_prompt.h"
#include "transfer_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::RecordingPrompt;
using transfer::CommSettings;
using transfertest::MachinePeer;
using transfertest::PeerStep;
using transfertest::plainLineTo;

// What one reception produced: the text GetData returns, every message the prompt recorded, and
// how long ReadData blocked.
struct Reception {
    std::string text;
    std::vector<std::string> messages;
    // Timed from after the script starts to ReadData's return; only the timing tests bound it.
    std::chrono::steady_clock::duration took;
};

// Receives from a machine that plays script, with the plain line changed by adjust.
Reception receiveFrom(MachinePeer& peer, std::vector<PeerStep> script, const std::function<void(CommSettings&)>& adjust)
{
    RecordingPrompt prompt;
    // Built with no program and no monitor; the recording prompt lets each test demand that no
    // message appeared.
    CSerialComm comm({}, nullptr, prompt, false, 0);
    auto settings = plainLineTo(peer);
    // adjust runs before Initial, so the line opens with the test's filters and timeouts already
    // set.
    adjust(settings);
    // EXPECT rather than ASSERT, so a failed open still returns a Reception for the caller to
    // check.
    EXPECT_TRUE(comm.Initial(settings, false, false, false));
    // The script starts only after Initial has opened the line, so the machine's bytes reach a
    // configured port.
    peer.play(std::move(script));
    const auto start = std::chrono::steady_clock::now();
    // Blocks until the reception ends, which in these tests is by hang-up, end character or
    // receive timeout.
    comm.ReadData();
    const auto took = std::chrono::steady_clock::now() - start;
    return {comm.GetData(), prompt.texts(), took};
}

// A machine that sends text, waits until the transfer has read it and hangs up.
std::vector<PeerStep> sendsThenHangsUp(std::string_view text)
{
    // Waiting until the transfer has taken every byte before hanging up keeps the hang-up from
    // cutting the text short, so the expected text can be exact.
    return {PeerStep::send(text), PeerStep::waitUntilTaken(), PeerStep::hangUp()};
}

// With sendXon the transfer writes one XON to the machine, and the script waits for that byte
// before sending. Reception starts at the first '%', so the junk is dropped. Empty and spaces-only
// lines are deleted. The second '%' ends the reception, so "tail" never arrives in the text.
TEST(TransferReceive, BeginEndAndBlankLinesAfterAnXonToTheMachine)
{
    MachinePeer peer;
    const auto received = receiveFrom(
        peer, {PeerStep::waitForBytes(1), PeerStep::send("junk%\r\nG00\r\n\r\n  \r\nX1\r\n%tail")},
        [](CommSettings& s) {
            s.receiveBeginChar = '%';
            s.receiveEndChar = '%';
            s.deleteBlankLines = true;
            s.sendXon = true;
        });
    // Exactly one byte went out: the XON, and nothing after it.
    EXPECT_EQ(peer.received(), "\x11");
    EXPECT_EQ(received.text, "%\r\nG00\r\nX1\r\n%");
    // Worked count: "%\r\n" is 3, "G00\r\n" is 5, "X1\r\n" is 4 and the closing "%" is 1, which
    // makes 13.
    EXPECT_EQ(received.text.size(), 13u);
    EXPECT_TRUE(received.messages.empty());
}

TEST(TransferReceive, FiltersShapeTheReceivedText)
{
    struct Case {
        const char* name;
        std::function<void(CommSettings&)> adjust;
        std::string sent;
        std::string kept;
    };
    // Worked example for "end character without a begin": reception ends at the '%' and keeps it,
    // so "\r\nG1\r\n" after it is lost.
    const Case cases[] = {
        {"end character without a begin", [](CommSettings& s) { s.receiveEndChar = '%'; }, "G0\r\n%\r\nG1\r\n",
         "G0\r\n%"},
        {"blank lines with LF ends", [](CommSettings& s) { s.deleteBlankLines = true; }, "G00\n\n  \nX1\n",
         "G00\nX1\n"},
        {"a one-character line is not blank", [](CommSettings& s) { s.deleteBlankLines = true; }, "%\n\nG0\n%\n",
         "%\nG0\n%\n"},
        {"deleted characters", [](CommSettings& s) { s.deleteChars = " ;"; }, "G0 X1;\r\n", "G0X1\r\n"},
        {"a begin character in the delete set starts but is not kept",
         [](CommSettings& s) {
             // '%' still starts the reception but is itself deleted. The second '%' is deleted
             // too, because no end character is set, and its line end stays. That gives
             // "\r\nG0\r\n\r\n".
             s.receiveBeginChar = '%';
             s.deleteChars = "%";
         },
         "xx%\r\nG0\r\n%\r\n", "\r\nG0\r\n\r\n"},
        {"NUL bytes dropped", [](CommSettings& s) { s.ignoreNull = true; }, std::string("G\0\0" "0\r\n", 6), "G0\r\n"},
        {"an unfinished blank last line is kept", [](CommSettings& s) { s.deleteBlankLines = true; }, "G0\r\n  ",
         "G0\r\n  "},
        {"a hang-up in the middle of a line keeps it", [](CommSettings&) {}, "G0\r\nG1X", "G0\r\nG1X"},
    };
    // Each case gets a fresh peer, because the previous one hung up.
    for (const auto& c : cases) {
        MachinePeer peer;
        const auto received = receiveFrom(peer, sendsThenHangsUp(c.sent), c.adjust);
        EXPECT_EQ(received.text, c.kept) << c.name;
        EXPECT_TRUE(received.messages.empty()) << c.name;
    }
}

TEST(TransferReceive, TheReceiveTimeoutKeepsWhatCameBeforeTheGap)
{
    MachinePeer peer;
    // There is no hang-up after "X\r\n". Only the 1000 ms silence during the 2000 ms pause can end
    // ReadData, so "X\r\n" arrives too late to be kept.
    const auto received = receiveFrom(peer, {PeerStep::send("G0\r\nG1"), PeerStep::pause(2000), PeerStep::send("X\r\n")},
                                      [](CommSettings& s) { s.receiveTimeoutMs = 1000; });
    EXPECT_EQ(received.text, "G0\r\nG1");
    EXPECT_GE(received.took, 1000ms);
    EXPECT_LT(received.took, 3000ms);
    EXPECT_TRUE(received.messages.empty());
}

TEST(TransferReceive, TheStartXonPassesAnXoffTheMachineHolds)
{
    MachinePeer peer;
    std::string program;
    // Grows the program until it is at least 1 MiB (1 << 20 = 1048576 bytes), so it cannot fit in
    // one read.
    for (int i = 0; program.size() < (1u << 20); ++i) {
        program += "G01X" + std::to_string(i) + "Y0\r\n";
    }
    RecordingPrompt prompt;
    CSerialComm comm({}, nullptr, prompt, false, 0);
    auto settings = plainLineTo(peer);
    settings.flowControl = 1;
    settings.waitXon = false;
    settings.sendXon = true;
    settings.receiveTimeoutMs = 500;
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    // The XOFF reaches the configured line before the receive starts, so it holds.
    ASSERT_TRUE(peer.send("\x13"));
    std::this_thread::sleep_for(50ms);
    // No hang-up is scripted. The 500 ms receive timeout after the last byte is what ends
    // ReadData.
    peer.play({PeerStep::send(program)});

    std::atomic<bool> ended{false};
    // ReadData runs on a worker thread, so a reception that never ends shows up as a failed wait
    // rather than a hung test.
    std::thread worker([&] {
        comm.ReadData();
        ended = true;
    });
    const bool endedByItself = transfertest::eventually([&] { return ended.load(); }, 20s);
    if (!endedByItself) {
        comm.StopSendOrReceive();  // keeps a failing test from hanging
    }
    worker.join();
    EXPECT_TRUE(endedByItself);
    // The receive's opening XON reached the machine even though the line was held by the XOFF sent
    // before the receive began.
    EXPECT_TRUE(peer.waitForText("\x11", 1000ms));
    EXPECT_EQ(comm.GetData(), program);
    EXPECT_TRUE(prompt.texts().empty());
}

std::string randomProgram(std::size_t size, unsigned seed)
{
    // Seeded, so each seed gives the same bytes on every run; the last byte is forced to LF.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(size, '\0');
    for (auto& c : text) {
        c = static_cast<char>(byte(random));
    }
    text.back() = '\n';
    return text;
}

// Eight data bits, no parity, no flow control and no filter: the line carries bytes.
void transparent(CommSettings& s)
{
    s.dataBitIndex = 4;
    s.parityIndex = 0;
    s.flowControl = 0;
    // Random text holds NUL bytes, and these must be kept, not dropped.
    s.ignoreNull = false;
}

TEST(TransferBytes, EveryByteValueIsSentUnchanged)
{
    MachinePeer peer;
    const std::string program = randomProgram(1 << 20, 7);
    RecordingPrompt prompt;
    CSerialComm comm(program, nullptr, prompt, false, 0);
    auto settings = plainLineTo(peer);
    transparent(settings);
    ASSERT_TRUE(comm.Initial(settings, false, false, false));
    comm.WriteData();
    ASSERT_TRUE(peer.waitForBytes(program.size(), 10s));
    // Compared with == inside EXPECT_TRUE, so a failure does not print two 1 MiB strings.
    EXPECT_TRUE(peer.received() == program);
    EXPECT_TRUE(prompt.texts().empty());
}

TEST(TransferBytes, EveryByteValueIsReceivedUnchanged)
{
    MachinePeer peer;
    const std::string program = randomProgram(1 << 20, 11);
    const auto received = receiveFrom(peer, sendsThenHangsUp(program), transparent);
    // The sizes are compared first, which gives a readable mismatch before the bulk comparison.
    EXPECT_EQ(received.text.size(), program.size());
    EXPECT_TRUE(received.text == program);
}

TEST(TransferReceive, GarbageFromTheMachineNeverHangsTheReception)
{
    struct Case {
        const char* name;
        std::function<void(CommSettings&)> adjust;
    };
    const Case cases[] = {
        {"no filter", [](CommSettings&) {}},
        {"every filter",
         [](CommSettings& s) {
             s.receiveBeginChar = '%';
             s.receiveEndChar = 'M';
             // Deletes XON, XOFF and space. Random bytes also hit '%' and 'M', so what is kept
             // cannot be predicted, and only bounds are checked.
             s.deleteChars = "\x11\x13 ";
             s.deleteBlankLines = true;
             s.ignoreNull = true;
         }},
        {"a timeout", [](CommSettings& s) { s.receiveTimeoutMs = 1000; }},
    };
    for (const auto& c : cases) {
        MachinePeer peer;
        const std::string flood = randomProgram(300'000, 3);
        std::vector<PeerStep> script;
        // 300000 bytes go out in ten sends of 30000 each.
        for (std::size_t at = 0; at < flood.size(); at += 30'000) {
            script.push_back(PeerStep::send(std::string_view(flood).substr(at, 30'000)));
        }
        script.push_back(PeerStep::waitUntilTaken());
        script.push_back(PeerStep::hangUp());
        const auto received = receiveFrom(peer, std::move(script), c.adjust);
        // The text can only shrink through the filters. The checks here are that it never grows,
        // that the reception ends within 5 s, and that no message appeared.
        EXPECT_LE(received.text.size(), flood.size()) << c.name;
        EXPECT_LT(received.took, 5s) << c.name;
        EXPECT_TRUE(received.messages.empty()) << c.name;
    }
}

}  // namespace
