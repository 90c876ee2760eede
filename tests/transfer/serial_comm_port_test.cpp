/*
 * Checks how CSerialComm and the platform serial layer set up a pseudo-terminal line. Most tests
 * open a MachinePeer, drive CSerialComm through its index setters or an INI file, then read the
 * line back through a second descriptor with lineStateOf and compare the termios flags and the
 * baud rate. Others check the termios builder on its own, read timeouts on a silent line, one
 * owner per port, prompts on bad settings, and which symbols the shared library exports.
 * RecordingPrompt collects each operator message, so each test can assert exactly which texts
 * appeared.
 */
#include "transfer/serial_comm.h"

#include "machine_peer.h"
#include "platform/app_paths.h"
#include "platform/serial/custom_baud.h"
#include "platform/serial/line_termios.h"
#include "platform/serial/serial_port.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace {

using testsupport::RecordingPrompt;
using transfertest::MachinePeer;

// The line settings as the driver holds them, read through a second descriptor.
struct LineState {
    termios tio {};
    std::uint32_t baud = 0;
};

// Opens the port a second time, without taking it as controlling terminal and without blocking, so
// the check sees what the driver kept rather than what CSerialComm asked for. A missing rate from
// readBaudRate reads as 0.
LineState lineStateOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    LineState state;
    EXPECT_GE(fd, 0);
    EXPECT_EQ(tcgetattr(fd, &state.tio), 0);
    state.baud = platform::serial::readBaudRate(fd).value_or(0);
    ::close(fd);
    return state;
}

TEST(SerialCommPort, OpenPortSetsTheLineAsTheSettingsSay)
{
    struct Case {
        int baud, parity, dataBits, stopBits, flow;
        std::uint32_t expectedBaud;
        tcflag_t cflagSet, cflagClear;
    };
    // Each row gives setter indices and what the line must then show. The first row, baud index
    // 13, expects 256000 with flow 1 (XON/XOFF) and no RTS/CTS. The fourth row, flow 2, expects
    // CRTSCTS to be set.
    const Case cases[] = {
        {13, 0, 4, 0, 1, 256000, CS8, PARENB | CSTOPB | CRTSCTS},
        {5, 1, 3, 0, 1, 9600, CS7 | PARENB, PARODD | CMSPAR | CSTOPB},
        {11, 2, 4, 1, 0, 115200, CS8 | PARENB | PARODD | CSTOPB, CMSPAR},
        {6, 3, 2, 0, 2, 14400, CS6 | PARENB | PARODD | CMSPAR | CRTSCTS, CSTOPB},
        {9, 4, 1, 0, 0, 56000, CS5 | PARENB | CMSPAR, PARODD},
        {12, 0, 4, 0, 0, 128000, CS8, PARENB},
    };
    for (const auto& c : cases) {
        MachinePeer peer;
        RecordingPrompt prompt;
        CSerialComm comm({}, nullptr, prompt, false, 0);
        ASSERT_TRUE(comm.SetBaudRate(c.baud));
        ASSERT_TRUE(comm.SetParity(c.parity));
        ASSERT_TRUE(comm.SetByteSize(c.dataBits));
        ASSERT_TRUE(comm.SetStopBits(c.stopBits));
        comm.SetTypeOfFlowContol(c.flow);
        // XON 21 and XOFF 23 are set on every row but checked only where flow is 1.
        // SetWaitXon(false) keeps IXON, which the XON-wait test below expects to be cleared.
        comm.SetXonChar(21);
        comm.SetXoffChare(23);
        comm.SetWaitXon(false);
        ASSERT_TRUE(comm.OpenPort(peer.portPath())) << c.expectedBaud;

        const auto state = lineStateOf(peer.portPath());
        EXPECT_EQ(state.baud, c.expectedBaud);
        // A pseudo-terminal keeps CS8 without parity whatever it is told; the rest holds.
        const tcflag_t kept = PARODD | CMSPAR | CSTOPB | CRTSCTS;
        // Only the kept bits are compared, so CS bits and PARENB, which the pseudo-terminal
        // overrides, cannot fail the row. The frame bits themselves are checked on the termios
        // builder in the next test.
        EXPECT_EQ(state.tio.c_cflag & kept, c.cflagSet & kept) << c.expectedBaud;
        EXPECT_EQ(state.tio.c_cflag & c.cflagClear & kept, 0u);
        // Flow index 1 alone must set both IXON and IXOFF; indices 0 and 2 must leave both off.
        const bool xonXoff = c.flow == 1;
        EXPECT_EQ((state.tio.c_iflag & IXON) != 0, xonXoff);
        EXPECT_EQ((state.tio.c_iflag & IXOFF) != 0, xonXoff);
        if (xonXoff) {
            EXPECT_EQ(state.tio.c_cc[VSTART], 21);
            EXPECT_EQ(state.tio.c_cc[VSTOP], 23);
        }
        // The line must be raw, with no canonical line editing, no echo and no signal characters,
        // so bytes pass unchanged and unheld.
        EXPECT_EQ(state.tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
        // Every row must open without any operator message.
        EXPECT_TRUE(prompt.texts().empty());
    }
}

TEST(SerialCommPort, TheFrameIsTheOneTheSettingsName)
{
    using platform::serial::Parity;
    struct Case {
        int dataBits;
        Parity parity;
        int stopBits;
        tcflag_t cflag;
        tcflag_t iflag;
    };
    const Case cases[] = {
        {7, Parity::Even, 1, CS7 | PARENB, INPCK},
        {8, Parity::None, 1, CS8, 0},
        {8, Parity::Odd, 2, CS8 | PARENB | PARODD | CSTOPB, INPCK},
        {6, Parity::Mark, 1, CS6 | PARENB | PARODD | CMSPAR, INPCK},
        {5, Parity::Space, 2, CS5 | PARENB | CMSPAR | CSTOPB, INPCK},
    };
    for (const auto& c : cases) {
        platform::serial::LineSettings settings;
        settings.dataBits = c.dataBits;
        settings.parity = c.parity;
        settings.stopBits = c.stopBits;
        // The start value has the unwanted bits set (parity, two stop bits, RTS/CTS, IXANY, ICRNL,
        // canonical mode and echo), so each row proves lineTermios clears whatever its settings do
        // not name.
        termios start {};
        start.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS;
        start.c_iflag = IXANY | ICRNL;
        start.c_lflag = ICANON | ECHO;
        const termios tio = platform::serial::lineTermios(start, settings);
        EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS), c.cflag) << c.dataBits;
        // c_iflag is compared whole: only INPCK may remain, and only when there is a parity, so
        // IXANY and ICRNL from the start must be gone.
        EXPECT_EQ(tio.c_iflag, c.iflag) << c.dataBits;
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    }
}

