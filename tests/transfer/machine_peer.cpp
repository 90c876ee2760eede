/*
 * A pseudo-terminal plays the machine at the far end of a serial transfer. The constructor opens a
 * raw pty whose slave path the transfer opens. A reader thread drains the master into m_received,
 * logging each chunk's end offset and arrival time, and can hold intake to a baud rate. Tests
 * block on m_arrived through the wait methods and answer with send, sendPaced, or a script play
 * runs on a second thread. The destructor raises m_quit, wakes waiters, joins the player, then
 * stops the reader and closes both ends.
 */
#include "machine_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace transfertest {

// One byte costs ten bit times on the line, so 9600 baud reads 960 bytes a second. A baud of 0
// turns pacing off.
MachinePeer::MachinePeer(unsigned baud) : m_bytesPerSecond(baud / 10)
{
    termios raw {};
    // Raw mode turns off echo and line processing, so the program's CR/LF bytes arrive exactly as
    // written.
    cfmakeraw(&raw);
    char name[128] = {};
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    m_portPath = name;
    // A non-blocking master lets read return EAGAIN instead of hanging when poll reports data that
    // is then gone.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    // The reader starts last, once both descriptors are set up, because readLoop reads m_master.
    m_reader = std::thread(&MachinePeer::readLoop, this);
}

MachinePeer::~MachinePeer()
{
    {
        // m_quit is set under the mutex and waiters are woken before the joins. This ends Pause
        // steps and wait methods promptly, and finish() runs before hangUp() closes the master the
        // player may still write to.
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_arrived.notify_all();
    finish();
    hangUp();
    if (m_slave >= 0) {
        ::close(m_slave);
    }
}

namespace {
constexpr int kPaceStepMs = 5;
}  // namespace

void MachinePeer::readLoop()
{
    // The pace counts from the first byte, so an idle start builds up no credit.
    auto start = Clock::now();
    bool started = false;
    std::size_t consumed = 0;
    char block[4096];
    while (!m_stopReading) {
        std::size_t allowed = sizeof block;
        if (m_bytesPerSecond != 0 && !started) {
            // Before the first byte only one byte is read, so the pacing clock starts when data
            // first arrives.
            allowed = 1;
        } else if (m_bytesPerSecond != 0) {
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            // The budget is elapsed time times rate. At 960 B/s, 0.5 s gives 480, so with 470
            // consumed only 10 more bytes may be read.
            const auto budget = static_cast<std::size_t>(seconds * m_bytesPerSecond);
            allowed = std::min(allowed, budget > consumed ? budget - consumed : std::size_t {0});
            if (allowed == 0) {
                // Steps of a few milliseconds of line time: the peer's own wake-ups stay
                // well below the transfer's in a benchmark that counts the process's CPU.
                std::this_thread::sleep_for(std::chrono::milliseconds(kPaceStepMs));
                continue;
            }
        }
        pollfd p {m_master, POLLIN, 0};
        // The 20 ms timeout makes the loop recheck m_stopReading regularly even when no data
        // comes.
        if (::poll(&p, 1, 20) <= 0) {
            continue;
        }
        const ssize_t n = ::read(m_master, block, allowed);
        if (n <= 0) {
            if (n < 0 && errno == EAGAIN) {
                continue;
            }
            // For an end of data or an error other than EAGAIN, the short sleep keeps the loop
            // from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (!started) {
            started = true;
            start = Clock::now();
        }
        consumed += static_cast<std::size_t>(n);
        {
            std::lock_guard lock(m_mutex);
            m_received.append(block, static_cast<std::size_t>(n));
            // Each chunk records the total received so far, which is the chunk's end offset, for
            // arrivalOf to search.
            m_chunks.emplace_back(m_received.size(), Clock::now());
        }
        m_arrived.notify_all();
    }
}

std::string MachinePeer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::size_t MachinePeer::receivedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_received.size();
}

MachinePeer::Clock::time_point MachinePeer::arrivalOf(std::size_t offset) const
{
    std::lock_guard lock(m_mutex);
    // This returns the time of the first chunk ending past offset. With chunks ending at 3 and 8,
    // offset 5 gives the second chunk's time; an unreceived offset gives time_point::max().
    for (const auto& [end, time] : m_chunks) {
        if (offset < end) {
            return time;
        }
    }
    return Clock::time_point::max();
}

