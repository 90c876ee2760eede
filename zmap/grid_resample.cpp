#include "zmap/grid_resample.h"

#include "zmap/sse_lanes.h"
#include "zmap/stock_grid.h"

#include "platform/thread_name.h"
#include "platform/usable_cores.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace zmap {

namespace {

// No more threads than this, and none for fewer nodes than this each: the new rows are
// written once, at the speed of first touching fresh memory, and more threads than this
// waited on each other's page faults (and on a busy machine, for cores) more than they
// gained; a thread costs tens of microseconds to start, a node a few nanoseconds. Rows
// are handed out in runs of about kNodesPerRun nodes.
constexpr long long kMostResamplers = 4;
constexpr long long kNodesPerResampler = 1 << 16;
constexpr int kNodesPerRun = 1 << 14;
// At most this many nodes of the lowest new rows are made aside in a resampling in place;
// more, and a new block is taken instead.
constexpr std::size_t kMostNodesAside = std::size_t{1} << 18;

// Where a new node falls among the old ones along one axis: the old node at or before it,
// the one after it, and how far between the two it lies (0..1).
struct Bracket {
    int before;
    int after;
    float share;
};

std::vector<Bracket> brackets(int newCount, int oldCount, float minimum, float maximum, float newCell, float oldCell)
{
    std::vector<Bracket> out(static_cast<std::size_t>(newCount));
    for (int k = 0; k < newCount; ++k) {
        const float v = nodeToWorld(k, newCount, minimum, maximum, newCell);
        int before = std::clamp(static_cast<int>((v - minimum) / oldCell), 0, oldCount - 1);
        int after = std::min(before + 1, oldCount - 1);
        // The last old node stands at the maximum, not one old cell on: measure with the
        // nodes' true places so that a plane stays a plane up to the grid's edge.
        float vBefore = nodeToWorld(before, oldCount, minimum, maximum, oldCell);
        float vAfter = nodeToWorld(after, oldCount, minimum, maximum, oldCell);
        if (v < vBefore && before > 0) {
            after = before;
            --before;
            vAfter = vBefore;
            vBefore = nodeToWorld(before, oldCount, minimum, maximum, oldCell);
        }
        const float span = vAfter - vBefore;
        const float share = span > 0.0f ? std::clamp((v - vBefore) / span, 0.0f, 1.0f) : 0.0f;
        out[static_cast<std::size_t>(k)] = {before, after, share};
    }
    return out;
}

float interpolate(float p00, float p10, float p01, float p11, float u, float v, float wall)
{
    const auto within = [wall](float d) { return -wall < d && d < wall; };
    const auto nearFar = [](float share) { return share >= 0.5f; };
    if (v >= u) {  // upper-left triangle: p00, p01, p11
        if (!within(p01 - p00)) {
            return nearFar(v) ? p01 : p00;
        }
        if (!within(p11 - p00)) {
            return nearFar(u) ? p11 : p00;
        }
        return p00 + u * (p11 - p01) + v * (p01 - p00);
    }
    // lower-right triangle: p00, p10, p11
    if (!within(p10 - p00)) {
        return nearFar(u) ? p10 : p00;
    }
    if (!within(p11 - p00)) {
        return nearFar(v) ? p11 : p00;
    }
    return p00 + v * (p11 - p10) + u * (p10 - p00);
}

// The new columns' brackets laid out for a row filled four nodes a step: where each lies
// among the old columns, and for each four whether their old nodes follow one another
// (before = first + 0..3, after = before + 1), so that the old values come in four loads
// instead of sixteen. Nearly every four do when the cell shrinks a little, as between tools.
struct ColumnBrackets {
    std::vector<int> before;
    std::vector<int> after;
    std::vector<float> share;
    std::vector<unsigned char> consecutive;  // one per four columns
};

ColumnBrackets columnBrackets(const std::vector<Bracket>& across)
{
    ColumnBrackets out;
    out.before.reserve(across.size());
    out.after.reserve(across.size());
    out.share.reserve(across.size());
    for (const Bracket& b : across) {
        out.before.push_back(b.before);
        out.after.push_back(b.after);
        out.share.push_back(b.share);
    }
    out.consecutive.resize(across.size() / 4);
    for (std::size_t q = 0; q < out.consecutive.size(); ++q) {
        bool follow = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const Bracket& b = across[4 * q + i];
            follow = follow && b.before == across[4 * q].before + static_cast<int>(i) && b.after == b.before + 1;
        }
        out.consecutive[q] = follow ? 1 : 0;
    }
    return out;
}