TEST(SerialCommPort, WaitingForXonLeavesTheXonToTheTransfer)
{
    // The line would swallow an early XON; the send's wait must read it.
    MachinePeer peer;
    RecordingPrompt prompt;
    CSerialComm comm({}, nullptr, prompt, false, 0);
    comm.SetTypeOfFlowContol(1);
    comm.SetWaitXon(true);
    ASSERT_TRUE(comm.SetBaudRate(13));
    ASSERT_TRUE(comm.OpenPort(peer.portPath()));
    const auto state = lineStateOf(peer.portPath());
    // With the XON wait on, IXON is off so the driver cannot consume an XON, while IXOFF stays on
    // for the input side.
    EXPECT_EQ(state.tio.c_iflag & IXON, 0u);
    EXPECT_NE(state.tio.c_iflag & IXOFF, 0u);
    EXPECT_EQ(state.baud, 256000u);  // switching IXON kept the custom rate
}

TEST(SerialCommPort, AWaitOnASilentLineNeverEndsBeforeItsTimeout)
{
    MachinePeer peer;
    platform::serial::SerialPort port;
    // A false result from open is the success case here.
    ASSERT_FALSE(port.open(peer.portPath()));
    std::array<char, 16> block {};
    // Each timeout is tried five times. With the peer silent, every read must report TimedOut, and
    // an early return would show as a shorter elapsed time.
    for (const int timeoutMs : {1, 7, 33, 100}) {
        for (int round = 0; round < 5; ++round) {
            std::size_t got = 0;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(port.readSome(block, timeoutMs, -1, got), platform::serial::IoStatus::TimedOut);
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(timeoutMs))
                << timeoutMs << " ms";
        }
    }
}

TEST(SerialCommPort, APortHeldByAnotherTransferIsRefused)
{
    MachinePeer peer;
    RecordingPrompt prompt;
    CSerialComm first({}, nullptr, prompt, false, 0);
    ASSERT_TRUE(first.OpenPort(peer.portPath()));
    {
        // A second object on a port the first still holds must be refused with exactly one prompt.
        CSerialComm second({}, nullptr, prompt, false, 1);
        EXPECT_FALSE(second.OpenPort(peer.portPath()));
        EXPECT_EQ(prompt.texts(), std::vector<std::string> {"串口不存在或正在使用!"});
    }
    // A path that does not exist also fails and adds a second prompt, which is checked only by
    // count.
    EXPECT_FALSE(first.OpenPort("/dev/quorel-no-such-port"));
    EXPECT_EQ(prompt.texts().size(), 2u);
}

