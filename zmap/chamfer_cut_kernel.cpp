#include "zmap/chamfer_cut_kernel.h"

#include <cmath>
#include <new>

namespace zmap {

bool CChamferCutKernel::BuildTables()
{
    if (!TablesFit()) {
        return false;
    }
    SetShape(true, 0.0f, m_toolRadius);
    const auto side = static_cast<std::size_t>(m_last) + 1;
    try {
        m_heightRowLimits.assign(side, 0);
        m_topRowCells.assign(side, 0);
        BuildHeightRowLimits();
        BuildDiscRowWidths(m_topRowCells);
        BuildDiscHalfWidths(m_topRowWidths);
        m_contactReach.assign(side, 0.0f);
        m_contactLift.assign(side, 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each cell at the cone's height at its outer edge, half a cell farther from the axis.
    const float half = m_cell * 0.5f;
    const float m = m_flankSlope;
    try {
        BuildStampLifts(m_outerLimit, [=](float d2) { return (std::sqrt(d2) + half) * m; });
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CChamferCutKernel::StampCone(float z, int col, int row)
{
    StampLifts(z, col, row);
}

void CChamferCutKernel::ShallowAxisRamp(SweepAxis axis, const Ramp& ramp)
{
    // The cells of the ramp and one beyond its last, whichever way it runs.
    AxisRamp(axis, ramp, false, Reach{0, 1});
}

void CChamferCutKernel::ShallowBand(const Ramp& ramp, bool xMajor, bool positive, int p0, int p1)
{
    // Two cells beyond both ends along x with a rising slope in the plane, else one beyond
    // the last; never behind the start's perpendicular.
    const Reach reach = xMajor && positive ? Reach{2, 2} : Reach{0, 1};
    RampBand(ramp, xMajor, p0, p1, reach, false, true);
}

void CChamferCutKernel::LevelBand(float x0, float y0, float z, float x1, float y1, bool xMajor, int p0, int p1)
{
    const float m = m_flankSlope;
    WalkLevelBand(x0, y0, x1, y1, xMajor, p0, p1, [=](float across) { return z + m * AbsFloat(across); });
}

}  // namespace zmap
