/*
 * Owns one descriptor of a serial device. open takes the device non-blocking under an exclusive
 * flock, and configure, setOutputFlowControl and sendStartCharacter change its termios. writeAll
 * and readSome loop over write or read; when the kernel answers EAGAIN they wait in waitFor, which
 * polls the port beside an optional stop descriptor. waitFor's results become IoStatus values, and
 * one deadline per call bounds all its waits. A moved-from object holds -1, like a closed one.
 */
#include "platform/serial/serial_port.h"

#include "platform/serial/custom_baud.h"
#include "platform/serial/line_termios.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace platform::serial {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// Milliseconds left until deadline, rounded up so a wait never ends before it, or -1
// for no deadline.
int remainingMs(bool limited, std::chrono::steady_clock::time_point deadline)
{
    if (!limited) {
        return -1;
    }
    // Example: 2.3 ms left rounds up to 3. A deadline already past gives a negative count, which
    // is held at 0 so poll returns at once; passing it on would mean -1, wait forever.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// A poll that timed out may still wake a little before the deadline (the kernel's clock
// and ours differ); only a deadline that has passed is a time-out.
bool deadlinePassed(bool limited, std::chrono::steady_clock::time_point deadline)
{
    return limited && std::chrono::steady_clock::now() >= deadline;
}

// Polls the port for events together with the stop descriptor.
// Returns the port's revents, 0 on time-out, -1 when stopped, -2 on error.
int waitFor(int fd, short events, int timeoutMs, int stopFd)
{
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    // A negative stopFd leaves the stop entry out of the poll, so only the port is watched.
    const nfds_t count = stopFd >= 0 ? 2 : 1;
    for (;;) {
        const int n = ::poll(fds, count, timeoutMs);
        if (n < 0) {
            // A signal restarts the poll; any other failure is -2.
            if (errno == EINTR) {
                continue;
            }
            return -2;
        }
        if (n == 0) {
            return 0;
        }
        // The stop is checked before the port's events, so a raised stop wins even when the port
        // is ready at the same moment.
        if (count == 2 && (fds[1].revents & POLLIN)) {
            return -1;
        }
        return fds[0].revents;
    }
}

}  // namespace

SerialPort::~SerialPort() { close(); }

// The source is left at -1, so its destructor closes nothing and the descriptor and its lock keep
// one owner.
SerialPort::SerialPort(SerialPort&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept
{
    // Without this check a self-move would close the descriptor it then keeps.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

std::error_code SerialPort::open(const std::string& devicePath)
{
    // Any device held before is closed first, which also drops its lock.
    close();
    // O_NONBLOCK makes read and write return EAGAIN instead of blocking, so every wait goes
    // through poll and can be stopped. O_NOCTTY keeps the device from becoming the controlling
    // terminal.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    // TIOCEXCL does not keep root out; an advisory lock that every transfer takes does.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB makes a held lock fail at once instead of waiting. errno is taken before close
        // can change it.
        const auto ec = lastError();
        ::close(fd);
        return ec;
    }
    m_fd = fd;
    return {};
}

void SerialPort::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // also releases the lock
        m_fd = -1;
    }
}

std::error_code SerialPort::configure(const LineSettings& settings)
{
    termios current {};
    if (::tcgetattr(m_fd, &current) != 0) {
        return lastError();
    }
    // A rate that standardSpeed gives 0 for is set afterwards by setCustomBaudRate, once the other
    // attributes have taken effect.
    termios tio = lineTermios(current, settings);
    const speed_t speed = standardSpeed(settings.baudRate);
    if (speed != 0) {
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
    }
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        // A pseudo-terminal has no frame: the kernel keeps CS8 without parity and the C
        // library reports that as EINVAL. Everything else took effect.
        const auto ec = lastError();
        termios now {};
        const tcflag_t frame = CSIZE | PARENB;
        // EINVAL is forgiven only when the attributes read back match, in the input flags and in
        // every control flag except size and parity.
        if (ec != std::errc::invalid_argument || ::tcgetattr(m_fd, &now) != 0 || now.c_iflag != tio.c_iflag ||
            (now.c_cflag & ~frame) != (tio.c_cflag & ~frame)) {
            return ec;
        }
    }
    if (speed == 0) {
        if (const auto ec = setCustomBaudRate(m_fd, settings.baudRate)) {
            return ec;
        }
    }
    ::tcflush(m_fd, TCIOFLUSH);
    return {};
}

