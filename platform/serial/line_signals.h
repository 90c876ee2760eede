#pragma once

// The modem control lines that DTR/DSR flow control uses. Real ports answer through
// TIOCMGET/TIOCMSET; pseudo-terminals have no modem lines (ENOTTY), so tests give a fake.

#include <optional>

namespace platform::serial {

class ILineSignals {
public:
    virtual ~ILineSignals() = default;
    // Raises or drops DTR; false when the port has no such line.
    virtual bool setDtr(bool on) = 0;
    // Whether the peer holds DSR up; nullopt when the port cannot tell.
    virtual std::optional<bool> dsr() const = 0;
};

// The lines of an open tty fd (not owned).
class ModemLineSignals final : public ILineSignals {
public:
    explicit ModemLineSignals(int fd) : m_fd(fd) {}
    bool setDtr(bool on) override;
    std::optional<bool> dsr() const override;

private:
    int m_fd;
};

}  // namespace platform::serial
