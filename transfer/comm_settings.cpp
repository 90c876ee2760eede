/*
 * Converts one machine's section of the communication INI file to and from CommSettings, mapping
 * stored indexes to serial line values through fixed tables. readCommSettings reads every key with
 * its default, checks each index, switch, control character and the port name, and refuses the
 * whole section on the first value out of range. writeCommSettings and writeTypedCommSettings
 * write the keys back as decimal or typed text, and restoreDefaultCommSettings rewrites the
 * transfer keys from one factory table. buildMachineList places each section in the row its index
 * key names. Several reads follow kCommunicateFlavour, which relaxes checks and defaults in the
 * library build.
 */
#include "transfer/comm_settings.h"

#include "transfer/communicate_export.h"

#include <algorithm>

#include <array>
#include <charconv>

namespace transfer {

namespace {

using platform::IniFile;

// Index i of the Baudrate key picks entry i: the default index 5 gives 9600, and 13 (256000) is
// the highest valid index.
constexpr std::array<std::uint32_t, 14> kBaudRates = {300,   600,   1200,  2400,   4800,   9600,   14400,
                                                      19200, 38400, 56000, 57600, 115200, 128000, 256000};

// Sets at most this many characters long (a Windows buffer of 12).
constexpr std::size_t kCharSetBuffer = 12;
// Buffer sizes handed to the INI reader, which cuts any longer value to fit.
constexpr std::size_t kPathBuffer = 260;
constexpr std::size_t kTextBuffer = 256;

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Keys such as BeginChar hold a character as text: only its first character counts, and a missing
// or empty value gives NUL, which oneChar writes back as an empty value.
char firstCharacter(const IniFile& file, std::string_view machine, std::string_view key)
{
    const std::string value = file.readString(machine, key, "", kTextBuffer);
    return value.empty() ? '\0' : value.front();
}

// A strict switch must be stored as 0 or 1; any other number, e.g. 2, refuses the whole section
// through nullopt instead of being read as on.
std::optional<bool> readSwitch(const IniFile& file, std::string_view machine, std::string_view key, int def)
{
    const int value = file.readInt(machine, key, def);
    if (!inRange(value, 0, 1)) {
        return std::nullopt;
    }
    return value == 1;
}

// Seconds in the file, milliseconds in memory; 0 or less means no limit.
int timeoutMs(int seconds)
{
    // The cap keeps the product at most 2,000,000,000, under the largest 32-bit int; e.g. 5 gives
    // 5000, and 0 or a negative gives -1, the value CommSettings uses for no limit.
    constexpr int kMaxSeconds = 2'000'000;  // keeps the product inside int
    if (seconds <= 0) {
        return -1;
    }
    return (seconds > kMaxSeconds ? kMaxSeconds : seconds) * 1000;
}

// The library's rule for the options its clients may have stored as any number: on unless 0.
std::optional<bool> readLenientSwitch(const IniFile& file, std::string_view machine, std::string_view key, int def)
{
    // In the library build any nonzero number, e.g. 7, is on and nothing is refused; in the
    // program build the strict 0/1 rule of readSwitch decides.
    if constexpr (kCommunicateFlavour) {
        return file.readInt(machine, key, def) != 0;
    }
    return readSwitch(file, machine, key, def);
}

// Library build: a value above 0 is cut to its low byte, e.g. 273 gives 17, and 0 or below keeps
// the default. Program build: 1..127 is taken as the character, 0 gives the default, and anything
// else, e.g. 200 or -1, refuses the section.
std::optional<char> readControlChar(const IniFile& file, std::string_view machine, std::string_view key, char def)
{
    const int value = file.readInt(machine, key, def);
    if constexpr (kCommunicateFlavour) {
        // Unchecked there: the low byte of a value above 0.
        constexpr int kLowByte = 0xFF;
        return value > 0 ? static_cast<char>(value & kLowByte) : def;
    }
    if (!inRange(value, 0, 127)) {
        return std::nullopt;
    }
    return value == 0 ? def : static_cast<char>(value);
}

// Base 10 with no locale; 16 bytes hold the at most 11 characters of a 32-bit int with its sign.
std::string decimal(int value)
{
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The view points into the caller's char, so that char must outlive the write that uses the view.
std::string_view oneChar(const char& c) { return c == '\0' ? std::string_view() : std::string_view(&c, 1); }

// The transfer keys and their factory values, in the order the restore writes them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kFactoryValues = {{
    {"Baudrate", "5"},
    {"Parity", "1"},
    {"DataBit", "3"},
    {"StopBit", "0"},
    {"TypeControl", "1"},
    {"XonChar", ""},
    {"XoffChar", ""},
    {"SendTimeout", "0"},
    {"DelayEveryLine", "0"},
    {"IgnoreChar", ""},
    {"BeginChar", ""},
    {"EndChar", ""},
    {"WaitXon", "1"},
    {"IgnoreNULL", "0"},
    {"IgnoreSpaceLine", "0"},
    {"IgnoreLineNumber", "0"},
    {"SendPath", ""},
    {"ReceiveTimeout", "5"},
    {"ReceiveBeginChar", ""},
    {"ReceiveEndChar", ""},
    {"DeleChar", ""},
    {"SendXon", "1"},
    {"DelSpaceLine", "0"},
    {"ReceivePath", ""},
}};

}  // namespace

