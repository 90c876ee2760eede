/*
 * Sums a tty driver's receive-error counters, read in one TIOCGICOUNT call.
 */
#include "platform/serial/line_errors.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace platform::serial {

std::optional<std::uint64_t> lineErrorCount(int fd)
{
    serial_icounter_struct counts {};
    if (::ioctl(fd, TIOCGICOUNT, &counts) != 0) {
        return std::nullopt;
    }
    // Each counter is widened before adding, so the sum of five counters cannot overflow.
    return static_cast<std::uint64_t>(counts.frame) + static_cast<std::uint64_t>(counts.parity) +
           static_cast<std::uint64_t>(counts.overrun) + static_cast<std::uint64_t>(counts.buf_overrun) +
           static_cast<std::uint64_t>(counts.brk);
}

}  // namespace platform::serial
