#include "zmap/grid_mutex.h"

#include "zmap/spin_pause.h"

#include <chrono>
#include <thread>

namespace zmap {

namespace {

// The writer waits for one tile's or wall run's copy; the readers for one chunk of moves.
constexpr std::chrono::microseconds kWriterSpin{100};
// A reader yields between tries, so while it waits out a chunk the cut's threads get the
// core, and it looks again as soon as nothing else wants it. A reader asleep on the lock
// would instead keep the writer waiting for its wake-up. Yielding takes so little from the
// cut that a reader may outwait a chunk whose writer was preempted.
constexpr std::chrono::microseconds kReaderSpin{2000};
// Tries between looks at the clock.
constexpr int kTriesPerLook = 32;

template <class Try>
bool spinFor(std::chrono::microseconds bound, Try attempt)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    do {
        for (int i = 0; i < kTriesPerLook; ++i) {
            if (attempt()) {
                return true;
            }
            spinPause();
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

}  // namespace

void GridMutex::lock()
{
    if (!spinFor(kWriterSpin, [this] { return m_mutex.try_lock(); })) {
        m_mutex.lock();
    }
}

void GridMutex::lock_shared()
{
    // A yield can take a while, so the clock is looked at after each try.
    const auto until = std::chrono::steady_clock::now() + kReaderSpin;
    do {
        if (m_mutex.try_lock_shared()) {
            return;
        }
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
    m_mutex.lock_shared();
}

}  // namespace zmap