std::error_code SerialPort::setOutputFlowControl(bool on)
{
    termios tio {};
    if (::tcgetattr(m_fd, &tio) != 0) {
        return lastError();
    }
    if (on) {
        tio.c_iflag |= IXON;
    } else {
        tio.c_iflag &= ~IXON;
    }
    // TCSANOW keeps a custom rate: tcsetattr leaves the BOTHER speed bits as read.
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        return lastError();
    }
    return {};
}

std::error_code SerialPort::sendStartCharacter(char c)
{
    termios tio {};
    if (::tcgetattr(m_fd, &tio) != 0) {
        return lastError();
    }
    // The driver sends its own START character; another one is lent to it for the call.
    const cc_t kept = tio.c_cc[VSTART];
    // When the driver's START character already is c, the attributes are left alone and only
    // tcflow runs.
    const bool lend = kept != static_cast<cc_t>(c);
    if (lend) {
        tio.c_cc[VSTART] = static_cast<cc_t>(c);
        if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
            return lastError();
        }
    }
    std::error_code ec;
    if (::tcflow(m_fd, TCION) != 0) {
        ec = lastError();
    }
    // The START character is put back even when tcflow failed; the first error is the one
    // returned.
    if (lend) {
        tio.c_cc[VSTART] = kept;
        if (::tcsetattr(m_fd, TCSANOW, &tio) != 0 && !ec) {
            ec = lastError();
        }
    }
    return ec;
}

IoStatus SerialPort::writeAll(std::span<const char> bytes, int timeoutMs, int stopFd, std::size_t& written)
{
    // written counts every byte accepted, so on any return but Done it tells how much went out.
    written = 0;
    const bool limited = timeoutMs >= 0;
    // One deadline covers the whole call: after a partial write, the next wait gets only what is
    // left of timeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        // A zero-byte write falls through to the wait like EAGAIN.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EIO) {
            return IoStatus::HungUp;
        }
        if (n < 0 && errno != EAGAIN) {
            return IoStatus::Failed;
        }
        const int revents = waitFor(m_fd, POLLOUT, remainingMs(limited, deadline), stopFd);
        if (revents == -1) {
            return IoStatus::Stopped;
        }
        if (revents == -2) {
            return IoStatus::Failed;
        }
        if (revents == 0) {
            // A poll that woke early, before the deadline, just loops back to write.
            if (deadlinePassed(limited, deadline)) {
                return IoStatus::TimedOut;
            }
            continue;
        }
        // POLLHUP or POLLERR alone ends the call; with POLLOUT also set, the next write reports
        // what happened.
        if ((revents & (POLLHUP | POLLERR)) && !(revents & POLLOUT)) {
            return IoStatus::HungUp;
        }
    }
    return IoStatus::Done;
}

IoStatus SerialPort::readSome(std::span<char> out, int timeoutMs, int stopFd, std::size_t& got)
{
    got = 0;
    const bool limited = timeoutMs >= 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    for (;;) {
        const ssize_t n = ::read(m_fd, out.data(), out.size());
        if (n > 0) {
            got = static_cast<std::size_t>(n);
            return IoStatus::Done;
        }
        // read returning 0 is end of file on the line, treated like EIO as a hang-up.
        if (n == 0 || (n < 0 && errno == EIO)) {
            return IoStatus::HungUp;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return IoStatus::Failed;
        }
        const int revents = waitFor(m_fd, POLLIN, remainingMs(limited, deadline), stopFd);
        if (revents == -1) {
            return IoStatus::Stopped;
        }
        if (revents == -2) {
            return IoStatus::Failed;
        }
        if (revents == 0) {
            if (deadlinePassed(limited, deadline)) {
                return IoStatus::TimedOut;
            }
            continue;
        }
        if ((revents & (POLLHUP | POLLERR)) && !(revents & POLLIN)) {
            return IoStatus::HungUp;
        }
    }
}

void SerialPort::discardOutput()
{
    if (m_fd >= 0) {
        ::tcflush(m_fd, TCOFLUSH);
    }
}

void SerialPort::drainOutput(int timeoutMs, int stopFd)
{
    constexpr int kStepMs = 5;
    // The kernel's output count is checked every kStepMs, so 100 ms allows at most 20 checks; a
    // timeoutMs of 0 or less returns at once.
    for (int waited = 0; m_fd >= 0 && waited < timeoutMs; waited += kStepMs) {
        int queued = 0;
        if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued <= 0) {
            return;
        }
        // The stop descriptor serves as the sleep. A raised stop or an error ends the drain; with
        // a negative stopFd poll ignores the entry and merely sleeps.
        if (waitFor(stopFd, POLLIN, kStepMs, -1) != 0) {
            return;
        }
    }
}

}  // namespace platform::serial
