#include "platform/serial/port_list.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace platform::serial {
namespace {

constexpr std::string_view kStandardPrefix = "ttyS";
constexpr int kComNames = 9;

// "COM1".."COM9" for ttyS0..ttyS8; empty for any other name.
std::string comNameOf(std::string_view tty)
{
    if (!tty.starts_with(kStandardPrefix)) {
        return {};
    }
    const std::string_view digits = tty.substr(kStandardPrefix.size());
    int number = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 0 || number >= kComNames) {
        return {};
    }
    return "COM" + std::to_string(number + 1);
}

}  // namespace

std::vector<std::string> listSerialPorts(const std::filesystem::path& ttyClass)
{
    std::vector<std::string> comNames;
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ttyClass, ec)) {
        std::error_code deviceError;
        // Virtual consoles and pseudo-terminals have no device behind them.
        if (!std::filesystem::exists(entry.path() / "device", deviceError)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        if (std::string com = comNameOf(name); !com.empty()) {
            comNames.push_back(std::move(com));
        } else {
            paths.push_back("/dev/" + name);
        }
    }
    std::sort(comNames.begin(), comNames.end());
    std::sort(paths.begin(), paths.end());
    comNames.insert(comNames.end(), paths.begin(), paths.end());
    return comNames;
}

}  // namespace platform::serial
