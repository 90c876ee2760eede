// A program that sends and receives NC programs through libcommunicate.so and nothing
// else of the tree, against a machine on a pseudo-terminal. The library reads
// Config/CommConfig.ini beside the executable: each test writes the file there afresh and
// removes it again.

#include "transfer/serial_comm.h"

#include "machine_peer.h"
#include "support/hang_bound.h"
#include "support/recording_prompt.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using transfertest::MachinePeer;
using transfertest::PeerStep;

// The library looks for its settings beside the running executable, so the folder is found from
// /proc/self/exe and not from the working directory.
std::filesystem::path configFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Config"; }

// The default flow keys for machineSection; a test that needs XON handling passes its own three
// keys in their place.
constexpr std::string_view kNoFlowControl = "TypeControl=0\r\nWaitXon=0\r\nSendXon=0\r\n";

// An 8N1 line (by default without flow control or waits), then the test's own keys.
std::string machineSection(const MachinePeer& peer, std::string_view keys, std::string_view flow = kNoFlowControl)
{
    // The section is always named Mill, the name each test passes to Initial; only the port comes
    // from the peer, and the flow keys and then the test's keys follow.
    std::string section = "[Mill]\r\nPortName=" + peer.portPath() + "\r\nBaudrate=11\r\nParity=0\r\nDataBit=4\r\n"
                          "StopBit=0\r\n";
    section += flow;
    section += keys;
    return section;
}

// The bytes the line holds that nobody has read.
int waitingInput(const std::string& port)
{
    // Opening non-blocking makes the call return at once even with nothing on the line; FIONREAD
    // then gives the count of unread bytes.
    const int fd = ::open(port.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    int waiting = -1;
    if (fd >= 0) {
        ::ioctl(fd, FIONREAD, &waiting);
        ::close(fd);
    }
    // Stays -1 when the port cannot be opened, so a failed look never reads as an empty line.
    return waiting;
}

// The client's list row and edit: every cell written, in order, and every repaint among them.
class ClientList final : public transfer::ITransferMonitor {
public:
    struct Event {
        int column;  // -1: a repaint
        std::string text;
    };
    // Every cell write is kept, not just the last one, so a column's history shows the texts set
    // at the start and at the end as well; the row is not recorded.
    void setCellText(int, int column, std::string_view text) override
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back({column, std::string(text)});
    }
    void repaintList() override
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back({-1, {}});
    }
    // The echo members do nothing, because these tests look only at the list cells and the
    // repaints.
    void clearEcho() override {}
    void appendEcho(std::string_view) override {}
    void keepLastOfEcho(std::size_t) override {}
    bool echoInUse() const override { return false; }
    void setEchoInUse(bool) override {}

    // Returns a copy taken under the lock, so a caller can walk it while the transfer may still be
    // adding events.
    std::vector<Event> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // Filters the history to one column, in write order; passing -1 gives one empty text per
    // repaint.
    std::vector<std::string> column(int column) const
    {
        std::vector<std::string> texts;
        for (const Event& event : events()) {
            if (event.column == column) {
                texts.push_back(event.text);
            }
        }
        return texts;
    }
    // The latest text of a column, or an empty string if the column was never written.
    std::string current(int column) const
    {
        const auto texts = this->column(column);
        return texts.empty() ? std::string() : texts.back();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

// Counts the transfer's polls: each one is followed by a look at the pause switch before
// the port is read again.
class PollCount final : public transfer::ITransferProgress {
public:
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t) override {}
    // The transfer calls this on each poll; it only counts and never asks to cancel.
    bool cancelled() const override
    {
        ++polls;
        return false;
    }
    void transferStatus(const transfer::TransferStatus&) override {}
    // Atomic because the transfer's thread increments it while the test thread reads it; mutable
    // because cancelled() is const.
    mutable std::atomic<int> polls{0};
};

