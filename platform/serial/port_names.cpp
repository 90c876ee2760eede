/*
 * Translates between the port names the settings store and device paths: an absolute path stands
 * for itself, and COM1..COM9 stand for /dev/ttyS0../dev/ttyS8, one below the COM number.
 */
#include "platform/serial/port_names.h"

#include "platform/ini_file.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace platform::serial {
namespace {

constexpr std::string_view kComPrefix = "COM";
constexpr std::string_view kStandardTty = "ttyS";
constexpr std::string_view kStandardFolder = "/dev/";
constexpr int kComNames = 9;

}  // namespace

std::optional<std::string> devicePathOfPortName(std::string_view portName)
{
    // A path names something: not the root, not a folder.
    if (portName.starts_with('/')) {
        if (portName.size() < 2 || portName.ends_with('/')) {
            return std::nullopt;
        }
        return std::string(portName);
    }
    // For example "com3" passes (the prefix ignores case) and becomes /dev/ttyS2; "COM0" and
    // "COM10" give nullopt.
    if (portName.size() == kComPrefix.size() + 1 &&
        equalsIgnoreCase(portName.substr(0, kComPrefix.size()), kComPrefix)) {
        const char digit = portName.back();
        if (digit >= '1' && digit <= '0' + kComNames) {
            return std::string(kStandardFolder) + std::string(kStandardTty) + std::to_string(digit - '1');
        }
    }
    return std::nullopt;
}

std::string comNameOfTty(std::string_view tty)
{
    if (!tty.starts_with(kStandardTty)) {
        return {};
    }
    const std::string_view digits = tty.substr(kStandardTty.size());
    int number = -1;
    // The whole rest after ttyS must be the number: "ttyS" alone or "ttyS1a" gives no name, and
    // ttyS9 or above falls outside the nine COM names.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 0 || number >= kComNames) {
        return {};
    }
    return std::string(kComPrefix) + std::to_string(number + 1);
}

bool portDevicePresent(std::string_view portName)
{
    const auto device = devicePathOfPortName(portName);
    std::error_code ec;
    // A name with no device path, or a failed check of the path, counts as not present.
    return device && std::filesystem::exists(*device, ec);
}

}  // namespace platform::serial
