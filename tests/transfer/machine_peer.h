#pragma once

// A machine tool at the far end of a serial line, for tests and benchmarks: it holds the
// master side of a pseudo-terminal pair (the transfer opens portPath()), records every
// byte it reads with the time it came, optionally no faster than a baud rate allows
// (8N1: baud / 10 bytes per second), and plays a script of sends, pauses and a hang-up
// on a thread of its own.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <atomic>
#include <mutex>
#include <condition_variable>

namespace transfertest {

struct PeerStep {
    enum class Kind { Send, SendPaced, Pause, WaitForBytes, WaitForText, WaitUntilTaken, HangUp };
    Kind kind;
    std::string bytes;
    int ms = 0;
    std::size_t count = 0;

    static PeerStep send(std::string_view b) { return {Kind::Send, std::string(b)}; }
    // Sends no faster than baud allows at 8N1 (baud / 10 bytes per second).
    static PeerStep sendPaced(std::string_view b, unsigned baud) { return {Kind::SendPaced, std::string(b), 0, baud}; }
    static PeerStep pause(int ms) { return {Kind::Pause, {}, ms}; }
    // Waits until the peer has read at least n bytes (at most 5 s).
    static PeerStep waitForBytes(std::size_t n) { return {Kind::WaitForBytes, {}, 0, n}; }
    static PeerStep waitForText(std::string_view text) { return {Kind::WaitForText, std::string(text)}; }
    // Waits until the transfer has read everything sent so far (at most 5 s); a hang-up
    // drops what the line still holds.
    static PeerStep waitUntilTaken() { return {Kind::WaitUntilTaken, {}}; }
    static PeerStep hangUp() { return {Kind::HangUp, {}}; }
};

class MachinePeer {
public:
    using Clock = std::chrono::steady_clock;

    // baud 0 reads as fast as it can.
    explicit MachinePeer(unsigned baud = 0);
    ~MachinePeer();
    MachinePeer(const MachinePeer&) = delete;
    MachinePeer& operator=(const MachinePeer&) = delete;

    const std::string& portPath() const { return m_portPath; }

    // Everything read so far.
    std::string received() const;
    std::size_t receivedCount() const;
    // When the byte at offset arrived (the end of the read that brought it).
    Clock::time_point arrivalOf(std::size_t offset) const;
    bool waitForBytes(std::size_t n, std::chrono::milliseconds timeout) const;
    bool waitForText(std::string_view text, std::chrono::milliseconds timeout) const;

    // Writes every byte to the line (gives up after a few seconds of a full line).
    bool send(std::string_view bytes);
    bool sendPaced(std::string_view bytes, unsigned baud);
    // Closes the line: the transfer sees a hang-up.
    void hangUp();
    // Waits until the line holds nothing the transfer has not read yet.
    bool waitUntilTaken(std::chrono::milliseconds timeout) const;

    // Plays the steps on a thread of its own; finish() waits for it. The destructor cuts
    // a script short: sends and pauses still to come are dropped.
    void play(std::vector<PeerStep> script);
    void finish();

private:
    void readLoop();
    void stopReading();

    int m_master = -1;
    int m_slave = -1;  // kept open so the line stays up between transfers
    std::string m_portPath;
    unsigned m_bytesPerSecond;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::string m_received;
    std::vector<std::pair<std::size_t, Clock::time_point>> m_chunks;  // end offset, time

    std::atomic<bool> m_stopReading{false};
    std::atomic<bool> m_quit{false};
    std::thread m_reader;
    std::thread m_player;
};

}  // namespace transfertest
