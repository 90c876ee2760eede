#pragma once

#include "zmap/cut_kernel.h"
#include "zmap/laid_stamp.h"
#include "zmap/tile_tops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmap {

// What the ball and the bull-nose end mills share: a tool whose end is round (a sphere,
// or a torus around a flat bottom), laid at the exact tool position with a first-order
// correction of the footprint, and swept along ramps through the contact rows, where the
// tool's profile gets as steep as the ramp. The two kernels add their analytic stamps.
class CRoundCutKernel : public CCutKernel {
public:
    int BeginCut() override;
    // The kernel's own tables (BeginCut builds them; the gouge check calls this itself).
    // False when memory runs out.
    bool BuildTables();
    void BuildRowSlopes();
    void BuildColumnSlopes();
    // Per footprint column, the first row from the axis whose slope reaches m.
    void BuildContactRows(float m);

    // The footprint shifted to the exact tool position (x, y, z), centred on (col, row).
    void StampProfile(float x, float y, float z, int col, int row);

    void CutLevel(float x0, float y0, float z, float x1, float y1) override;
    void CutRamp(float x0, float y0, float z0, float x1, float y1, float z1) override;
    void LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1) override;
    void RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1) override;
    void CutPoint(float x, float y, float z) override;

    // The cells may have been raised since the last move: lay every stamp again.
    void ForgetLoweredCells() override;

    float moveSlope() const { return m_moveSlope; }
    const std::vector<int>& contactRows() const { return m_contactRows; }
    // No usable slope between two footprint cells.
    static constexpr float kNoSlope = 2147483648.0f;

protected:
    void CutLevelArc(const LevelArc& arc) override;

    // torus: a flat bottom of radius R - rc rounded by a corner of radius rc (else a
    // sphere of radius R); lead: added to the ramp band's extension in cells before it is
    // truncated.
    CRoundCutKernel(bool torus, float lead) : m_torus(torus), m_lead(lead) {}

    // The tool at (x, y, z) centred on (col, row): analytic or from the footprint, as the
    // owner's setting says.
    void StampTool(float x, float y, float z, int col, int row);
    // The stamps of the moves: StampTool, and StampAtCell of a footprint stamp, passed over
    // where the last one laid covers them.
    void LayTool(float x, float y, float z, int col, int row);
    LaidStamp footprintAt(int col, int row, float z) const;
    void LayFootprint(const LaidStamp& stamp);
    // Lowers each cell of the (n + 1)^2 square centred on (col, row) to height(d2), d2
    // being its squared distance from (x, y); cells the height leaves at kNoHeight stay.
    // With SSE2 the heights come four at a time from heightFour(d2) (__m128 in and out),
    // which must give what height gives.
    template <class Height, class HeightFour>
    void StampSquare(float x, float y, int col, int row, Height height, HeightFour heightFour);
    static constexpr float kNoHeight = 3.4028235e38f;
    // Below this magnitude a float's truncation to int is exact and in range.
    static constexpr float kExactTruncation = 1073741824.0f;

    // The profile's corner radius and height at the rim: R for the ball, rc for the
    // bull-nose.
    float compareRadius() const { return m_torus ? m_profileRadius : m_toolRadius; }

    float m_toolRadius2 = 0.0f;
    float m_stampReach2 = 0.0f;
    float m_flatRadius = 0.0f;
    float m_flatRadius2 = 0.0f;
    float m_inverseCell = 0.0f;

private:
    virtual void StampAnalytic(float x, float y, float z, int col, int row) = 0;

    // One footprint column at distance across from the move's line: columns j and j2 with
    // the fraction f between them.
    struct ProfileColumn {
        int j;
        int j2;
        float f;
    };
    ProfileColumn ColumnAt(float across) const;
    void BuildRowwiseSlopes();
    // Makes the move slope positive and gives the direction's shares; false when the
    // band has no direction.
    bool SweepDirection(float& cosPhi, float& sinPhi);
    // The sweeps take their ends in walk order (along the major axis); reversed: the tool
    // travels from the second end to the first.
    void LevelSweep(float x0, float y0, float z, float x1, float y1, bool reversed);
    void RampSweep(float x0, float y0, float z0, float x1, float y1, float z1, bool xMajor, bool reversed);
    // The tool laid at both ends of a move, a and b in walk order.
    struct Point {
        float x, y, z;
    };
    void StampMoveEnds(Point a, Point b, bool reversed);
    float RowSlope(int r, int k) const
    {
        return m_rowSlopes[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_half + 1) + static_cast<std::size_t>(k)];
    }

    bool m_torus;
    float m_lead;
    std::vector<int> m_contactRows;
    // A ramp band's d m cell - offset at the contact row, per profile column.
    std::vector<float> m_contactRises;
    const float* m_centreProfile = nullptr;
    std::vector<float> m_rowSlopes;  // (h + 1)^2
    std::vector<float> m_slopes;     // (n + 1)^2
    // The slope table transposed, each row after one padding column, for the profile
    // stamp's reads along grid rows.
    std::vector<float> m_rowwiseSlopes;
    // An axis ramp's contact row (signed along its walk) and profile height per cross
    // index of the footprint.
    std::vector<int> m_rampShifts;
    std::vector<float> m_rampHeights;
    float m_moveSlope = 1.0f;
    LastStamp m_lastStamp;
    LaidMemory m_laidTool;
    LaidMemory m_laidFootprint;
    // Learnt on these rows; other rows (the gouge check deals a cutter's rows anew) make
    // the kernel forget.
    TileTops m_tileTops;
    float* const* m_tileGrid = nullptr;
    RowStripes m_tileRows;
};

