#pragma once

// Time budgets of tests that promise the user a quick response (a cancel that ends a run
// within 100 ms). The thread checker slows every memory access several times over, so
// under it a budget stretches by that factor: what it checks there is ordering, not speed.

#include <chrono>

namespace testsupport {

#if defined(__SANITIZE_THREAD__)
inline constexpr int kTimeBudgetScale = 10;
#else
inline constexpr int kTimeBudgetScale = 1;
#endif

inline constexpr std::chrono::milliseconds kCancelBudget{100 * kTimeBudgetScale};

}  // namespace testsupport
