#include "gouge/path_pass.h"

#include "zmap/cutter_governor.h"

#include <algorithm>
#include <barrier>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

namespace gouge {

PassOutcome runPathPass(std::span<IItemSweeper* const> sweepers, int first, int end, platform::IProgress& progress,
                        const std::function<void(int active)>& dealRows)
{
    PassOutcome outcome;
    first = std::max(first, 0);
    end = std::max(end, first);
    progress.setRange(end - first);
    progress.setPosition(0);
    if (sweepers.empty()) {
        return outcome;
    }
    const int count = static_cast<int>(sweepers.size());
    // The chunk handed out and the sweepers taking part, written by the lead between the
    // barrier's phases; an empty chunk ends the pass.
    int chunkFirst = first;
    int chunkEnd = first;
    int active = count;
    std::barrier sync(static_cast<std::ptrdiff_t>(count));
    const auto sweepChunk = [&](IItemSweeper& sweeper) {
        for (int item = chunkFirst; item < chunkEnd; ++item) {
            sweeper.SweepUnmarked(item);
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(sweepers.size() - 1);
    try {
        for (int k = 1; k < count; ++k) {
            helpers.emplace_back([&, k] {
                for (;;) {
                    sync.arrive_and_wait();  // the chunk is out
                    if (chunkFirst == chunkEnd) {
                        return;
                    }
                    if (k < active) {
                        sweepChunk(*sweepers[static_cast<std::size_t>(k)]);
                    }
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
    zmap::CutterGovernor governor(count);
    int dealt = 0;
    int item = first;
    for (;;) {
        const bool stop = item >= end || progress.cancelled();
        outcome.cancelled = item < end && stop;
        chunkFirst = item;
        chunkEnd = stop ? item : std::min(end, item + kPassChunkItems);
        active = governor.active();
        if (!stop && active != dealt) {
            dealRows(active);
            dealt = active;
        }
        sync.arrive_and_wait();
        if (stop) {
            break;
        }
        const auto started = std::chrono::steady_clock::now();
        sweepChunk(*sweepers[0]);
        const auto swept = std::chrono::steady_clock::now();
        sync.arrive_and_wait();
        governor.chunkDone(swept - started, std::chrono::steady_clock::now() - swept);
        item = chunkEnd;
        outcome.itemsSwept = item - first;
        progress.setPosition(outcome.itemsSwept);
    }
    return outcome;
}

}  // namespace gouge