template <class Height, class HeightFour>
void CRoundCutKernel::StampSquare(float x, float y, int col, int row, Height height,
                                  [[maybe_unused]] HeightFour heightFour)
{
    const int g0 = std::max(row - m_half, 0);
    const int g1 = std::min(row + m_half, m_rows - 1);
    const float squareFirst = static_cast<float>(std::max(col - m_half, 0));
    const float squareLast = static_cast<float>(std::min(col + m_half, m_columns - 1));
    if (squareFirst > squareLast) {
        return;  // every row's run would be empty
    }
    const float cell = m_cell;
    // height() grows with d2, and d2 is at least dy^2 along a row: no height of the row
    // lies below floorBelow(height(dy^2), rowScale).
    const float rowScale = m_toolRadius + m_cell;
    // The columns the reach can cover in a row from its floor((x - half) / cell) and
    // ceil((x + half) / cell) (a cell wider each way; height() decides), bounded in floats
    // first so that a far-off position converts nothing out of range; false when none.
    const auto runOf = [&](float below, float above, int& c0, int& c1) {
        const float first = std::max(squareFirst, below - 1.0f);
        const float last = std::min(squareLast, above + 1.0f);
        if (!(first <= last)) {
            return false;
        }
        c0 = static_cast<int>(first);
        c1 = static_cast<int>(last);
        return true;
    };
    std::uint64_t visited = 0;
    // Columns [c0, c1] (c0 <= c1) of one grid row, dy from the axis, floor below its
    // heights.
    const auto lowerRow = [&](int gy, float dy, int c0, int c1, float floor) {
        float* __restrict cells = m_grid[gy];
        visited += static_cast<std::uint64_t>(c1 - c0 + 1);
        trimToCellsAbove(cells, floor, c0, c1);
        int gx = c0;
#if defined(__SSE2__)
        // Runs of four as walkFours (four_runs.h) walks them, with the four cells' column
        // numbers stepped in floats.
        if (c1 - c0 >= 3) {
            const __m128 cellV = _mm_set1_ps(cell);
            const __m128 xV = _mm_set1_ps(x);
            const __m128 dy2V = _mm_set1_ps(dy * dy);
            // columns: the four cells' column numbers as floats (exact, and exact plus four).
            const auto lowerFour = [&](int at, __m128 columns) {
                const __m128 dx = _mm_sub_ps(_mm_mul_ps(columns, cellV), xV);
                const __m128 v = heightFour(_mm_add_ps(_mm_mul_ps(dx, dx), dy2V));
                _mm_storeu_ps(cells + at, _mm_min_ps(v, _mm_loadu_ps(cells + at)));
            };
            const auto columnsAt = [](int at) {
                return _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(at), _mm_setr_epi32(0, 1, 2, 3)));
            };
            const __m128 fourV = _mm_set1_ps(4.0f);
            const int lastFour = c1 - 3;
            for (__m128 columns = columnsAt(gx); gx < lastFour; gx += 4) {
                lowerFour(gx, columns);
                columns = _mm_add_ps(columns, fourV);
            }
            lowerFour(lastFour, columnsAt(lastFour));
            gx = c1 + 1;
        }
#endif
        for (; gx <= c1; ++gx) {
            const float dx = static_cast<float>(gx) * cell - x;
            const float v = height(dx * dx + dy * dy);
            cells[gx] = v < cells[gx] ? v : cells[gx];
        }
    };
