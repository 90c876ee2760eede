#pragma once

#include "zmap/taper_cut_kernel.h"

#include <vector>

namespace zmap {

// The chamfer mill: a cone whose point is the tool tip, opening at slope m = 1 / t up to
// the tool radius R, H = R / t above the tip. It is the taper kernel without a bottom
// disc (R is both its tool radius and the taper's top radius); what is its own is the
// cone stamp, the range of its shallow ramps and the cone's height across level moves.
class CChamferCutKernel : public CTaperCutKernel {
public:
    CChamferCutKernel() = default;

    // The row limits, disc row widths and disc half widths. False, with nothing
    // allocated, for a flank tangent that is not above 0; false when memory runs out.
    bool BuildTables() override;

    // The cone with its tip at z centred on a cell: each cell at the cone's height at the
    // cell's outer edge (the axis cell m cell / 2 above z), none beyond R - cell / 2.
    void StampCone(float z, int col, int row);

    const std::vector<int>& rowLimits() const { return m_heightRowLimits; }
    const std::vector<int>& discRowWidths() const { return m_topRowCells; }
    const std::vector<float>& discHalfWidths() const { return m_topRowWidths; }

protected:
    void StampEnd(float z, int col, int row) override { StampCone(z, col, row); }
    void ShallowAxisRamp(SweepAxis axis, const Ramp& ramp) override;
    void ShallowBand(const Ramp& ramp, bool xMajor, bool positive, int p0, int p1) override;
    void LevelBand(float x0, float y0, float z, float x1, float y1, bool xMajor, int p0, int p1) override;
};

}  // namespace zmap