TEST(SerialCommPort, AFinishedObjectReleasesItsPort)
{
    MachinePeer peer;
    RecordingPrompt prompt;
    {
        CSerialComm first({}, nullptr, prompt, false, 0);
        ASSERT_TRUE(first.OpenPort(peer.portPath()));
    }
    // Leaving the scope destroyed the first object, so a new one opens the same port without a
    // prompt.
    CSerialComm second({}, nullptr, prompt, false, 0);
    EXPECT_TRUE(second.OpenPort(peer.portPath()));
    EXPECT_TRUE(prompt.texts().empty());
}

TEST(SerialCommPort, InitialOpensTheMachinesPortAndAFailedOneLeavesItFree)
{
    MachinePeer peer;
    testsupport::TempDir dir;
    // Both sections name the same port: Mill with baud index 13 and data index 4, and Broken with
    // SendXon 7, which Initial must refuse.
    const auto file = dir.write("CommConfig.ini", "[Mill]\r\nPortName=" + peer.portPath() +
                                                      "\r\nBaudrate=13\r\nDataBit=4\r\n"
                                                      "[Broken]\r\nPortName=" + peer.portPath() + "\r\nSendXon=7\r\n");
    RecordingPrompt prompt;
    {
        CSerialComm broken({}, nullptr, prompt, false, 0);
        // Broken runs first, so if its failed Initial had kept the port, Mill's open would fail.
        // Mill's success shows that a refused Initial leaves the port free.
        EXPECT_FALSE(broken.Initial(file, "Broken", false, false, false));
        CSerialComm mill({}, nullptr, prompt, false, 0);
        EXPECT_TRUE(mill.Initial(file, "Mill", false, false, false));
        EXPECT_EQ(lineStateOf(peer.portPath()).baud, 256000u);
    }
    // Only Broken's failure prompted, and exactly once.
    EXPECT_EQ(prompt.texts(), std::vector<std::string> {"通信参数错误，请重新设置"});
}

TEST(CommunicateLibrary, ShowsTheTransferClassAndHidesTheEngineBehindIt)
{
    // Built into the run folder, beside this test.
    void* library = dlopen((platform::appFolder() / "libcommunicate.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The names are Itanium-mangled. The listed CSerialComm members, including OpenPort and the
    // one-argument Initial taking a std::string_view, must be found.
    for (const char* shown : {"_ZN11CSerialComm9WriteDataEv", "_ZN11CSerialComm8ReadDataEv",
                              "_ZN11CSerialComm8OpenPortESt17basic_string_viewIcSt11char_traitsIcEE",
                              "_ZN11CSerialComm9PauseReadEv", "_ZN11CSerialCommC1Ev",
                              "_ZN11CSerialComm7InitialESt17basic_string_viewIcSt11char_traitsIcEE"}) {
        EXPECT_NE(dlsym(library, shown), nullptr) << shown;
    }
    // The library keeps no count of running transfers, and a machine name alone picks the
    // settings.
    for (const char* hidden : {"_ZN8transfer15baudRateOfIndexEi", "_ZN8platform6serial10SerialPort5closeEv",
                               "_ZN11CSerialComm23GetRunningTransferCountEv",
                               "_ZN11CSerialComm7InitialESt17basic_string_viewIcSt11char_traitsIcEEbbb"}) {
        // dlsym gives null for any name the library does not export, so none of these may be
        // exported.
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
    }
    dlclose(library);
}

TEST(SerialCommPort, SettersRefuseIndicesOutsideTheirTables)
{
    RecordingPrompt prompt;
    CSerialComm comm({}, nullptr, prompt, false, 0);
    // Indices just past the ranges used above (13, 4 and 4 are the highest valid ones) and a
    // negative stop-bit index are each refused, and each refusal adds one prompt, making four.
    EXPECT_FALSE(comm.SetBaudRate(14));
    EXPECT_FALSE(comm.SetParity(5));
    EXPECT_FALSE(comm.SetStopBits(-1));
    EXPECT_FALSE(comm.SetByteSize(5));
    EXPECT_EQ(prompt.texts().size(), 4u);
    // SetTypeOfFlowContol returns nothing, so its bad value 4 shows up only when OpenPort fails
    // with the parameter prompt as its last text.
    comm.SetTypeOfFlowContol(4);
    EXPECT_FALSE(comm.OpenPort("COM1"));
    EXPECT_EQ(prompt.texts().back(), "参数错误!");
}

}  // namespace
