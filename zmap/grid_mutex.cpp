#include "zmap/grid_mutex.h"

#include "zmap/spin_pause.h"

#include <chrono>

namespace zmap {

namespace {

// The writer waits for one tile's or wall run's copy; the readers for one chunk of moves.
constexpr std::chrono::microseconds kWriterSpin{100};
constexpr std::chrono::microseconds kReaderSpin{500};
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
    if (!spinFor(kReaderSpin, [this] { return m_mutex.try_lock_shared(); })) {
        m_mutex.lock_shared();
    }
}

}  // namespace zmap
