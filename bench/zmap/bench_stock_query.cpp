// The queries of the cutting view on a cut stock: 表面积 and 体积 (the commands wait for
// them under a wait cursor), the pick tree built when a point or distance query starts, and
// picks under the pointer. A grid of 5000 x 5000 (4000 x 4000 beside it) with a fifth of its
// culling blocks pocketed: a floor 5 below the top, sloping a step of 0.01 every 10 cells,
// with a 10-cell rim of uncut stock.

#include "support/bench_support.h"
#include "support/silent_prompt.h"

#include "tests/zmap/stock_fixture.h"
#include "zmap/stock_query.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr float kCell = 0.1f;
constexpr int kRim = 10;

struct Workload {
    zmap::CStockGrid grid;
    std::optional<zmap::CullBlockTable> table;
};

// The workload of one side, kept until another side is asked for; the peak resident set
// starts over with each (grid, blocks and what a benchmark adds).
Workload& workload(int side)
{
    static int madeSide = 0;
    static std::unique_ptr<Workload> w;
    if (w && madeSide == side) {
        return *w;
    }
    w.reset();
    benchsupport::resetPeakRss();
    madeSide = side;
    w = std::make_unique<Workload>();
    zmaptest::makeStock(w->grid, {side, side, kCell, 0, 0, 0.0f, -30.0f, 2.0f, 0, 0, 2.0f});
    const int blocks = zmap::cullBlockCount(side);
    std::mt19937 random(5000);
    std::vector<char> pocketed(static_cast<std::size_t>(blocks) * blocks);
    for (char& p : pocketed) {
        p = random() % 5 == 0;
    }
    const int step = zmap::CullBlockTable::kBlockCells;
    for (int r = 0; r < side; ++r) {
        float* row = w->grid.m_Heights.row(r);
        for (int c = 0; c < side; ++c) {
            const int br = std::min(r / step, blocks - 1), bc = std::min(c / step, blocks - 1);
            const int lr = r % step, lc = c % step;
            if (pocketed[static_cast<std::size_t>(br) * blocks + bc] && lr >= kRim && lr <= step - kRim &&
                lc >= kRim && lc <= step - kRim) {
                row[c] = -5.0f - 0.01f * static_cast<float>(lc / 10);
            }
        }
    }
    w->table = zmap::buildCullBlocks(w->grid);
    return *w;
}

int side(const benchmark::State& state) { return benchsupport::tiny() ? 301 : static_cast<int>(state.range(0)); }

void reportMemory(benchmark::State& state)
{
    state.counters["peak_rss_MB"] = static_cast<double>(benchsupport::peakRssBytes()) / (1024.0 * 1024.0);
}

void BM_StockGetArea(benchmark::State& state)
{
    Workload& w = workload(side(state));
    zmap::CStockQuery query(w.grid, &*w.table);
    float area = 0;
    for (auto _ : state) {
        if (!query.GetArea(area)) {
            state.SkipWithError("no area");
            return;
        }
        benchmark::DoNotOptimize(area);
    }
    state.counters["area"] = area;
    reportMemory(state);
}
BENCHMARK(BM_StockGetArea)->Arg(4000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_StockGetVolume(benchmark::State& state)
{
    Workload& w = workload(side(state));
    zmap::CStockQuery query(w.grid, &*w.table);
    float volume = 0;
    for (auto _ : state) {
        if (!query.GetVolume(volume)) {
            state.SkipWithError("no volume");
            return;
        }
        benchmark::DoNotOptimize(volume);
    }
    state.counters["volume"] = volume;
    reportMemory(state);
}
BENCHMARK(BM_StockGetVolume)->Arg(4000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_StockBuildPickTree(benchmark::State& state)
{
    Workload& w = workload(side(state));
    zmap::CStockQuery query(w.grid, &*w.table);
    benchsupport::SilentPrompt prompt;
    for (auto _ : state) {
        query.BuildPickTree(prompt);
        benchmark::DoNotOptimize(query.pickTree());
    }
    reportMemory(state);
}
BENCHMARK(BM_StockBuildPickTree)->Arg(5000)->Unit(benchmark::kMillisecond);

// 1000 picks at random pixels of a 1280 x 1024 view from random directions above the
// horizon, the stock filling the view; the time is per 1000, the mean per pick a counter.
void BM_StockPick1000(benchmark::State& state)
{
    constexpr int kWidth = 1280;
    constexpr int kHeight = 1024;
    Workload& w = workload(side(state));
    zmap::CStockQuery query(w.grid, &*w.table);
    benchsupport::SilentPrompt prompt;
    query.BuildPickTree(prompt);
    struct Pick {
        zmap::PickView view;
        int x, y;
    };
    std::vector<Pick> picks;
    std::mt19937 random(1000);
    std::uniform_real_distribution<double> unit(0, 1);
    const double extent = w.grid.m_GridMaxX;
    for (int n = 0; n < 1000; ++n) {
        const double az = unit(random) * 6.283185307, el = 0.35 + unit(random) * 1.2;
        const double ez[] = {std::cos(az) * std::cos(el), std::sin(az) * std::cos(el), std::sin(el)};
        const double exLen = std::hypot(ez[0], ez[1]);
        const double ex[] = {-ez[1] / exLen, ez[0] / exLen, 0};
        const double ey[] = {ez[1] * ex[2] - ez[2] * ex[1], ez[2] * ex[0] - ez[0] * ex[2], ez[0] * ex[1] - ez[1] * ex[0]};
        const double centre[] = {extent / 2, extent / 2, -5};
        const double zoom = kHeight / (extent * 1.2);
        Pick p{};
        const double* axes[] = {ex, ey, ez};
        for (int r = 0; r < 3; ++r) {
            p.view.modelView[r] = zoom * axes[r][0];
            p.view.modelView[4 + r] = zoom * axes[r][1];
            p.view.modelView[8 + r] = zoom * axes[r][2];
            p.view.modelView[12 + r] = -zoom * (axes[r][0] * centre[0] + axes[r][1] * centre[1] + axes[r][2] * centre[2]);
        }
        p.view.modelView[15] = 1;
        p.view.width = kWidth;
        p.view.height = kHeight;
        p.view.zoom = zoom;
        p.x = std::uniform_int_distribution<int>(0, kWidth - 1)(random);
        p.y = std::uniform_int_distribution<int>(0, kHeight - 1)(random);
        picks.push_back(p);
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Pick& p : picks) {
            zmap::SurfacePoint out;
            hits += query.PickSurfacePoint(p.x, p.y, p.view, out) ? 1 : 0;
        }
    }
    state.counters["hits"] = hits;
    state.counters["per_pick"] = benchmark::Counter(
        static_cast<double>(picks.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    reportMemory(state);
}
BENCHMARK(BM_StockPick1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
