#pragma once

// A whole-path pass: items swept in chunks by one or more sweepers of one solid, each on
// its own grid rows (zmap::RowStripes), so that the grid ends as one sweeper leaves it.
//
// Threads: the caller's thread is the lead; it polls the cancel and reports progress once
// per chunk, hands the chunk's bounds to the helpers through a barrier and waits at a
// second barrier until every sweeper has laid its rows of the chunk. The helpers are
// started and joined inside runPathPass; they touch only their own rows and their own
// sweeper.

#include "gouge/sweep_context.h"
#include "platform/progress.h"

#include <span>

namespace gouge {

// Items of one chunk: a few milliseconds of sweeping at most, which is what a cancel
// waits.
inline constexpr int kPassChunkItems = 256;

struct PassOutcome {
    int itemsSwept = 0;  // items walked, skipped ones included
    bool cancelled = false;
    bool started = true;  // false: a helper thread could not be had and nothing was swept
};

// Sweeps items [first, end) with the sweepers, sweeper k laying rows of stripe k of
// sweepers.size(); each already laid out on its rows (IItemSweeper::UseRows).
PassOutcome runPathPass(std::span<IItemSweeper* const> sweepers, int first, int end, platform::IProgress& progress);

}  // namespace gouge
