#pragma once

// One machine's section of CommConfig.ini: its serial line, sending and receiving
// options and folders, read with the defaults a missing key stands for and checked
// against the ranges a transfer accepts; the writers of the settings dialogs and the
// monitor's machine list built from the sections' index keys.

#include "platform/ini_file.h"
#include "platform/serial/line_settings.h"
#include "platform/serial/port_names.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transfer {

inline constexpr std::string_view kCommConfigFileName = "CommConfig.ini";

struct CommSettings {
    std::string portName = "COM1";
    int baudIndex = 5;      // 0..13, see baudRateOfIndex
    int parityIndex = 1;    // 0 none, 1 even, 2 odd, 3 mark, 4 space
    int dataBitIndex = 3;   // 0..4 for 4..8 data bits
    int stopBitIndex = 0;   // 0 one, 1 two
    int flowControl = 1;    // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 DTR/DSR
    char xonChar = 17;
    char xoffChar = 19;
    int sendTimeoutMs = -1;  // -1: no limit
    int lineDelayMs = 0;
    std::string ignoreChars;  // at most 11
    char beginChar = 0;
    char endChar = 0;
    std::string sendPath;
    bool waitXon = true;
    bool ignoreNull = false;
    bool ignoreBlankLines = false;
    bool ignoreLineNumbers = false;
    int receiveTimeoutMs = 5000;  // -1: no limit
    char receiveBeginChar = 0;
    char receiveEndChar = 0;
    std::string deleteChars;  // at most 11
    std::string receivePath;
    bool sendXon = true;
    bool deleteBlankLines = false;
};

// The section's settings, or nullopt when a value is out of its range or the port name
// names no device (devicePathOfPortName). libcommunicate.so reads XonChar, XoffChar and
// three of the switches without refusing any value, and a missing ReceiveTimeout as no
// limit.
std::optional<CommSettings> readCommSettings(const platform::IniFile& file, std::string_view machine);

// Writes every key of the section but index, as the parameter sheet does.
void writeCommSettings(platform::IniFile& file, std::string_view machine, const CommSettings& settings);

// The parameter sheet's values of one machine: lists and switches as indexes, the fields
// the sheet writes as typed as their texts.
struct TypedCommSettings {
    std::string portName;
    int baudIndex = 0;
    int parityIndex = 0;
    int dataBitIndex = 0;
    int stopBitIndex = 0;
    int flowControl = 0;
    std::string xonChar;
    std::string xoffChar;
    std::string sendTimeout;
    std::string lineDelay;
    std::string ignoreChars;
    std::string beginChar;
    std::string endChar;
    std::string sendPath;
    bool waitXon = false;
    bool ignoreNull = false;
    bool ignoreBlankLines = false;
    bool ignoreLineNumbers = false;
    std::string receiveTimeout;
    std::string receiveBeginChar;
    std::string receiveEndChar;
    std::string deleteChars;
    std::string receivePath;
    bool sendXon = false;
    bool deleteBlankLines = false;
};

// Writes every key but index, in the sheet's order, the typed fields unchanged; false when
// the file refuses a value or the section name (nothing is then to be saved).
bool writeTypedCommSettings(platform::IniFile& file, std::string_view machine, const TypedCommSettings& settings);

// Puts the transfer keys of the section back to their factory values; PortName, index
// and any other key stay. The keys are written afresh, in their order, after the kept ones.
void restoreDefaultCommSettings(platform::IniFile& file, std::string_view machine);

// The monitor's rows: each section goes to the row its index names when that row is
// free, else to a new last row; rows nobody names stay empty ("").
std::vector<std::string> buildMachineList(const platform::IniFile& file);

// The row number the monitor keeps for a machine when the program closes.
void writeMachineIndex(platform::IniFile& file, std::string_view machine, int row);

// Index tables of the settings; nullopt for an index outside the table.
std::optional<std::uint32_t> baudRateOfIndex(int index);
std::optional<platform::serial::Parity> parityOfIndex(int index);
std::optional<int> stopBitsOfIndex(int index);
std::optional<int> dataBitsOfIndex(int index);
std::optional<platform::serial::FlowControl> flowControlOfMode(int mode);

// A settings port name as a device (the platform's naming rule).
using platform::serial::devicePathOfPortName;

}  // namespace transfer