// Checks the condition on the calling thread every 2 ms and returns false once the hang bound has
// passed; it runs no event loop.
bool waitFor(const std::function<bool()>& holds)
{
    const auto end = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Formats a time as the local HH:MM expected in the start-time column; the 8-byte buffer holds
// those five characters and the terminator.
std::string clockText(std::time_t time)
{
    std::tm local {};
    localtime_r(&time, &local);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

class CommunicateClient : public ::testing::Test {
protected:
    // Creates the Config folder that writeSettings fills; TearDown removes it, so no test sees
    // another's settings.
    void SetUp() override { std::filesystem::create_directories(configFolder()); }
    void TearDown() override
    {
        std::filesystem::remove_all(configFolder());
        // Restores the default zone after nineOClockHere; tzset must follow, or localtime_r would
        // go on using the test zone.
        unsetenv("TZ");
        tzset();
    }
    void writeSettings(std::string_view bytes)
    {
        std::ofstream(configFolder() / "CommConfig.ini", std::ios::binary) << bytes;
    }
    // A zone where it is nine o'clock now, so that the start time needs its leading zero.
    void nineOClockHere()
    {
        const std::time_t now = std::time(nullptr);
        std::tm utc {};
        gmtime_r(&now, &utc);
        // The hours to add to UTC to make the local hour 9. For example, 14 UTC gives (9 - 14 +
        // 24) % 24 = 19 and TZ QRL-19, while 3 UTC gives 6 and TZ QRL-6.
        const int hoursEast = (9 - utc.tm_hour + 24) % 24;
        // A POSIX zone counts hours west.
        setenv("TZ", ("QRL" + std::to_string(-hoursEast)).c_str(), 1);
        tzset();
    }
    testsupport::RecordingPrompt prompt;
};

TEST_F(CommunicateClient, RowsShowTheLibrarysTextsAndAFinishedRowKeepsItsProgramAndLines)
{
    nineOClockHere();
    struct Case {
        bool send;
        const char* status;
        const char* progress;
    };
    // The same three-line program is sent once and received once; the expected progress is 3/3 for
    // the send and 2 for the reception.
    for (const Case c : {Case{true, "传送中…", "3/3"}, Case{false, "接收中…", "2"}}) {
        SCOPED_TRACE(c.status);
        MachinePeer peer;
        writeSettings(machineSection(peer, "ReceiveBeginChar=%\r\nReceiveEndChar=%\r\n"));
        const std::string program = "%\r\nG0X1\r\n%\r\n";
        ClientList list;
        // The send gets the program as its data, and the reception gets an empty view to fill.
        CSerialComm comm(c.send ? program : std::string_view(), &list, prompt, false, 4);
        ASSERT_TRUE(comm.Initial("Mill"));
        comm.SetNameOfProcedure("O1.nc");
        // The clock is read on both sides of the transfer, so the check on times[1] still passes
        // if the minute changes during it.
        const std::time_t before = std::time(nullptr);
        if (c.send) {
            comm.WriteData();
            EXPECT_TRUE(peer.waitForText(program, testsupport::kHangBound));
        } else {
            peer.play({PeerStep::send(program)});
            comm.ReadData();
            // The reception stops at the closing '%' and keeps it, so the CR LF the peer sends
            // after it is not in the data.
            EXPECT_EQ(comm.GetData(), "%\r\nG0X1\r\n%");
        }
        const std::time_t after = std::time(nullptr);

        // Status is cleared at the start, set while transferring and cleared again at the end,
        // which makes three writes.
        EXPECT_EQ(list.column(transfer::StatusColumn), (std::vector<std::string>{"", c.status, ""}));
        const auto times = list.column(transfer::StartTimeColumn);
        ASSERT_EQ(times.size(), 3u);
        EXPECT_TRUE(times[1] == clockText(before) || times[1] == clockText(after)) << times[1];
        // The zone makes the hour 9, so a missing leading zero would give four characters and not
        // five.
        EXPECT_EQ(times[1].size(), 5u) << "two-digit hour";
        EXPECT_EQ(times[2], "") << "cleared at the end";
        EXPECT_EQ(list.current(transfer::ProgramColumn), "O1.nc");
        EXPECT_EQ(list.current(transfer::ProgressColumn), c.progress);
        // No repaint follows a progress text; the end repaints once.
        const auto events = list.events();
        // Exactly one repaint happens, and it is the very last event.
        EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.column == -1; }), 1);
        EXPECT_EQ(events.back().column, -1);
        EXPECT_TRUE(prompt.texts().empty());
    }
}

TEST_F(CommunicateClient, AnXonCharacterAbove255IsItsLowByte)
{
    MachinePeer peer;
    // With WaitXon set, WriteData holds the program until the configured XON arrives.
    writeSettings(machineSection(peer, "XonChar=300\r\n", "TypeControl=1\r\nWaitXon=1\r\nSendXon=0\r\n"));
    const std::string program = "G0X1\r\nG1Y2\r\n";
    CSerialComm comm(program, nullptr, prompt, false, 0);
    ASSERT_TRUE(comm.Initial("Mill"));
    // WriteData blocks while it waits for XON, so it runs on a thread of its own while the test
    // drives the peer.
    auto sent = std::async(std::launch::async, [&] { comm.WriteData(); });

    // The usual XON, 0x11: the library reads it off the line but must not start on it.
    ASSERT_TRUE(peer.send("\x11"));
    ASSERT_TRUE(peer.waitUntilTaken(testsupport::kHangBound));
    EXPECT_FALSE(peer.waitForBytes(1, 300ms)) << "started on 0x11";
    // Only the low byte of 300 counts: 300 - 256 = 44, which is 0x2c.
    ASSERT_TRUE(peer.send("\x2c"));
    EXPECT_TRUE(peer.waitForText(program, testsupport::kHangBound));
    ASSERT_EQ(sent.wait_for(testsupport::kHangBound), std::future_status::ready);
    EXPECT_EQ(peer.received(), program);
    EXPECT_TRUE(prompt.texts().empty());
}

