#pragma once

// Rates that termios has no B constant for (14400, 56000, 128000, 256000) go through
// termios2. Kept apart because <asm/termbits.h> cannot share a file with <termios.h>.

#include <cstdint>
#include <optional>
#include <system_error>

namespace platform::serial {

// Sets both directions of the open tty fd to baud bits per second (BOTHER).
std::error_code setCustomBaudRate(int fd, std::uint32_t baud);

// The output rate as the driver holds it, custom rates included.
std::optional<std::uint32_t> readBaudRate(int fd);

}  // namespace platform::serial
