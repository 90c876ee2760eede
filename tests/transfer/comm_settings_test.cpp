/*
 * These tests read and write one machine's serial-line settings in a CommConfig-style INI section,
 * and list the system's serial ports. readCommSettings returns nothing when any key is out of
 * range, and CSerialComm::Initial reports that case with a prompt. writeCommSettings and
 * restoreDefaultCommSettings write keys back, and buildMachineList orders sections by their index
 * keys. devicePathOfPortName maps COM names and absolute paths to device files. The MachinePeer
 * pseudo-terminal plays the machine that receives a transfer.
 */
#include "transfer/comm_settings.h"

#include "device_folders.h"
#include "machine_peer.h"
#include "platform/ini_file.h"
#include "platform/serial/port_list.h"
#include "platform/serial/port_names.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"
#include "transfer/serial_comm.h"
#include "transfer_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using platform::IniFile;
using transfer::CommSettings;
using transfer::readCommSettings;
using transfertest::DeviceFolders;
using transfertest::MachinePeer;

std::optional<CommSettings> settingsOf(std::string_view keys)
{
    // The keys become the body of a single section named M1. An empty string gives an empty
    // section, which yields the defaults.
    return readCommSettings(IniFile::parse("[M1]\r\n" + std::string(keys)), "M1");
}

