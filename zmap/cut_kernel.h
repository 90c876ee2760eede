#pragma once

#include "nc/path_records.h"
#include "platform/progress.h"
#include "simulate/arc_vertices.h"
#include "simulate/unit_circle_table.h"
#include "zmap/arc_band.h"
#include "zmap/bottom_watch.h"
#include "zmap/pacing_clock.h"
#include "zmap/row_stripes.h"
#include "zmap/row_trim.h"
#include "zmap/stock_display.h"
#include "zmap/sweep_frame.h"
#include "zmap/tool_footprint.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zmap {

// Run codes of a kernel.
enum CutCode : int { kCutFailed = 0, kCutStopped = 1, kCutToolChange = 2, kCutEndOfPath = 3 };

class ICutterShare;

// Everything a kernel copies from its owner before it cuts. The cutting model fills it
// from its grid and footprint; the gouge check fills it for grids of its own.
struct KernelSetup {
    const simulate::UnitCircleTable* unitCircle = nullptr;
    const ToolFootprint* footprint = nullptr;
    nc::PathRecordsView path;  // the owner's arrays; never changed
    float blankMaxX = 0, blankMinX = 0, blankMaxY = 0, blankMinY = 0;
    float blankTop = 0, blankBottom = 0;
    float cutMaxX = 0, cutMinX = 0, cutMaxY = 0, cutMinY = 0;
    int columns = 0;
    int rows = 0;
    float* const* grid = nullptr;
    float cellSize = 0;
    bool analyticStamps = false;
    // Added to z where a move whose height changes lays a whole stamp.
    float rampZOffset = 0;
    int batchSize = 1000;
    unsigned startItem = 0;
    ICutRenderer* renderer = nullptr;      // null: nothing is shown
    IPacingClock* clock = nullptr;         // null: the steady clock
    const platform::IProgress* progress = nullptr;  // the owner's cut progress, its cancel polled per chunk
    // Cutters that share the grid rows of a run (kernels that can): 0 as many as pay on
    // this machine, fewer while it is busy; n > 0 exactly n throughout. Rows go to them in
    // blocks of stripeRows.
    int cutters = 0;
    int stripeRows = kStripeRows;
    // Who deals the cutters to the chunks of a run that leaves their number to this
    // machine; null: the cutter governor.
    ICutterShare* cutterShare = nullptr;
};

class CStripeCrew;

// A cutting kernel lowers the height grid along the moves of one tool: at every position
// it lays the tool's footprint and keeps in each covered cell the lower of the cell and
// the tool surface. One class per tool shape derives from it. x and y of the move
// routines are grid-local (world minus the cut box minimum), z is a world height.
class CCutKernel {
public:
    CCutKernel();
    virtual ~CCutKernel() = default;
    CCutKernel(const CCutKernel&) = delete;
    CCutKernel& operator=(const CCutKernel&) = delete;

    // Copies the owner's fields; then BeginCut builds the kernel's tables and cuts.
    virtual void Setup(const KernelSetup& setup);
    // Builds the tables and runs CutPath; kCutFailed when a table cannot be had.
    virtual int BeginCut() = 0;
    // Walks the items from the current one: kCutStopped, kCutToolChange (the current item
    // is then the tool change) or kCutEndOfPath. The items go in chunks: the cancel is
    // polled and the grid locked once per chunk.
    int CutPath();
    // Cuts items [first, end) on the given rows, without a renderer: the work of a helper
    // cutter of a run.
    void CutStripe(unsigned first, unsigned end, const RowStripes& stripes);
    // A helper takes the lead's move memory before each chunk it cuts, so that it decides
    // every stamp of the chunk as the lead does even after it sat chunks out: the grid is
    // then the same however many cutters each chunk had.
    virtual void TakeMoveMemory(const CCutKernel& lead) { static_cast<void>(lead); }

    // From another thread while CutPath runs.
    void Halt() { m_runFlag.store(false, std::memory_order_relaxed); }
    void SetRefreshInterval(int items);
    unsigned GetCurrentItem() const { return m_currentItem.load(std::memory_order_relaxed); }