#if defined(__SSE2__)
// interpolate() for four nodes of one new row, lane by lane the same operations on the same
// operands, so every node is the scalar rule's to the bit. Either triangle is the same
// rule with u and v, and p10 and p01, trading places: the first wall test is on the
// triangle's own side node, the second on the far corner.
__m128 interpolateFour(__m128 p00, __m128 p10, __m128 p01, __m128 p11, __m128 u, __m128 v, __m128 wall)
{
    const __m128 upper = _mm_cmpge_ps(v, u);
    const __m128 side = selectFloats(upper, p01, p10);
    const __m128 alongSide = selectFloats(upper, v, u);
    const __m128 toFar = selectFloats(upper, u, v);
    const __m128 lowWall = _mm_sub_ps(_mm_setzero_ps(), wall);
    const auto within = [&](__m128 d) { return _mm_and_ps(_mm_cmplt_ps(lowWall, d), _mm_cmplt_ps(d, wall)); };
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 sideStep = _mm_sub_ps(side, p00);
    const __m128 farStep = _mm_sub_ps(p11, p00);
    const __m128 plane =
        _mm_add_ps(_mm_add_ps(p00, _mm_mul_ps(toFar, _mm_sub_ps(p11, side))), _mm_mul_ps(alongSide, sideStep));
    const __m128 sideWall = selectFloats(_mm_cmpge_ps(alongSide, half), side, p00);
    const __m128 farWall = selectFloats(_mm_cmpge_ps(toFar, half), p11, p00);
    return selectFloats(within(sideStep), selectFloats(within(farStep), plane, farWall), sideWall);
}
#endif

// One new row from the old rows low and high (v: how far between them it lies).
void fillRow(float* out, const float* low, const float* high, float v, const ColumnBrackets& across, float wall)
{
    const int columns = static_cast<int>(across.share.size());
    int k = 0;
#if defined(__SSE2__)
    const __m128 vs = _mm_set1_ps(v);
    const __m128 walls = _mm_set1_ps(wall);
    for (; k + 4 <= columns; k += 4) {
        const __m128 u = _mm_loadu_ps(&across.share[static_cast<std::size_t>(k)]);
        __m128 p00, p10, p01, p11;
        if (across.consecutive[static_cast<std::size_t>(k / 4)] != 0) {
            const int b = across.before[static_cast<std::size_t>(k)];
            p00 = _mm_loadu_ps(low + b);
            p10 = _mm_loadu_ps(low + b + 1);
            p01 = _mm_loadu_ps(high + b);
            p11 = _mm_loadu_ps(high + b + 1);
        } else {
            const int* b = &across.before[static_cast<std::size_t>(k)];
            const int* a = &across.after[static_cast<std::size_t>(k)];
            p00 = _mm_setr_ps(low[b[0]], low[b[1]], low[b[2]], low[b[3]]);
            p10 = _mm_setr_ps(low[a[0]], low[a[1]], low[a[2]], low[a[3]]);
            p01 = _mm_setr_ps(high[b[0]], high[b[1]], high[b[2]], high[b[3]]);
            p11 = _mm_setr_ps(high[a[0]], high[a[1]], high[a[2]], high[a[3]]);
        }
        _mm_storeu_ps(out + k, interpolateFour(p00, p10, p01, p11, u, vs, walls));
    }
#endif
    for (; k < columns; ++k) {
        const auto c = static_cast<std::size_t>(k);
        const int b = across.before[c];
        const int a = across.after[c];
        out[k] = interpolate(low[b], low[a], high[b], high[a], across.share[c], v, wall);
    }
}

