#include "gouge/path_pass.h"

#include <algorithm>
#include <barrier>
#include <system_error>
#include <thread>
#include <vector>

namespace gouge {

PassOutcome runPathPass(std::span<IItemSweeper* const> sweepers, int first, int end, platform::IProgress& progress)
{
    PassOutcome outcome;
    first = std::max(first, 0);
    end = std::max(end, first);
    progress.setRange(end - first);
    progress.setPosition(0);
    if (sweepers.empty()) {
        return outcome;
    }
    // The chunk handed out, written by the lead between the barriers' phases; an empty
    // chunk ends the pass.
    int chunkFirst = first;
    int chunkEnd = first;
    std::barrier sync(static_cast<std::ptrdiff_t>(sweepers.size()));
    const auto sweepChunk = [&](IItemSweeper& sweeper) {
        for (int item = chunkFirst; item < chunkEnd; ++item) {
            sweeper.SweepUnmarked(item);
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(sweepers.size() - 1);
    try {
        for (std::size_t k = 1; k < sweepers.size(); ++k) {
            helpers.emplace_back([&, sweeper = sweepers[k]] {
                for (;;) {
                    sync.arrive_and_wait();  // the chunk is out
                    if (chunkFirst == chunkEnd) {
                        return;
                    }
                    sweepChunk(*sweeper);
                    sync.arrive_and_wait();  // every row of it laid
                }
            });
        }
    } catch (const std::system_error&) {
        // Without every helper some rows would stay unswept: let those that started go,
        // and say so; the caller sweeps on one core.
        for (std::size_t k = helpers.size() + 1; k < sweepers.size(); ++k) {
            sync.arrive_and_drop();
        }
        sync.arrive_and_wait();  // chunkFirst == chunkEnd: the helpers return
        outcome.started = false;
        return outcome;
    }
    int item = first;
    for (;;) {
        const bool stop = item >= end || progress.cancelled();
        outcome.cancelled = item < end && stop;
        chunkFirst = item;
        chunkEnd = stop ? item : std::min(end, item + kPassChunkItems);
        sync.arrive_and_wait();
        if (stop) {
            break;
        }
        sweepChunk(*sweepers[0]);
        sync.arrive_and_wait();
        item = chunkEnd;
        outcome.itemsSwept = item - first;
        progress.setPosition(outcome.itemsSwept);
    }
    return outcome;
}

}  // namespace gouge