    // Move routines of the tool shape.
    virtual void CutLevel(float x0, float y0, float z, float x1, float y1) = 0;
    void CutLevelAlongX(float x0, float y0, float z, float x1, float y1)
    {
        LevelAlongAxis(SweepAxis{false}, x0, y0, z, x1, y1);
    }
    void CutLevelAlongY(float x0, float y0, float z, float x1, float y1)
    {
        LevelAlongAxis(SweepAxis{true}, x0, y0, z, x1, y1);
    }
    virtual void CutRamp(float x0, float y0, float z0, float x1, float y1, float z1) = 0;
    void CutRampAlongX(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        RampAlongAxis(SweepAxis{false}, x0, y0, z0, x1, y1, z1);
    }
    void CutRampAlongY(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        RampAlongAxis(SweepAxis{true}, x0, y0, z0, x1, y1, z1);
    }
    // The moves along one grid axis, written once for x and y.
    virtual void LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1) = 0;
    virtual void RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1) = 0;
    virtual void CutPoint(float x, float y, float z) = 0;
    // Grid-local distance from the tool axis to the footprint's corner.
    virtual float CornerOffset() const { return static_cast<float>(m_half) * m_cell; }

    // Arcs in the XY plane: x, y and the centre are positions of the footprint's corner
    // (grid-local minus the corner offset); angles in radians counter-clockwise from +x, 0
    // to 2 pi. The clockwise form takes the end point and end angle first. The tool is
    // swept along the arc: an arc of one height lays the tool at both ends and the band
    // between them along the circle; a helix is cut as straight ramps between its points.
    bool CutArcCcw(float x0, float y0, float z0, float x1, float y1, float z1, float cx, float cy, float f, float r,
                   float a0, float a1);
    bool CutArcCw(float xe, float ye, float ze, float xs, float ys, float zs, float cx, float cy, float f, float r,
                  float ae, float as);
    // An arc record of any plane, its x and y moved by the offsets (grid-local, at the tool
    // axis). An XY arc is cut as above; a ZX or YZ arc, a straight path seen from above
    // whose height follows the circle, as the straight moves between its points.
    void CutArc(const nc::PathArc& arc, bool clockwise, float offsetX, float offsetY);
    // What a move covers seen from above (grid-local, at the tool axis) and its lowest z.
    struct MoveBox {
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        float lowZ = 0;
        bool empty = true;
    };
    // An arc recorded under a transform that takes it out of its plane or off its circle
    // (nc::toWorldArc gives nothing): its steps, taken to machine coordinates one by one and
    // moved by the offsets, as straight moves. Returns what they cover.
    MoveBox CutTransformedArc(const nc::PathArc& arc, bool clockwise, const nc::PathMatrix& toWorld, float offsetX,
                              float offsetY, float offsetZ = 0.0f);
    // A straight move between two tool positions by the routine its direction and heights
    // call for (level or ramp, along a grid axis or not).
    void CutSegment(float x0, float y0, float z0, float x1, float y1, float z1);
    // Widens the box of an arc whose counter-clockwise walk goes from (xa, ya) to (xb, yb).
    static void GrowArcBox(float* xa, float* xb, float* ya, float* yb, float cx, float cy, float r);
    // Table entries per straight step of an arc of radius r that a cell of this size
    // follows: the step stands off the circle by a quarter cell at most, 4..40 entries.
    static int ArcStepEntries(float r, float cell);

    void StampAtCell(int col, int row, float z);
    // The footprint end stamp of a level move along one axis whose prism covers the walk
    // cells [walkFirst, walkLast]; where FindCoveredEnds allows, without those cells.
    // sides: which cells beyond the prism's ends the stamp must lower itself; where
    // FindOutwardEnds allows, a side left out is the other end stamp's, which must then lie
    // in the grid once the move is cut.
    struct EndSides {
        bool before;  // before walkFirst
        bool after;   // after walkLast
    };
    void StampLevelEnd(SweepAxis axis, int col, int row, float z, int walkFirst, int walkLast,
                       EndSides sides = EndSides{true, true});
    void StampAtPoint(float x, float y, float z);

    static void SwapFloats(float* a, float* b);
    static float AbsFloat(float x) { return x < 0.0f ? -x : x; }
    static float AbsInt(int i) { return static_cast<float>(i < 0 ? -i : i); }
    // v rounded half away from zero; t must be v truncated toward zero.
    static int RoundToCell(float v, int t);
    // RoundToCell of v; coordinates far beyond any grid (or not numbers) are held to
    // +-1e9 cells first so that the conversion stays defined.
    static int Round(float v)
    {
        v = !(v > -1.0e9f) ? -1.0e9f : (!(v < 1.0e9f) ? 1.0e9f : v);
        return RoundToCell(v, static_cast<int>(v));
    }

    void StartBatchClock();
    void PaceBatch();

    // Tool-disc tables of the flat, taper and chamfer kernels and the gouge check.
    void BuildDiscRowWidths(std::vector<int>& widths) const;
    void BuildDiscHalfWidths(std::vector<float>& halfWidths) const;
    // The same tables for a disc of another radius (the taper's top circle).
    void BuildDiscRowWidths(std::vector<int>& widths, float radius) const;
    void BuildDiscHalfWidths(std::vector<float>& halfWidths, float radius) const;

    // Forgets what the kernel remembers of the cells its last moves lowered. A user that
    // raises cells between moves (the gouge check resets the cells it reports) calls it
    // after every such change; the cut never raises a cell.
    virtual void ForgetLoweredCells() {}

    // Cell updates made so far, a run's helpers' included (for throughput figures).
    std::uint64_t cellsVisited() const { return m_cellsVisited; }
    // Some cell has been cut below the blank's bottom (found chunk by chunk as it happens).
    bool cutThroughBottom() const { return m_bottomWatch.found(); }

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    float cellSize() const { return m_cell; }

