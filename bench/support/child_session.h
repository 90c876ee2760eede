#pragma once

// What the children of the fresh-process benchmarks share: their clock, their exit codes,
// the end that reports the child's own peak resident set, and the event loop that waits
// for the picture. Header only: the children link the application, not the benchmark.

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace benchchild {

using Clock = std::chrono::steady_clock;

// Longer than any size measured takes; a child past it has hung.
inline constexpr std::chrono::seconds kGiveUp{300};

enum Exit : int { kShown = 0, kUsage = 1, kNotStarted = 2, kNotOpened = 3, kNoView = 4, kMessage = 5, kHung = 6 };

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The child's own high-water mark. The parent's wait4 figure cannot be used: a spawned
// child counts the benchmark's resident pages until its exec.
inline long ownPeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

// The user waits for the picture, not for the process to take itself apart.
[[noreturn]] inline void leave(int code)
{
    std::printf(" own_peak_rss_kB=%ld\n", ownPeakResidentKilobytes());
    std::fflush(stdout);
    std::_Exit(code);
}

// Lets the events run until done() holds; gives up after kGiveUp.
template <class Done>
void runUntil(Clock::time_point since, Done done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (Clock::now() - since > kGiveUp) {
            leave(kHung);
        }
    }
}

}  // namespace benchchild
