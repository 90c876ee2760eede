#pragma once

// The serial ports the system has, as the port list offers them: every tty of the sysfs
// class folder that has a device behind it (a standard port whose UART type is unknown is
// none) and a node in the device folder, and every link of serial/by-id there. A device
// with a by-id link is offered by that link, which stays the same whichever USB socket
// the adapter is in; the first nine standard ports as "COM1".."COM9", as the machine
// settings store them; every other port by its device path. Sorted: the COM names in
// order, then the paths.

#include <filesystem>
#include <string>
#include <vector>

namespace platform::serial {

struct SerialPortEntry {
    std::string name;    // as the settings store it
    std::string device;  // the device it opens: the path a by-id link or a COM name stands for
    bool operator==(const SerialPortEntry&) const = default;
};

// Where the ports are looked for; a test lays out folders of its own.
struct SerialDeviceFolders {
    std::filesystem::path devices = "/dev";
    std::filesystem::path ttyClass = "/sys/class/tty";
};

std::vector<SerialPortEntry> listSerialPorts(const SerialDeviceFolders& folders = {});

}  // namespace platform::serial
