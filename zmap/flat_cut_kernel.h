#pragma once

#include "zmap/cut_kernel.h"

#include <cmath>
#include <vector>

namespace zmap {

// The flat end mill: a cylinder of radius R whose flat end is the tool tip, cutting every
// cell it covers down to its own height.
//
// Lowering a cell twice to the same height changes nothing, so the kernel lays each grid
// row of a level move, a point or an arc once over the union of its stamps, band or prism,
// and leaves out the cells that its last stamp of an equal height covered. That memory
// holds while nothing raises a cell between its calls; Setup, BuildTables and
// ForgetLoweredCells drop it.
//
// A run shares its grid rows among cores (row_stripes.h): each cutter walks only its own
// rows of every move, with a move memory of its own, which each helper takes from the lead
// before every chunk it cuts.
class CFlatCutKernel : public CCutKernel {
public:
    CFlatCutKernel() = default;

    int BeginCut() override;
    // The kernel's own tables (BeginCut builds them; the gouge check calls this itself).
    bool BuildTables();

    void CutLevel(float x0, float y0, float z, float x1, float y1) override;
    void CutRamp(float x0, float y0, float z0, float x1, float y1, float z1) override;
    void LevelAlongAxis(SweepAxis axis, float x0, float y0, float z, float x1, float y1) override;
    void RampAlongAxis(SweepAxis axis, float x0, float y0, float z0, float x1, float y1, float z1) override;
    void CutPoint(float x, float y, float z) override;
    float CornerOffset() const override { return m_toolRadius; }
    void Setup(const KernelSetup& setup) override;
    void ForgetLoweredCells() override { m_covered = UniformStamp{}; }
    void TakeMoveMemory(const CCutKernel& lead) override;

    void BuildFlatRowLimits();
    // The whole footprint centred on a cell at height z.
    void StampFlat(int col, int row, float z);
    // The disc of radius R - cell / 2 centred on a cell at height z.
    void StampFlatDisc(float z, int col, int row);

    float moveSlope() const { return m_moveSlope; }
    const std::vector<int>& rowLimits() const { return m_rowLimits; }
    const std::vector<int>& discRowWidths() const { return m_discRowWidths; }
    const std::vector<float>& discHalfWidths() const { return m_discHalfWidths; }

protected:
    // A level arc: footprint stamps along the circle, gathered and each grid row laid
    // once over the union of their runs.
    void CutLevelArc(const LevelArc& arc) override;
    void StampArcPoint(float x, float y, float z);
    void FinishArcStamps();
    // Stamps along one arc at most (an arc far larger than the grid).
    static constexpr int kMostArcSteps = 1 << 16;
    std::unique_ptr<CCutKernel> MakeStripeHelper() const override;

private:
    struct CellRef {
        int col;
        int row;
    };
    // A stamp of one height over the rows of a column table (the disc's or the
    // footprint's), centred on a cell.
    struct UniformStamp {
        const int* firsts = nullptr;  // null: no stamp
        const int* lasts = nullptr;
        int col = 0;
        int row = 0;
        float z = 0.0f;
    };
    // The columns of grid row g that a stamp covers (first > last when none).
    ColumnSpan stampRun(const UniformStamp& stamp, int g) const;
    // The columns of grid row g whose cells the last recorded stamp has lowered to a
    // height equal to z (empty when none): lowering them to z again changes nothing.
    ColumnSpan coveredColumns(int g, float z) const;
    // Lowers the union of three column runs of grid row g (on the grid) to z, leaving
    // out the covered columns.
    void lowerUnion(int g, ColumnSpan a, ColumnSpan b, ColumnSpan c, float z);
    // Lays a stamp of one height, leaving out the cells the last one covered at that
    // height, and remembers it.
    void stampUniform(const UniformStamp& stamp);
    // Grid rows [first, last] of a cut at height z made of end stamps and, per row, the
    // run extra(g) returns; afterwards the end stamp is the one remembered. oneRun: the
    // caller knows that a row's runs always make one run.
    template <class Extra>
    void cutUniformRows(int first, int last, float z, const UniformStamp& start, const UniformStamp& end,
                        Extra&& extra, bool oneRun);
    UniformStamp discAt(int col, int row, float z) const
    {
        return {m_discFirst.data(), m_discLast.data(), col, row, z};
    }
    UniformStamp footprintAt(int col, int row, float z) const { return {m_firstColumns, m_lastColumns, col, row, z}; }
    // True when z plus each offset of the centre-row profile is z itself, bit for bit:
    // an axis prism then lowers its cells to z, like the end stamps.
    bool flatProfileAt(float z) const { return m_flatProfile && !(z == 0.0f && std::signbit(z)); }
    // Every cell within R of the segment, lowered to the lowest tool bottom over it.
    void RampBand(float x0, float y0, float z0, float x1, float y1, float z1);
    // Makes the move slope positive; false when a band could not be walked with it.
    bool SteadyDirection();

    // What Setup was given, for the helpers of a run.
    KernelSetup m_setup;
    std::vector<int> m_rowLimits;
    std::vector<int> m_discRowWidths;
    std::vector<float> m_discHalfWidths;
    // Per footprint row, the columns of the disc of StampFlatDisc (-1 when none).
    std::vector<int> m_discFirst;
    std::vector<int> m_discLast;
    float m_moveSlope = 1.0f;
    float m_stampReach2 = 0.0f;
    LastStamp m_lastStamp;
    // The footprint centres of the arc stamps not laid yet, all at m_arcZ.
    std::vector<CellRef> m_arcStamps;
    float m_arcZ = 0.0f;
    // Per grid row, the first and last column of the run the gathered arc stamps lay there.
    std::vector<int> m_arcFirst;
    std::vector<int> m_arcLast;
    // Every offset of the centre-row profile (of the footprint's tool cells) is +0.
    bool m_flatProfile = false;
    bool m_flatFootprint = false;
    // Every footprint row with cells holds the centre column.
    bool m_rowsHoldCentre = false;
    // The last stamp of one height whose every cell now stands at or below that height
    // (laid, or left out because it already did): the next move mostly starts there.
    UniformStamp m_covered;
    // Per grid column, the parts of a ramp cell's along and across that its row does not
    // change (RampBand's scratch).
    std::vector<float> m_rampAlongX;
    std::vector<float> m_rampAcrossX;
};

}  // namespace zmap
