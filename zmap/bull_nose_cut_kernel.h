#pragma once

#include "zmap/round_cut_kernel.h"

namespace zmap {

// The bull-nose end mill: a cylinder of radius R whose flat end of radius Rf = R - rc is
// rounded into the side wall by a torus of corner radius rc.
class CBullNoseCutKernel : public CRoundCutKernel {
public:
    CBullNoseCutKernel() : CRoundCutKernel(true, 0.0f) {}

    // The tool with its tip at (x, y, z), the footprint centred on (col, row): the exact
    // torus when the owner asks for analytic stamps, else the corrected footprint.
    void StampTorus(float x, float y, float z, int col, int row) { StampTool(x, y, z, col, row); }

    float flatRadius() const { return m_flatRadius; }

private:
    void StampAnalytic(float x, float y, float z, int col, int row) override;
};

}  // namespace zmap
