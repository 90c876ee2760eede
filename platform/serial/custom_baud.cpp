/*
 * Sets and reads a tty's line rate through the termios2 ioctls, which carry the rate as a plain
 * number instead of a B constant.
 */
#include "platform/serial/custom_baud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace platform::serial {

std::error_code setCustomBaudRate(int fd, std::uint32_t baud)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return {errno, std::generic_category()};
    }
    // BOTHER in the output speed bits, and the same shifted by IBSHIFT for input, makes the driver
    // take c_ospeed and c_ispeed as they are.
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &tio) != 0) {
        return {errno, std::generic_category()};
    }
    return {};
}

std::optional<std::uint32_t> readBaudRate(int fd)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return std::nullopt;
    }
    // Only the output rate comes back; the input rate is not read.
    return tio.c_ospeed;
}

}  // namespace platform::serial
