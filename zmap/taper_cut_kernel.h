#pragma once

#include "zmap/cut_kernel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zmap {

// The taper end mill: a flat bottom disc of radius r (the base's tool radius) under a
// conical flank that rises at slope m = 1 / t to the top radius R, H = (R - r) / t above
// the tip. The cell is sized from the top diameter, so that h * cell = R.
//
// A ramp is cut where the tool passes lowest over each cell: a ramp steeper than the
// flank by the rim of the top circle, a shallower one by the bottom disc's edge or by the
// flank where its slope meets the ramp's. The chamfer mill is this kernel without a
// bottom disc; it brings its own stamp, shallow ramps and level heights.
class CTaperCutKernel : public CCutKernel {
public:
    CTaperCutKernel() = default;

    // Also takes the top radius and the flank tangent from the footprint.
    void Setup(const KernelSetup& setup) override;
    int BeginCut() override;
    // The kernel's tables (BeginCut builds them; the gouge check calls this itself after
    // Setup). False, with nothing allocated, for a flank tangent that is not above 0; false
    // when memory runs out.
    virtual bool BuildTables();

    void BuildProfileRowLimits();
    void BuildHeightRowLimits();
    void BuildTopRowCells();
    void BuildBottomRowWidths();
    void BuildTopRowWidths();
    void FindFlatSpan();

    // The tool with its tip at z centred on a cell: each cell at the tool's height at the
    // cell's outer edge, none beyond R - cell / 2.
    void StampTaper(float z, int col, int row);

    void CutLevel(float x0, float y0, float z, float x1, float y1) override;
    void CutRamp(float x0, float y0, float z0, float x1, float y1, float z1) override;
    void LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1) override;
    void RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1) override;
    void CutPoint(float x, float y, float z) override;

    float topRadius() const { return m_topRadius; }
    float flankSlope() const { return m_flankSlope; }
    float flankHeight() const { return m_flankHeight; }
    float rampSlope() const { return m_rampSlope; }
    float moveSlope() const { return m_moveSlope; }
    int flatSpanFirst() const { return m_flatFirst; }
    int flatSpanLast() const { return m_flatLast; }
    const std::vector<int>& profileRowLimits() const { return m_profileRowLimits; }
    const std::vector<int>& bottomRowCells() const { return m_bottomRowCells; }
    const std::vector<int>& heightRowLimits() const { return m_heightRowLimits; }
    const std::vector<int>& topRowCells() const { return m_topRowCells; }
    const std::vector<float>& bottomRowWidths() const { return m_bottomRowWidths; }
    const std::vector<float>& topRowWidths() const { return m_topRowWidths; }
    // Ramps cut so far by the flank's side (k <= m) and by the rim (k > m), single stamps
    // left out.
    std::uint64_t shallowRamps() const { return m_shallowRamps; }
    std::uint64_t steepRamps() const { return m_steepRamps; }

protected:
    // A ramp's ends ordered along its walk axis, with what its cells are cut from.
    struct Ramp {
        float x0, y0, z0, x1, y1, z1;
    };
    // How far a walk reaches beyond the move's first and last cell, in cells of the
    // walk's axis.
    struct Reach {
        int before;
        int after;
    };

    // Whole stamps at the ends of every move but the level moves along one axis.
    virtual void StampEnd(float z, int col, int row) { StampTaper(z, col, row); }
    // A ramp along one axis no steeper than the flank, its ends ordered.
    virtual void ShallowAxisRamp(SweepAxis axis, const Ramp& ramp);
    // The band of a general ramp no steeper than the flank, after its end stamps.
    virtual void ShallowBand(const Ramp& ramp, bool xMajor, bool positive, int p0, int p1);
    // The band of a general level move, after its end stamps.
    virtual void LevelBand(float x0, float y0, float z, float x1, float y1, bool xMajor, int p0, int p1);
    void CutLevelArc(const LevelArc& arc) override;

    // The extension of a ramp's higher end, in cells of the major axis, for the radius
    // rho: trunc(share * rho / cell + 2).
    int Extension(float share, float rho) const;
    // A ramp along one axis walked over its cells and `reach` beyond them; each cell cut
    // where the tool passes lowest over it within the move.
    void AxisRamp(SweepAxis axis, const Ramp& ramp, bool steep, Reach reach);
    // The band of a general ramp between its major cells p0 - before and p1 + after.
    void RampBand(const Ramp& ramp, bool xMajor, int p0, int p1, Reach reach, bool steep, bool passBehindStart);
    // The band of a level move between its major cells p0 and p1, each cell given
    // height(across).
    template <class Height>
    void WalkLevelBand(float x0, float y0, float x1, float y1, bool xMajor, int p0, int p1, Height&& height);
    // Along-limits of a band from its first end to the caps square to the move through
    // the major cells first and last.
    void BandLimits(const Ramp& ramp, bool xMajor, int first, int last, SweepBand& band) const;
    // The tool's radii and what follows from them and the tangent; a cone has no bottom
    // disc. Also forgets the last end stamp.
    void SetShape(bool cone, float bottomRadius, float topRadius);
    // True when the fields the tables are built from can make a tool: a flank tangent
    // above 0, a footprint and a cell.
    bool TablesFit() const;
    // The stamp's heights above its tip, per footprint cell within reach2 of the axis:
    // lift(d2), d2 the cell's squared distance from the axis. Built once with the tables.
    template <class Lift>
    void BuildStampLifts(float reach2, Lift&& lift);
    // Lowers the cells of the stamp table centred on (col, row) to z plus their lifts.
    void StampLifts(float z, int col, int row);

    std::vector<int> m_profileRowLimits;
    std::vector<int> m_bottomRowCells;
    std::vector<int> m_heightRowLimits;
    std::vector<int> m_topRowCells;
    std::vector<float> m_bottomRowWidths;
    std::vector<float> m_topRowWidths;
    std::vector<float> m_stampLift;  // (n + 1)^2, row by row
    std::vector<int> m_stampFirst;   // per footprint row, the columns within reach (-1: none)
    std::vector<int> m_stampLast;
    // Per footprint column of the ramp along one axis being cut: where from the cell the
    // tool passes lowest (negative: behind it), and its height above its tip there.
    std::vector<float> m_contactReach;
    std::vector<float> m_contactLift;
    const float* m_centreProfile = nullptr;
    float m_rampSlope = 0.0f;
    float m_bottomRadius = 0.0f;  // r; 0 for the chamfer
    bool m_cone = false;          // no bottom disc and no bottom tables: the chamfer
    float m_topRadius = 0.0f;
    float m_flankHeight = 0.0f;
    float m_tangent = 0.0f;
    float m_flankSlope = 0.0f;
    float m_moveSlope = 1.0f;
    float m_outerLimit = 0.0f;
    float m_flatLimit = 0.0f;
    float m_flatEdge = 0.0f;
    int m_flatFirst = 0;
    int m_flatLast = 0;
    LastStamp m_lastStamp;
    std::uint64_t m_shallowRamps = 0;
    std::uint64_t m_steepRamps = 0;

