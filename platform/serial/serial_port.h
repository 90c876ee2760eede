#pragma once

// One open serial device (a COM port, a USB adapter or a pseudo-terminal slave), held
// exclusively: it is opened non-blocking and locked with flock, so a second open of the
// same device, by this process or another, fails. Every wait polls the line together
// with a stop descriptor, so another thread can end it at once.

#include "platform/serial/line_settings.h"

#include <cstddef>
#include <span>
#include <string>
#include <system_error>

namespace platform::serial {

enum class IoStatus {
    Done,      // every byte written / at least one byte read
    TimedOut,  // the time limit ran out first
    Stopped,   // the stop descriptor became readable
    HungUp,    // the peer went away (read gave 0, EIO or POLLHUP without data)
    Failed,    // any other error
};

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(SerialPort&& other) noexcept;
    SerialPort& operator=(SerialPort&& other) noexcept;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens and locks the device; an error when it is absent or held by someone else.
    std::error_code open(const std::string& devicePath);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // Raw mode with the given frame, speed and flow control; both queues are discarded.
    std::error_code configure(const LineSettings& settings);

    // Switches the recognition of XON/XOFF from the peer on or off (IXON).
    std::error_code setOutputFlowControl(bool on);

    // Sends c to the peer as a start (XON) character: ahead of queued output and past an
    // XOFF the peer holds, so it never waits behind the line's own flow control.
    std::error_code sendStartCharacter(char c);

    // Writes all of bytes. timeoutMs < 0 waits without limit; stopFd < 0 has no stop.
    // written receives how many bytes went out.
    IoStatus writeAll(std::span<const char> bytes, int timeoutMs, int stopFd, std::size_t& written);

    // Waits up to timeoutMs (< 0: no limit) for data and reads what is there, at most out.size().
    IoStatus readSome(std::span<char> out, int timeoutMs, int stopFd, std::size_t& got);

    // Drops what is queued for output and not yet sent.
    void discardOutput();

    // Waits up to timeoutMs for the output queue to empty (a stop ends the wait).
    void drainOutput(int timeoutMs, int stopFd);

private:
    int m_fd = -1;
};

}  // namespace platform::serial