std::optional<CommSettings> readCommSettings(const IniFile& file, std::string_view machine)
{
    CommSettings s;
    s.baudIndex = file.readInt(machine, "Baudrate", 5);
    s.parityIndex = file.readInt(machine, "Parity", 1);
    s.dataBitIndex = file.readInt(machine, "DataBit", 3);
    s.stopBitIndex = file.readInt(machine, "StopBit", 0);
    s.flowControl = file.readInt(machine, "TypeControl", 1);
    // All five indexes go through the same tables the line settings use, so e.g. Baudrate 14 or
    // TypeControl 4 returns nullopt here.
    if (!baudRateOfIndex(s.baudIndex) || !parityOfIndex(s.parityIndex) || !dataBitsOfIndex(s.dataBitIndex) ||
        !stopBitsOfIndex(s.stopBitIndex) || !flowControlOfMode(s.flowControl)) {
        return std::nullopt;
    }
    const auto xon = readControlChar(file, machine, "XonChar", 17);
    const auto xoff = readControlChar(file, machine, "XoffChar", 19);
    // A missing key or a stored 0 falls back to the default passed above in both builds.
    if (!xon || !xoff) {
        return std::nullopt;
    }
    s.xonChar = *xon;
    s.xoffChar = *xoff;
    // A missing SendTimeout reads as 0 seconds, which timeoutMs turns into -1, no limit.
    s.sendTimeoutMs = timeoutMs(file.readInt(machine, "SendTimeout", 0));
    // The library waits without a limit for a machine that has none stored.
    constexpr int kReceiveTimeoutDefault = kCommunicateFlavour ? 0 : 5;
    // A missing ReceiveTimeout thus becomes 5000 ms in the program build and -1 in the library
    // build.
    s.receiveTimeoutMs = timeoutMs(file.readInt(machine, "ReceiveTimeout", kReceiveTimeoutDefault));

    s.portName = file.readString(machine, "PortName", "COM1", kPathBuffer);
    if (!devicePathOfPortName(s.portName)) {
        return std::nullopt;
    }
    const int delay = file.readInt(machine, "DelayEveryLine", 0);
    // Negative delays are clamped to 0; there is no upper bound.
    s.lineDelayMs = delay > 0 ? delay : 0;
    // A set longer than the reader's buffer allows is cut to its first characters.
    s.ignoreChars = file.readString(machine, "IgnoreChar", "", kCharSetBuffer);
    s.beginChar = firstCharacter(file, machine, "BeginChar");
    s.endChar = firstCharacter(file, machine, "EndChar");
    s.sendPath = file.readString(machine, "SendPath", "", kPathBuffer);

    // All six switches are read before any is checked; three follow the lenient rule and three the
    // strict one, and one failure refuses the whole section.
    const auto waitXon = readSwitch(file, machine, "WaitXon", 1);
    const auto ignoreNull = readSwitch(file, machine, "IgnoreNULL", 0);
    const auto ignoreBlank = readLenientSwitch(file, machine, "IgnoreSpaceLine", 0);
    const auto ignoreNumbers = readLenientSwitch(file, machine, "IgnoreLineNumber", 0);
    const auto sendXon = readSwitch(file, machine, "SendXon", 1);
    const auto deleteBlank = readLenientSwitch(file, machine, "DelSpaceLine", 0);
    if (!waitXon || !ignoreNull || !ignoreBlank || !ignoreNumbers || !sendXon || !deleteBlank) {
        return std::nullopt;
    }
    s.waitXon = *waitXon;
    s.ignoreNull = *ignoreNull;
    s.ignoreBlankLines = *ignoreBlank;
    s.ignoreLineNumbers = *ignoreNumbers;
    s.sendXon = *sendXon;
    s.deleteBlankLines = *deleteBlank;

    // The remaining keys have no range check, so nothing after this point can refuse the section.
    s.receiveBeginChar = firstCharacter(file, machine, "ReceiveBeginChar");
    s.receiveEndChar = firstCharacter(file, machine, "ReceiveEndChar");
    s.deleteChars = file.readString(machine, "DeleChar", "", kCharSetBuffer);
    s.receivePath = file.readString(machine, "ReceivePath", "", kPathBuffer);
    return s;
}