private:
    // The tool's lowest pass along a ramp over a cell ax across it: how far behind the
    // cell (ahead of it, falling) the tool stands, and its surface's height above its tip
    // there.
    struct Contact {
        float reach;
        float lift;
    };
    struct Pass {
        float at;
        float lift;
    };
    static constexpr float kOutOfReach = 3.4028235e38f;
    // The fields the per-cell rules read, copied out of the kernel: a loop that stores to
    // grid floats would otherwise load each of them again for every cell.
    struct Rules {
        float topRadius;
        float cell;
        float bottomRadius;
        float flankSlope;
        float flankHeight;
        int last;

        // Where a lateral offset falls between footprint indices: entries t and t2, f of
        // the way from the first to the second.
        struct Index {
            int t;
            int t2;
            float f;
        };
        Index indexAcross(float across) const;
        // Table entry of a lateral offset: across R - across, interpolated between
        // footprint indices.
        float readAcross(const float* table, float across) const;
        Contact contactAt(float ax, float bottomWidth, float topWidth, bool steep, float q, float g) const;
        // Where along the move (0..length) the tool passes lowest over a cell `along` from
        // the first end and ax across, given its unbounded pass `reach` from the cell
        // (negative: behind it) with the tool `lift` above its tip there; a lift of
        // kOutOfReach when the tool within the move does not reach the cell.
        Pass passWithin(float along, float ax, float reach, float lift, float length) const;
    };
    Rules rules() const { return {m_topRadius, m_cell, m_bottomRadius, m_flankSlope, m_flankHeight, m_last}; }
    // Makes the move slope positive; false when the band has no direction.
    bool SweepDirection(float& cosPhi, float& sinPhi);
    void SweepRamp(const Ramp& ramp, bool xMajor, int p0, int p1);
    // The lateral offsets whose centre-profile reading lies wholly within the flat span,
    // so that it is +0 without a division: [m_flatAcrossLow, m_flatAcrossHigh], empty when
    // the span holds anything but +0.
    void FindFlatAcross();

    float m_flatAcrossLow = 1.0f;
    float m_flatAcrossHigh = 0.0f;
};

template <class Height>
void CTaperCutKernel::WalkLevelBand(float x0, float y0, float x1, float y1, bool xMajor, int p0, int p1,
                                    Height&& height)
{
    SweepBand band{x0, y0, x1, y1, m_topRadius, 0.0f, 0.0f, false};
    BandLimits(Ramp{x0, y0, 0.0f, x1, y1, 0.0f}, xMajor, p0, p1, band);
    m_cellsVisited += walkBand(sweepGrid(), m_cell, band, [&](float& cell, int, int, float, float across) {
        const float v = height(across);
        cell = v < cell ? v : cell;
    });
}

template <class Lift>
void CTaperCutKernel::BuildStampLifts(float reach2, Lift&& lift)
{
    const int n = m_last;
    const int h = m_half;
    const auto side = static_cast<std::size_t>(n) + 1;
    m_stampLift.assign(side * side, 0.0f);
    m_stampFirst.assign(side, -1);
    m_stampLast.assign(side, -1);
    for (int i = 0; i <= n; ++i) {
        const int first = m_firstColumns[i];
        const int last = m_lastColumns[i];
        if (first < 0 || last < 0 || first > n || last > n) {
            continue;
        }
        const float y = static_cast<float>(i - h) * m_cell;
        for (int k = first; k <= last; ++k) {
            const float x = static_cast<float>(k - h) * m_cell;
            const float d2 = x * x + y * y;
            if (d2 > reach2) {
                continue;  // the reach is a disc: its cells of a row are one run
            }
            m_stampLift[static_cast<std::size_t>(i) * side + static_cast<std::size_t>(k)] = lift(d2);
            m_stampFirst[static_cast<std::size_t>(i)] =
                m_stampFirst[static_cast<std::size_t>(i)] < 0 ? k : m_stampFirst[static_cast<std::size_t>(i)];
            m_stampLast[static_cast<std::size_t>(i)] = k;
        }
    }
}

}  // namespace zmap