protected:
    // An arc in the XY plane at one height, at tool-axis positions from (x0, y0) to
    // (x1, y1). A kernel lays the tool at the start (unless the last move ended there at
    // this height) and at the end, and the band between them, with its own reach.
    struct LevelArc {
        float x0, y0, x1, y1, z;
        ArcBand band;  // halfWidth left to the kernel
    };
    virtual void CutLevelArc(const LevelArc& arc) = 0;
    // A helper cutter of a run: a kernel of this kind with this one's tables and move
    // memory, over the same grid, with no renderer, clock or progress. Null: this kind cuts
    // on one core.
    virtual std::unique_ptr<CCutKernel> MakeStripeHelper() const { return nullptr; }

    bool running() const;
    // Lowers one cell when v is below it; cells off the grid are left alone.
    void lowerCell(int col, int row, float v)
    {
        if (col >= 0 && col < m_columns && row >= 0 && row < m_rows) {
            float& cell = m_grid[row][col];
            cell = v < cell ? v : cell;
        }
    }
    SweepGrid sweepGrid() const { return {m_grid, m_columns, m_rows, m_stripes}; }
    // Whether the centre profile of a level move along x (along y) lies, cell by cell, no
    // higher than the footprint: below it, or equal to the bit. Then a footprint end stamp
    // of such a move need not lower the cells its prism lowers after it. A kernel that
    // lays such stamps finds this once its footprint is set.
    void FindCoveredEnds();
    // Whether the footprint's offsets never fall going out from its centre cell along x
    // (along y), over cells it holds; FindCoveredEnds finds it too.
    void FindOutwardEnds();
    // Narrows columns [c0, c1] of a grid row to those from the first to the last cell that
    // stands above floor: a stamp none of whose heights there lies below floor leaves the
    // cells at or below it as they are (most of a stamp falls where the moves before cut).
    static void trimToCellsAbove(const float* cells, float floor, int& c0, int& c1)
    {
        trimRowToCellsAbove(cells, floor, c0, c1);
    }
    // A floor a little below v, the lowest height a rule reaches in exact arithmetic: its
    // roundings, a few in values up to `scale`, take it no lower.
    static float floorBelow(float v, float scale) { return v - (AbsFloat(v) + AbsFloat(scale)) * kRoundingShare; }
    static constexpr float kRoundingShare = 1.0f / 65536.0f;
#if defined(__SSE2__)
    // floorBelow lane by lane.
    static __m128 floorBelowFour(__m128 v, float scale)
    {
        const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
        return _mm_sub_ps(v, _mm_mul_ps(_mm_add_ps(magnitude, _mm_set1_ps(AbsFloat(scale))),
                                        _mm_set1_ps(kRoundingShare)));
    }
