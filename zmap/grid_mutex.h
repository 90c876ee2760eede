#pragma once

// The height grid's reader-writer lock. The cut's worker holds it exclusively for a chunk
// of moves, a fraction of a millisecond, with only a moment between chunks; the view's
// paint holds it shared for one tile or wall run, tens of microseconds, dozens of times a
// frame. Each side mostly waits for a hold shorter than the system takes to wake a thread
// that sleeps on the lock, and a sleeper keeps the other side waiting until it has woken
// and had its turn. So both sides try the lock for a short while before they sleep on it.
// The spin is bounded: a hold longer than that (a resampled grid, a reader the system set
// aside) is waited for asleep.

#include <shared_mutex>

namespace zmap {

class GridMutex {
public:
    GridMutex() = default;
    GridMutex(const GridMutex&) = delete;
    GridMutex& operator=(const GridMutex&) = delete;

    void lock();
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

    void lock_shared();
    bool try_lock_shared() { return m_mutex.try_lock_shared(); }
    void unlock_shared() { m_mutex.unlock_shared(); }

private:
    std::shared_mutex m_mutex;
};

}  // namespace zmap