void writeCommSettings(IniFile& file, std::string_view machine, const CommSettings& s)
{
    // Milliseconds go back to whole seconds by truncation, e.g. 1500 gives 1, and the no-limit -1
    // gives 0, which readCommSettings turns back into -1.
    const auto seconds = [](int ms) { return ms < 0 ? 0 : ms / 1000; };
    file.writeString(machine, "PortName", s.portName);
    file.writeString(machine, "Baudrate", decimal(s.baudIndex));
    file.writeString(machine, "Parity", decimal(s.parityIndex));
    file.writeString(machine, "DataBit", decimal(s.dataBitIndex));
    file.writeString(machine, "StopBit", decimal(s.stopBitIndex));
    file.writeString(machine, "TypeControl", decimal(s.flowControl));
    // Casting through unsigned char keeps a high-bit character positive, e.g. a char of -1 is
    // written as 255.
    file.writeString(machine, "XonChar", decimal(static_cast<unsigned char>(s.xonChar)));
    file.writeString(machine, "XoffChar", decimal(static_cast<unsigned char>(s.xoffChar)));
    file.writeString(machine, "SendTimeout", decimal(seconds(s.sendTimeoutMs)));
    file.writeString(machine, "DelayEveryLine", decimal(s.lineDelayMs));
    file.writeString(machine, "IgnoreChar", s.ignoreChars);
    // Begin and end characters are written as the character itself, unlike XonChar and XoffChar,
    // which are written as their numbers.
    file.writeString(machine, "BeginChar", oneChar(s.beginChar));
    file.writeString(machine, "EndChar", oneChar(s.endChar));
    file.writeString(machine, "SendPath", s.sendPath);
    // Bools convert to 0 or 1, which both switch rules read back unchanged.
    file.writeString(machine, "WaitXon", decimal(s.waitXon));
    file.writeString(machine, "IgnoreNULL", decimal(s.ignoreNull));
    file.writeString(machine, "IgnoreSpaceLine", decimal(s.ignoreBlankLines));
    file.writeString(machine, "IgnoreLineNumber", decimal(s.ignoreLineNumbers));
    file.writeString(machine, "ReceiveTimeout", decimal(seconds(s.receiveTimeoutMs)));
    file.writeString(machine, "ReceiveBeginChar", oneChar(s.receiveBeginChar));
    file.writeString(machine, "ReceiveEndChar", oneChar(s.receiveEndChar));
    file.writeString(machine, "DeleChar", s.deleteChars);
    file.writeString(machine, "ReceivePath", s.receivePath);
    file.writeString(machine, "SendXon", decimal(s.sendXon));
    file.writeString(machine, "DelSpaceLine", decimal(s.deleteBlankLines));
}

void restoreDefaultCommSettings(IniFile& file, std::string_view machine)
{
    // Two loops: every old transfer key is gone before any is written, so the section ends with
    // the 24 factory keys in table order, whatever order they had before.
    for (const auto& [key, value] : kFactoryValues) {
        file.removeKey(machine, key);
    }
    for (const auto& [key, value] : kFactoryValues) {
        file.writeString(machine, key, value);
    }
}

bool writeTypedCommSettings(IniFile& file, std::string_view machine, const TypedCommSettings& s)
{
    // These give the same texts for indexes and switches as writeCommSettings, but the typed
    // fields go out exactly as the sheet holds them, with no parsing or range check.
    const auto number = [](int value) { return std::to_string(value); };
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    const std::pair<std::string_view, std::string> keys[] = {
        {"PortName", s.portName},
        {"Baudrate", number(s.baudIndex)},
        {"Parity", number(s.parityIndex)},
        {"DataBit", number(s.dataBitIndex)},
        {"StopBit", number(s.stopBitIndex)},
        {"TypeControl", number(s.flowControl)},
        {"XonChar", s.xonChar},
        {"XoffChar", s.xoffChar},
        {"SendTimeout", s.sendTimeout},
        {"DelayEveryLine", s.lineDelay},
        {"IgnoreChar", s.ignoreChars},
        {"BeginChar", s.beginChar},
        {"EndChar", s.endChar},
        {"SendPath", s.sendPath},
        {"WaitXon", flag(s.waitXon)},
        {"IgnoreNULL", flag(s.ignoreNull)},
        {"IgnoreSpaceLine", flag(s.ignoreBlankLines)},
        {"IgnoreLineNumber", flag(s.ignoreLineNumbers)},
        {"ReceiveTimeout", s.receiveTimeout},
        {"ReceiveBeginChar", s.receiveBeginChar},
        {"ReceiveEndChar", s.receiveEndChar},
        {"DeleChar", s.deleteChars},
        {"ReceivePath", s.receivePath},
        {"SendXon", flag(s.sendXon)},
        {"DelSpaceLine", flag(s.deleteBlankLines)},
    };
    // std::all_of stops at the first refused write, so the keys after it are not written and the
    // section may hold some new and some old values.
    return std::all_of(std::begin(keys), std::end(keys),
                       [&](const auto& key) { return file.writeString(machine, key.first, key.second); });
}