#endif
    // Lowers columns [c0, c1] of a grid row to v (clipped to the grid).
    void lowerSpan(int row, int c0, int c1, float v);
    // Calls visit(gridRow, j, first, last) for each footprint row j of a stamp centred on
    // grid row `row` that lies on the grid and holds cells [first, last] of the given
    // per-row column tables (-1: none), of this cutter's rows only.
    template <class Visit>
    void forEachStampRow(int row, const int* firsts, const int* lasts, Visit&& visit) const
    {
        const int top = row - m_half;
        m_stripes.forEachRun(std::max(top, 0), std::min(top + m_last, m_rows - 1), [&](int runFirst, int runLast) {
            for (int g = runFirst; g <= runLast; ++g) {
                const int j = g - top;
                const int first = firsts[j];
                const int last = lasts[j];
                if (first >= 0 && last >= 0) {
                    visit(g, j, first, last);
                }
            }
        });
    }
    int CellOf(float v) const { return Round(v / m_cell); }
    // The opening every kernel's ramp along one axis shares: a ramp shorter than a cell
    // along the axis, or one whose ends round to the same cell, is one stamp at its lower
    // end, stampLow(x, y, z, col, row) with the ramp's z offset in z, and true comes back.
    // Otherwise false, with the ends in walk order (ascending along the axis).
    template <class LowStamp>
    bool ShortAxisRamp(SweepAxis axis, float& x0, float& y0, float& z0, float& x1, float& y1, float& z1,
                       LowStamp&& stampLow)
    {
        if (AbsFloat(axis.alongY ? y0 - y1 : x0 - x1) < m_cell) {
            const bool endLower = z1 < z0;
            const float x = endLower ? x1 : x0;
            const float y = endLower ? y1 : y0;
            stampLow(x, y, (endLower ? z1 : z0) + m_rampZOffset, CellOf(x), CellOf(y));
            return true;
        }
        if (axis.alongY ? y1 < y0 : x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            std::swap(z0, z1);
        }
        const int a0 = CellOf(axis.alongY ? y0 : x0);
        const int a1 = CellOf(axis.alongY ? y1 : x1);
        const int b = CellOf(axis.alongY ? x0 : y0);  // the first end's row (column) serves the move
        if (a0 != a1) {
            return false;
        }
        if (z0 < z1) {
            stampLow(x0, y0, z0 + m_rampZOffset, axis.column(a0, b), axis.row(a0, b));
        } else {
            stampLow(x1, y1, z1 + m_rampZOffset, axis.column(a1, b), axis.row(a1, b));
        }
        return true;
    }
    // A level move along one axis as every kernel cuts it: one stamp, stampShort(x, y,
    // col, row), where the move stays within a cell; else stampEnd(col, row) at both end
    // cells (at the first only when the move does not continue the last one) and the
    // tool's centre profile across the cells between them.
    template <class ShortStamp, class EndStamp>
    void LevelAxisMove(SweepAxis axis, float x0, float y0, float z, float x1, float y1, LastStamp& last,
                       ShortStamp&& stampShort, EndStamp&& stampEnd)
    {
        if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) {
            return;  // a move without a place; an end held to the far cell would sweep the grid
        }
        if (AbsFloat(axis.alongY ? y0 - y1 : x0 - x1) < m_cell) {
            stampShort(x0, y0, Round(x0 / m_cell), Round(y0 / m_cell));
            return;
        }
        if (axis.alongY ? y1 < y0 : x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int a0 = Round((axis.alongY ? y0 : x0) / m_cell);
        const int a1 = Round((axis.alongY ? y1 : x1) / m_cell);
        const int b = Round((axis.alongY ? x0 : y0) / m_cell);  // the first end's row (column) serves the move
        if (a0 == a1) {
            stampShort(x0, y0, axis.column(a0, b), axis.row(a0, b));
            return;
        }
        if (!last.isCell(axis.column(a0, b), axis.row(a0, b), z)) {
            stampEnd(axis.column(a0, b), axis.row(a0, b));
        }
        last.recordCell(axis.column(a1, b), axis.row(a1, b), z);
        stampEnd(axis.column(a1, b), axis.row(a1, b));
        const int left = b - m_half;
        const float* __restrict profile = m_offsets[m_half];
        const auto rule = [&](float& cell, int, int k) {
            const float v = z + profile[k - left];
            cell = v < cell ? v : cell;
        };
        // The grid rows are the walk along y, the cross along x: only this cutter's.
        const int rowFirst = std::max(axis.alongY ? a0 : left, 0);
        const int rowLast = std::min(axis.alongY ? a1 : b + m_half, m_rows - 1);
        m_stripes.forEachRun(rowFirst, rowLast, [&](int runFirst, int runLast) {
            m_cellsVisited += axis.alongY ? walkAxis(sweepGrid(), axis, runFirst, runLast, left, b + m_half, rule)
                                          : walkAxis(sweepGrid(), axis, a0, a1, runFirst, runLast, rule);
        });
    }

    // The same over the footprint's own tool columns.
    template <class Visit>
    void forEachFootprintRow(int row, Visit&& visit) const
    {
        forEachStampRow(row, m_firstColumns, m_lastColumns, visit);
    }

    std::int64_t m_batchStart = 0;
    // When the run last reported its position (ICutRenderer::positionReached).
    std::int64_t m_positionReported = 0;
    std::atomic<bool> m_runFlag{false};
    bool m_analyticStamps = false;
    std::atomic<bool> m_pacing{false};
    std::atomic<unsigned> m_currentItem{0};
    std::atomic<int> m_batchSize{1000};
    // Per footprint row, its lowest offset over its tool columns.
    std::vector<float> m_rowLowOffsets;
    const int* m_firstColumns = nullptr;
    const int* m_lastColumns = nullptr;
    float m_profileRadius = 0.0f;
    float m_pi;
    const simulate::UnitCircleTable* m_unitCircle = nullptr;
    nc::PathRecordsView m_path;
    float m_toolRadius = 0.0f;
    float m_blankMaxX = 0, m_blankMinX = 0, m_blankMaxY = 0, m_blankMinY = 0;
    float m_blankTop = 0, m_blankBottom = 0;
    float m_cutMaxX = 0, m_cutMinX = 0, m_cutMaxY = 0, m_cutMinY = 0;
    int m_last = 0;  // n
    int m_half = 0;  // h
    int m_columns = 0;
    int m_rows = 0;
    float* const* m_grid = nullptr;
    const float* const* m_offsets = nullptr;
    float m_cell = 0.0f;
    float m_rampZOffset = 0.0f;
    ICutRenderer* m_renderer = nullptr;
    IPacingClock* m_clock = nullptr;
    const platform::IProgress* m_progress = nullptr;
    std::uint64_t m_cellsVisited = 0;
    bool m_coveredAlongX = false;
    bool m_coveredAlongY = false;
    bool m_outwardAlongX = false;
    bool m_outwardAlongY = false;
    // The rows this cutter lays: every row, but during a run whose rows are shared.
    RowStripes m_stripes;
    int m_cutters = 0;
    int m_stripeRows = kStripeRows;
    ICutterShare* m_cutterShare = nullptr;
    BottomWatch m_bottomWatch;

