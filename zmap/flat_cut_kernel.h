#pragma once

#include "zmap/cut_kernel.h"

#include <vector>

namespace zmap {

// The flat end mill: a cylinder of radius R whose flat end is the tool tip, cutting every
// cell it covers down to its own height.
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

    void BuildFlatRowLimits();
    // The whole footprint centred on a cell at height z.
    void StampFlat(int col, int row, float z);
    // The disc of radius R - cell / 2 centred on a cell at height z.
    void StampFlatDisc(float z, int col, int row);

    float moveSlope() const { return m_moveSlope; }
    const std::vector<int>& rowLimits() const { return m_rowLimits; }
    const std::vector<int>& discRowWidths() const { return m_discRowWidths; }
    const std::vector<float>& discHalfWidths() const { return m_discHalfWidths; }

private:
    struct CellRef {
        int col;
        int row;
    };
    // Every cell within R of the segment, lowered to the lowest tool bottom over it.
    void RampBand(float x0, float y0, float z0, float x1, float y1, float z1);
    // Makes the move slope positive; false when a band could not be walked with it.
    bool SteadyDirection();
    int CellOf(float v) const { return Round(v / m_cell); }

    std::vector<int> m_rowLimits;
    std::vector<int> m_discRowWidths;
    std::vector<float> m_discHalfWidths;
    // Per footprint row, the columns of the disc of StampFlatDisc (-1 when none).
    std::vector<int> m_discFirst;
    std::vector<int> m_discLast;
    float m_moveSlope = 1.0f;
    float m_stampReach2 = 0.0f;
    LastStamp m_lastStamp;
};

}  // namespace zmap
