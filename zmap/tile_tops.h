#pragma once

// What a kernel knows of how high the grid stands, per run of kTileCells cells of a grid
// row: a height no cell of the run stands above. The cut only lowers cells, so what was
// learnt stays true; a stamp row whose run lies in tiles no higher than its floor would
// lower nothing there and is passed over without reading the grid (most of a stamp falls
// where the moves before cut deeper, and reading those rows was most of its time). A tile
// not learnt since the kernel last forgot stands at +infinity. A user that raises cells,
// or hands the kernel other rows, makes it forget.

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

class TileTops {
public:
    static constexpr int kTileShift = 4;
    static constexpr int kTileCells = 1 << kTileShift;

    // Tiles for a grid of columns x rows cells, none learnt; without memory for them
    // nothing is ever learnt.
    void reset(int columns, int rows)
    {
        m_columns = std::max(columns, 0);
        m_rows = std::max(rows, 0);
        m_tilesPerRow = (m_columns + kTileCells - 1) >> kTileShift;
        m_learntFirst = m_rows;
        m_learntLast = -1;
        try {
            // Padded so that four tops can be read from any tile.
            m_tops.assign(static_cast<std::size_t>(m_tilesPerRow) * static_cast<std::size_t>(m_rows) + kPadding,
                          kUnknown);
        } catch (const std::bad_alloc&) {
            m_tops.clear();
            m_tops.shrink_to_fit();
        }
    }

    // Whether the tiles were made for a grid of columns x rows cells.
    bool fits(int columns, int rows) const { return columns == m_columns && rows == m_rows; }

    // Every tile back to unknown (the rows learnt since the last time only).
    void forget()
    {
        if (m_learntFirst <= m_learntLast) {
            std::fill(m_tops.begin() + static_cast<std::ptrdiff_t>(rowStart(m_learntFirst)),
                      m_tops.begin() + static_cast<std::ptrdiff_t>(rowStart(m_learntLast + 1)), kUnknown);
        }
        m_learntFirst = m_rows;
        m_learntLast = -1;
    }

    // Whether the tiles alone show every cell of columns [c0, c1] of grid row `row` (on
    // the grid, c0 <= c1) at or below floor.
    bool atOrBelow(int row, int c0, int c1, float floor) const
    {
        if (m_tops.empty()) {
            return false;
        }
        const float* tops = m_tops.data() + rowStart(row);
        const int first = c0 >> kTileShift;
        const int count = (c1 >> kTileShift) - first + 1;
#if defined(__SSE2__)
        if (count <= 4) {
            const int mask = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(tops + first), _mm_set1_ps(floor)));
            const int wanted = (1 << count) - 1;
            return (mask & wanted) == wanted;
        }
#endif
        for (int t = first; t < first + count; ++t) {
            if (!(tops[t] <= floor)) {
                return false;
            }
        }
        return true;
    }

    // Columns [c0, c1] of grid row `row` (cells, on the grid, c0 <= c1) were found at or
    // below floor: the tiles they lie in learn floor, or the highest of their other
    // cells, which are read.
    void learnRun(int row, const float* cells, int c0, int c1, float floor)
    {
        if (m_tops.empty()) {
            return;
        }
        float* tops = m_tops.data() + rowStart(row);
        const int first = c0 >> kTileShift;
        const int last = c1 >> kTileShift;
        // The cells of [c0, c1] stand at or below floor: the edge tiles' tops are the
        // highest of floor and all their cells.
        const float before = tileTop(cells, first, floor);
        const float after = last == first ? before : tileTop(cells, last, floor);
        for (int t = first; t <= last; ++t) {
            const float top = t == first ? before : (t == last ? after : floor);
            tops[t] = top < tops[t] ? top : tops[t];
        }
        m_learntFirst = std::min(m_learntFirst, row);
        m_learntLast = std::max(m_learntLast, row);
    }

private:
    // A tile holding a cell that is not a number stays unknown.
    static constexpr float kUnknown = std::numeric_limits<float>::infinity();
    static constexpr std::size_t kPadding = 3;
    static float highest(float top, float cell) { return cell <= top ? top : (cell > top ? cell : kUnknown); }
    // The highest of floor and the cells of tile t (unknown if one is not a number).
    float tileTop(const float* cells, int t, float floor) const
    {
        const int start = t << kTileShift;
        float top = floor;
        int c = start;
#if defined(__SSE2__)
        if (start + kTileCells <= m_columns) {
            const __m128 a = _mm_loadu_ps(cells + start);
            const __m128 b = _mm_loadu_ps(cells + start + 4);
            const __m128 c4 = _mm_loadu_ps(cells + start + 8);
            const __m128 d = _mm_loadu_ps(cells + start + 12);
            const __m128 unordered = _mm_or_ps(_mm_cmpunord_ps(a, b), _mm_cmpunord_ps(c4, d));
            if (_mm_movemask_ps(unordered) != 0) {
                return kUnknown;
            }
            __m128 high = _mm_max_ps(_mm_max_ps(a, b), _mm_max_ps(c4, d));
            high = _mm_max_ps(high, _mm_shuffle_ps(high, high, _MM_SHUFFLE(1, 0, 3, 2)));
            high = _mm_max_ps(high, _mm_shuffle_ps(high, high, _MM_SHUFFLE(2, 3, 0, 1)));
            const float cellsTop = _mm_cvtss_f32(high);
            return cellsTop > top ? cellsTop : top;
        }
#endif
        for (const int end = std::min(start + kTileCells, m_columns); c < end; ++c) {
            top = highest(top, cells[c]);
        }
        return top;
    }
    std::size_t rowStart(int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_tilesPerRow);
    }

    std::vector<float> m_tops;
    int m_columns = 0;
    int m_rows = 0;
    int m_tilesPerRow = 0;
    int m_learntFirst = 0;
    int m_learntLast = -1;
};

}  // namespace zmap
