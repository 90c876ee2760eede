#pragma once

// One step of a short busy wait: lets the other hyper-thread of the core run (or, where
// there is no pause instruction, another thread) while a waiter looks again.

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <thread>
#endif

namespace zmap {

inline void spinPause()
{
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace zmap