#if defined(__SSE2__)
    // The rows' bounds four rows at a time, by the scalar operations lane by lane. Where
    // the square meets the grid's columns, x / cell lies within the grid's width and the
    // reach of it, so the truncations below are exact floors and ceilings; rows beyond
    // the reach are passed over before their bounds are read.
    const __m128 cellV = _mm_set1_ps(cell);
    const __m128 yV = _mm_set1_ps(y);
    const __m128 xV = _mm_set1_ps(x);
    const __m128 reach2V = _mm_set1_ps(m_stampReach2);
    const __m128 inverseCellV = _mm_set1_ps(m_inverseCell);
    const __m128 oneV = _mm_set1_ps(1.0f);
    const __m128 limitV = _mm_set1_ps(kExactTruncation);
    const __m128 squareFirstV = _mm_set1_ps(squareFirst);
    const __m128 squareLastV = _mm_set1_ps(squareLast);
    for (int group = g0; group <= g1; group += 4) {
        const __m128i lanes = _mm_add_epi32(_mm_set1_epi32(group), _mm_setr_epi32(0, 1, 2, 3));
        const __m128 dy = _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(lanes), cellV), yV);
        const __m128 dy2 = _mm_mul_ps(dy, dy);
        const __m128 across2 = _mm_sub_ps(reach2V, dy2);
        const __m128 half = _mm_sqrt_ps(_mm_max_ps(across2, _mm_setzero_ps()));
        const __m128 low = _mm_mul_ps(_mm_sub_ps(xV, half), inverseCellV);
        const __m128 high = _mm_mul_ps(_mm_add_ps(xV, half), inverseCellV);
        const __m128 lowWhole = _mm_cvtepi32_ps(_mm_cvttps_epi32(low));
        const __m128 highWhole = _mm_cvtepi32_ps(_mm_cvttps_epi32(high));
        const __m128 below = _mm_sub_ps(lowWhole, _mm_and_ps(_mm_cmpgt_ps(lowWhole, low), oneV));
        const __m128 above = _mm_add_ps(highWhole, _mm_and_ps(_mm_cmplt_ps(highWhole, high), oneV));
        // runOf and the rows' floors lane by lane (std::max(a, b) is _mm_max_ps(b, a)).
        const __m128 first = _mm_max_ps(_mm_sub_ps(below, oneV), squareFirstV);
        const __m128 last = _mm_min_ps(_mm_add_ps(above, oneV), squareLastV);
        const int runs = _mm_movemask_ps(_mm_cmple_ps(first, last));
        const __m128 rowHeight = heightFour(dy2);
        const __m128 signMask = _mm_set1_ps(-0.0f);
        const __m128 floor = floorBelowFour(rowHeight, rowScale);
        alignas(16) float dys[4];
        alignas(16) float across2s[4];
        alignas(16) float floors[4];
        alignas(16) int firsts[4];
        alignas(16) int lasts[4];
        _mm_store_ps(dys, dy);
        _mm_store_ps(across2s, across2);
        _mm_store_ps(floors, floor);
        _mm_store_si128(reinterpret_cast<__m128i*>(firsts), _mm_cvttps_epi32(first));
        _mm_store_si128(reinterpret_cast<__m128i*>(lasts), _mm_cvttps_epi32(last));
        // Out of the truncations' range (or not numbers): the scalar bounds.
        const bool exact = _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(_mm_andnot_ps(signMask, low), limitV),
                                                      _mm_cmplt_ps(_mm_andnot_ps(signMask, high), limitV))) == 0xF;
        const int rows = std::min(4, g1 - group + 1);
        for (int i = 0; i < rows; ++i) {
            const int gy = group + i;
            if (!m_stripes.holds(gy) || !(across2s[i] >= 0.0f)) {
                continue;
            }
            // One call of the row, so that it is compiled inline.
            int c0 = firsts[i];
            int c1 = lasts[i];
            if (exact ? (runs & (1 << i)) == 0
                      : !runOf(std::floor((x - std::sqrt(across2s[i])) * m_inverseCell),
                               std::ceil((x + std::sqrt(across2s[i])) * m_inverseCell), c0, c1)) {
                continue;
            }
            lowerRow(gy, dys[i], c0, c1, floors[i]);
        }
    }
#else
    for (int gy = g0; gy <= g1; ++gy) {
        if (!m_stripes.holds(gy)) {
            continue;
        }
        const float dy = static_cast<float>(gy) * cell - y;
        const float across2 = m_stampReach2 - dy * dy;
        if (!(across2 >= 0.0f)) {
            continue;
        }
        const float half = std::sqrt(across2);
        int c0 = 0;
        int c1 = -1;
        if (runOf(std::floor((x - half) * m_inverseCell), std::ceil((x + half) * m_inverseCell), c0, c1)) {
            lowerRow(gy, dy, c0, c1, floorBelow(height(dy * dy), rowScale));
        }
    }
#endif
    m_cellsVisited += visited;
}

}  // namespace zmap
