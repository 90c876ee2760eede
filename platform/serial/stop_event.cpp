/*
 * Wraps a non-blocking eventfd. raise adds one to its counter and nothing here reads it back, so
 * it stays readable and every later poll, here or in the port's waitFor, sees POLLIN at once.
 */
#include "platform/serial/stop_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform::serial {

StopEvent::StopEvent() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopEvent::~StopEvent()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void StopEvent::raise()
{
    if (m_fd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(m_fd, &one, sizeof one);
    }
}

bool StopEvent::wait(int ms) const
{
    pollfd p {m_fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0 && (p.revents & POLLIN) != 0;
}

}  // namespace platform::serial