// The system's ports from a tty class folder and a device folder: ttys with a device and a
// node only, standard ports without a UART left out, the first nine by their COM names, an
// adapter by its by-id link with the node it names, every other by its node's path.
TEST(SerialPortList, ListsTheDevicesThereByTheirStableNames)
{
    MachinePeer usb;
    MachinePeer acm;
    DeviceFolders system;
    system.addStandardPort("ttyS0", 4);
    system.addStandardPort("ttyS1", 0);
    // ttyS8 becomes COM9, one above its tty number. ttyS9 would be COM10, past the first nine, so
    // it is listed by its node path.
    system.addStandardPort("ttyS8", 4);
    system.addStandardPort("ttyS9", 4);
    system.addClassEntry("ttyS2/device/uevent");  // no node: a container's view of the host
    system.addClassEntry("tty1/uevent");          // a virtual console: no device
    system.addClassEntry("ptmx/uevent");
    system.addAdapter("ttyUSB0", usb.portPath(), "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    system.addDevice("ttyACM0", acm.portPath());
    // This link names ttyUSB9, which has no class entry, so the unplugged adapter is not listed.
    system.addByIdLink("usb-Unplugged_Adapter-if00-port0", "ttyUSB9");

    using platform::serial::SerialPortEntry;
    const std::string usbById = system.byId("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_EQ(platform::serial::listSerialPorts(system.folders()),
              (std::vector<SerialPortEntry>{{"COM1", system.node("ttyS0")},
                                            {"COM9", system.node("ttyS8")},
                                            {usbById, system.node("ttyUSB0")},
                                            {system.node("ttyACM0"), system.node("ttyACM0")},
                                            {system.node("ttyS9"), system.node("ttyS9")}}));
    // Missing folders give an empty list rather than an error.
    EXPECT_TRUE(platform::serial::listSerialPorts({system.folders().devices / "missing", "/missing"}).empty());
}

// A listed port, by its by-id link or by its node, is one a transfer opens: the machine on
// the pseudo-terminal behind it reads the program.
TEST(SerialPortList, AListedPortCarriesATransferToTheMachineBehindIt)
{
    MachinePeer usb;
    MachinePeer acm;
    DeviceFolders system;
    system.addAdapter("ttyUSB0", usb.portPath(), "usb-Quorel_Adapter_0001-if00-port0");
    system.addDevice("ttyACM0", acm.portPath());
    const auto ports = platform::serial::listSerialPorts(system.folders());
    // The loop below pairs ports[0] with the adapter and ports[1] with the ACM device, so it
    // depends on this listing order.
    ASSERT_EQ(ports.size(), 2u);
    for (const auto& [port, peer] : {std::pair{ports[0], &usb}, std::pair{ports[1], &acm}}) {
        SCOPED_TRACE(port.name);
        ASSERT_TRUE(transfer::devicePathOfPortName(port.name));
        EXPECT_TRUE(platform::serial::portDevicePresent(port.name));
        testsupport::RecordingPrompt prompt;
        const std::string program = "G00X1\r\nM30\r\n";
        CSerialComm comm(program, nullptr, prompt, false, 0);
        CommSettings settings = transfertest::plainLineTo(*peer);
        // The port name replaces whatever plainLineTo set. The transfer must therefore open the
        // listed link or node and reach the pty through it.
        settings.portName = port.name;
        ASSERT_TRUE(comm.Initial(settings, false, false, false));
        comm.WriteData();
        EXPECT_TRUE(peer->waitForBytes(program.size(), std::chrono::seconds(5)));
        EXPECT_EQ(peer->received(), program);
        // An empty prompt means the transfer showed no message to the user.
        EXPECT_TRUE(prompt.texts().empty());
    }
}

TEST(CommSettings, AnEmptySectionGivesTheFactoryLine)
{
    // The factory line is 9600 baud, even parity, 7 data bits and 1 stop bit, with XON/XOFF using
    // 17 and 19. It receives for 5000 ms on COM1, which is /dev/ttyS0.
    const auto s = settingsOf("");
    ASSERT_TRUE(s);
    EXPECT_EQ(transfer::baudRateOfIndex(s->baudIndex), 9600u);
    EXPECT_EQ(transfer::parityOfIndex(s->parityIndex), platform::serial::Parity::Even);
    EXPECT_EQ(transfer::dataBitsOfIndex(s->dataBitIndex), 7);
    EXPECT_EQ(transfer::stopBitsOfIndex(s->stopBitIndex), 1);
    EXPECT_EQ(transfer::flowControlOfMode(s->flowControl), platform::serial::FlowControl::XonXoff);
    EXPECT_EQ(s->xonChar, 17);
    EXPECT_EQ(s->xoffChar, 19);
    EXPECT_EQ(s->sendTimeoutMs, -1);
    EXPECT_EQ(s->receiveTimeoutMs, 5000);
    EXPECT_EQ(s->portName, "COM1");
    EXPECT_EQ(transfer::devicePathOfPortName(s->portName), "/dev/ttyS0");
    EXPECT_TRUE(s->waitXon);
    EXPECT_TRUE(s->sendXon);
}

TEST(CommSettings, ValuesAreReadAsTheFileMeansThem)
{
    struct Case {
        const char* keys;
        std::function<bool(const CommSettings&)> holds;
    };
    // XonChar of 0 or blank falls back to 17/19. Timeouts are read in seconds, so 3 and "007"
    // become 3000 and 7000 ms. A negative send timeout and a zero receive timeout both give -1,
    // and a negative line delay becomes 0. Begin and end markers keep only their first character,
    // ignore chars keep 11, and a port may be COM1–COM9 or a /dev path.
    const Case cases[] = {
        {"XonChar=0\r\nXoffChar=0\r\n", [](auto& s) { return s.xonChar == 17 && s.xoffChar == 19; }},
        {"XonChar=\r\n", [](auto& s) { return s.xonChar == 17; }},
        {"XonChar=127\r\nXoffChar=1\r\n", [](auto& s) { return s.xonChar == 127 && s.xoffChar == 1; }},
        {"SendTimeout=3\r\n", [](auto& s) { return s.sendTimeoutMs == 3000; }},
        {"SendTimeout=007\r\n", [](auto& s) { return s.sendTimeoutMs == 7000; }},
        {"SendTimeout=-4\r\nReceiveTimeout=0\r\n", [](auto& s) { return s.sendTimeoutMs == -1 && s.receiveTimeoutMs == -1; }},
        {"DelayEveryLine=-5\r\n", [](auto& s) { return s.lineDelayMs == 0; }},
        {"BeginChar=%O\r\nEndChar=M30\r\n", [](auto& s) { return s.beginChar == '%' && s.endChar == 'M'; }},
        {"IgnoreChar=(;#abcdefghijklm\r\n", [](auto& s) { return s.ignoreChars == "(;#abcdefgh"; }},
        {"DeleChar=\r\n", [](auto& s) { return s.deleteChars.empty(); }},
        {"PortName=COM9\r\n", [](auto& s) { return s.portName == "COM9"; }},
        {"PortName=/dev/ttyUSB0\r\n", [](auto& s) { return s.portName == "/dev/ttyUSB0"; }},
    };
    for (const auto& c : cases) {
        const auto s = settingsOf(c.keys);
        ASSERT_TRUE(s) << c.keys;
        EXPECT_TRUE(c.holds(*s)) << c.keys;
    }
}

TEST(CommSettings, OutOfRangeValuesAreRefused)
{
    // Each entry alone makes the whole read fail: an index past its range, XON/XOFF outside 0–127,
    // a COM number outside 1–9 or a non-COM name, or a yes/no flag other than 0 or 1.
    for (const char* keys : {"Baudrate=14\r\n", "Baudrate=-1\r\n", "Parity=5\r\n", "DataBit=5\r\n", "StopBit=2\r\n",
                             "TypeControl=4\r\n", "XonChar=128\r\n", "XoffChar=-1\r\n", "PortName=COM10\r\n",
                             "PortName=LPT1\r\n", "PortName=COM0\r\n", "PortName=COM\r\n", "WaitXon=2\r\n",
                             "IgnoreNULL=-1\r\n", "IgnoreSpaceLine=2\r\n", "IgnoreLineNumber=3\r\n",
                             "SendXon=2\r\n", "DelSpaceLine=9\r\n"}) {
        EXPECT_FALSE(settingsOf(keys)) << keys;
    }
}

TEST(CommSettings, InitialRefusesBadSettingsWithTheMessage)
{
    testsupport::TempDir dir;
    // Every section holds exactly one bad key, so each refusal is traced to that key.
    const auto file = dir.write("CommConfig.ini",
                                "[BadXon]\r\nXonChar=128\r\n[BadBaud]\r\nBaudrate=14\r\n"
                                "[FourBits]\r\nDataBit=0\r\n[LongPort]\r\nPortName=COM10\r\n"
                                // What libcommunicate.so takes, the program refuses.
                                "[Xon300]\r\nXonChar=300\r\n[Blank2]\r\nIgnoreSpaceLine=2\r\n");
    for (const char* machine : {"BadXon", "BadBaud", "FourBits", "LongPort", "Xon300", "Blank2"}) {
        testsupport::RecordingPrompt prompt;
        CSerialComm comm({}, nullptr, prompt, false, 0);
        EXPECT_FALSE(comm.Initial(file, machine, false, false, false)) << machine;
        // Each refused machine shows the same message exactly once.
        EXPECT_EQ(prompt.texts(), std::vector<std::string> {"通信参数错误，请重新设置"}) << machine;
    }
}

TEST(CommSettings, RestoringDefaultsKeepsPortAndIndexAndWritesTheKeysInOrder)
{
    auto file = IniFile::parse("[Mill1]\r\nPortName=COM2\r\nindex=3\r\n[Lathe]\r\nPortName=COM3\r\n");
    transfer::restoreDefaultCommSettings(file, "Mill1");
    // Existing PortName and index stay in place, and the defaults follow in this fixed order. The
    // Lathe section is left unchanged.
    EXPECT_EQ(file.bytes(),
              "[Mill1]\r\nPortName=COM2\r\nindex=3\r\n"
              "Baudrate=5\r\nParity=1\r\nDataBit=3\r\nStopBit=0\r\nTypeControl=1\r\nXonChar=\r\nXoffChar=\r\n"
              "SendTimeout=0\r\nDelayEveryLine=0\r\nIgnoreChar=\r\nBeginChar=\r\nEndChar=\r\nWaitXon=1\r\n"
              "IgnoreNULL=0\r\nIgnoreSpaceLine=0\r\nIgnoreLineNumber=0\r\nSendPath=\r\nReceiveTimeout=5\r\n"
              "ReceiveBeginChar=\r\nReceiveEndChar=\r\nDeleChar=\r\nSendXon=1\r\nDelSpaceLine=0\r\nReceivePath=\r\n"
              "[Lathe]\r\nPortName=COM3\r\n");
}

TEST(CommSettings, RestoringDefaultsReplacesChangedKeys)
{
    auto file = IniFile::parse("[Mill1]\r\nBaudrate=11\r\nPortName=COM2\r\nEndChar=%\r\n");
    // Baudrate 11 becomes 5 and EndChar empties. PortName stays the first key, so changed keys are
    // overwritten in place rather than added again at the end.
    transfer::restoreDefaultCommSettings(file, "Mill1");
    const auto s = readCommSettings(file, "Mill1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->baudIndex, 5);
    EXPECT_EQ(s->endChar, '\0');
    EXPECT_EQ(s->portName, "COM2");
    EXPECT_EQ(file.keyNames("Mill1").front(), "PortName");
}

TEST(CommSettings, WrittenSettingsReadBackUnchanged)
{
    CommSettings s;
    s.portName = "COM4";
    s.baudIndex = 11;
    s.xonChar = 21;
    s.sendTimeoutMs = 4000;
    s.ignoreChars = "(;";
    s.endChar = '%';
    s.deleteBlankLines = true;
    s.receivePath = "/home/nc";
    IniFile file;
    transfer::writeCommSettings(file, "Lathe", s);
    const auto back = readCommSettings(file, "Lathe");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->portName, "COM4");
    EXPECT_EQ(back->baudIndex, 11);
    EXPECT_EQ(back->xonChar, 21);
    EXPECT_EQ(back->sendTimeoutMs, 4000);
    EXPECT_EQ(back->ignoreChars, "(;");
    EXPECT_EQ(back->endChar, '%');
    EXPECT_TRUE(back->deleteBlankLines);
    EXPECT_EQ(back->receivePath, "/home/nc");
    // writeCommSettings writes no index key, so a machine's position in the list is kept apart
    // from its line settings.
    EXPECT_FALSE(file.value("Lathe", "index"));
}

TEST(CommSettings, MachineListFollowsTheIndexKeys)
{
    const auto file = IniFile::parse("[A]\r\nindex=2\r\n[B]\r\nPortName=COM1\r\n[C]\r\nindex=0\r\n[D]\r\nindex=2\r\n");
    // A's index 2 takes row 2 and leaves row 1 empty. B, C and D land on rows 0, 3 and 4, so
    // neither D's second claim on 2 nor C's index 0 gives it that row.
    EXPECT_EQ(transfer::buildMachineList(file), (std::vector<std::string> {"B", "", "A", "C", "D"}));
}

struct HostileIndex {
    const char* name;
    const char* index;
};

class MachineListIndex : public ::testing::TestWithParam<HostileIndex> {};

// An index beyond what the section-name list can name goes where a machine without an
// index goes; the list stays as long as the machines, and every machine is kept.
TEST_P(MachineListIndex, BeyondTheNameListIsLikeNoIndex)
{
    // Big's index is huge, negative, or 3249, one past the last index the next test keeps.
    const auto file = IniFile::parse(std::string("[A]\r\nindex=1\r\n[Big]\r\nindex=") + GetParam().index +
                                     "\r\n[B]\r\nPortName=COM1\r\n");
    const auto rows = transfer::buildMachineList(file);
    // With three machines and at most one gap, four rows is the bound even when Big's index would
    // ask for millions.
    EXPECT_LE(rows.size(), 4u);
    for (const char* machine : {"A", "Big", "B"}) {
        EXPECT_EQ(std::count(rows.begin(), rows.end(), machine), 1) << machine;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, MachineListIndex,
                         ::testing::Values(HostileIndex{"IntMax", "2147483647"},
                                           HostileIndex{"TwoHundredMillion", "200000000"},
                                           HostileIndex{"MinusOne", "-1"}, HostileIndex{"JustBeyond", "3249"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommSettings, LastNameableIndexKeepsItsRow)
{
    // The list is index + 1 rows long, so index 3248 gives 3249 rows with A last.
    const auto rows = transfer::buildMachineList(IniFile::parse("[A]\r\nindex=3248\r\n"));
    ASSERT_EQ(rows.size(), 3249u);
    EXPECT_EQ(rows.back(), "A");
}

TEST(CommSettings, MachineIndexIsWrittenIntoTheSection)
{
    auto file = IniFile::parse("[A]\r\nPortName=COM1\r\n");
    transfer::writeMachineIndex(file, "A", 4);
    // readInt would return the default -1 had no index key been written.
    EXPECT_EQ(file.readInt("A", "index", -1), 4);
}

TEST(CommSettings, PortNamesMapToDevices)
{
    // COMn maps to /dev/ttyS(n-1) in either letter case, so COM1 gives ttyS0 and com9 gives ttyS8.
    EXPECT_EQ(transfer::devicePathOfPortName("COM1"), "/dev/ttyS0");
    EXPECT_EQ(transfer::devicePathOfPortName("com9"), "/dev/ttyS8");
    // Absolute paths pass through unchanged, even outside /dev, so a link made by hand can be
    // used.
    EXPECT_EQ(transfer::devicePathOfPortName("/dev/pts/3"), "/dev/pts/3");
    EXPECT_EQ(transfer::devicePathOfPortName("/dev/serial/by-id/usb-FTDI-if00-port0"),
              "/dev/serial/by-id/usb-FTDI-if00-port0");
    EXPECT_EQ(transfer::devicePathOfPortName("/home/nc/ttyV0"), "/home/nc/ttyV0") << "a link made by hand";
    // Refused names include a COM number outside 1–9, a name that is neither COM nor absolute, and
    // a path with no file name.
    for (const char* refused : {"COM10", "COM0", "ABC1", "ttyS0", "/dev/", "/", "dev/ttyUSB0", "COM"}) {
        EXPECT_FALSE(transfer::devicePathOfPortName(refused)) << refused;
    }
}

}  // namespace
