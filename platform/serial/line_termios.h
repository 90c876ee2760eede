#pragma once

// The termios of a line in raw mode with the given frame and flow control. Kept out of
// serial_port.h so that <termios.h> reaches only the files that need it.

#include "platform/serial/line_settings.h"

#include <termios.h>

namespace platform::serial {

// current as the driver holds it, changed to settings (the speed is set apart).
termios lineTermios(const termios& current, const LineSettings& settings);

// B constant of a standard rate; 0 for rates termios cannot name.
speed_t standardSpeed(std::uint32_t baud);

}  // namespace platform::serial
