#pragma once

// A flag another thread raises to end a port wait at once: an eventfd that the port's
// poll watches beside the line. Once raised it stays raised.
namespace platform::serial {

class StopEvent {
public:
    StopEvent();
    ~StopEvent();
    StopEvent(const StopEvent&) = delete;
    StopEvent& operator=(const StopEvent&) = delete;

    void raise();
    int fd() const { return m_fd; }
    // Waits up to ms milliseconds; true when the event is (or becomes) raised.
    bool wait(int ms) const;

private:
    int m_fd = -1;
};

}  // namespace platform::serial
