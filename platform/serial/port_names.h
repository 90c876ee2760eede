#pragma once

// How the machine settings name a serial port: "COM1".."COM9" (any case) are the first
// nine standard ports, /dev/ttyS0..8, as stored files have them; any other port by an
// absolute path to its device or to a link to it (a /dev/serial/by-id name stays the same
// whichever USB socket the adapter is in).

#include <optional>
#include <string>
#include <string_view>

namespace platform::serial {

// The device a port name opens; nullopt for a name that is neither.
std::optional<std::string> devicePathOfPortName(std::string_view portName);

// "COM1".."COM9" for the tty names ttyS0..ttyS8; empty for any other name.
std::string comNameOfTty(std::string_view tty);

// Whether the name's device is there now, following links.
bool portDevicePresent(std::string_view portName);

}  // namespace platform::serial