// How many threads share a resampling of this many nodes, the caller's included.
int resamplers(long long nodes)
{
    return static_cast<int>(std::min<long long>(
        {static_cast<long long>(platform::usableCores()), kMostResamplers, std::max(1LL, nodes / kNodesPerResampler)}));
}

// Runs take(index) on the caller's thread (index 0) and on helpers 1 .. threads - 1, and
// returns when all have returned. A helper that cannot be started leaves its share to the
// others, so take must end only when no work is left.
template <typename Take>
void shareAmongThreads(int threads, Take take)
{
    std::vector<std::jthread> helpers;
    try {
        helpers.reserve(static_cast<std::size_t>(threads - 1));
        for (int index = 1; index < threads; ++index) {
            helpers.push_back(platform::StartNamedThread<std::jthread>(kResamplerName, take, index));
        }
    } catch (const std::exception&) {
        // Fewer helpers: the caller's thread takes what they would have.
    }
    take(0);
    helpers.clear();  // joins them
}

}  // namespace

bool resampleHeights(const HeightRows& source, float oldCell, const GridBox& box, float newCell,
                     IRowAllocator& allocator, HeightRows& target, RowBlock spare)
{
    const int oldColumns = source.columnCount();
    const int oldRows = source.rowCount();
    const int columns = gridNodeCount(box.maxX - box.minX, newCell);
    const int rows = gridNodeCount(box.maxY - box.minY, newCell);
    if (!source.complete() || columns <= 0 || rows <= 0 || !(oldCell > 0.0f)) {
        target.clear();
        return false;
    }
    // All new rows first: running out of memory half way must leave the old grid whole.
    // They are not filled here: every node is written below.
    if (!target.allocateUnfilled(columns, rows, allocator, std::move(spare))) {
        target.clear();
        return false;
    }
    const ColumnBrackets across = columnBrackets(brackets(columns, oldColumns, box.minX, box.maxX, newCell, oldCell));
    const std::vector<Bracket> along = brackets(rows, oldRows, box.minY, box.maxY, newCell, oldCell);
    const float wall = 10.0f * newCell;
    auto fillRows = [&](int first, int end) {
        for (int j = first; j < end; ++j) {
            const Bracket& b = along[static_cast<std::size_t>(j)];
            fillRow(target.row(j), source.row(b.before), source.row(b.after), b.share, across, wall);
        }
    };
    // Each new node depends only on the old grid: the rows go in small runs to whoever
    // asks next, the caller's thread and helpers on the other usable cores, so that a
    // helper the system starts late (a busy machine) leaves its rows to the others.
    const int runRows = std::max(1, static_cast<int>(kNodesPerRun / std::max(columns, 1)));
    std::atomic<int> nextRow{0};
    shareAmongThreads(resamplers(static_cast<long long>(rows) * columns), [&](int) {
        for (int first = nextRow.fetch_add(runRows); first < rows; first = nextRow.fetch_add(runRows)) {
            fillRows(first, std::min(first + runRows, rows));
        }
    });
    return true;
}

