#include "zmap/flat_cut_kernel.h"

#include "zmap/band_rows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

namespace {

// Arc stamps gathered before they are laid: the memory is taken once with the kernel's
// tables; a longer arc lays them in several goes.
constexpr std::size_t kArcStampsAtOnce = 1024;

}  // namespace

bool CFlatCutKernel::BuildTables()
{
    try {
        m_rowLimits.assign(static_cast<std::size_t>(m_last) + 1, 0);
        m_discRowWidths.assign(static_cast<std::size_t>(m_last) + 1, 0);
        BuildFlatRowLimits();
        BuildDiscRowWidths(m_discRowWidths);
        BuildDiscHalfWidths(m_discHalfWidths);
        m_discFirst.assign(static_cast<std::size_t>(m_last) + 1, -1);
        m_discLast.assign(static_cast<std::size_t>(m_last) + 1, -1);
        m_arcStamps.clear();
        m_arcStamps.reserve(kArcStampsAtOnce);
        m_arcFirst.assign(static_cast<std::size_t>(std::max(m_rows, 0)), kNoRun.first);
        m_arcLast.assign(static_cast<std::size_t>(std::max(m_rows, 0)), kNoRun.last);
        m_rampAlongX.assign(static_cast<std::size_t>(std::max(m_columns, 0)), 0.0f);
        m_rampAcrossX.assign(static_cast<std::size_t>(std::max(m_columns, 0)), 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_stampReach2 = (m_toolRadius - m_cell * 0.5f) * (m_toolRadius - m_cell * 0.5f);
    m_covered = UniformStamp{};
    const auto isPlusZero = [](float v) { return std::bit_cast<std::uint32_t>(v) == 0u; };
    m_flatProfile = std::all_of(m_offsets[m_half], m_offsets[m_half] + m_last + 1, isPlusZero);
    m_flatFootprint = true;
    m_rowsHoldCentre = true;
    for (int j = 0; j <= m_last; ++j) {
        const int first = m_firstColumns[j];
        const int last = m_lastColumns[j];
        if (first >= 0 && last >= 0) {
            m_rowsHoldCentre = m_rowsHoldCentre && first <= m_half && m_half <= last;
            m_flatFootprint = m_flatFootprint && last <= m_last &&
                              std::all_of(m_offsets[j] + first, m_offsets[j] + last + 1, isPlusZero);
        }
    }
    // The disc of each footprint row is one run of columns; find it once.
    for (int j = 0; j <= m_last; ++j) {
        const int first = m_firstColumns[j];
        const int last = m_lastColumns[j];
        if (first < 0 || last < 0 || first > m_last || last > m_last) {
            continue;
        }
        const float dy = static_cast<float>(j - m_half) * m_cell;
        for (int k = first; k <= last; ++k) {
            const float dx = static_cast<float>(k - m_half) * m_cell;
            if (dx * dx + dy * dy <= m_stampReach2) {
                if (m_discFirst[static_cast<std::size_t>(j)] < 0) {
                    m_discFirst[static_cast<std::size_t>(j)] = k;
                }
                m_discLast[static_cast<std::size_t>(j)] = k;
            }
        }
    }
    return true;
}

void CFlatCutKernel::Setup(const KernelSetup& setup)
{
    CCutKernel::Setup(setup);
    m_setup = setup;
    m_covered = UniformStamp{};  // perhaps another grid
}

std::unique_ptr<CCutKernel> CFlatCutKernel::MakeStripeHelper() const
{
    auto helper = std::make_unique<CFlatCutKernel>();
    KernelSetup setup = m_setup;
    setup.renderer = nullptr;
    setup.clock = nullptr;
    setup.progress = nullptr;
    helper->Setup(setup);
    if (!helper->BuildTables()) {
        return nullptr;
    }
    helper->TakeMoveMemory(*this);
    return helper;
}

void CFlatCutKernel::TakeMoveMemory(const CCutKernel& lead)
{
    // The lead is of this kind: it made this helper.
    const auto& from = static_cast<const CFlatCutKernel&>(lead);
    m_lastStamp = from.m_lastStamp;
    m_moveSlope = from.m_moveSlope;
    m_covered = from.m_covered;
    if (from.m_covered.firsts != nullptr && from.m_covered.firsts == from.m_discFirst.data()) {
        m_covered.firsts = m_discFirst.data();
        m_covered.lasts = m_discLast.data();
    }
}

int CFlatCutKernel::BeginCut()
{
    if (!BuildTables()) {
        return kCutFailed;
    }
    m_lastStamp.clear();
    m_moveSlope = 1.0f;
    m_runFlag.store(true, std::memory_order_relaxed);
    return CutPath();
}

void CFlatCutKernel::BuildFlatRowLimits()
{
    const int n = m_last;
    const int h = m_half;
    m_rowLimits.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int k = 0; k <= h; ++k) {
        for (int i = 0; i <= h; ++i) {
            const int row = h + i;
            const bool stop = row >= n || m_offsets[row][k] > 0.0f ||
                              (m_offsets[row][k] == 0.0f && m_offsets[row + 1][k] > 0.0f);
            if (stop) {
                m_rowLimits[static_cast<std::size_t>(k)] = i;
                m_rowLimits[static_cast<std::size_t>(n - k)] = i;
                break;
            }
        }
    }
}

void CFlatCutKernel::StampFlat(int col, int row, float z)
{
    forEachFootprintRow(row, [&](int g, int, int first, int last) {
        lowerSpan(g, col - m_half + first, col - m_half + last, z);
    });
}

void CFlatCutKernel::StampFlatDisc(float z, int col, int row)
{
    forEachStampRow(row, m_discFirst.data(), m_discLast.data(), [&](int g, int, int first, int last) {
        lowerSpan(g, col - m_half + first, col - m_half + last, z);
    });
}

namespace {

#if defined(__SSE2__)
// Lowers to z the cells window..window+3 of a row that lie in [c0, c1]; the others are
// written back as they were.
inline void lowerFourMasked(float* __restrict row, int window, int c0, int c1, __m128 height)
{
    const __m128i lanes = _mm_add_epi32(_mm_set1_epi32(window), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i inRun =
        _mm_andnot_si128(_mm_cmplt_epi32(lanes, _mm_set1_epi32(c0)), _mm_cmplt_epi32(lanes, _mm_set1_epi32(c1 + 1)));
    const __m128 cell = _mm_loadu_ps(row + window);
    // minps(z, cell) is z < cell ? z : cell, the rule of a lowered cell.
    const __m128 lowered = _mm_min_ps(height, cell);
    const __m128 take = _mm_castsi128_ps(inRun);
    _mm_storeu_ps(row + window, _mm_or_ps(_mm_and_ps(take, lowered), _mm_andnot_ps(take, cell)));
}
#endif

// Lowers cells [c0, c1] of a grid row of `columns` cells (0 <= c0 <= c1 < columns) to z.
// A run of up to eight takes eight cells of the row around it, leaving the others as they
// are, without a branch on its length; a longer one goes four at a time, its last four
// overlapping the ones before (lowering a cell to z twice changes nothing).
inline void lowerRun(float* __restrict row, int c0, int c1, int columns, float z)
{
#if defined(__SSE2__)
    const int count = c1 - c0 + 1;
    const __m128 height = _mm_set1_ps(z);
    if (count <= 8 && columns >= 8) {
        const int window = std::min(c0, columns - 8);
        lowerFourMasked(row, window, c0, c1, height);
        lowerFourMasked(row, window + 4, c0, c1, height);
        return;
    }
    if (count > 8 && count <= 32) {
        // Up to 32: fours from both ends that meet or overlap, all read before any is
        // stored, so that no read waits on a store it overlaps.
        float* head = row + c0;
        float* tail = row + c1 - 3;
        if (count <= 16) {
            const __m128 a = _mm_min_ps(height, _mm_loadu_ps(head));
            const __m128 b = _mm_min_ps(height, _mm_loadu_ps(head + 4));
            const __m128 c = _mm_min_ps(height, _mm_loadu_ps(tail - 4));
            const __m128 d = _mm_min_ps(height, _mm_loadu_ps(tail));
            _mm_storeu_ps(head, a);
            _mm_storeu_ps(head + 4, b);
            _mm_storeu_ps(tail - 4, c);
            _mm_storeu_ps(tail, d);
            return;
        }
        __m128 fours[8];
        for (int k = 0; k < 4; ++k) {
            fours[k] = _mm_min_ps(height, _mm_loadu_ps(head + 4 * k));
            fours[4 + k] = _mm_min_ps(height, _mm_loadu_ps(tail - 4 * k));
        }
        for (int k = 0; k < 4; ++k) {
            _mm_storeu_ps(head + 4 * k, fours[k]);
            _mm_storeu_ps(tail - 4 * k, fours[4 + k]);
        }
        return;
    }
    if (count >= 4) {
        // The last four are read before the loop stores any of them, for the same reason.
        float* cells = row + c0;
        float* tail = cells + count - 4;
        const __m128 lastFour = _mm_min_ps(height, _mm_loadu_ps(tail));
        for (int k = 0; k + 4 < count; k += 4) {
            _mm_storeu_ps(cells + k, _mm_min_ps(height, _mm_loadu_ps(cells + k)));
        }
        _mm_storeu_ps(tail, lastFour);
        return;
    }
    if (columns >= 4) {
        lowerFourMasked(row, std::min(c0, columns - 4), c0, c1, height);
        return;
    }
#endif
    for (int c = c0; c <= c1; ++c) {
        row[c] = z < row[c] ? z : row[c];
    }
}

// Grid rows lie far apart in memory and a cut visits a few dozen cells of each: the
// cells of a row a few rows ahead are asked for while this one is worked on.
constexpr int kRowsAhead = 2;

inline void prefetchRun(const float* row, int c0, int c1, int columns)
{
#if defined(__SSE2__)
    c0 = std::max(c0, 0);
    c1 = std::min(c1, columns - 1);
    if (c0 > c1) {
        return;
    }
    constexpr std::uintptr_t kLineBytes = 64;
    const std::uintptr_t lastLine = reinterpret_cast<std::uintptr_t>(row + c1) / kLineBytes;
    for (std::uintptr_t line = reinterpret_cast<std::uintptr_t>(row + c0) / kLineBytes; line <= lastLine; ++line) {
        _mm_prefetch(reinterpret_cast<const char*>(line * kLineBytes), _MM_HINT_T0);
    }
#else
    (void)row;
    (void)c0;
    (void)c1;
    (void)columns;
#endif
}

// Lowers columns [c0, c1] of a grid row to z, less the covered columns [k0, k1] (none
// when k0 > k1); returns how many cells it visited.
inline std::uint64_t lowerExcept(float* __restrict row, int columns, int c0, int c1, int k0, int k1, float z)
{
    c0 = std::max(c0, 0);
    c1 = std::min(c1, columns - 1);
    if (c0 > c1) {
        return 0;
    }
    if (k0 > k1 || k1 < c0 || k0 > c1) {
        lowerRun(row, c0, c1, columns, z);
        return static_cast<std::uint64_t>(c1 - c0 + 1);
    }
    std::uint64_t visited = 0;
    if (c0 < k0) {
        lowerRun(row, c0, k0 - 1, columns, z);
        visited += static_cast<std::uint64_t>(k0 - c0);
    }
    if (k1 < c1) {
        lowerRun(row, k1 + 1, c1, columns, z);
        visited += static_cast<std::uint64_t>(c1 - k1);
    }
    return visited;
}

}  // namespace

inline ColumnSpan CFlatCutKernel::stampRun(const UniformStamp& stamp, int g) const
{
    if (stamp.firsts == nullptr) {
        return kNoRun;
    }
    const int j = g - stamp.row + m_half;
    if (j < 0 || j > m_last) {
        return kNoRun;
    }
    const int first = stamp.firsts[j];
    const int last = stamp.lasts[j];
    if (first < 0 || last < 0) {
        return kNoRun;
    }
    return {stamp.col - m_half + first, stamp.col - m_half + last};
}

inline ColumnSpan CFlatCutKernel::coveredColumns(int g, float z) const
{
    if (!(z == m_covered.z)) {
        return kNoRun;
    }
    return stampRun(m_covered, g);
}

inline void CFlatCutKernel::lowerUnion(int g, ColumnSpan a, ColumnSpan b, ColumnSpan c, float z)
{
    // Empty runs are kNoRun, which sorts last.
    if (b.first < a.first) {
        std::swap(a, b);
    }
    if (c.first < b.first) {
        std::swap(b, c);
        if (b.first < a.first) {
            std::swap(a, b);
        }
    }
    if (a.first > a.last) {
        return;
    }
    const ColumnSpan covered = coveredColumns(g, z);
    float* cells = m_grid[g];
    std::uint64_t visited = 0;
    ColumnSpan run = a;
    for (const ColumnSpan next : {b, c}) {
        if (next.first > next.last) {
            break;
        }
        if (next.first <= run.last + 1) {
            run.last = std::max(run.last, next.last);
            continue;
        }
        visited += lowerExcept(cells, m_columns, run.first, run.last, covered.first, covered.last, z);
        run = next;
    }
    visited += lowerExcept(cells, m_columns, run.first, run.last, covered.first, covered.last, z);
    m_cellsVisited += visited;
}

void CFlatCutKernel::stampUniform(const UniformStamp& stamp)
{
    // forEachStampRow's rows, each one run less what the last stamp covered. Row j here is
    // row j + shift of the last stamp.
    const int h = m_half;
    const int top = stamp.row - h;  // the grid row of stamp row 0
    const int base = stamp.col - h;
    const bool skip = m_covered.firsts != nullptr && stamp.z == m_covered.z;
    const std::int64_t shift = static_cast<std::int64_t>(stamp.row) - m_covered.row;
    const int coveredBase = m_covered.col - h;
    std::uint64_t visited = 0;
    m_stripes.forEachRun(std::max(top, 0), std::min(top + m_last, m_rows - 1), [&](int runFirst, int runLast) {
        const int jLast = runLast - top;
        for (int j = runFirst - top; j <= jLast; ++j) {
            const int first = stamp.firsts[j];
            const int last = stamp.lasts[j];
            if (j + kRowsAhead <= jLast && stamp.firsts[j + kRowsAhead] >= 0 && stamp.lasts[j + kRowsAhead] >= 0) {
                prefetchRun(m_grid[top + j + kRowsAhead], base + stamp.firsts[j + kRowsAhead],
                            base + stamp.lasts[j + kRowsAhead], m_columns);
            }
            if (first < 0 || last < 0) {
                continue;
            }
            int k0 = 1;
            int k1 = 0;
            const std::int64_t jc = j + shift;
            if (skip && jc >= 0 && jc <= m_last) {
                const int coveredFirst = m_covered.firsts[jc];
                const int coveredLast = m_covered.lasts[jc];
                if (coveredFirst >= 0 && coveredLast >= 0) {
                    k0 = coveredBase + coveredFirst;
                    k1 = coveredBase + coveredLast;
                }
            }
            visited += lowerExcept(m_grid[top + j], m_columns, base + first, base + last, k0, k1, stamp.z);
        }
    });
    m_cellsVisited += visited;
    m_covered = stamp;
}

template <class Extra>
void CFlatCutKernel::cutUniformRows(int first, int last, float z, const UniformStamp& start, const UniformStamp& end,
                                    Extra&& extra, bool oneRun)
{
    first = std::max(first, 0);
    last = std::min(last, m_rows - 1);
    const auto touch = [](ColumnSpan p, ColumnSpan q) {
        return static_cast<int>(p.first <= q.last + 1) & static_cast<int>(q.first <= p.last + 1);
    };
    const auto laid = [](ColumnSpan p) { return static_cast<int>(p.first <= p.last); };
    std::uint64_t visited = 0;
    m_stripes.forEachRun(first, last, [&](int runFirst, int runLast) {
        for (int g = runFirst; g <= runLast; ++g) {
            // Empty runs are kNoRun, which neither minimum nor maximum takes.
            const ColumnSpan a = stampRun(start, g);
            const ColumnSpan b = stampRun(end, g);
            const ColumnSpan c = extra(g);
            if (g + kRowsAhead <= runLast) {
                prefetchRun(m_grid[g + kRowsAhead], std::min(std::min(a.first, b.first), c.first),
                            std::max(std::max(a.last, b.last), c.last), m_columns);
            }
            if (!oneRun) {
                // Runs that touch one another: two of three, or the only two, make one run.
                const int runs = laid(a) + laid(b) + laid(c);
                const int touching = touch(a, b) + touch(a, c) + touch(b, c);
                if (touching < runs - 1) {
                    lowerUnion(g, a, b, c, z);
                    continue;
                }
            }
            const int lo = std::min(std::min(a.first, b.first), c.first);
            const int hi = std::max(std::max(a.last, b.last), c.last);
            if (lo <= hi) {
                const ColumnSpan covered = coveredColumns(g, z);
                visited += lowerExcept(m_grid[g], m_columns, lo, hi, covered.first, covered.last, z);
            }
        }
    });
    m_cellsVisited += visited;
    m_covered = end;
}

void CFlatCutKernel::CutPoint(float x, float y, float z)
{
    stampUniform(discAt(CellOf(x), CellOf(y), z));
}

void CFlatCutKernel::CutLevelArc(const LevelArc& arc)
{
    const float z = arc.z;
    const ArcBand& band = arc.band;
    // Whole stamps along the circle, close enough that the discs of two neighbours leave
    // no gap deeper than half a cell at the tool's rim: the band they sweep together, laid
    // a row at a time over the union of their runs.
    const float rim = m_toolRadius - 0.5f * m_cell;
    const float gap = 2.0f * std::sqrt(std::max(m_toolRadius * m_toolRadius - rim * rim, 0.0f));
    const float spacing = std::max(gap, 0.25f * m_cell);
    const double length = static_cast<double>(band.radius) * band.sweep;
    const int steps = static_cast<int>(std::clamp(std::ceil(length / spacing), 1.0, static_cast<double>(kMostArcSteps)));
    // The points turn by a fixed rotation from the start (in double, so that thousands of
    // turns stay on the circle).
    const double turn = static_cast<double>(band.sweep) / steps;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    double ux = std::cos(static_cast<double>(band.startAngle));
    double uy = std::sin(static_cast<double>(band.startAngle));
    const double reach = static_cast<double>(band.radius) + m_toolRadius;
    const bool onGrid = band.cx + reach >= 0.0 && band.cy + reach >= 0.0 &&
                        band.cx - reach <= static_cast<double>(m_columns) * m_cell &&
                        band.cy - reach <= static_cast<double>(m_rows) * m_cell;
    StampArcPoint(arc.x0, arc.y0, z);
    for (int k = 1; k < steps && onGrid; ++k) {
        const double x = ux * c - uy * s;
        uy = ux * s + uy * c;
        ux = x;
        StampArcPoint(band.cx + static_cast<float>(band.radius * ux), band.cy + static_cast<float>(band.radius * uy), z);
    }
    StampArcPoint(arc.x1, arc.y1, z);
    FinishArcStamps();
    m_lastStamp.recordCell(CellOf(arc.x1), CellOf(arc.y1), z);
}

void CFlatCutKernel::StampArcPoint(float x, float y, float z)
{
    if (!m_flatFootprint) {
        StampAtCell(CellOf(x), CellOf(y), z);
        return;
    }
    // StampAtCell lays z plus each offset, all of them +0 here. Only stamps of the same
    // height, bit for bit, are laid together.
    const float height = z + 0.0f;
    if (!m_arcStamps.empty() &&
        (std::bit_cast<std::uint32_t>(height) != std::bit_cast<std::uint32_t>(m_arcZ) ||
         m_arcStamps.size() == m_arcStamps.capacity())) {
        FinishArcStamps();
    }
    m_arcZ = height;
    m_arcStamps.push_back({CellOf(x), CellOf(y)});
}

void CFlatCutKernel::FinishArcStamps()
{
    if (m_arcStamps.empty()) {
        return;
    }
    const int h = m_half;
    int rowFirst = m_rows;
    int rowLast = -1;
    for (const CellRef& stamp : m_arcStamps) {
        rowFirst = std::min(rowFirst, stamp.row - h);
        rowLast = std::max(rowLast, stamp.row + h);
    }
    rowFirst = std::max(rowFirst, 0);
    rowLast = std::min(rowLast, m_rows - 1);
    const float z = m_arcZ;
    std::uint64_t visited = 0;
    const auto lowerRowRun = [&](int g, ColumnSpan run) {
        const ColumnSpan covered = coveredColumns(g, z);
        visited += lowerExcept(m_grid[g], m_columns, run.first, run.last, covered.first, covered.last, z);
    };
    // One open run per grid row. Each stamp's run joins its row's open run when they
    // overlap or touch; else the open run is lowered and the stamp's opens. A cell that
    // two runs share may be lowered twice, which changes nothing.
    int* __restrict openFirst = m_arcFirst.data();
    int* __restrict openLast = m_arcLast.data();
    m_stripes.forEachRun(rowFirst, rowLast, [&](int runFirst, int runLast) {
        std::fill(openFirst + runFirst, openFirst + runLast + 1, kNoRun.first);
        std::fill(openLast + runFirst, openLast + runLast + 1, kNoRun.last);
    });
    for (const CellRef& stamp : m_arcStamps) {
        const int top = stamp.row - h;  // the grid row of stamp row 0
        const int base = stamp.col - h;
        const int* __restrict firsts = m_firstColumns;
        const int* __restrict lasts = m_lastColumns;
        m_stripes.forEachRun(std::max(top, 0), std::min(top + m_last, m_rows - 1), [&](int runFirst, int runLast) {
            const int jFirst = runFirst - top;
            const int jLast = runLast - top;
            // Mostly every row's run touches the open one: then each open run only widens,
            // in a loop without branches. A gap sends the rows through the row by row path.
            int gap = 0;
            for (int j = jFirst; j <= jLast; ++j) {
                const int laid = static_cast<int>(firsts[j] >= 0) & static_cast<int>(lasts[j] >= 0);
                const int open = static_cast<int>(openFirst[top + j] <= openLast[top + j]);
                const int a = base + firsts[j];
                const int b = base + lasts[j];
                gap |= laid & open & (static_cast<int>(a > openLast[top + j] + 1) | static_cast<int>(b < openFirst[top + j] - 1));
            }
            if (gap == 0) {
                for (int j = jFirst; j <= jLast; ++j) {
                    // All ones where the stamp has cells in the row, else zero.
                    const int laid = -(static_cast<int>(firsts[j] >= 0) & static_cast<int>(lasts[j] >= 0));
                    const int widerFirst = std::min(base + firsts[j], openFirst[top + j]);
                    const int widerLast = std::max(base + lasts[j], openLast[top + j]);
                    openFirst[top + j] = (widerFirst & laid) | (openFirst[top + j] & ~laid);
                    openLast[top + j] = (widerLast & laid) | (openLast[top + j] & ~laid);
                }
                return;
            }
            for (int j = jFirst; j <= jLast; ++j) {
                const int first = firsts[j];
                const int last = lasts[j];
                if (first < 0 || last < 0) {
                    continue;
                }
                const ColumnSpan run{base + first, base + last};
                if (openFirst[top + j] <= openLast[top + j] && (run.first > openLast[top + j] + 1 || run.last < openFirst[top + j] - 1)) {
                    lowerRowRun(top + j, {openFirst[top + j], openLast[top + j]});
                    openFirst[top + j] = run.first;
                    openLast[top + j] = run.last;
                    continue;
                }
                openFirst[top + j] = std::min(openFirst[top + j], run.first);
                openLast[top + j] = std::max(openLast[top + j], run.last);
            }
        });
    }
    m_stripes.forEachRun(rowFirst, rowLast, [&](int runFirst, int runLast) {
        for (int g = runFirst; g <= runLast; ++g) {
            if (g + kRowsAhead <= runLast) {
                prefetchRun(m_grid[g + kRowsAhead], openFirst[g + kRowsAhead], openLast[g + kRowsAhead], m_columns);
            }
            if (openFirst[g] <= openLast[g]) {
                lowerRowRun(g, {openFirst[g], openLast[g]});
            }
        }
    });
    m_cellsVisited += visited;
    m_covered = footprintAt(m_arcStamps.back().col, m_arcStamps.back().row, z);
    m_arcStamps.clear();
}

void CFlatCutKernel::LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1)
{
    if (!flatProfileAt(z)) {
        LevelAxisMove(
            axis, x0, y0, z, x1, y1, m_lastStamp, [&](float, float, int col, int row) { StampFlatDisc(z, col, row); },
            [&](int col, int row) { StampFlat(col, row, z); });
        return;
    }
    // The same cells as LevelAxisMove lays (both end stamps and the prism between them),
    // all at z, each row's runs joined so that no cell is visited twice.
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) {
        return;  // as LevelAxisMove: a move without a place cuts nothing
    }
    if (AbsFloat(axis.alongY ? y0 - y1 : x0 - x1) < m_cell) {
        stampUniform(discAt(CellOf(x0), CellOf(y0), z));
        return;
    }
    if (axis.alongY ? y1 < y0 : x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int a0 = CellOf(axis.alongY ? y0 : x0);
    const int a1 = CellOf(axis.alongY ? y1 : x1);
    const int b = CellOf(axis.alongY ? x0 : y0);
    if (a0 == a1) {
        stampUniform(discAt(axis.column(a0, b), axis.row(a0, b), z));
        return;
    }
    const bool startStamp = !m_lastStamp.isCell(axis.column(a0, b), axis.row(a0, b), z);
    m_lastStamp.recordCell(axis.column(a1, b), axis.row(a1, b), z);
    const UniformStamp start = startStamp ? footprintAt(axis.column(a0, b), axis.row(a0, b), z) : UniformStamp{};
    const UniformStamp end = footprintAt(axis.column(a1, b), axis.row(a1, b), z);
    const ColumnSpan prismRows = axis.alongY ? ColumnSpan{a0, a1} : ColumnSpan{b - m_half, b + m_half};
    const ColumnSpan prismColumns = axis.alongY ? ColumnSpan{b - m_half, b + m_half} : ColumnSpan{a0, a1};
    int first = std::min(prismRows.first, end.row - m_half);
    int last = std::max(prismRows.last, end.row + m_half);
    if (startStamp) {
        first = std::min(first, start.row - m_half);
        last = std::max(last, start.row + m_half);
    }
    // Each stamp row holds the stamp's centre column, which the prism holds (along x), or
    // the prism's row holds every stamp column (along y): a row's runs make one run.
    cutUniformRows(
        first, last, z, start, end,
        [&](int g) { return g >= prismRows.first && g <= prismRows.last ? prismColumns : kNoRun; },
        m_rowsHoldCentre);
}

void CFlatCutKernel::RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1)
{
    if (ShortAxisRamp(axis, x0, y0, z0, x1, y1, z1,
                      [&](float, float, float z, int col, int row) { stampUniform(discAt(col, row, z)); })) {
        return;
    }
    const int a1 = CellOf(axis.alongY ? y1 : x1);
    const int b = CellOf(axis.alongY ? x0 : y0);
    m_lastStamp.recordCell(axis.column(a1, b), axis.row(a1, b), z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

bool CFlatCutKernel::SteadyDirection()
{
    // The sweeps of moves with dy/dx <= 0 leave its absolute value behind.
    m_moveSlope = AbsFloat(m_moveSlope);
    return m_moveSlope > 0.0f && !std::isinf(m_moveSlope);
}

void CFlatCutKernel::CutLevel(float x0, float y0, float z, float x1, float y1)
{
    if (AbsFloat(y0 - y1) < m_cell && AbsFloat(x0 - x1) < m_cell) {
        m_lastStamp.recordCell(CellOf(x0), CellOf(y0), z);
        stampUniform(discAt(CellOf(x0), CellOf(y0), z));
        return;
    }
    float endZ = z;  // level: both ends at z
    const GeneralMove move = orderGeneralMove(x0, y0, z, x1, y1, endZ);
    m_moveSlope = move.slope;
    const CellRef start{CellOf(x0), CellOf(y0)};
    const CellRef end{CellOf(x1), CellOf(y1)};
    if (move.xMajor ? start.col == end.col : start.row == end.row) {
        m_lastStamp.recordCell(start.col, start.row, z);
        stampUniform(discAt(start.col, start.row, z));
        return;
    }
    if (!SteadyDirection()) {
        return;
    }
    // The discs at both ends (at the start only when the move does not continue the last
    // one) and the band between them, all at z: one pass over each row's joined runs.
    const bool startStamp = !m_lastStamp.isCell(start.col, start.row, z);
    m_lastStamp.recordCell(end.col, end.row, z);
    SweepBand band{x0, y0, x1, y1, m_toolRadius, 0.0f, 0.0f, false};
    band.alongLast = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    BandGeometry geometry;
    const bool walk = prepareBand(band, m_cell, m_rows, geometry);
    const UniformStamp first = startStamp ? discAt(start.col, start.row, z) : UniformStamp{};
    const UniformStamp last = discAt(end.col, end.row, z);
    int rowFirst = end.row - m_half;
    int rowLast = end.row + m_half;
    if (startStamp) {
        rowFirst = std::min(rowFirst, start.row - m_half);
        rowLast = std::max(rowLast, start.row + m_half);
    }
    if (walk) {
        rowFirst = std::min(rowFirst, geometry.rowFirst);
        rowLast = std::max(rowLast, geometry.rowLast);
    }
    // A band without end discs has one span a row at most.
    BandRows bandRows(band, geometry, m_cell, m_columns);
    cutUniformRows(
        rowFirst, rowLast, z, first, last,
        [&](int gy) { return walk && gy >= geometry.rowFirst && gy <= geometry.rowLast ? bandRows.at(gy) : kNoRun; },
        false);
}

void CFlatCutKernel::CutRamp(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // The height recorded is the one laid, so that a level move that follows at the bare
    // height still lays its own start disc.
    const auto stampLowerEnd = [&] {
        const bool endLower = z1 < z0;
        const int col = CellOf(endLower ? x1 : x0);
        const int row = CellOf(endLower ? y1 : y0);
        const float z = (endLower ? z1 : z0) + m_rampZOffset;
        m_lastStamp.recordCell(col, row, z);
        stampUniform(discAt(col, row, z));
    };
    if (AbsFloat(x0 - x1) < m_cell && AbsFloat(y0 - y1) < m_cell) {
        stampLowerEnd();
        return;
    }
    const GeneralMove move = orderGeneralMove(x0, y0, z0, x1, y1, z1);
    m_moveSlope = move.slope;
    if (move.xMajor ? CellOf(x0) == CellOf(x1) : CellOf(y0) == CellOf(y1)) {
        stampLowerEnd();
        return;
    }
    if (!SteadyDirection() || z0 == z1) {
        return;
    }
    m_lastStamp.recordCell(CellOf(x1), CellOf(y1), z1);
    RampBand(x0, y0, z0, x1, y1, z1);
}

namespace {

// The height a ramp leaves on a cell of its band: the tool's bottom edge passes over the
// cell one half chord behind it on a rising move and one ahead of it on a falling one,
// never beyond the move's ends.
struct RampRule {
    float r2;
    float side;  // -1 rising, 1 falling
    float length;
    float z0;
    float rise;
    // The lowest height at() gives: z0 + rise t grows or falls steadily with t, also when
    // rounded, so it lies at one end.
    float lowest;

    float at(float along, float across) const
    {
        const float chord2 = r2 - across * across;
        const float halfChord = std::sqrt(chord2 > 0.0f ? chord2 : 0.0f);
        float t = along + side * halfChord;
        t = t > 0.0f ? t : 0.0f;
        t = t < length ? t : length;
        return z0 + rise * t;
    }
};

// One band row of a ramp, as the band walk computes it, with along and across of column
// c being (c * cell - x0) * ux + alongY and (c * cell - x0) * uy - acrossY.
struct RampRow {
    float cell;
    float x0;
    float ux;
    float uy;
    float alongY;
    float acrossY;
};

// The row-independent halves of along and across, (c * cell - x0) * ux and
// (c * cell - x0) * uy, per column of the grid: a ramp's rows share them, so each is worked
// out once per ramp, for the columns its rows reach.
class RampColumns {
public:
    RampColumns(float* alongX, float* acrossX, const RampRow& r) : m_alongX(alongX), m_acrossX(acrossX), m_r(r) {}

    // Columns [c0, c1] (within the grid) ready.
    void reach(int c0, int c1)
    {
        if (m_first > m_last) {
            fill(c0, c1);
            m_first = c0;
            m_last = c1;
            return;
        }
        if (c0 < m_first) {
            fill(c0, m_first - 1);
            m_first = c0;
        }
        if (c1 > m_last) {
            fill(m_last + 1, c1);
            m_last = c1;
        }
    }
    const float* alongX() const { return m_alongX; }
    const float* acrossX() const { return m_acrossX; }

private:
    void fill(int c0, int c1)
    {
        int c = c0;
#if defined(__SSE2__)
        const __m128 cell = _mm_set1_ps(m_r.cell);
        const __m128 x0 = _mm_set1_ps(m_r.x0);
        const __m128 ux = _mm_set1_ps(m_r.ux);
        const __m128 uy = _mm_set1_ps(m_r.uy);
        for (; c + 3 <= c1; c += 4) {
            const __m128i lanes = _mm_add_epi32(_mm_set1_epi32(c), _mm_setr_epi32(0, 1, 2, 3));
            const __m128 x = _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(lanes), cell), x0);
            _mm_storeu_ps(m_alongX + c, _mm_mul_ps(x, ux));
            _mm_storeu_ps(m_acrossX + c, _mm_mul_ps(x, uy));
        }
#endif
        for (; c <= c1; ++c) {
            const float x = static_cast<float>(c) * m_r.cell - m_r.x0;
            m_alongX[c] = x * m_r.ux;
            m_acrossX[c] = x * m_r.uy;
        }
    }

    float* m_alongX;
    float* m_acrossX;
    const RampRow& m_r;
    int m_first = 0;
    int m_last = -1;
};

#if defined(__SSE2__)
// RampRule::at for four columns from their row-independent halves. maxps(a, 0) is
// a > 0 ? a : 0 and minps(a, b) a < b ? a : b, as in the scalar rule; side * halfChord is
// +-halfChord exactly, so adding or taking it away gives the same sum.
template <bool Rising>
struct RampFour {
    __m128 alongY;
    __m128 acrossY;
    __m128 r2;
    __m128 length;
    __m128 z0;
    __m128 rise;

    RampFour(const RampRule& rule, const RampRow& r)
        : alongY(_mm_set1_ps(r.alongY)), acrossY(_mm_set1_ps(r.acrossY)), r2(_mm_set1_ps(rule.r2)),
          length(_mm_set1_ps(rule.length)), z0(_mm_set1_ps(rule.z0)), rise(_mm_set1_ps(rule.rise))
    {
    }

    __m128 heights(const float* alongX, const float* acrossX, int c) const
    {
        const __m128 zero = _mm_setzero_ps();
        const __m128 along = _mm_add_ps(_mm_loadu_ps(alongX + c), alongY);
        const __m128 across = _mm_sub_ps(_mm_loadu_ps(acrossX + c), acrossY);
        const __m128 chord2 = _mm_sub_ps(r2, _mm_mul_ps(across, across));
        const __m128 halfChord = _mm_sqrt_ps(_mm_max_ps(chord2, zero));
        __m128 t = Rising ? _mm_sub_ps(along, halfChord) : _mm_add_ps(along, halfChord);
        t = _mm_min_ps(_mm_max_ps(t, zero), length);
        return _mm_add_ps(z0, _mm_mul_ps(rise, t));
    }
};

template <bool Rising>
void lowerRampFours(float* __restrict row, int c0, int c1, int columns, const RampRule& rule, const RampRow& r,
                    RampColumns& xs)
{
    const RampFour<Rising> four(rule, r);
    // Cells at or below the ramp's lowest height keep theirs: their four skip the rule.
    const __m128 lowest = _mm_set1_ps(rule.lowest);
    const int count = c1 - c0 + 1;
    if (count >= 4) {
        xs.reach(c0, c1);
        const float* alongX = xs.alongX();
        const float* acrossX = xs.acrossX();
        // As in lowerRun: the last four are read before any store.
        const int tail = c1 - 3;
        const __m128 tailOld = _mm_loadu_ps(row + tail);
        const bool tailKept = _mm_movemask_ps(_mm_cmple_ps(tailOld, lowest)) == 0xF;
        const __m128 lastFour = tailKept ? tailOld : _mm_min_ps(four.heights(alongX, acrossX, tail), tailOld);
        for (int c = c0; c + 4 <= c1; c += 4) {
            const __m128 old = _mm_loadu_ps(row + c);
            if (_mm_movemask_ps(_mm_cmple_ps(old, lowest)) != 0xF) {
                _mm_storeu_ps(row + c, _mm_min_ps(four.heights(alongX, acrossX, c), old));
            }
        }
        if (!tailKept) {
            _mm_storeu_ps(row + tail, lastFour);
        }
        return;
    }
    const int window = std::min(c0, columns - 4);
    xs.reach(window, window + 3);
    const __m128i lanes = _mm_add_epi32(_mm_set1_epi32(window), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i inRun = _mm_andnot_si128(_mm_cmplt_epi32(lanes, _mm_set1_epi32(c0)),
                                           _mm_cmplt_epi32(lanes, _mm_set1_epi32(c1 + 1)));
    const __m128 old = _mm_loadu_ps(row + window);
    const __m128 lowered = _mm_min_ps(four.heights(xs.alongX(), xs.acrossX(), window), old);
    const __m128 take = _mm_castsi128_ps(inRun);
    _mm_storeu_ps(row + window, _mm_or_ps(_mm_and_ps(take, lowered), _mm_andnot_ps(take, old)));
}
#endif

// Lowers columns [c0, c1] of a grid row of `columns` cells (0 <= c0 <= c1 < columns) by
// the ramp rule, four columns at a time with the same operations as RampRule::at: a cell
// lowered twice to its own height stays as it was, so the last four may overlap, and a
// run shorter than four takes four columns around it, leaving the others as they are.
void lowerRampRun(float* __restrict row, int c0, int c1, int columns, const RampRule& rule, const RampRow& r,
                  RampColumns& xs)
{
#if defined(__SSE2__)
    if (columns >= 4) {
        if (rule.side < 0.0f) {
            lowerRampFours<true>(row, c0, c1, columns, rule, r, xs);
        } else {
            lowerRampFours<false>(row, c0, c1, columns, rule, r, xs);
        }
        return;
    }
#endif
    for (int c = c0; c <= c1; ++c) {
        const float x = static_cast<float>(c) * r.cell - r.x0;
        const float v = rule.at(x * r.ux + r.alongY, x * r.uy - r.acrossY);
        row[c] = v < row[c] ? v : row[c];
    }
}

}  // namespace

void CFlatCutKernel::RampBand(float x0, float y0, float z0, float x1, float y1, float z1)
{
    const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    if (!(length > 0.0f)) {
        return;
    }
    const float rise = (z1 - z0) / length;
    const float zero = 0.0f;  // t at the start, as at() computes the height there
    const float startZ = z0 + rise * zero;
    const float endZ = z0 + rise * length;
    const RampRule rule{m_toolRadius * m_toolRadius, z1 >= z0 ? -1.0f : 1.0f, length, z0, rise,
                        std::min(startZ, endZ)};
    // walkBand's rows and spans, with the rule applied four cells at a time.
    const SweepBand band{x0, y0, x1, y1, m_toolRadius, 0.0f, length, true};
    BandGeometry g;
    if (!prepareBand(band, m_cell, m_rows, g)) {
        return;
    }
    std::uint64_t visited = 0;
    BandRows bandRows(band, g, m_cell, m_columns);
    ColumnSpan spans[3];
    const RampRow columnsRow{m_cell, band.x0, g.ux, g.uy, 0.0f, 0.0f};
    RampColumns xs(m_rampAlongX.data(), m_rampAcrossX.data(), columnsRow);
    m_stripes.forEachRun(g.rowFirst, g.rowLast, [&](int runFirst, int runLast) {
        for (int gy = runFirst; gy <= runLast; ++gy) {
            const float y = static_cast<float>(gy) * m_cell - band.y0;
            const int count = bandRows.spansAt(gy, y, spans);
            if (count > 0 && gy + kRowsAhead <= runLast) {
                prefetchRun(m_grid[gy + kRowsAhead], spans[0].first, spans[count - 1].last, m_columns);
            }
            const RampRow row{m_cell, band.x0, g.ux, g.uy, y * g.uy, y * g.ux};
            for (int s = 0; s < count; ++s) {
                visited += static_cast<std::uint64_t>(spans[s].last - spans[s].first + 1);
                lowerRampRun(m_grid[gy], spans[s].first, spans[s].last, m_columns, rule, row, xs);
            }
        }
    });
    m_cellsVisited += visited;
}

}  // namespace zmap
