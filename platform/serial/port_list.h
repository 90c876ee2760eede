#pragma once

// The serial ports the system has: every tty under the given sysfs class folder that has a
// device behind it. The first nine standard ports (ttyS0..ttyS8) are named "COM1".."COM9",
// as the machine settings store them; every other port by its /dev path. Sorted: the COM
// names first, in order, then the paths.

#include <filesystem>
#include <string>
#include <vector>

namespace platform::serial {

std::vector<std::string> listSerialPorts(const std::filesystem::path& ttyClass = "/sys/class/tty");

}  // namespace platform::serial
