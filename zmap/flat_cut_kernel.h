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
    void CutLevelAlongX(float x0, float y0, float z, float x1, float y1) override;
    void CutLevelAlongY(float x0, float y0, float z, float x1, float y1) override;
    void CutRamp(float x0, float y0, float z0, float x1, float y1, float z1) override;
    void CutRampAlongX(float x0, float y0, float z0, float x1, float y1, float z1) override;
    void CutRampAlongY(float x0, float y0, float z0, float x1, float y1, float z1) override;
    void CutPoint(float x, float y, float z) override;
    float CornerOffset() const override { return m_toolRadius; }

    void BuildFlatRowLimits();
    // The whole footprint centred on a cell at height z.
    void StampFlat(int col, int row, float z);
    // The disc of radius R - cell / 2 centred on a cell at height z.
    void StampFlatDisc(float z, int col, int row);

    // Band sweeps of general moves; X or Y names the major axis, Pos a move with
    // dy/dx > 0. p0 and p1 are the end cells along the major axis.
    void SweepLevelXPos(float x0, float y0, float z, float x1, float y1, int p0, int p1);
    void SweepLevelXNeg(float x0, float y0, float z, float x1, float y1, int p0, int p1);
    void SweepLevelYPos(float x0, float y0, float z, float x1, float y1, int p0, int p1);
    void SweepLevelYNeg(float x0, float y0, float z, float x1, float y1, int p0, int p1);
    void SweepRampXPos(float x0, float y0, float z0, float x1, float y1, float z1, int p0, int p1);
    void SweepRampXNeg(float x0, float y0, float z0, float x1, float y1, float z1, int p0, int p1);
    void SweepRampYPos(float x0, float y0, float z0, float x1, float y1, float z1, int p0, int p1);
    void SweepRampYNeg(float x0, float y0, float z0, float x1, float y1, float z1, int p0, int p1);

    float moveSlope() const { return m_moveSlope; }
    const std::vector<int>& rowLimits() const { return m_rowLimits; }
    const std::vector<int>& discRowWidths() const { return m_discRowWidths; }
    const std::vector<float>& discHalfWidths() const { return m_discHalfWidths; }

private:
    struct CellRef {
        int col;
        int row;
    };
    // The flat band of width 2R between two points at height z, with its end discs.
    void LevelBand(float x0, float y0, float z, float x1, float y1, CellRef start, CellRef end);
    // Every cell within R of the segment, lowered to the lowest tool bottom over it.
    void RampBand(float x0, float y0, float z0, float x1, float y1, float z1);
    void EndStamps(CellRef start, float startZ, CellRef end, float endZ);
    void Record(CellRef cell, float z);
    bool IsLastStamp(CellRef cell, float z) const
    {
        return cell.col == m_lastCol && cell.row == m_lastRow && z == m_lastZ;
    }
    int CellOf(float v) const { return Round(v / m_cell); }

    std::vector<int> m_rowLimits;
    std::vector<int> m_discRowWidths;
    const float* m_centreProfile = nullptr;
    std::vector<float> m_discHalfWidths;
    // Per footprint row, the columns of the disc of StampFlatDisc (-1 when none).
    std::vector<int> m_discFirst;
    std::vector<int> m_discLast;
    float m_moveSlope = 1.0f;
    float m_stampReach2 = 0.0f;
    float m_lastZ = 3.4028235e38f;
    int m_lastCol = 2147483647;
    int m_lastRow = 2147483647;
};

}  // namespace zmap