std::vector<std::string> buildMachineList(const IniFile& file)
{
    // The monitor reads section names into 28-byte buffers.
    constexpr std::size_t kNameLimit = 27;
    // The section names are read into one 6500-byte list of NUL-ended names, itself
    // ended by an empty name: at most this many machines can exist, and an index at or
    // beyond it names no row (it would only make an empty list of millions of rows).
    constexpr std::size_t kSectionNameListBytes = 6500;
    // Each name takes at least one character plus its NUL, and the list needs one closing NUL, so
    // (6500 - 1) / 2 = 3249 names at most.
    constexpr int kMostMachines = static_cast<int>((kSectionNameListBytes - 1) / 2);
    std::vector<std::string> rows;
    // Sections are taken in the file's order, so when two name the same row the earlier one keeps
    // it and the later one is appended.
    for (std::string name : file.sectionNames()) {
        if (name.empty()) {
            continue;
        }
        if (name.size() > kNameLimit) {
            name.resize(kNameLimit);
        }
        // A missing index reads as 0, and an index of 3249 or more is treated the same, so the
        // vector never grows to such a size.
        int index = file.readInt(name, "index", 0);
        if (index >= kMostMachines) {
            index = 0;  // as a machine without an index
        }
        // A negative index skips placement and goes to a new last row. E.g. section A with index 2
        // and section B without one give rows B, "", A in either file order.
        if (index >= 0) {
            const auto row = static_cast<std::size_t>(index);
            // Growing fills the gap with empty names, free rows that later sections can claim.
            if (rows.size() <= row) {
                rows.resize(row + 1);
            }
            if (rows[row].empty()) {
                rows[row] = std::move(name);
                continue;
            }
        }
        rows.push_back(std::move(name));
    }
    return rows;
}

void writeMachineIndex(IniFile& file, std::string_view machine, int row)
{
    // buildMachineList reads this back with readInt, so a row of 3249 or more is later placed as
    // if it had no index.
    file.writeString(machine, "index", decimal(row));
}

std::optional<std::uint32_t> baudRateOfIndex(int index)
{
    // Each table function checks the index against its table's bounds before looking it up, so
    // e.g. -1 yields nullopt, not an out-of-range read.
    if (!inRange(index, 0, static_cast<int>(kBaudRates.size()) - 1)) {
        return std::nullopt;
    }
    return kBaudRates[static_cast<std::size_t>(index)];
}

std::optional<platform::serial::Parity> parityOfIndex(int index)
{
    using platform::serial::Parity;
    constexpr std::array<Parity, 5> kParities = {Parity::None, Parity::Even, Parity::Odd, Parity::Mark, Parity::Space};
    if (!inRange(index, 0, 4)) {
        return std::nullopt;
    }
    return kParities[static_cast<std::size_t>(index)];
}

std::optional<int> stopBitsOfIndex(int index)
{
    if (!inRange(index, 0, 1)) {
        return std::nullopt;
    }
    // Index 0 gives 1 stop bit and 1 gives 2; no index gives one and a half.
    return index + 1;
}

std::optional<int> dataBitsOfIndex(int index)
{
    if (!inRange(index, 0, 4)) {
        return std::nullopt;
    }
    // The default index 3 gives 7 data bits.
    return index + 4;
}

std::optional<platform::serial::FlowControl> flowControlOfMode(int mode)
{
    using platform::serial::FlowControl;
    constexpr std::array<FlowControl, 4> kModes = {FlowControl::None, FlowControl::XonXoff, FlowControl::RtsCts,
                                                   FlowControl::DtrDsr};
    // The position in kModes is the TypeControl value; the default 1 selects XonXoff.
    if (!inRange(mode, 0, 3)) {
        return std::nullopt;
    }
    return kModes[static_cast<std::size_t>(mode)];
}

}  // namespace transfer