private:
    // Where the tool stands after the items cut so far (for frames).
    struct ToolPlace {
        bool known = false;
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    // What makes the run's records grid-local: the cut box's minimum taken away.
    struct RecordOffsets {
        float offsetX;
        float offsetY;
    };
    RecordOffsets recordOffsets() const { return {-m_cutMinX, -m_cutMinY}; }
    void CutItem(const nc::PathItem& entry, const RecordOffsets& offsets, ToolPlace& place);
    // The chunked walk of CutPath, with the helpers (if any) cutting beside it.
    int CutChunks(unsigned item, CStripeCrew& crew);
    // The helpers of a run from `item` on; none when one cutter does.
    std::vector<std::unique_ptr<CCutKernel>> MakeStripeHelpers(unsigned item) const;
    void CutLineItem(const nc::PathLine& line, float offsetX, float offsetY);
    void CutArcItem(const nc::PathArc& arc, bool clockwise, float offsetX, float offsetY);
    void CutTransformedArcItem(const nc::PathArc& arc, bool clockwise, const nc::PathMatrix& toWorld, float offsetX,
                               float offsetY);
    // A moved item's extent and frame request, as the cut of every move makes them.
    void ReportMoveBox(const MoveBox& box);
    // An XY arc at tool-axis positions, walked counter-clockwise from (xa, ya, za) at
    // angle aa to (xb, yb, zb) at ab; the tool travels that way, or back when reversed.
    void LayArc(simulate::Point3f a, simulate::Point3f b, float cx, float cy, float radius, float aa, float ab,
                bool reversed);
    // The straight moves between the points of an arc (counter-clockwise from its start),
    // in travel order.
    void CutArcSteps(const simulate::ArcSpan& span, bool reversed);
    // The points of those steps into m_arcPoints, and the straight moves between them.
    void ArcStepPoints(const simulate::ArcSpan& span);
    void CutStepPoints(bool reversed);
    // The points of an arc's straight steps; kept for the next arc.
    std::vector<simulate::Point3f> m_arcPoints;
};

}  // namespace zmap