TEST_F(CommunicateClient, AnyNonZeroIgnoreSpaceLineDropsBlankLines)
{
    MachinePeer peer;
    writeSettings(machineSection(peer, "IgnoreSpaceLine=2\r\n"));
    // The empty line and the line of two spaces are both dropped, although the key's value is 2
    // and not 1.
    CSerialComm comm("G0\r\n\r\n  \r\nG1\r\n", nullptr, prompt, false, 0);
    ASSERT_TRUE(comm.Initial("Mill"));
    comm.WriteData();
    EXPECT_TRUE(peer.waitForText("G0\r\nG1\r\n", testsupport::kHangBound));
    EXPECT_EQ(peer.received(), "G0\r\nG1\r\n");
}

TEST_F(CommunicateClient, WithoutAReceiveTimeoutOnlyTheEndCharacterEndsTheReception)
{
    MachinePeer peer;
    writeSettings(machineSection(peer, "ReceiveBeginChar=%\r\nReceiveEndChar=%\r\n"));
    // No timeout key is written, so only the end character can stop ReadData.
    CSerialComm comm({}, nullptr, prompt, false, 0);
    ASSERT_TRUE(comm.Initial("Mill"));
    // Longer than the five seconds the program waits for a machine without the key.
    peer.play({PeerStep::send("%\r\nG0\r\n"), PeerStep::pause(7000), PeerStep::send("G1\r\n%\r\nafter")});
    comm.ReadData();
    // The text sent after the closing '%' is left out.
    EXPECT_EQ(comm.GetData(), "%\r\nG0\r\nG1\r\n%");
    EXPECT_TRUE(prompt.texts().empty());
}

TEST_F(CommunicateClient, PauseReadLeavesTheBytesInThePortUntilItIsCalledAgain)
{
    MachinePeer peer;
    writeSettings(machineSection(peer, "ReceiveBeginChar=%\r\nReceiveEndChar=%\r\n"));
    CSerialComm comm({}, nullptr, prompt, false, 0);
    ASSERT_TRUE(comm.Initial("Mill"));
    PollCount polls;
    comm.SetProgress(&polls);
    // ReadData runs until the closing '%', so it runs on a thread of its own while the test pauses
    // and resumes it.
    auto received = std::async(std::launch::async, [&] { comm.ReadData(); });

    ASSERT_TRUE(peer.send("%\r\nG0\r\n"));
    // Two lines done ("%" and "G0") means the reader is past the begin character before the pause.
    ASSERT_TRUE(waitFor([&] { return comm.linesDone() == 2; }));
    comm.PauseRead();
    const int pollsAtPause = polls.polls;
    // At least two polls after the pause, so the reader has looked at the pause switch before more
    // bytes arrive.
    ASSERT_TRUE(waitFor([&] { return polls.polls > pollsAtPause + 1; }));
    ASSERT_TRUE(peer.send("G1\r\nG2\r\n%\r\n"));
    EXPECT_FALSE(peer.waitUntilTaken(300ms)) << "read while paused";
    // G1, G2 and the closing '%' line, each with its CR LF, are still waiting in the port: 4 + 4 +
    // 3 = 11 bytes.
    EXPECT_EQ(waitingInput(peer.portPath()), 11);
    EXPECT_EQ(comm.linesDone(), 2u);

    // The second call resumes the read, which then takes the waiting bytes and finishes.
    comm.PauseRead();
    ASSERT_EQ(received.wait_for(testsupport::kHangBound), std::future_status::ready);
    EXPECT_EQ(comm.GetData(), "%\r\nG0\r\nG1\r\nG2\r\n%");
}

// The line here comes only from the setters; no CommConfig.ini is written.
TEST_F(CommunicateClient, ADefaultObjectIsConfiguredBySettersAndOpensAPort)
{
    MachinePeer peer;
    CSerialComm comm;
    ASSERT_TRUE(comm.SetBaudRate(11));
    ASSERT_TRUE(comm.SetParity(0));
    ASSERT_TRUE(comm.SetByteSize(4));
    ASSERT_TRUE(comm.SetStopBits(1));
    comm.SetTypeOfFlowContol(1);
    comm.SetXonChar(21);
    comm.SetXoffChare(23);
    comm.SetWaitXon(false);
    ASSERT_TRUE(comm.OpenPort(peer.portPath()));
    termios line {};
    const int fd = ::open(peer.portPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_EQ(tcgetattr(fd, &line), 0);
    ::close(fd);
    // SetStopBits(1) appears as the two-stop-bit flag, and the XON and XOFF setters become the
    // terminal's start and stop characters.
    EXPECT_NE(line.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(line.c_cc[VSTART], 21);
    EXPECT_EQ(line.c_cc[VSTOP], 23);

    // Its messages have nowhere to go but standard error.
    CSerialComm second;
    testing::internal::CaptureStderr();
    // The first object still holds the port open, so this open fails.
    EXPECT_FALSE(second.OpenPort(peer.portPath()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "串口不存在或正在使用!\n");
}

TEST_F(CommunicateClient, TheLibraryOffersPauseReadAndCountsNoRunningTransfers)
{
    // Looks up the mangled names of CSerialComm::PauseRead and
    // CSerialComm::GetRunningTransferCount among the loaded symbols: the first must be exported
    // and the second must not.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "_ZN11CSerialComm9PauseReadEv"), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_ZN11CSerialComm23GetRunningTransferCountEv"), nullptr);
}

}  // namespace