bool resampleHeightsInPlace(HeightRows& grid, float oldCell, const GridBox& box, float newCell)
{
    const int oldColumns = grid.columnCount();
    const int oldRows = grid.rowCount();
    const int columns = gridNodeCount(box.maxX - box.minX, newCell);
    const int rows = gridNodeCount(box.maxY - box.minY, newCell);
    float* const base = grid.blockData();
    if (base == nullptr || !grid.complete() || columns <= 0 || rows <= 0 || !(oldCell > 0.0f) ||
        static_cast<std::size_t>(rows) > grid.blockBytes() / sizeof(float) / static_cast<std::size_t>(columns)) {
        return false;
    }
    const std::vector<Bracket> along = brackets(rows, oldRows, box.minY, box.maxY, newCell, oldCell);
    const auto newColumns = static_cast<std::size_t>(columns);
    const auto oldWidth = static_cast<std::size_t>(oldColumns);
    // The end of the old rows that each new row and the rows below it read.
    std::vector<std::size_t> readEnd(static_cast<std::size_t>(rows));
    std::size_t highest = 0;
    for (std::size_t j = 0; j < readEnd.size(); ++j) {
        highest = std::max(highest, static_cast<std::size_t>(along[j].after + 1) * oldWidth);
        readEnd[j] = highest;
    }
    // From the last new row down, the rows that begin past all of that.
    int firstInPlace = rows;
    for (int j = rows - 1; j >= 0; --j) {
        if (static_cast<std::size_t>(j) * newColumns < readEnd[static_cast<std::size_t>(j)]) {
            break;
        }
        firstInPlace = j;
    }
    const std::size_t aside = static_cast<std::size_t>(firstInPlace) * newColumns;
    if (aside > kMostNodesAside) {
        return false;
    }
    // The rows go in runs from the last down, to whoever asks next; the lowest rows are one
    // run more. A run is made in a buffer first, then written once every row whose old rows
    // its place holds has read them: those are rows above it, in runs handed out before
    // it, whose reads wait for nothing. No run's place holds old rows that a run below it
    // reads (see firstInPlace).
    const int runRows = std::max(1, static_cast<int>(kNodesPerRun / columns));
    const int runsInPlace = (rows - firstInPlace + runRows - 1) / runRows;
    const int runs = runsInPlace + (firstInPlace > 0 ? 1 : 0);
    const int threads = resamplers(static_cast<long long>(rows) * columns);
    std::vector<float> lowest;
    std::vector<std::vector<float>> buffers(static_cast<std::size_t>(threads));
    std::unique_ptr<std::atomic<bool>[]> read;
    try {
        lowest.resize(aside);
        for (std::vector<float>& buffer : buffers) {
            buffer.resize(static_cast<std::size_t>(runRows) * newColumns);
        }
        read = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(runs));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const ColumnBrackets across = columnBrackets(brackets(columns, oldColumns, box.minX, box.maxX, newCell, oldCell));
    if (!grid.relayout(columns, rows)) {
        return false;
    }
    // Nothing is written before this point: from here on the old rows are read only through base.
    const float wall = 10.0f * newCell;
    const auto oldRow = [&](int i) { return base + static_cast<std::size_t>(i) * oldWidth; };
    const auto runOf = [&](int row) { return row >= firstInPlace ? (rows - 1 - row) / runRows : runsInPlace; };
    std::atomic<int> nextRun{0};
    shareAmongThreads(threads, [&](int index) {
        for (int run = nextRun.fetch_add(1); run < runs; run = nextRun.fetch_add(1)) {
            const int end = run < runsInPlace ? rows - run * runRows : firstInPlace;
            const int first = run < runsInPlace ? std::max(firstInPlace, end - runRows) : 0;
            float* const made = run < runsInPlace ? buffers[static_cast<std::size_t>(index)].data() : lowest.data();
            for (int j = first; j < end; ++j) {
                const Bracket& b = along[static_cast<std::size_t>(j)];
                fillRow(made + static_cast<std::size_t>(j - first) * newColumns, oldRow(b.before), oldRow(b.after),
                        b.share, across, wall);
            }
            read[static_cast<std::size_t>(run)].store(true, std::memory_order_release);
            // The last row whose old rows reach into this run's place: the old rows' brackets
            // rise with the new rows'.
            const std::size_t placeEnd = static_cast<std::size_t>(end) * newColumns;
            const auto reaching = std::partition_point(along.begin() + end, along.end(), [&](const Bracket& b) {
                return static_cast<std::size_t>(b.before) * oldWidth < placeEnd;
            });
            if (reaching != along.begin() + end) {
                const int last = static_cast<int>(reaching - along.begin()) - 1;
                for (int above = runOf(last); above < run; ++above) {
                    while (!read[static_cast<std::size_t>(above)].load(std::memory_order_acquire)) {
                        std::this_thread::yield();
                    }
                }
            }
            std::copy_n(made, static_cast<std::size_t>(end - first) * newColumns,
                        base + static_cast<std::size_t>(first) * newColumns);
        }
    });
    return true;
}

}  // namespace zmap
