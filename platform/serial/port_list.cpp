#include "platform/serial/port_list.h"

#include "platform/serial/port_names.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

namespace platform::serial {
namespace {

namespace fs = std::filesystem;

// The kernel's UART type of a standard port: 0 (unknown) for a port the driver reserved
// without finding a UART there, as most of ttyS0..ttyS31 on a PC.
bool reservedWithoutUart(const fs::path& tty)
{
    std::ifstream type(tty / "type");
    int value = -1;
    return type >> value && value == 0;
}

bool present(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// The by-id links whose device is there, each with the path it names (one step of the
// link, so the device keeps its own name).
std::vector<SerialPortEntry> byIdLinks(const fs::path& devices)
{
    std::vector<SerialPortEntry> links;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(devices / "serial" / "by-id", ec)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(entry.path(), linkError);
        if (linkError || !present(entry.path())) {
            continue;
        }
        const fs::path device =
            target.is_absolute() ? target : (entry.path().parent_path() / target).lexically_normal();
        links.push_back({entry.path().string(), device.string()});
    }
    return links;
}

}  // namespace

std::vector<SerialPortEntry> listSerialPorts(const SerialDeviceFolders& folders)
{
    std::vector<SerialPortEntry> comPorts;
    std::vector<SerialPortEntry> paths = byIdLinks(folders.devices);
    std::set<std::string> linked;
    for (const SerialPortEntry& link : paths) {
        linked.insert(link.device);
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folders.ttyClass, ec)) {
        // Virtual consoles and pseudo-terminals have no device behind them.
        if (!present(entry.path() / "device") || reservedWithoutUart(entry.path())) {
            continue;
        }
        const std::string tty = entry.path().filename().string();
        const fs::path node = folders.devices / tty;
        if (!present(node) || linked.contains(node.string())) {
            continue;
        }
        if (std::string com = comNameOfTty(tty); !com.empty()) {
            comPorts.push_back({std::move(com), node.string()});
        } else {
            paths.push_back({node.string(), node.string()});
        }
    }
    const auto byName = [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.name < b.name; };
    std::sort(comPorts.begin(), comPorts.end(), byName);
    std::sort(paths.begin(), paths.end(), byName);
    comPorts.insert(comPorts.end(), paths.begin(), paths.end());
    return comPorts;
}

}  // namespace platform::serial
