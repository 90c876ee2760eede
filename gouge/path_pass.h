#pragma once

// A whole-path pass: items swept in chunks by one or more sweepers of one solid, each on
// its own grid rows (zmap::RowStripes), so that the grid ends as one sweeper leaves it.
//
// Threads: the caller's thread is the lead; it polls the cancel and reports progress once
// per chunk, deals the rows and hands the chunk's bounds to the helpers through a barrier,
// then waits at a second barrier until every sweeper taking part has laid its rows of the
// chunk. On a busy machine fewer sweepers take part (zmap::CutterGovernor); the rows are
// dealt again among those, while the helpers wait. The helpers are started and joined
// inside runPathPass; they touch only their own rows and their own sweeper.

#include "gouge/sweep_context.h"
#include "platform/progress.h"

#include <functional>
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

// Sweeps items [first, end) with the sweepers. dealRows(active) lays sweepers
// 0 .. active - 1 out on their shares of the rows (IItemSweeper::UseRows); it is called
// before the first chunk and whenever the number taking part changes, while no sweeper
// sweeps.
PassOutcome runPathPass(std::span<IItemSweeper* const> sweepers, int first, int end, platform::IProgress& progress,
                        const std::function<void(int active)>& dealRows);

}  // namespace gouge
