/*
 * Drives DTR and reads DSR of a tty through the modem-control ioctls.
 */
#include "platform/serial/line_signals.h"

#include <sys/ioctl.h>

namespace platform::serial {

bool ModemLineSignals::setDtr(bool on)
{
    int bits = TIOCM_DTR;
    // TIOCMBIS sets and TIOCMBIC clears only the bits given, so RTS and the other lines stay as
    // they were.
    return ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

std::optional<bool> ModemLineSignals::dsr() const
{
    int bits = 0;
    if (ioctl(m_fd, TIOCMGET, &bits) != 0) {
        return std::nullopt;
    }
    return (bits & TIOCM_DSR) != 0;
}

}  // namespace platform::serial