bool MachinePeer::waitForBytes(std::size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // m_quit also ends the wait and returns true, so no waiter blocks through teardown.
    return m_arrived.wait_for(lock, timeout, [&] { return m_received.size() >= n || m_quit; });
}

bool MachinePeer::waitForText(std::string_view text, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, timeout,
                              [&] { return m_received.find(text) != std::string::npos || m_quit; });
}

bool MachinePeer::send(std::string_view bytes)
{
    // The five-second deadline restarts after every partial write, so only a stall, not a long
    // message, fails the send.
    auto giveUp = Clock::now() + std::chrono::seconds(5);
    std::size_t sent = 0;
    while (sent < bytes.size() && m_master >= 0 && !m_quit) {
        const ssize_t n = ::write(m_master, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            giveUp = Clock::now() + std::chrono::seconds(5);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        if (Clock::now() > giveUp) {
            return false;
        }
        // A full pty buffer makes write fail with EAGAIN, so the loop waits up to 10 ms for room.
        pollfd p {m_master, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
    return sent == bytes.size();
}

bool MachinePeer::sendPaced(std::string_view bytes, unsigned baud)
{
    const double bytesPerSecond = baud / 10.0;
    const auto start = Clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size() && !m_quit) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // due is elapsed time times rate, plus one, capped at the size. The first byte goes at
        // once, and at 960 B/s, 0.1 s allows 97 bytes.
        const auto due = std::min(bytes.size(), static_cast<std::size_t>(seconds * bytesPerSecond) + 1);
        if (due > sent) {
            if (!send(bytes.substr(sent, due - sent))) {
                return false;
            }
            sent = due;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return sent == bytes.size();
}

bool MachinePeer::waitUntilTaken(std::chrono::milliseconds timeout) const
{
    // Bytes pass through the line's buffers in steps: it must stay empty for a while.
    const auto end = Clock::now() + timeout;
    int emptyChecks = 0;
    while (emptyChecks < 10 && !m_quit) {
        int pending = 0;
        // TIOCINQ on the slave counts bytes the transfer has not read yet.
        if (::ioctl(m_slave, TIOCINQ, &pending) != 0) {
            return false;
        }
        // Ten empty readings in a row are needed, any pending byte resets the count, so the line
        // must stay drained for at least about 20 ms.
        emptyChecks = pending == 0 ? emptyChecks + 1 : 0;
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void MachinePeer::stopReading()
{
    // The reader notices the flag within one 20 ms poll or one pacing sleep, then the join
    // returns.
    m_stopReading = true;
    if (m_reader.joinable()) {
        m_reader.join();
    }
}

void MachinePeer::hangUp()
{
    // The reader is stopped before the master is closed, so readLoop never polls a closed
    // descriptor.
    stopReading();
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

void MachinePeer::play(std::vector<PeerStep> script)
{
    // Joining the previous script first keeps at most one player thread running.
    finish();
    m_player = std::thread([this, script = std::move(script)] {
        for (const auto& step : script) {
            if (m_quit) {
                return;
            }
            switch (step.kind) {
            // Wait steps use a five-second limit, and the results of sends and waits are ignored.
            // After a HangUp step, later sends fail because m_master is -1.
            case PeerStep::Kind::Send: send(step.bytes); break;
            case PeerStep::Kind::SendPaced: sendPaced(step.bytes, static_cast<unsigned>(step.count)); break;
            case PeerStep::Kind::Pause: {
                std::unique_lock lock(m_mutex);
                // A Pause lasts step.ms unless teardown sets m_quit first.
                m_arrived.wait_for(lock, std::chrono::milliseconds(step.ms), [this] { return m_quit.load(); });
                break;
            }
            case PeerStep::Kind::WaitForBytes: waitForBytes(step.count, std::chrono::seconds(5)); break;
            case PeerStep::Kind::WaitForText: waitForText(step.bytes, std::chrono::seconds(5)); break;
            case PeerStep::Kind::WaitUntilTaken: waitUntilTaken(std::chrono::seconds(5)); break;
            case PeerStep::Kind::HangUp: hangUp(); break;
            }
        }
    });
}

void MachinePeer::finish()
{
    if (m_player.joinable()) {
        m_player.join();
    }
}

}  // namespace transfertest
